/*
 * Repeats the photo as a grid of small copies and, for most variants, bends that grid through a
 * magnifying lens. MultiPhoto checks the input, tiles the picture in place and then has lens write
 * a second picture from it, with wrapIndex bringing source positions back inside.
 */
#include "multi_photo.h"

#include <algorithm>
#include <cmath>

#include "core/base/arith.h"
#include "core/imageops/geometry.h"

namespace vx::effects {
namespace {

/// The column (or row) a sample index stands for: negatives wrap as n - ((-i) mod n) - 1,
/// indices past the end as i mod n.
int wrapIndex(int i, int n) {
    // For n = 10, -1 gives 8, -10 gives 9 and 12 gives 2, so the result stays within 0..n - 1.
    if (i < 0) return n - (-i) % n - 1;
    if (i > n - 1) return i % n;
    return i;
}

void lens(const Image& tiled, Image& out, int v, Progress* progress) {
    const int w = tiled.width(), h = tiled.height();
    const float cx = float(w) / 2.0f, cy = float(h) / 2.0f;
    const float radius = (0.05f * float(v) + 0.6f) * float(std::max(w, h));
    // Beyond this a source coordinate no longer converts to int; the wrap would make such a
    // sample arbitrary anyway.
    constexpr float kFar = 1.0e9f;
    forEachRowReporting(h, progress, [&](int y) {
        uint8_t* o = out.row(y);
        const float dy = float(y) - cy;
        for (int x = 0; x < w; ++x, o += 3) {
            const float dx = float(x) - cx;
            const float l = std::sqrt(dx * dx + dy * dy);
            float sx = cx, sy = cy;
            if (l != 0.0f) {
                // At l = radius / 2, m equals l and the point samples itself; close to the centre
                // m is about l / 2, a twofold enlargement. Past the radius m turns negative, so
                // the sample comes from the opposite side of the centre.
                const float m = (1.0f / (1.0f - l / radius) - 1.0f) * radius / 2.0f;
                sx = cx + dx * m / l;
                sy = cy + dy * m / l;
                // The test is negated so that NaN, which 0 times an infinite m yields, also falls
                // back to the centre.
                if (!(std::fabs(sx) < kFar && std::fabs(sy) < kFar)) sx = cx, sy = cy;
            }
            const int ix = int(sx), iy = int(sy);  // toward zero
            const float fx = sx - float(ix), fy = sy - float(iy);
            // Negative coordinates weigh the two samples the other way round.
            const float wx0 = sx >= 0 ? 1.0f - fx : std::fabs(fx), wx1 = sx >= 0 ? fx : 1.0f - std::fabs(fx);
            const float wy0 = sy >= 0 ? 1.0f - fy : std::fabs(fy), wy1 = sy >= 0 ? fy : 1.0f - std::fabs(fy);
            const int c0 = wrapIndex(ix, w), r0 = wrapIndex(iy, h);
            // c0 is at most w - 1, so the neighbour of the last column is column 0.
            const int c1 = c0 + 1 >= w ? w - c0 - 1 : c0 + 1;
            const int r1 = r0 + 1 >= h ? h - r0 - 1 : r0 + 1;
            const uint8_t* p00 = tiled.row(r0) + size_t(c0) * 3;
            const uint8_t* p01 = tiled.row(r0) + size_t(c1) * 3;
            const uint8_t* p10 = tiled.row(r1) + size_t(c0) * 3;
            const uint8_t* p11 = tiled.row(r1) + size_t(c1) * 3;
            const float w00 = wx0 * wy0, w01 = wx1 * wy0, w10 = wx0 * wy1, w11 = wx1 * wy1;
            for (int ch = 0; ch < 3; ++ch) {
                const float s =
                    float(p00[ch]) * w00 + float(p01[ch]) * w01 + float(p10[ch]) * w10 + float(p11[ch]) * w11;
                o[ch] = uint8_t(clamp255(int(Round(s))));
            }
        }
    });
}

}  // namespace

void MultiPhoto(Image& img, int v, int marker, Progress* progress) {
    if (!img.is24Bit() || v < 1 || v > 12) return;
    const int w = img.width(), h = img.height();
    const int a = int(Round(double(w) / (v + 5)));
    if (std::min({w / 2, a, h / 2}) < 1) return;
    Progress* report = marker == kMultiPhotoFullSize ? progress : nullptr;
    ProgressScope scope(report);
    imageops::Tile(img, a);
    if (v == 5 || v == 6) return;
    // The lens reads from all over the tiled picture while rows are written in parallel, so it
    // needs a separate target.
    Image out(w, h);
    if (img.hasAlpha()) out.ensureAlpha();
    lens(img, out, v, report);
    // The lens resamples colour only; alpha is carried over from the tiled picture without the
    // distortion.
    if (img.hasAlpha())
        for (int y = 0; y < h; ++y) std::copy_n(img.alphaRow(y), w, out.alphaRow(y));
    img = std::move(out);
}

}  // namespace vx::effects
