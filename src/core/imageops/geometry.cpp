// Canvas changes without scaling: ImageResize, Flip, CropSel, Tile, and RotateAndCrop.
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"

namespace vx::imageops {

namespace {

// Thumbnails and previews cost more to hand out to the worker threads than to compute.
// Where the kept or placed part starts for one axis: 0, half the difference, or all of it.
int alignedOffset(int diff, int align) { return align == kAlignCentre ? diff / 2 : (align == kAlignEnd ? diff : 0); }

void fillRow(uint8_t* d, int n, Bgr c) {
    for (int x = 0; x < n; ++x) {
        d[3 * x] = c.b;
        d[3 * x + 1] = c.g;
        d[3 * x + 2] = c.r;
    }
}

// Copies the w x h block at (sx, sy) of `src` to (dx, dy) of `dst`, which already holds the fill.
void copyBlock(const Image& src, int sx, int sy, Image& dst, int dx, int dy, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const bool alpha = src.hasAlpha() && dst.hasAlpha();
    forEachRow(h, [&](int y) {
        std::copy_n(src.row(sy + y) + size_t(sx) * 3, size_t(w) * 3, dst.row(dy + y) + size_t(dx) * 3);
        if (alpha) std::copy_n(src.alphaRow(sy + y) + sx, size_t(w), dst.alphaRow(dy + y) + dx);
    }, rowsForWork((double)w * h));
}

}  // namespace

void ImageResize(Image& img, int newWidth, int newHeight, int hAlign, int vAlign, uint8_t fillAlpha, Bgr fill) {
    if (!img.is24Bit() || img.empty() || newWidth <= 0 || newHeight <= 0) return;
    const int W = img.width(), H = img.height();
    if (newWidth == W && newHeight == H) return;
    // Per axis: the source start of the kept part (shrinking) or the target start (growing).
    const int sx = newWidth < W ? alignedOffset(W - newWidth, hAlign) : 0;
    const int dx = newWidth > W ? alignedOffset(newWidth - W, hAlign) : 0;
    const int sy = newHeight < H ? alignedOffset(H - newHeight, vAlign) : 0;
    const int dy = newHeight > H ? alignedOffset(newHeight - H, vAlign) : 0;
    Image out(newWidth, newHeight);
    if (img.hasAlpha()) out.ensureAlpha(fillAlpha);
    const Rows mode = rowsForWork((double)newWidth * newHeight);
    forEachRow(newHeight, [&](int y) { fillRow(out.row(y), newWidth, fill); }, mode);
    copyBlock(img, sx, sy, out, dx, dy, std::min(W, newWidth), std::min(H, newHeight));
    img = std::move(out);
}

void Flip(Image& img, int direction) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    const bool alpha = img.hasAlpha();
    const Rows mode = rowsForWork((double)W * H);
    if (direction == kFlipHorizontal) {
        forEachRow(H, [&](int y) {
            uint8_t* p = img.row(y);
            for (int a = 0, b = W - 1; a < b; ++a, --b) {
                std::swap(p[3 * a], p[3 * b]);
                std::swap(p[3 * a + 1], p[3 * b + 1]);
                std::swap(p[3 * a + 2], p[3 * b + 2]);
            }
            if (alpha) std::reverse(img.alphaRow(y), img.alphaRow(y) + W);
        }, mode);
    } else if (direction == kFlipVertical) {
        forEachRow(H / 2, [&](int y) {
            std::swap_ranges(img.row(y), img.row(y) + img.stride(), img.row(H - 1 - y));
            if (alpha) std::swap_ranges(img.alphaRow(y), img.alphaRow(y) + W, img.alphaRow(H - 1 - y));
        }, mode);
    }
}

