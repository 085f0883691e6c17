/*
 * Turns a column into text, a number or a model variant by switching on its type code. The three
 * functions use the same codes and handle null first; number and variant fall back on text for
 * codes they don't list.
 */
#include "QELDBValue.h"

#include <cmath>
#include <cstdlib>

namespace QELDBValue {

QELString text(const QELDBColumn& c)
{
    if (c.isNull()) return {};
    switch (c.type()) {
    case 38:
    case 56: return std::to_string(c.as<int32_t>());
    case 48: return std::to_string(c.as<uint8_t>());
    case 52: return std::to_string(c.as<int16_t>());
    case 59: return QELString().append(static_cast<double>(c.as<float>()));
    case 62:
    case 109: {
        double d = c.as<double>();
        // Whole values print without a fraction, so 3.0 gives "3" while 2.5 goes to append. Below
        // 9.0e15 a double holds whole numbers exactly.
        if (std::nearbyint(d) == d && std::fabs(d) < 9.0e15) return std::to_string(static_cast<long long>(d));
        return QELString().append(d);
    }
    default: {
        const auto& b = c.buffer();
        // Drops the terminator that the backends store with a text, and zero padding.
        size_t n = b.size();
        while (n > 0 && b[n - 1] == 0) --n;
        return QELString(reinterpret_cast<const char*>(b.data()), n);
    }
    }
}

long number(const QELDBColumn& c)
{
    if (c.isNull()) return 0;
    switch (c.type()) {
    case 38:
    case 56: return c.as<int32_t>();
    case 48: return c.as<uint8_t>();
    case 52: return c.as<int16_t>();
    case 59: return static_cast<long>(c.as<float>());
    case 62:
    case 109: return static_cast<long>(c.as<double>());
    default: return std::strtol(text(c).c_str(), nullptr, 10);
    }
}

QELVariant variant(const QELDBColumn& c)
{
    if (c.isNull()) return QELVariant();
    switch (c.type()) {
    case 38:
    case 48:
    case 52:
    case 56: return QELVariant(static_cast<int32_t>(number(c)));
    case 59: return QELVariant(static_cast<double>(c.as<float>()));
    case 62:
    case 109: return QELVariant(c.as<double>());
    default: return QELVariant(text(c));
    }
}

}  // namespace QELDBValue
