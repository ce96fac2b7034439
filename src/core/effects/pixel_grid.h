#pragma once
// `PixelGrid`: the RGB raster of the cell effects, optionally supersampled (every logical pixel an
// s x s block of working pixels) so that cell borders come out softened when it is averaged down.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/base/image.h"
#include "core/base/rgb.h"

namespace vx::effects {

class PixelGrid {
public:
    /// An empty raster at scale 1.
    PixelGrid() = default;
    PixelGrid(PixelGrid&&) noexcept = default;
    PixelGrid& operator=(PixelGrid&&) noexcept = default;
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    /// The logical size; the working raster is scale() times as wide and as high.
    int width() const { return width_; }
    int height() const { return height_; }
    int scaledWidth() const { return scale_ * width_; }
    int scaledHeight() const { return scale_ * height_; }
    int scaledRowBytes() const { return scaledWidth() * 3; }
    int rowBytes() const { return width_ * 3; }
    int scale() const { return scale_; }

    /// Working row j (scaledRowBytes() bytes, B,G,R).
    uint8_t* row(int j) { return buf_.data() + size_t(j) * size_t(scaledRowBytes()); }
    const uint8_t* row(int j) const { return buf_.data() + size_t(j) * size_t(scaledRowBytes()); }

    /// scaledHeight() rows of scaledRowBytes() bytes, every byte `fill`. A scale below 1 counts
    /// as 1.
    void allocate(int width, int height, int scale, uint8_t fill);

    /// The picture's size and rows; a scale above 1 then upsamples. A picture that is not 24-bit
    /// gives an empty raster.
    void loadFromImage(const Image& picture, int scale);

    /// Scale 1: the pixel, written when inside the picture. Scale s: the s x s block at (s x, s y),
    /// but only its working pixels with i <= scaledWidth() - 2 and j <= scaledHeight() - 2, so the
    /// last logical column and row get part of their block (at x = width() - 1 only the left
    /// working column). Nothing outside is written.
    void setPixel(int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        if (scale_ == 1) {
            if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
            uint8_t* p = row(y) + size_t(x) * 3;
            p[0] = b, p[1] = g, p[2] = r;
            return;
        }
        if (x < 0 || y < 0) return;
        const int i0 = scale_ * x, j0 = scale_ * y;
        const int i1 = std::min(i0 + scale_, scaledWidth() - 1), j1 = std::min(j0 + scale_, scaledHeight() - 1);
        for (int j = j0; j < j1; ++j) {
            uint8_t* p = row(j) + size_t(i0) * 3;
            for (int i = i0; i < i1; ++i, p += 3) p[0] = b, p[1] = g, p[2] = r;
        }
    }
    void setPixel(int x, int y, Bgr c) { setPixel(x, y, c.b, c.g, c.r); }

    /// The working pixel at (x, y). No range check: callers stay inside.
    Bgr pixel(int x, int y) const {
        const uint8_t* p = row(y) + size_t(x) * 3;
        return Bgr{p[0], p[1], p[2]};
    }

    /// The mean of logical pixel (x, y)'s block; nothing outside the logical size. Scale 1: the
    /// pixel. Scale s: per channel the sum over working rows s y + 1 .. s y + s and columns
    /// s x + 1 .. s x + s (one working pixel down and right of the block's corner) div s^2.
    /// Working coordinates past the part setPixel can write (the last working row and column) read
    /// its last row or column, so the last logical row and column never read outside the raster.
    std::optional<Bgr> blockAverage(int x, int y) const;

    /// Back to a width() x height() raster at scale 1, pixel (x, y) being
    /// blockAverage(min(x, width() - 3), min(y, height() - 2)): the last row repeats the one above
    /// it and the last two columns repeat column width() - 3. (Pictures narrower than 3 or lower
    /// than 2 use column or row 0.) Nothing happens at scale 1.
    void downsample();

    /// Every logical pixel copied into its scale x scale block.
    void upsample(int scale);

    /// downsample() when the scale is not 1, then the rows into the picture. A picture of another
    /// size or form is first made width() x height(), 24-bit.
    void saveToImage(Image& picture);

    /// Release the rows; the raster is empty at scale 1.
    void clear();

private:
    int width_ = 0, height_ = 0, scale_ = 1;
    ByteBuffer buf_;
};

}  // namespace vx::effects
