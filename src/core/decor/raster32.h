#pragma once
// 32-bit pixel maps (B,G,R,A bytes per pixel) for the frame generator: a frame map is drawn from
// oriented copies of a piece, partly transparent, then stretched over the framed picture. Draws
// are either opaque (the source pixel replaces the destination) or blending (the source covers
// the destination by its alpha). Stretches sample the nearest pixel.
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "core/effects/progress.h"

namespace vx::decor {

/// One pixel: blue, green, red, alpha (255 opaque).
struct Pixel32 {
    uint8_t b = 0, g = 0, r = 0, a = 0;
    friend bool operator==(const Pixel32&, const Pixel32&) = default;
};

enum class DrawMode { Opaque, Blend };

/// Destination rectangle: x0 <= x < x1, y0 <= y < y1.
struct Rect32 {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class Raster32 {
public:
    Raster32() = default;
    /// W x H, every pixel `fill` (fully transparent black unless told).
    Raster32(int width, int height, Pixel32 fill = {});
    /// A 24-bit picture as an opaque map (its alpha plane, when it has one, becomes the alpha).
    static Raster32 fromImage(const Image& img);
    /// The colour channels as a 24-bit picture without alpha; the alpha is dropped, not composed.
    Image toImage() const;

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ <= 0 || h_ <= 0; }
    Pixel32* row(int y) { return px_.data() + size_t(y) * size_t(w_); }
    const Pixel32* row(int y) const { return px_.data() + size_t(y) * size_t(w_); }
    Pixel32 at(int x, int y) const { return row(y)[x]; }
    void set(int x, int y, Pixel32 p) { row(y)[x] = p; }
    void fill(Pixel32 p);

private:
    int w_ = 0, h_ = 0;
    std::vector<Pixel32> px_;
};

/// `src` over `dst`: a linear blend by the source alpha (the destination alpha grows the same
/// way). Alpha 255 gives the source, alpha 0 keeps the destination.
Pixel32 blendOver(Pixel32 dst, Pixel32 src);

/// The whole of `src` drawn with its top-left corner at (x, y), clipped to `dst`.
void draw(Raster32& dst, int x, int y, const Raster32& src, DrawMode mode);

/// The whole of `src` stretched onto `to` (clipped to `dst`), nearest pixel: destination column
/// x of the rectangle reads source column ((2x + 1) * srcWidth) div (2 * rectWidth), the source
/// pixel whose span holds the destination pixel's centre; rows alike. Rows run in parallel; with
/// `progress` the finished rows of the rectangle are reported.
void stretchDraw(Raster32& dst, const Rect32& to, const Raster32& src, DrawMode mode,
                 effects::Progress* progress = nullptr);

/// A 24-bit picture drawn opaque with its top-left corner at (x, y), clipped to `dst`.
void drawImage(Raster32& dst, int x, int y, const Image& src);

/// The map flipped top to bottom.
Raster32 flippedVertically(const Raster32& src);
/// Turned 90 degrees clockwise: the top row becomes the right column, read downwards.
Raster32 turnedClockwise(const Raster32& src);
/// Turned 90 degrees counter-clockwise: the top row becomes the left column, read upwards.
Raster32 turnedCounterClockwise(const Raster32& src);

}  // namespace vx::decor
