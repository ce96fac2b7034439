#pragma once
#include <cstdint>

namespace vx {

/// One pixel as stored: blue, green, red.
struct Bgr {
    uint8_t b = 0, g = 0, r = 0;
    friend constexpr bool operator==(const Bgr&, const Bgr&) = default;
};

/// Build a pixel from red, green, blue (the readable order), so nobody writes B, G, R by hand.
constexpr Bgr rgb(int r, int g, int b) {
    return Bgr{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
}

/// A colour value packed as 0x00BBGGRR.
using Color = uint32_t;

/// RGB triple from r, g, b.
constexpr Bgr MakeRGB(int r, int g, int b) { return rgb(r, g, b); }

/// 0x00BBGGRR -> triple. Only plain colour values exist here; the high byte is ignored.
constexpr Bgr ColorToTriple(Color c) {
    return rgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

/// Triple -> 0x00BBGGRR.
constexpr Color RGBToColor(Bgr p) {
    return static_cast<Color>(p.r) | (static_cast<Color>(p.g) << 8) | (static_cast<Color>(p.b) << 16);
}

/// Grey weights red 21, green 71, blue 8 (sum 100).
inline constexpr int kGreyWeightR = 21, kGreyWeightG = 71, kGreyWeightB = 8;

/// The grey of a pixel: (21 R + 71 G + 8 B) div 100. Grey of pure red is 53.
constexpr int greyOf(int r, int g, int b) { return (kGreyWeightR * r + kGreyWeightG * g + kGreyWeightB * b) / 100; }
constexpr int greyOf(Bgr p) { return greyOf(p.r, p.g, p.b); }

}  // namespace vx
