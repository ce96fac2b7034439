/*
 * Holds a raster of B, G, R rows whose scale says how many working pixels stand for one picture
 * pixel in each direction. Cells are drawn after a load or allocate and before a save, which
 * averages the blocks down first. Row addresses are computed from the width and scale fields, so
 * buffer, size and scale must change together; each change of scale therefore fills a fresh buffer
 * before replacing the old one.
 */
#include "pixel_grid.h"

#include <algorithm>
#include <cstring>

#include "core/base/parallel.h"

namespace vx::effects {

void PixelGrid::allocate(int width, int height, int scale, uint8_t fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    scale_ = std::max(1, scale);
    buf_ = ByteBuffer(size_t(scaledRowBytes()) * size_t(scaledHeight()));
    const size_t n = size_t(scaledRowBytes());
    forEachRow(scaledHeight(), [&](int j) { std::memset(row(j), fill, n); });
}

void PixelGrid::loadFromImage(const Image& picture, int scale) {
    if (!picture.is24Bit()) {
        clear();
        return;
    }
    width_ = picture.width();
    height_ = picture.height();
    scale_ = 1;
    buf_ = ByteBuffer(size_t(rowBytes()) * size_t(height_));
    const size_t n = size_t(rowBytes());
    forEachRow(height_, [&](int y) { std::memcpy(row(y), picture.row(y), n); });
    if (scale > 1) upsample(scale);
}

std::optional<Bgr> PixelGrid::blockAverage(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    if (scale_ == 1) return pixel(x, y);
    const int s = scale_;
    // With width 4 and scale 2 the limit is column 6: x = 3 asks for columns 7 and 8, and both
    // read 6, the one column setPixel fills there.
    const int iMax = std::max(0, scaledWidth() - 2), jMax = std::max(0, scaledHeight() - 2);
    int sum[3] = {0, 0, 0};
    // Starting at 1 makes the window straddle neighbours: at scale 2, x = 1 averages columns 3 and
    // 4, one from its own block and one from the next, which softens a border between them.
    for (int dj = 1; dj <= s; ++dj) {
        const uint8_t* r = row(std::min(s * y + dj, jMax));
        for (int di = 1; di <= s; ++di) {
            const uint8_t* p = r + size_t(std::min(s * x + di, iMax)) * 3;
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
        }
    }
    const int n = s * s;
    return Bgr{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)};
}

void PixelGrid::downsample() {
    if (scale_ == 1 || width_ == 0 || height_ == 0) return;
    const int w = width_, h = height_, s = scale_;
    const int lastX = std::max(0, w - 3), lastY = std::max(0, h - 2);
    ByteBuffer out(size_t(w) * 3 * size_t(h));
    const bool plain = w >= 3 && h >= 2;  // the block reads stay inside the written part
    forEachRow(h, [&](int y) {
        const int by = std::min(y, lastY);
        uint8_t* o = out.data() + size_t(y) * size_t(w) * 3;
        if (plain && s == 2) {
            // The common case, written out: the 2 x 2 block one working pixel down and right.
            const uint8_t* r0 = row(2 * by + 1);
            const uint8_t* r1 = row(2 * by + 2);
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(2 * std::min(x, lastX) + 1) * 3;
                for (int c = 0; c < 3; ++c)
                    o[size_t(x) * 3 + c] = uint8_t((r0[i + c] + r0[i + 3 + c] + r1[i + c] + r1[i + 3 + c]) / 4);
            }
            return;
        }
        for (int x = 0; x < w; ++x) {
            // The clamped indexes lie inside the logical size, and an empty raster has returned
            // earlier, so the optional holds a value here.
            const Bgr p = *blockAverage(std::min(x, lastX), by);
            o[size_t(x) * 3] = p.b, o[size_t(x) * 3 + 1] = p.g, o[size_t(x) * 3 + 2] = p.r;
        }
    });
    buf_ = std::move(out);
    scale_ = 1;
}

void PixelGrid::upsample(int scale) {
    scale = std::max(1, scale);
    if (scale == scale_) return;
    const int old = scale_;
    PixelGrid next;
    next.width_ = width_;
    next.height_ = height_;
    next.scale_ = scale;
    next.buf_ = ByteBuffer(size_t(next.scaledRowBytes()) * size_t(next.scaledHeight()));
    forEachRow(next.scaledHeight(), [&](int j) {
        // Only the top-left working pixel of each old block is taken: going from scale 1 to 3,
        // working row 7 copies row 2.
        const uint8_t* src = row((j / scale) * old);
        uint8_t* dst = next.row(j);
        for (int x = 0; x < width_; ++x) {
            const uint8_t* p = src + size_t(x) * old * 3;
            for (int k = 0; k < scale; ++k, dst += 3) dst[0] = p[0], dst[1] = p[1], dst[2] = p[2];
        }
    });
    *this = std::move(next);
}

void PixelGrid::saveToImage(Image& picture) {
    // The raster itself stays at scale 1 afterwards, so later drawing is no longer supersampled.
    if (scale_ != 1) downsample();
    if (picture.width() != width_ || picture.height() != height_ || !picture.is24Bit()) picture.reset(width_, height_);
    const size_t n = size_t(rowBytes());
    forEachRow(height_, [&](int y) { std::memcpy(picture.row(y), row(y), n); });
}

void PixelGrid::clear() {
    buf_ = ByteBuffer();
    width_ = height_ = 0;
    scale_ = 1;
}

}  // namespace vx::effects
