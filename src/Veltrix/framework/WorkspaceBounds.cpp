/*
 * Bounds the factor before multiplying and the product before the cast to int: 1000 at factor 20
 * becomes 16000, then 8192.
 */
#include "WorkspaceBounds.h"

#include <algorithm>
#include <cmath>

namespace WorkspaceBounds {

double Scale(double factor)
{
    if (!std::isfinite(factor)) return 1.0;
    return std::clamp(factor, kMinScale, kMaxScale);
}

int Scaled(int32_t coordinate, double factor)
{
    const double product = std::trunc(static_cast<double>(coordinate) * Scale(factor));
    return static_cast<int>(std::clamp(product, double(-kMaxCoordinate), double(kMaxCoordinate)));
}

}  // namespace WorkspaceBounds
