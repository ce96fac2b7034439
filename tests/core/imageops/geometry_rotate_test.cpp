#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// sameImage names the first differing pixel but is slow on large pictures: compare bytes first.
::testing::AssertionResult sameBytes(const Image& expected, const Image& actual, const std::string& name) {
    if (expected.sameAs(actual)) return ::testing::AssertionSuccess();
    return test::sameImage(expected, actual, name);
}

const Bgr kBg = rgb(1, 2, 3);

TEST(Rotate, QuarterTurnCounterClockwisePutsRightColumnOnTop) {
    const Image src = test::rampImage(300, 200);
    Image img = src;
    Rotate(img, 90, false, kBg);
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 300);
    // (x, y) -> (y, W - 1 - x): the top row is the former right column, read top to bottom.
    for (int x = 0; x < 200; ++x) ASSERT_EQ(img.at(x, 0), src.at(299, x)) << x;
    for (int y = 0; y < 300; y += 37)
        for (int x = 0; x < 200; x += 13) ASSERT_EQ(img.at(x, y), src.at(299 - y, x));
}

TEST(Rotate, QuarterTurnClockwisePutsLeftColumnOnTop) {
    const Image src = test::rampImage(300, 200);
    Image img = src;
    Rotate(img, -90, true, kBg);
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 300);
    // (x, y) -> (H - 1 - y, x): the top row is the former left column, bottom pixel first.
    for (int x = 0; x < 200; ++x) ASSERT_EQ(img.at(x, 0), src.at(0, 199 - x)) << x;
    for (int y = 0; y < 300; y += 37)
        for (int x = 0; x < 200; x += 13) ASSERT_EQ(img.at(x, y), src.at(y, 199 - x));
}

struct SameAs {
    const char* name;
    double angle, equivalent;  // equivalent is a plain quarter-turn count reached another way
};

class RotateEquivalent : public ::testing::TestWithParam<SameAs> {};

