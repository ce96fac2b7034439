#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "core/base/random.h"
#include "core/imageops/filters.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// ---- Wave ----

TEST(Wave, ZeroAmplitudeOrWavelengthDoesNothing) {
    for (auto [amp, wl] : {std::pair{0, 20}, std::pair{5, 0}, std::pair{0, 0}}) {
        Image img = test::noiseImage(11, 8, 2);
        const Image before = img;
        Wave(img, amp, wl, 30, false);
        EXPECT_TRUE(test::sameImage(before, img, "wave_nothing"));
    }
}

// With a huge wavelength the ripple is flat (theta ~ 1e-9) and phase 90 makes sin = 1, so
// k = amplitude exactly: the source point is (x + 1, y + 1) with rows counted from the bottom.
// On a 4 x 4 picture N, M are limited to 0..2 and the fractions are 0, so (bottom-up):
// column x reads min(x + 1, 2); bottom-up row y reads min(y + 1, 2). In top-down rows 0..3
// (bottom-up 3..0) that is rows 1, 1, 1, 2.
TEST(Wave, SourcePointCountsRowsFromTheBottom) {
    Image in(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) in.set(x, y, rgb(10 * x + y, 100 + y, 200 + x));
    Image img = in;
    Wave(img, 1, INT_MAX, 90, false);
    const int srcRow[4] = {1, 1, 1, 2};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.at(x, y), in.at(std::min(x + 1, 2), srcRow[y])) << x << "," << y;
}

// Reflective, k = |sin| amplitude = 2: X = cx + 2 gx = 2x - 1.5 gives -1.5, 0.5, 2.5, 4.5:
// N = 0, 0, 2, 2 (limited to W - 2) and fx = 0.5 each time (-1.5 - Trunc(-1.5) = -0.5, plus 1).
// Rows are all equal, so each output is Trunc((p[N] + p[N + 1]) / 2).
TEST(Wave, ReflectiveInterpolatesBetweenNeighbours) {
    const int cols[4] = {0, 100, 201, 255};
    Image img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) img.set(x, y, rgb(cols[x], cols[x], cols[x]));
    Wave(img, 2, INT_MAX, 90, true);
    const int expected[4] = {50, 50, 228, 228};  // (0 + 100) / 2; (201 + 255) / 2 = 228
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.at(x, y).r, expected[x]) << x << "," << y;
}

// The operation written out per pixel (pictures at least 2 x 2).
Image naiveWave(const Image& in, int amplitude, int wavelength, int phase, bool reflective) {
    const int W = in.width(), H = in.height();
    const double pi = std::numbers::pi;
    const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
    const double sx = W < H ? (H / 2.0) / (W / 2.0) : 1, sy = W > H ? (W / 2.0) / (H / 2.0) : 1;
    const double phi = phase * pi / 180;
    Image out = in;
    for (int y = 0; y < H; ++y)  // bottom-up
        for (int x = 0; x < W; ++x) {
            const double gx = (x - cx) * sx, gy = (y - cy) * sy;
            const double theta = std::sqrt(gx * gx + gy * gy) / (2.0 * wavelength) * 2 * pi;
            double X, Y;
            if (!reflective) {
                const double k = amplitude * std::sin(theta + phi);
                X = (k + gx) / sx + cx;
                Y = (k + gy) / sy + cy;
            } else {
                const double k = std::fabs(std::sin(theta + phi)) * amplitude;
                X = cx + gx * k / sx;
                Y = cy + gy * k / sy;
            }
            const int N = std::min(std::max(int(X), 0), W - 2), M = std::min(std::max(int(Y), 0), H - 2);
            double fx = X - int(X), fy = Y - int(Y);
            if (fx < 0) fx += 1;
            if (fy < 0) fy += 1;
            auto p = [&](int px, int py, int c) { return double(in.row(H - 1 - py)[3 * px + c]); };
            for (int c = 0; c < 3; ++c) {
                const double v = (1 - fy) * ((1 - fx) * p(N, M, c) + fx * p(N + 1, M, c)) +
                                 fy * ((1 - fx) * p(N, M + 1, c) + fx * p(N + 1, M + 1, c));
                out.row(H - 1 - y)[3 * x + c] = uint8_t(int(v));
            }
        }
    return out;
}

TEST(Wave, MatchesThePerPixelDefinition) {
    const struct {
        int w, h, amp, wl, phase;
        bool reflective;
    } cases[] = {{31, 17, 3, 5, 1, false}, {12, 25, 4, 3, 0, false}, {20, 20, 6, 7, 45, true}, {33, 8, -2, 4, 200, false}};
    for (auto c : cases) {
        const Image in = test::noiseImage(c.w, c.h, 3);
        Image img = in;
        Wave(img, c.amp, c.wl, c.phase, c.reflective);
        EXPECT_TRUE(test::sameImage(naiveWave(in, c.amp, c.wl, c.phase, c.reflective), img, "wave_naive")) << c.w << "x" << c.h;
    }
}

