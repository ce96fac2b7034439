/*
 * Cuts a selection's rectangle out of a picture, runs an operation on that copy and blends the
 * result back by the mask weights. Both public functions clip the rectangle with the same helper,
 * so the copy and the place it returns to agree. The picture itself is not written until the
 * result has passed its size and format checks.
 */
#include "selection.h"

#include <algorithm>
#include <cstring>

#include "core/base/parallel.h"

namespace vx::imageops {
namespace {

struct Clip {
    int x0, y0, x1, y1;  // picture coordinates, x1/y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Sums are taken in long long, as x + w may exceed an int. The final max turns a rectangle that
// misses the picture into an empty one instead of one with negative size.
Clip clipOf(const Image& img, const Selection& sel) {
    const long long x0 = std::max<long long>(sel.x, 0), y0 = std::max<long long>(sel.y, 0);
    const long long x1 = std::min<long long>((long long)sel.x + sel.w, img.width());
    const long long y1 = std::min<long long>((long long)sel.y + sel.h, img.height());
    return Clip{int(x0), int(y0), int(std::max(x1, x0)), int(std::max(y1, y0))};
}

}  // namespace

Image cropToSelection(const Image& img, const Selection& sel) {
    if (!img.is24Bit() || !sel.valid()) return Image();
    const Clip c = clipOf(img, sel);
    if (c.empty()) return Image();
    const int w = c.x1 - c.x0, h = c.y1 - c.y0;
    Image out(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(out.row(y), img.row(c.y0 + y) + size_t(c.x0) * 3, size_t(w) * 3);
    if (img.hasAlpha()) {
        out.ensureAlpha();
        for (int y = 0; y < h; ++y) std::memcpy(out.alphaRow(y), img.alphaRow(c.y0 + y) + c.x0, size_t(w));
    }
    return out;
}

bool applyInSelection(Image& img, const Selection& sel, const std::function<void(Image&)>& op) {
    Image part = cropToSelection(img, sel);
    // An empty crop covers every early refusal at once: not 24-bit, invalid selection, or no
    // overlap.
    if (part.empty()) return false;
    const Clip c = clipOf(img, sel);
    const int w = part.width(), h = part.height();
    op(part);
    if (part.width() != w || part.height() != h) return false;
    if (part.isBW()) {
        // A black-and-white result lands in the colour picture as black and white pixels.
        Image grey(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grey.set(x, y, part.bit(x, y) ? rgb(255, 255, 255) : rgb(0, 0, 0));
        if (part.hasAlpha()) {
            grey.ensureAlpha();
            for (int y = 0; y < h; ++y) std::memcpy(grey.alphaRow(y), part.alphaRow(y), size_t(w));
        }
        part = std::move(grey);
    }
    if (!part.is24Bit()) return false;
    // Done before the row loop, which takes alpha row pointers from several rows at once. If `op`
    // left no alpha, the picture's own plane stays as it was.
    if (part.hasAlpha() && !img.hasAlpha()) img.ensureAlpha();
    const bool blendAlpha = part.hasAlpha();
    // Mask cell of picture pixel (c.x0 + x, c.y0 + y): the rectangle may start outside the picture.
    const int mx0 = c.x0 - sel.x, my0 = c.y0 - sel.y;
    forEachRow(h, [&](int y) {
        uint8_t* dst = img.row(c.y0 + y) + size_t(c.x0) * 3;
        const uint8_t* src = part.row(y);
        uint8_t* dA = blendAlpha ? img.alphaRow(c.y0 + y) + c.x0 : nullptr;
        const uint8_t* sA = blendAlpha ? part.alphaRow(y) : nullptr;
        if (!sel.hasMask()) {
            std::memcpy(dst, src, size_t(w) * 3);
            if (blendAlpha) std::memcpy(dA, sA, size_t(w));
            return;
        }
        // The mask's row length is the unclipped sel.w, not w. With sel.x = -10 the first visible
        // pixel, x = 0, uses mask column 10.
        const uint8_t* m = sel.mask.data() + size_t(my0 + y) * size_t(sel.w) + size_t(mx0);
        for (int x = 0; x < w; ++x) {
            const int wt = m[x];
            if (wt == 0) continue;
            for (int k = 0; k < 3; ++k) dst[x * 3 + k] = blendByWeight(dst[x * 3 + k], src[x * 3 + k], wt);
            if (blendAlpha) dA[x] = blendByWeight(dA[x], sA[x], wt);
        }
    });
    return true;
}

}  // namespace vx::imageops