TEST_P(RotateEquivalent, GivesTheSamePicture) {
    const Image src = test::noiseImage(7, 5, 3);
    Image a = src, b = src;
    Rotate(a, GetParam().angle, true, kBg);
    if (GetParam().equivalent != 0) Rotate(b, GetParam().equivalent, true, kBg);
    EXPECT_TRUE(sameBytes(b, a, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, RotateEquivalent,
    ::testing::Values(SameAs{"zero", 0, 0}, SameAs{"full_turn", 360, 0}, SameAs{"minus_full_turn", -360, 0},
                      // Trunc(0.4) = 0 thousandths, so nothing happens.
                      SameAs{"below_a_thousandth", 0.0004, 0}, SameAs{"below_a_thousandth_neg", -0.0009, 0},
                      SameAs{"two_turns_and_a_quarter", 810, 90}, SameAs{"minus_270", -270, 90},
                      SameAs{"270", 270, -90}, SameAs{"minus_180", -180, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotate, HalfTurnMirrorsBothWays) {
    const Image src = test::rampImage(5, 3);
    Image img = src;
    Rotate(img, 180, false, kBg);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(img.at(x, y), src.at(4 - x, 2 - y));
}

TEST(Rotate, QuarterTurnsCarryAlpha) {
    Image img = test::noiseImage(4, 3, 9, /*withAlpha=*/true);
    const Image src = img;
    Rotate(img, 90, false, kBg);
    ASSERT_TRUE(img.hasAlpha());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(img.alphaRow(y)[x], src.alphaRow(x)[3 - y]);
}

// Three-shear sizes: W1 = Round(H t + W + 1), g = Round((W1 - W) s), Hs = Round(s W1 + H + 1),
// l = Round(t (Hs - H - g)), H2 = Hs - 2 g, W2 = Round(t H2 + W1 + 1 - 2 l).
struct ShearSize {
    const char* name;
    int w, h;
    double angle;
    int outW, outH;
};

class RotateShearSize : public ::testing::TestWithParam<ShearSize> {};

TEST_P(RotateShearSize, FollowsTheSizeFormulas) {
    const ShearSize& c = GetParam();
    for (bool aa : {false, true}) {
        Image img = test::noiseImage(c.w, c.h, 5);
        Rotate(img, c.angle, aa, kBg);
        EXPECT_EQ(img.width(), c.outW) << "antialias " << aa;
        EXPECT_EQ(img.height(), c.outH) << "antialias " << aa;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, RotateShearSize,
    ::testing::Values(
        // t = tan 15 = 0.267949, s = sin 30 = 0.49999999999999994 (in double).
        // W1 = Round(126.79 + 1) = 128, g = Round(28 s = 13.999...) = 14, Hs = Round(165.0) = 165,
        // l = Round(51 t = 13.665) = 14, H2 = 165 - 28 = 137, W2 = Round(36.709 + 129 - 28) = 138.
        ShearSize{"square_30", 100, 100, 30, 138, 137},
        // W1 = Round(53.59 + 301) = 355, g = Round(55 s = 27.4999...) = 27, Hs = Round(378.5) = 378
        // (half to even), l = Round(151 t = 40.46) = 40, H2 = 324, W2 = Round(86.82 + 356 - 80) = 363.
        ShearSize{"landscape_30", 300, 200, 30, 363, 324},
        ShearSize{"landscape_minus_30", 300, 200, -30, 363, 324},
        // t = tan 22.5 = 0.414214, s = 0.707107: W1 = Round(142.42) = 142, g = Round(29.70) = 30,
        // Hs = Round(201.41) = 201, l = Round(71 t = 29.41) = 29, H2 = 141, W2 = Round(143.40) = 143.
        ShearSize{"square_45", 100, 100, 45, 143, 141},
        // 135 = a quarter turn (100 x 100 stays) and 45 more.
        ShearSize{"square_135", 100, 100, 135, 143, 141},
        // 1 x 1 at 10: t = 0.0874887, s = 0.173648: W1 = Round(2.087) = 2, g = Round(0.174) = 0,
        // Hs = Round(2.347) = 2, l = Round(0.087) = 0, H2 = 2, W2 = Round(3.175) = 3.
        ShearSize{"single_pixel_10", 1, 1, 10, 3, 2},
        // 100 = a quarter turn (10 x 4 -> 4 x 10) and 10 more: t = 0.0874887, s = 0.173648,
        // W1 = Round(10 t + 5) = 6, g = Round(2 s) = 0, Hs = Round(6 s + 11) = 12, l = Round(2 t) = 0,
        // H2 = 12, W2 = Round(12 t + 7) = 8.
        ShearSize{"quarter_then_10", 10, 4, 100, 8, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotate, ThirtyDegreesFillsTheCornersWithTheBackground) {
    Image img = Image::filled(100, 100, rgb(200, 100, 50));
    Rotate(img, 30, false, kBg);
    ASSERT_EQ(img.width(), 138);
    ASSERT_EQ(img.height(), 137);
    EXPECT_EQ(img.at(0, 0), kBg);
    EXPECT_EQ(img.at(137, 0), kBg);
    EXPECT_EQ(img.at(0, 136), kBg);
    EXPECT_EQ(img.at(137, 136), kBg);
    EXPECT_EQ(img.at(69, 68), rgb(200, 100, 50));  // the centre is picture
    // Without antialiasing nothing is mixed: every pixel is the picture or the background.
    int picture = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Bgr p = img.at(x, y);
            ASSERT_TRUE(p == kBg || p == rgb(200, 100, 50)) << x << "," << y;
            picture += p != kBg;
        }
    // Shears move pixels without duplicating them; exactly one falls off. Source (0, 0): shear 1
    // leaves it at column 0 (Round(t 0) = 0), shear 2 moves column 0 by Round(s 128) - 14 = 50 to
    // row 50, and shear 3 moves row 50 by Round(50 t = 13.397) - l = 13 - 14 = -1: column -1.
    EXPECT_EQ(picture, 9999);
}

// A single grey pixel of 200 turned by 10 degrees on black, by hand through the three shears.
// t = tan 5 = 0.0874887, s = sin 10 = 0.173648; result 3 x 2 (see the size table).
// Shear 1 (row 0): skew 0, B = 0, so the one pixel is Round((200*4096 + 2048) / 4096) = Round(200.5)
//   = 200; buffer A = [200, 0].
// Shear 2: column 0: skew = s (W1 - 0) = 0.3473, o = 0, B = Round(0.3473 * 4096) = 1423:
//   row 0 = Round((0*1423 + 200*2673 + 2048) / 4096) = Round(131.02) = 131,
//   row 1 (after the last, B > 0) = Round((200*1423 + 0*2673 + 2048) / 4096) = Round(69.98) = 70.
//   Column 1 (black): Round(2048 / 4096) = Round(0.5) = 0.
// Shear 3: row 0: skew 0, B = 0: Round(131.5) = 132, Round(0.5) = 0, untouched 0.
//   row 1: skew = t = 0.0875, B = Round(358.35) = 358, C = 3738:
//   Round((0*358 + 70*3738 + 2048) / 4096) = Round(64.38) = 64,
//   Round((70*358 + 0 + 2048) / 4096) = Round(6.62) = 7, and the extra pixel 0.
TEST(Rotate, AntialiasedShearsByHand) {
    Image img = Image::filled(1, 1, rgb(200, 200, 200));
    Rotate(img, 10, true, rgb(0, 0, 0));
    ASSERT_EQ(img.width(), 3);
    ASSERT_EQ(img.height(), 2);
    const int expected[2][3] = {{132, 0, 0}, {64, 7, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const int v = expected[y][x];
            EXPECT_EQ(img.at(x, y), rgb(v, v, v)) << x << "," << y;
        }
}

// The same without antialiasing: shear 1 puts the pixel at column 0 (o = 0), shear 2 at row 0
// (o = Round(0.347) - 0 = 0), shear 3 at column 0 (o = Round(0) - 0 = 0).
TEST(Rotate, PlainShearsByHand) {
    Image img = Image::filled(1, 1, rgb(200, 100, 50));
    Rotate(img, 10, false, kBg);
    ASSERT_EQ(img.width(), 3);
    ASSERT_EQ(img.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(img.at(x, y), (x == 0 && y == 0) ? rgb(200, 100, 50) : kBg) << x << "," << y;
}

TEST(Rotate, ShearCarriesAlphaAndLeavesUncoveredTransparent) {
    Image img = Image::filled(20, 10, rgb(9, 9, 9));
    img.ensureAlpha(200);
    Rotate(img, 20, false, kBg);
    ASSERT_TRUE(img.hasAlpha());
    EXPECT_EQ(img.alphaRow(0)[0], 0);
    EXPECT_EQ(img.at(0, 0), kBg);
    const int cx = img.width() / 2, cy = img.height() / 2;
    EXPECT_EQ(img.alphaRow(cy)[cx], 200);
    EXPECT_EQ(img.at(cx, cy), rgb(9, 9, 9));
}

TEST(Rotate, OneAndManyThreadsGiveTheSameBytes) {
    const int saved = threadCount();
    const Image src = test::noiseImage(600, 450, 11, /*withAlpha=*/true);
    for (double angle : {30.0, -12.5, 44.999, 100.0, -135.0})
        for (bool aa : {false, true}) {
            setThreadCount(1);
            Image serial = src;
            Rotate(serial, angle, aa, kBg);
            setThreadCount(8);
            Image parallel = src;
            Rotate(parallel, angle, aa, kBg);
            EXPECT_TRUE(sameBytes(serial, parallel, "rotate_threads")) << angle << " aa " << aa;
        }
    setThreadCount(saved);
}

// The banded form hands out Rotate's rows, whatever the band sizes and the thread count, frees the
// source once the first shear is done, and leaves pictures with alpha to Rotate.
TEST(Rotate, InBandsGivesRotatesRows) {
    const int saved = threadCount();
    const Image src = test::noiseImage(317, 203, 5);
    for (double angle : {30.0, -12.5, 44.999, 100.0, 180.0, -135.0, 0.0004})
        for (bool aa : {false, true})
            for (int threads : {1, 3}) {
                setThreadCount(threads);
                Image whole = src;
                Rotate(whole, angle, aa, kBg);
                Image taken = src;
                const std::unique_ptr<BandedPicture> rows = rotateInBands(taken, angle, aa, kBg);
                ASSERT_TRUE(rows) << angle;
                EXPECT_TRUE(taken.empty()) << angle;
                ASSERT_EQ(rows->width(), whole.width());
                ASSERT_EQ(rows->height(), whole.height());
                Image banded(whole.width(), whole.height());
                Image band(whole.width(), 64);
                for (int y = 0, n = 1; y < whole.height(); y += n, n = std::min(64, n * 3 + 1)) {
                    n = std::min(n, whole.height() - y);
                    rows->render(y, n, band);
                    for (int i = 0; i < n; ++i) std::memcpy(banded.row(y + i), band.row(i), band.stride());
                }
                EXPECT_TRUE(sameBytes(whole, banded, "rotate_bands")) << angle << " aa " << aa << " threads " << threads;
            }
    setThreadCount(saved);
    Image withAlpha = test::noiseImage(40, 30, 9, /*withAlpha=*/true);
    const Image before = withAlpha;
    EXPECT_FALSE(rotateInBands(withAlpha, 30, true, kBg));
    EXPECT_TRUE(sameBytes(before, withAlpha, "rotate_bands_alpha"));
}

TEST(RotateAndCrop, ShowsNoBackground) {
    for (double angle : {25.0, -25.0, 7.5, 44.0, 100.0, -170.0})
        for (bool aa : {false, true}) {
            Image img = Image::filled(120, 80, rgb(50, 60, 70));
            RotateAndCrop(img, angle, aa, rgb(255, 0, 0));
            ASSERT_GT(img.width(), 10);
            // The proportions of the unturned picture, within the rounding of a pixel or two.
            EXPECT_NEAR(double(img.width()) / img.height(), 1.5, 0.06) << angle;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    ASSERT_EQ(img.at(x, y), rgb(50, 60, 70)) << x << "," << y << " at " << angle << " aa " << aa;
        }
}

}  // namespace
}  // namespace vx::imageops
