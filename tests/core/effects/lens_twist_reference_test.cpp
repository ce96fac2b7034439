// FishEye and Twist against a plain per-pixel walk: the source point of each pixel in single
// precision, then the bilinear rule with its wrap-around, four taps summed in a fixed order. Odd
// sizes, one-pixel-wide and one-pixel-high pictures, an alpha plane (left as it is), extreme
// strengths whose samples land far outside the picture, one and many threads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/effects/drawing_effects.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

// Blends four neighbouring pixels into the three bytes at out. A point that is infinite, NaN or
// 1e18 or more away writes nothing, so out keeps what the caller put there; both callers pass a
// row of a copy of the source.
void referenceSample(const Image& src, float sx, float sy, uint8_t* out) {
    if (!(std::isfinite(sx) && std::isfinite(sy) && std::fabs(sx) < 1e18f && std::fabs(sy) < 1e18f)) return;
    const long long w = src.width(), h = src.height();
    const long long ix0 = static_cast<long long>(sx), iy0 = static_cast<long long>(sy);
    // Weights from the distance to the cell's corners, measured from the truncated index.
    const float fy = sy >= 0 ? sy - float(iy0) : 1 - (float(iy0) - sy);
    const float fx = sx >= 0 ? sx - float(ix0) : 1 - (float(ix0) - sx);
    float wy[2] = {sy >= 0 ? 1 - fy : float(iy0) - sy, fy};
    // At sx = 2.25 columns 2 and 3 weigh 0.75 and 0.25. At sx = -0.25 the index is cut to 0, fx is
    // 0.75, and columns 0 and 1 weigh 0.25 and 0.75.
    float wx[2] = {sx >= 0 ? 1 - fx : float(ix0) - sx, fx};
    long long ix = ix0, iy = iy0;
    // Folds the index into 0..w-1 after the weights are fixed: for w = 10, -1 becomes 8, -10
    // becomes 9 and 12 becomes 2.
    if (ix < 0) ix = w - 1 - ((-ix) % w);
    else if (ix > w - 1) ix = ix % w;
    if (iy < 0) iy = h - 1 - ((-iy) % h);
    else if (iy > h - 1) iy = iy % h;
    float sum[3] = {0, 0, 0};
    // Columns outside, rows inside: float sums depend on their order, and a different one could
    // change a rounded byte.
    for (int jx = 0; jx < 2; ++jx)
        for (int jy = 0; jy < 2; ++jy) {
            // ix is at most w - 1 here, so the neighbour past the last column comes out as 0; in a
            // picture one pixel wide both taps read column 0.
            const long long col = ix + jx >= w ? w - ix - jx : ix + jx;
            const long long row = iy + jy >= h ? h - iy - jy : iy + jy;
            const Bgr p = src.at(int(col), int(row));
            const float wt = wx[jx] * wy[jy];
            sum[0] += wt * float(p.b);
            sum[1] += wt * float(p.g);
            sum[2] += wt * float(p.r);
        }
    for (int c = 0; c < 3; ++c) out[c] = uint8_t(clamp255(int(Round(sum[c]))));
}

// R grows with b: on 301 x 77, b = 6 gives 0.9 * 301 = 270.9. At b = -12 it all but vanishes, m
// with it, and the samples collapse onto the centre.
Image referenceFishEye(const Image& src, double b) {
    const int w = src.width(), h = src.height();
    const float xmid = float(w) / 2, ymid = float(h) / 2;
    const float R = (0.05f * float(b) + 0.6f) * float(std::max(w, h));
    Image out = src;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - xmid, dy = float(y) - ymid;
            const float r = std::sqrt(dx * dx + dy * dy);
            float sx = xmid, sy = ymid;
            if (r != 0) {
                const float q = 1 - r / R;
                // At r = R the source point is at infinity, so the pixel keeps its copied colour.
                // At r = R / 2, m = R / 2 and the pixel samples itself; beyond R, m turns negative
                // and the sample lies across the centre.
                if (q == 0) continue;
                const float m = (1 / q - 1) * R / 2;
                sx = xmid + dx * m / r;
                sy = ymid + dy * m / r;
            }
            referenceSample(src, sx, sy, out.row(y) + size_t(x) * 3);
        }
    return out;
}

// Turns the source point by r / T radians on top of a quarter turn. For w = 301, Round(15.05) = 15
// and index 4 gives t = 180; index 17 gives -15 and twists the other way.
Image referenceTwist(const Image& src, int index) {
    const int w = src.width(), h = src.height();
    const long long t = (16LL - index) * Round(w / 20.0);
    Image out = src;
    // Index 16 or a width below 10 gives t = 0, and r / T would divide by zero.
    if (t == 0) return out;
    const float T = float(t), pi = std::numbers::pi_v<float>;
    const float xc = float(w - 1) / 2, yc = float(h - 1) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - xc, dy = float(y) - yc;
            const float r = std::sqrt(dx * dx + dy * dy);
            float sx = xc, sy = yc;
            if (r != 0) {
                float theta;
                if (dx > 0) theta = std::atan(dy / dx);
                else if (dx < 0) theta = std::atan(dy / dx) + pi;
                else theta = dy > 0 ? pi / 2 : -pi / 2;
                const float a = theta - r / T + pi / 2;
                sx = xc + r * std::cos(a);
                sy = yc + r * std::sin(a);
            }
            referenceSample(src, sx, sy, out.row(y) + size_t(x) * 3);
        }
    return out;
}

// Widths 1, 2, 3 and 8 give Round(w / 20) = 0, so Twist is checked there as a plain copy; 37, 120
// and 301 really turn.
const struct {
    int w, h;
} kSizes[] = {{1, 1}, {1, 8}, {8, 1}, {2, 2}, {3, 5}, {37, 23}, {301, 77}, {120, 401}};

TEST(FishEye, MatchesThePerPixelWalkOnOddSizesAndThreads) {
    const int saved = threadCount();
    for (const auto s : kSizes)
        for (bool alpha : {false, true})
            for (double b : {-12.0, 0.0, 1.0, 6.0, 37.5, 100.0}) {
                const Image src = test::noiseImage(s.w, s.h, uint64_t(s.w * 3 + s.h), alpha);
                const Image want = referenceFishEye(src, b);
                for (int threads : {1, 6}) {
                    setThreadCount(threads);
                    Image img = src;
                    FishEye(img, b);
                    ASSERT_TRUE(test::sameImage(want, img, "fisheye_reference"))
                        << s.w << "x" << s.h << " alpha " << alpha << " b " << b << " threads " << threads;
                }
            }
    setThreadCount(saved);
}

TEST(Twist, MatchesThePerPixelWalkOnOddSizesAndThreads) {
    const int saved = threadCount();
    for (const auto s : kSizes)
        for (bool alpha : {false, true})
            for (int index : {-40, 0, 4, 15, 17}) {
                const Image src = test::noiseImage(s.w, s.h, uint64_t(s.w * 5 + s.h), alpha);
                const Image want = referenceTwist(src, index);
                for (int threads : {1, 6}) {
                    setThreadCount(threads);
                    Image img = src;
                    Twist(img, index);
                    ASSERT_TRUE(test::sameImage(want, img, "twist_reference"))
                        << s.w << "x" << s.h << " alpha " << alpha << " index " << index << " threads " << threads;
                }
            }
    setThreadCount(saved);
}

}  // namespace
}  // namespace vx::effects