TEST(Wave, OnePixelWideOrHighPicturesStayInside) {
    // W - 2 or H - 2 is negative here; the one edge pixel serves as both neighbours. Mixing equal
    // values in double may land just below them, so a flat picture comes back as v or v - 1.
    for (auto [w, h] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{1, 1}}) {
        Image img = Image::filled(w, h, rgb(40, 80, 120));
        Wave(img, 7, 3, 10, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Bgr p = img.at(x, y);
                EXPECT_TRUE(p.r >= 39 && p.r <= 40 && p.g >= 79 && p.g <= 80 && p.b >= 119 && p.b <= 120) << x << "," << y;
            }
    }
}

// ---- Noise ----

TEST(AddColorNoise, DrawsBlueGreenRedPerPixelInRowOrder) {
    Image img(2, 2);
    img.set(0, 0, rgb(100, 100, 100));
    img.set(1, 0, rgb(0, 255, 7));
    img.set(0, 1, rgb(250, 3, 128));
    img.set(1, 1, rgb(60, 61, 62));
    const Image in = img;
    seedRandom(99);
    AddColorNoise(img, 30);
    seedRandom(99);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const Bgr c = in.at(x, y);
            const int b = std::clamp(randomInt(30) + c.b - 15, 0, 255);
            const int g = std::clamp(randomInt(30) + c.g - 15, 0, 255);
            const int r = std::clamp(randomInt(30) + c.r - 15, 0, 255);
            EXPECT_EQ(img.at(x, y), rgb(r, g, b)) << x << "," << y;
        }
}

TEST(AddColorNoise, SeedReproducesAndStaysInRange) {
    const Image flat = Image::filled(64, 48, rgb(128, 128, 128));
    Image a = flat, b = flat, c = flat;
    seedRandom(7);
    AddColorNoise(a, 40);
    seedRandom(7);
    AddColorNoise(b, 40);
    seedRandom(8);
    AddColorNoise(c, 40);
    EXPECT_TRUE(test::sameImage(a, b, "colour_noise_seed"));
    EXPECT_FALSE(a.sameAs(c));
    // Offsets r - 20 with r in 0..39: 108..147, mean 127.5; channels drawn independently.
    double sum = 0;
    int equalChannels = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const Bgr p = a.at(x, y);
            for (int v : {p.b, p.g, p.r}) {
                EXPECT_GE(v, 108);
                EXPECT_LE(v, 147);
                sum += v;
            }
            equalChannels += p.b == p.g && p.g == p.r;
        }
    EXPECT_NEAR(sum / (64 * 48 * 3), 127.5, 1.0);
    EXPECT_LT(equalChannels, 64 * 48 / 100);  // all three equal by chance 1 time in 1600
}

struct MonoCase {
    bool brighter;
    int lo, hi;  // range of 100 + k for amount 50
};

TEST(AddMonoNoise, OneOffsetForAllChannels) {
    // k = r + 25 (brighter) or r - 25 with r in 0..49.
    for (const MonoCase& m : {MonoCase{true, 125, 174}, MonoCase{false, 75, 124}}) {
        Image img = Image::filled(50, 40, rgb(100, 100, 100));
        seedRandom(3);
        AddMonoNoise(img, 50, m.brighter);
        int lo = 255, hi = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                const Bgr p = img.at(x, y);
                ASSERT_TRUE(p.r == p.g && p.g == p.b);
                lo = std::min<int>(lo, p.r);
                hi = std::max<int>(hi, p.r);
            }
        // 2000 draws over 50 values: both ends are met.
        EXPECT_EQ(lo, m.lo);
        EXPECT_EQ(hi, m.hi);
    }
}

TEST(AddMonoNoise, SeedReproducesAndClamps) {
    Image a = test::noiseImage(30, 20, 4), b = a, c = a;
    seedRandom(11);
    AddMonoNoise(a, 80, true);
    seedRandom(11);
    AddMonoNoise(b, 80, true);
    seedRandom(12);
    AddMonoNoise(c, 80, true);
    EXPECT_TRUE(test::sameImage(a, b, "mono_noise_seed"));
    EXPECT_FALSE(a.sameAs(c));
    // One draw per pixel: the next draw after the operation is the 601st of the seed.
    seedRandom(11);
    for (int i = 0; i < 600; ++i) randomInt(80);
    const int expectedNext = randomInt(80);
    seedRandom(11);
    Image d = test::noiseImage(30, 20, 4);
    AddMonoNoise(d, 80, true);
    EXPECT_EQ(randomInt(80), expectedNext);

    Image white = Image::filled(3, 3, rgb(250, 250, 250));
    AddMonoNoise(white, 80, true);  // k >= 40: every channel clamps to 255
    EXPECT_TRUE(test::sameImage(Image::filled(3, 3, rgb(255, 255, 255)), white, "mono_noise_clamp"));
}

TEST(Noise, ZeroAmountLeavesThePicture) {
    Image img = test::noiseImage(5, 5, 1);
    const Image before = img;
    AddColorNoise(img, 0);
    AddMonoNoise(img, 0, false);
    EXPECT_TRUE(test::sameImage(before, img, "noise_zero"));
}

}  // namespace
}  // namespace vx::imageops
