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
    /// `Create`: an empty raster at scale 1.
    PixelGrid() = default;
    PixelGrid(PixelGrid&&) noexcept = default;
    PixelGrid& operator=(PixelGrid&&) noexcept = default;
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int ScaledWidth() const { return scale_ * width_; }
    int ScaledHeight() const { return scale_ * height_; }
    int ScaledRowBytes() const { return ScaledWidth() * 3; }
    int RowBytes() const { return width_ * 3; }
    int Scale() const { return scale_; }

    /// Working row j (ScaledRowBytes bytes, B,G,R).
    uint8_t* Rows(int j) { return buf_.data() + size_t(j) * size_t(ScaledRowBytes()); }
    const uint8_t* Rows(int j) const { return buf_.data() + size_t(j) * size_t(ScaledRowBytes()); }

    /// `Allocate`(width, height, scale, fill): ScaledHeight rows of ScaledRowBytes bytes, every
    /// byte `fill`. A scale below 1 counts as 1.
    void Allocate(int width, int height, int scale, uint8_t fill);

    /// `LoadFromBitmap`(bitmap, scale): the bitmap's size and rows; scale > 1 then `Upsample`s.
    /// A bitmap that is not 24-bit gives an empty raster.
    void LoadFromBitmap(const Image& bitmap, int scale);

    /// `SetPixel`(x, y, b, g, r). Scale 1: written when inside the picture. Scale s: the s x s block
    /// at (s x, s y), but only its working pixels with i <= ScaledWidth - 2 and
    /// j <= ScaledHeight - 2, so the last logical column and row get part of their block (at
    /// x = Width - 1 only the left working column). Nothing outside is written.
    void SetPixel(int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        if (scale_ == 1) {
            if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
            uint8_t* p = Rows(y) + size_t(x) * 3;
            p[0] = b, p[1] = g, p[2] = r;
            return;
        }
        if (x < 0 || y < 0) return;
        const int i0 = scale_ * x, j0 = scale_ * y;
        const int i1 = std::min(i0 + scale_, ScaledWidth() - 1), j1 = std::min(j0 + scale_, ScaledHeight() - 1);
        for (int j = j0; j < j1; ++j) {
            uint8_t* p = Rows(j) + size_t(i0) * 3;
            for (int i = i0; i < i1; ++i, p += 3) p[0] = b, p[1] = g, p[2] = r;
        }
    }
    void SetPixel(int x, int y, Bgr c) { SetPixel(x, y, c.b, c.g, c.r); }

    /// `GetPixel`(x, y): the working pixel at (x, y). No range check: callers stay inside.
    Bgr GetPixel(int x, int y) const {
        const uint8_t* p = Rows(y) + size_t(x) * 3;
        return Bgr{p[0], p[1], p[2]};
    }

    /// `GetBlockAverage`(x, y): nothing outside the logical size. Scale 1: the pixel. Scale s: per
    /// channel the sum over working rows s y + 1 .. s y + s and columns s x + 1 .. s x + s (one
    /// working pixel down and right of the block's corner) div s^2. Working coordinates past the
    /// part SetPixel can write (the last working row and column) read its last row or column, so
    /// the last logical row and column never read outside the raster.
    std::optional<Bgr> GetBlockAverage(int x, int y) const;

    /// `Downsample`: back to a Width x Height raster at scale 1, pixel (x, y) being
    /// GetBlockAverage(min(x, Width - 3), min(y, Height - 2)): the last row repeats the one above
    /// it and the last two columns repeat column Width - 3. (Pictures narrower than 3 or lower
    /// than 2 use column or row 0.) Nothing happens at scale 1.
    void Downsample();

    /// `Upsample`(scale): every logical pixel copied into its scale x scale block.
    void Upsample(int scale);

    /// `SaveToBitmap`(bitmap): `Downsample` when the scale is not 1, then the rows into the bitmap.
    /// A bitmap of another size or form is first made Width x Height, 24-bit.
    void SaveToBitmap(Image& bitmap);

    /// `Free`: release the rows; the raster is empty at scale 1.
    void Free();

private:
    int width_ = 0, height_ = 0, scale_ = 1;
    ByteBuffer buf_;
};

}  // namespace vx::effects
