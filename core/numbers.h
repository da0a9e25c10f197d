// The game's three number types and the one set of conversions used wherever a value is stored.
// Formulas are worked out in double precision; a value is rounded only when it is stored.
#pragma once
#include <cmath>
#include <cstdint>
#include <concepts>

using Byte = uint8_t;
using Int = int32_t;
using Float = float;

// Truncates toward zero; saturates at the 32-bit limits; NaN gives 0.
inline Int toInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<Int>(x);
}

// A Byte keeps the low 8 bits (256 -> 0, -1 -> 255).
inline Byte toByte(double x) { return static_cast<Byte>(static_cast<uint32_t>(toInt(x)) & 0xFFu); }
template <std::integral T>
inline Byte toByte(T x) { return static_cast<Byte>(static_cast<uint64_t>(x) & 0xFFu); }

// Rounds to 32 bits, as every store into a Float does.
inline Float toFloat(double x) { return static_cast<Float>(x); }

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegPerRad = 180.0 / kPi;
inline constexpr double kRadPerDeg = kPi / 180.0;

// Trigonometry in degrees, in double precision.
inline double SinDeg(double deg) { return std::sin(deg * kRadPerDeg); }
inline double CosDeg(double deg) { return std::cos(deg * kRadPerDeg); }
inline double TanDeg(double deg) { return std::tan(deg * kRadPerDeg); }
inline double ATan2Deg(double y, double x) { return std::atan2(y, x) * kDegPerRad; }
inline double ATanDeg(double x) { return std::atan(x) * kDegPerRad; }