void CropSel(Image& img, const std::optional<CropSelection>& selection, Bgr background) {
    if (!img.is24Bit() || img.empty() || !selection) return;
    const CropSelection& s = *selection;
    if (s.width <= 0 || s.height <= 0) return;
    if (!s.mask.empty() && s.mask.size() != size_t(s.width) * size_t(s.height)) return;
    // The part of the rectangle that lies on the picture.
    const int x0 = std::max(s.x, 0), y0 = std::max(s.y, 0);
    const int x1 = std::min(s.x + s.width, img.width()), y1 = std::min(s.y + s.height, img.height());
    if (x1 <= x0 || y1 <= y0) return;
    Image out(s.width, s.height);
    const bool alpha = img.hasAlpha();
    if (alpha) out.ensureAlpha();  // the background fill is opaque, like the colour it is
    forEachRow(s.height, [&](int y) {
        uint8_t* d = out.row(y);
        fillRow(d, s.width, background);
        const int sy = s.y + y;
        if (sy < y0 || sy >= y1) return;
        const uint8_t* p = img.row(sy);
        const uint8_t* m = s.mask.empty() ? nullptr : s.mask.data() + size_t(y) * size_t(s.width);
        for (int sx = x0; sx < x1; ++sx) {
            const int x = sx - s.x;
            if (m && !m[x]) continue;
            std::copy_n(p + size_t(sx) * 3, 3, d + size_t(x) * 3);
            if (alpha) out.alphaRow(y)[x] = img.alphaRow(sy)[sx];
        }
    }, rowsForWork((double)s.width * s.height));
    img = std::move(out);
}

void Tile(Image& img, int a) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    const int s = std::min({W / 2, a, H / 2});
    if (s < 1) return;
    // The s x s copy by nearest-pixel stretch: small (x, y) = picture (x W div s, y H div s).
    std::vector<int> mx(static_cast<size_t>(s)), my(static_cast<size_t>(s));
    for (int i = 0; i < s; ++i) {
        mx[size_t(i)] = int((long long)i * W / s);
        my[size_t(i)] = int((long long)i * H / s);
    }
    const bool alpha = img.hasAlpha();
    Image small(s, s);
    if (alpha) small.ensureAlpha();
    forEachRow(s, [&](int y) {
        const uint8_t* p = img.row(my[size_t(y)]);
        uint8_t* d = small.row(y);
        for (int x = 0; x < s; ++x) std::copy_n(p + size_t(mx[size_t(x)]) * 3, 3, d + size_t(x) * 3);
        if (alpha)
            for (int x = 0; x < s; ++x) small.alphaRow(y)[x] = img.alphaRow(my[size_t(y)])[mx[size_t(x)]];
    }, rowsForWork((double)s * s));
    forEachRow(H, [&](int y) {
        const uint8_t* t = small.row(y % s);
        uint8_t* d = img.row(y);
        for (int x = 0; x < W; x += s) std::copy_n(t, size_t(std::min(s, W - x)) * 3, d + size_t(x) * 3);
        if (alpha) {
            uint8_t* da = img.alphaRow(y);
            for (int x = 0; x < W; x += s) std::copy_n(small.alphaRow(y % s), size_t(std::min(s, W - x)), da + x);
        }
    }, rowsForWork((double)W * H));
}

void RotateAndCrop(Image& img, double angle, bool antialias, Bgr background) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    Rotate(img, angle, antialias, background);
    // Largest rectangle of the unturned picture's proportions, centred, inside the turned W x H picture:
    // scale k with k (W|cos| + H|sin|) <= W and k (W|sin| + H|cos|) <= H.
    const double th = std::trunc(angle * 1000) / 1000 * std::numbers::pi / 180;
    const double c = std::fabs(std::cos(th)), s = std::fabs(std::sin(th));
    const double k = std::min(W / (W * c + H * s), H / (W * s + H * c));
    // One pixel less on each side keeps the antialiased edge out.
    const int margin = antialias ? 2 : 0;
    const int cw = std::max(1, int(std::floor(k * W)) - margin), ch = std::max(1, int(std::floor(k * H)) - margin);
    ImageResize(img, std::min(cw, img.width()), std::min(ch, img.height()), kAlignCentre, kAlignCentre, 255,
                background);
}

}  // namespace vx::imageops
