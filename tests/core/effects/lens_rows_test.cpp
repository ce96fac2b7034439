// The lens computes a whole row of source points at once; every pixel must still be the one the
// per-pixel rule gives: sample the unchanged picture at the lens point, keep the pixel on the rim
// and where the point cannot be sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/arith.h"

#include "core/base/parallel.h"
#include "core/effects/drawing_effects.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

// Reference for FishEye: reads only src and writes to a copy of it, so a skipped pixel keeps its
// source value and no sample sees a pixel already changed.
Image lensOnePixelAtATime(const Image& src, double b) {
    const int w = src.width(), h = src.height();
    const float xmid = float(w) / 2, ymid = float(h) / 2;
    // R grows with b and the longer side: b = -2 on 10 x 10 gives 5, while b = -12 cancels the
    // factor to about zero.
    const float R = (0.05f * float(b) + 0.6f) * float(std::max(w, h));
    Image out = src;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - xmid, dy = float(y) - ymid;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Only when both sides are even does a pixel sit exactly on the centre; leaving early
            // avoids dividing by r = 0 below.
            if (r == 0) {
                out.set(x, y, effects::bilinearSample(src, xmid, ymid));
                continue;
            }
            const float q = 1 - r / R;
            if (q == 0) continue;
            // Equals r / (2q). With R = 40, r = 20 stays in place, r = 10 samples at about 6.7,
            // and r = 60, past the rim, gives -60, a point across the centre.
            const float m = (1 / q - 1) * R / 2;
            const float sx = xmid + dx * m / r, sy = ymid + dy * m / r;
            // Close to the rim q is tiny and the point shoots far out; such pixels stay as they
            // were.
            if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) >= 1e18f || std::fabs(sy) >= 1e18f) continue;
            out.set(x, y, effects::bilinearSample(src, sx, sy));
        }
    return out;
}

Image twistOnePixelAtATime(const Image& src, int index) {
    const int w = src.width(), h = src.height();
    // A higher index means a smaller T and a stronger twist: at width 301, index 0 gives 240 and
    // index 15 gives 15.
    const float T = float((16LL - index) * Round(w / 20.0));
    const float pi = std::numbers::pi_v<float>;
    const float xc = float(w - 1) / 2, yc = float(h - 1) / 2;
    Image out = src;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - xc, dy = float(y) - yc;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r == 0) {
                out.set(x, y, effects::bilinearSample(src, xc, yc));
                continue;
            }
            // atan covers only half a turn, so pi is added left of the centre, and dx = 0 is
            // handled apart to avoid the division.
            float theta;
            if (dx > 0) theta = std::atan(dy / dx);
            else if (dx < 0) theta = std::atan(dy / dx) + pi;
            else theta = dy > 0 ? pi / 2 : -pi / 2;
            const float a = theta - r / T + pi / 2;
            out.set(x, y, effects::bilinearSample(src, xc + r * std::cos(a), yc + r * std::sin(a)));
        }
    return out;
}

// Pictures wider and taller than a tile, with edges that cut tiles short.
TEST(LensRows, TwistInTilesAsPixelByPixel) {
    // The thread count outlives the test, so it is put back at the end; EXPECT_TRUE does not
    // return early, so a mismatch still reaches that line.
    const int saved = threadCount();
    for (int threads : {1, 3})
        for (int index : {0, 9, 15}) {
            SCOPED_TRACE(std::to_string(index) + " threads " + std::to_string(threads));
            setThreadCount(threads);
            const Image src = noiseImage(301, 45, 11);
            Image img = src;
            effects::Twist(img, index);
            EXPECT_TRUE(sameImage(twistOnePixelAtATime(src, index), img));
        }
    setThreadCount(saved);
}

TEST(LensRows, EveryPixelAsThePerPixelRuleGivesIt) {
    // 10 x 10 with b = -2 puts pixel (0, 5) exactly on the rim; 33 x 33 with b = -12 covers the
    // vanishing radius.
    struct Case {
        int w, h;
        double b;
    } const cases[] = {{10, 10, -2}, {64, 48, 0}, {63, 47, 3}, {97, 131, 50}, {300, 40, 100}, {33, 33, -12}, {50, 20, 13}};
    const int saved = threadCount();
    for (const Case& c : cases)
        for (int threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " b " + std::to_string(c.b) + " threads " +
                         std::to_string(threads));
            setThreadCount(threads);
            const Image src = noiseImage(c.w, c.h, 7);
            Image img = src;
            effects::FishEye(img, c.b);
            EXPECT_TRUE(sameImage(lensOnePixelAtATime(src, c.b), img));
        }
    setThreadCount(saved);
}

}  // namespace
}  // namespace vx::test
