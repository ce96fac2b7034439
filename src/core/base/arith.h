#pragma once
// Rounding and clamping used by every pixel formula; thumbnails, previews and full-size runs agree
// only because they all go through these.
#include <cmath>
#include <cstdint>

namespace vx {

/// Nearest integer, halves to the even neighbour: 12.5 -> 12, 13.5 -> 14, -2.5 -> -2.
/// Relies on the default rounding mode, which nothing in Vexlane changes.
inline long Round(double x) { return std::lrint(x); }
/// Single-precision flavour for the formulas that work in float.
inline long Round(float x) { return std::lrintf(x); }

/// Toward zero.
inline int Trunc(double x) { return static_cast<int>(x); }

/// Whether a real converts to long long (toward zero) with a defined result: false for NaN,
/// infinities and magnitudes of 2^63 and more. A value from outside is checked with this before
/// it is converted.
inline bool truncFits(double x) { return x >= -0x1p63 && x < 0x1p63; }

/// Integer quotient toward zero. C++ '/' already truncates; the name keeps formulas readable.
constexpr int Div(int a, int b) { return a / b; }
constexpr long long Div(long long a, long long b) { return a / b; }

constexpr int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int clamp255(double v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)); }

// '>>' on a negative int is an arithmetic shift in C++20: floor division by a power of two,
// exactly what the flattening's (w * (X - a)) >> 8 needs.

}  // namespace vx
