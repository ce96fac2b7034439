/*
 * Holds the pixel map and the clipped drawing operations on it. Each draw first cuts its target
 * area to the destination and returns if nothing is left, then handles the rows independently,
 * which lets them run in parallel. For that reason source and destination should be different
 * maps. The flip and the two turns build new maps and leave their source unchanged.
 */
#include "raster32.h"

#include <algorithm>

#include "core/base/parallel.h"

namespace vx::decor {

// The pixel count uses the already clamped w_ and h_, which works because they are declared before
// px_; a negative side gives an empty map.
Raster32::Raster32(int width, int height, Pixel32 fill)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), px_(size_t(w_) * size_t(h_), fill) {}

Raster32 Raster32::fromImage(const Image& img) {
    Raster32 r(img.width(), img.height());
    // A picture that is not 24-bit yields a fully transparent map of the same size, not an empty
    // one, so callers convert first.
    if (!img.is24Bit()) return r;
    const bool alpha = img.hasAlpha();
    forEachRow(r.h_, [&](int y) {
        const uint8_t* s = img.row(y);
        const uint8_t* a = alpha ? img.alphaRow(y) : nullptr;
        Pixel32* d = r.row(y);
        for (int x = 0; x < r.w_; ++x, s += 3) d[x] = Pixel32{s[0], s[1], s[2], a ? a[x] : uint8_t(255)};
    }, rowsForWork(double(r.w_) * r.h_));
    return r;
}

Image Raster32::toImage() const {
    Image img(w_, h_);
    forEachRow(h_, [&](int y) {
        const Pixel32* s = row(y);
        uint8_t* d = img.row(y);
        for (int x = 0; x < w_; ++x, d += 3) {
            d[0] = s[x].b;
            d[1] = s[x].g;
            d[2] = s[x].r;
        }
    }, rowsForWork(double(w_) * h_));
    return img;
}

void Raster32::fill(Pixel32 p) { std::fill(px_.begin(), px_.end(), p); }

// Colours are weighted by the source alpha alone. 100 over 200 at alpha 128 gives 38327 / 255 =
// 150, and an opaque destination stays at alpha 255. Over transparent black, 200 at alpha 128 is
// stored as 100, already darkened.
Pixel32 blendOver(Pixel32 dst, Pixel32 src) {
    const int a = src.a;
    if (a == 255) return src;
    if (a == 0) return dst;
    // Rounded to nearest; 255 is odd, so there is never a tie.
    auto mix = [a](int d, int s) { return uint8_t((d * (255 - a) + s * a + 127) / 255); };
    return Pixel32{mix(dst.b, src.b), mix(dst.g, src.g), mix(dst.r, src.r), uint8_t(a + (dst.a * (255 - a) + 127) / 255)};
}

void draw(Raster32& dst, int x, int y, const Raster32& src, DrawMode mode) {
    const int x0 = std::max(x, 0), x1 = std::min(x + src.width(), dst.width());
    const int y0 = std::max(y, 0), y1 = std::min(y + src.height(), dst.height());
    if (x0 >= x1 || y0 >= y1) return;
    forEachRow(y1 - y0, [&](int k) {
        const int dy = y0 + k;
        // When x is negative the copy starts inside the source: x = -3 gives x0 = 0 and begins at
        // source column 3.
        const Pixel32* s = src.row(dy - y) + (x0 - x);
        Pixel32* d = dst.row(dy) + x0;
        if (mode == DrawMode::Opaque) std::copy(s, s + (x1 - x0), d);
        else
            for (int i = 0; i < x1 - x0; ++i) d[i] = blendOver(d[i], s[i]);
    }, rowsForWork(double(x1 - x0) * (y1 - y0)));
}

void stretchDraw(Raster32& dst, const Rect32& to, const Raster32& src, DrawMode mode, effects::Progress* progress) {
    const int rw = to.width(), rh = to.height();
    if (rw <= 0 || rh <= 0 || src.empty()) return;
    const int x0 = std::max(to.x0, 0), x1 = std::min(to.x1, dst.width());
    const int y0 = std::max(to.y0, 0), y1 = std::min(to.y1, dst.height());
    if (x0 >= x1 || y0 >= y1) return;
    // The source column of every destination column, computed once for all rows.
    std::vector<int> col(size_t(x1 - x0));
    // Positions are measured from the unclipped edge to.x0, so clipping does not shift the
    // sampling. Two source columns over five give 0, 0, 1, 1, 1; the index stays below the source
    // width. The product needs 64 bits for large maps.
    for (int x = x0; x < x1; ++x)
        col[size_t(x - x0)] = int((2 * int64_t(x - to.x0) + 1) * src.width() / (2 * int64_t(rw)));
    auto rowFn = [&](int k) {
        const int y = y0 + k;
        const int sy = int((2 * int64_t(y - to.y0) + 1) * src.height() / (2 * int64_t(rh)));
        const Pixel32* s = src.row(sy);
        Pixel32* d = dst.row(y) + x0;
        const int n = x1 - x0;
        if (mode == DrawMode::Opaque)
            for (int i = 0; i < n; ++i) d[i] = s[col[size_t(i)]];
        else
            for (int i = 0; i < n; ++i) d[i] = blendOver(d[i], s[col[size_t(i)]]);
    };
    // Only rows left after clipping are counted as progress.
    if (progress) effects::forEachRowReporting(y1 - y0, progress, rowFn);
    else forEachRow(y1 - y0, rowFn, rowsForWork(double(x1 - x0) * (y1 - y0)));
}

void drawImage(Raster32& dst, int x, int y, const Image& src) {
    // Other formats draw nothing. For 24-bit pictures an alpha plane is ignored and the pixels are
    // written as opaque.
    if (!src.is24Bit()) return;
    const int x0 = std::max(x, 0), x1 = std::min(x + src.width(), dst.width());
    const int y0 = std::max(y, 0), y1 = std::min(y + src.height(), dst.height());
    if (x0 >= x1 || y0 >= y1) return;
    forEachRow(y1 - y0, [&](int k) {
        const int dy = y0 + k;
        const uint8_t* s = src.row(dy - y) + size_t(x0 - x) * 3;
        Pixel32* d = dst.row(dy) + x0;
        for (int i = 0; i < x1 - x0; ++i, s += 3) d[i] = Pixel32{s[0], s[1], s[2], 255};
    }, rowsForWork(double(x1 - x0) * (y1 - y0)));
}

Raster32 flippedVertically(const Raster32& src) {
    Raster32 r(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        std::copy(src.row(src.height() - 1 - y), src.row(src.height() - 1 - y) + src.width(), r.row(y));
    return r;
}

Raster32 turnedClockwise(const Raster32& src) {
    // Source (x, y) lands at (H - 1 - y, x): the top row (y = 0) becomes the right column.
    Raster32 r(src.height(), src.width());
    // Width and height swap: in a 3 x 2 map, pixel (2, 0) lands at (1, 2) of a 2 x 3 map.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) r.set(src.height() - 1 - y, x, src.at(x, y));
    return r;
}

Raster32 turnedCounterClockwise(const Raster32& src) {
    // Source (x, y) lands at (y, W - 1 - x): the top row becomes the left column, read upwards.
    Raster32 r(src.height(), src.width());
    // In a 3 x 2 map, pixel (2, 0) lands at (0, 0) and pixel (0, 0) at (0, 2).
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) r.set(y, src.width() - 1 - x, src.at(x, y));
    return r;
}

}  // namespace vx::decor
