#pragma once
// Positions and sizes from a workspace are bounded to what a desktop can
// hold, and the factors they are scaled by to what a change of screens can
// give: a damaged file places a window oddly, never outside an int.
#include <cstdint>

namespace WorkspaceBounds {
constexpr int kMaxCoordinate = 8192;  // wider than any desktop of several screens
constexpr double kMinScale = 1.0 / 16, kMaxScale = 16.0;
// The factor within kMinScale..kMaxScale; 1 for one that is no number.
double Scale(double factor);
// The saved coordinate times the factor, truncated toward zero, within
// -kMaxCoordinate..kMaxCoordinate.
int Scaled(int32_t coordinate, double factor);
}  // namespace WorkspaceBounds
