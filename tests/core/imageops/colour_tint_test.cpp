// AdjustTint, Colorize and HistAutoEqualize: the operations whose integer steps are easiest to get
// wrong. Every expected value is worked out from the formulas in the comment beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/arith.h"
#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

using test::noiseImage;
using test::sameImage;

// --- AdjustTint -------------------------------------------------------------------------------

struct TintCase {
    const char* name;
    Bgr in;
    int angle;
    Bgr out;
};
class AdjustTintCases : public ::testing::TestWithParam<TintCase> {};
TEST_P(AdjustTintCases, RotatesChroma) {
    Image img = Image::filled(1, 1, GetParam().in);
    AdjustTint(img, GetParam().angle);
    const Bgr got = img.at(0, 0);
    EXPECT_EQ(got, GetParam().out) << int(got.r) << "," << int(got.g) << "," << int(got.b);
}
// (200, 100, 50): Q = Round(7550/100 = 75.5) = 76, P = Round(-7450/100 = -74.5) = -74,
// Y = Round(12450/100 = 124.5) = 124 (three halves, each to the even neighbour).
INSTANTIATE_TEST_SUITE_P(Colour, AdjustTintCases,
                         ::testing::Values(
                             // C = 256, S = 0: u = P = -74, v = Q = 76, w = Round((-3876 + 1406)/100 = -24.7) = -25.
                             TintCase{"zero_angle", rgb(200, 100, 50), 0, rgb(200, 99, 50)},
                             // theta = float(1.570795) = 1.5707950592, C = 0.000325, S = 256: u = Round(-76.0001) =
                             // -76, v = Round(-73.9999) = -74, w = Round((3774 + 1444)/100 = 52.18) = 52.
                             TintCase{"quarter_turn", rgb(200, 100, 50), 90, rgb(50, 176, 48)},
                             // C = -256, S = 0.000649: u = Round(73.9998) = 74, v = Round(-76.0002) = -76,
                             // w = Round((3876 - 1406)/100 = 24.7) = 25.
                             TintCase{"half_turn", rgb(200, 100, 50), 180, rgb(48, 149, 198)},
                             // Pure red: Q = Round(178.5) = 178, P = Round(-76.5) = -76, Y = Round(76.5) = 76;
                             // w = Round((-9078 + 1444)/100 = -76.34) = -76: R = 254, G = 0, B = 0.
                             TintCase{"red_loses_one", rgb(255, 0, 0), 0, rgb(254, 0, 0)},
                             // u = 76, v = -178, w = Round((9078 - 1444)/100) = 76: R = clamp(-102) = 0, G = B = 152.
                             TintCase{"red_half_turn_clamps", rgb(255, 0, 0), 180, rgb(0, 152, 152)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The formula written out with the library's Round, pixel by pixel: the operation's own loop must
// give the same bytes on varied input.
TEST(AdjustTint, MatchesTheFormulaOnNoise) {
    const Image src = noiseImage(64, 48, 31);
    auto clampL = [](long v) { return int(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    for (int angle : {-170, -45, 0, 33, 90, 180, 725}) {
        const float theta = static_cast<float>(angle * 3.14159 / 180);
        const double C = static_cast<float>(std::cos(double(theta)) * 256);
        const double S = static_cast<float>(std::sin(double(theta)) * 256);
        Image want = src;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const Bgr p = src.at(x, y);
                const long Q = Round((70 * p.r - 59 * p.g - 11 * p.b) / 100.0);
                const long P = Round((-30 * p.r - 59 * p.g + 89 * p.b) / 100.0);
                const long Y = Round((30 * p.r + 59 * p.g + 11 * p.b) / 100.0);
                const long u = Round((double(P) * C - double(Q) * S) / 256);
                const long v = Round((double(P) * S + double(Q) * C) / 256);
                const long w = Round((-51 * v - 19 * u) / 100.0);
                want.set(x, y, rgb(clampL(Y + v), clampL(Y + w), clampL(Y + u)));
            }
        Image img = src;
        AdjustTint(img, angle);
        EXPECT_TRUE(sameImage(want, img, "tint_" + std::to_string(angle)));
    }
}

// --- Colorize ---------------------------------------------------------------------------------

struct ColorizeCase {
    const char* name;
    Bgr in;
    int hue, saturation;
    double luminosity;
    Bgr out;
};
class ColorizeCases : public ::testing::TestWithParam<ColorizeCase> {};
TEST_P(ColorizeCases, PaintsOneHue) {
    const ColorizeCase& c = GetParam();
    Image img = Image::filled(1, 1, c.in);
    Colorize(img, c.hue, c.saturation, c.luminosity);
    const Bgr got = img.at(0, 0);
    EXPECT_EQ(got, c.out) << int(got.r) << "," << int(got.g) << "," << int(got.b);
}
// (200, 100, 50): 4200 + 7100 + 400 = 11700, shr 8 = 45 = V at luminosity 1.
// Saturation 50: low = 45 - 2250 div 99 = 45 - 22 = 23. Bytes Round(v/99 * 255): 45 -> 115.9 ->
// 116, 34 -> 87.58 -> 88, 23 -> 59.24 -> 59, 30 -> 77.27 -> 77.
INSTANTIATE_TEST_SUITE_P(
    Colour, ColorizeCases,
    ::testing::Values(
        // sector 0, hue mod 60 = 30: rising = 45 - 50*45*30 div 5940 = 45 - 11 = 34.
        ColorizeCase{"sector0", rgb(200, 100, 50), 30, 50, 1.0, rgb(116, 88, 59)},
        // sector 1, hue mod 60 = 40: falling = 45 - 90000 div 5940 = 45 - 15 = 30: (falling, V, low).
        ColorizeCase{"sector1", rgb(200, 100, 50), 100, 50, 1.0, rgb(77, 116, 59)},
        // sector 5, hue mod 60 = 30: falling = 34: (V, low, falling).
        ColorizeCase{"sector5", rgb(200, 100, 50), 330, 50, 1.0, rgb(116, 59, 88)},
        ColorizeCase{"no_saturation_is_grey", rgb(200, 100, 50), 30, 0, 1.0, rgb(116, 116, 116)},
        // V = Trunc(50 * 45) = 2250 -> 99 -> 255.
        ColorizeCase{"wash_drives_V_to_99", rgb(200, 100, 50), 0, 0, 50.0, rgb(255, 255, 255)},
        // black stays black: V = 0.
        ColorizeCase{"black_wash", rgb(0, 0, 0), 0, 0, 50.0, rgb(0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Colorize, OutOfRangeArgumentsActAsTheirEquivalents) {
    const Image src = noiseImage(32, 8, 7);
    auto run = [&](int hue, int sat) {
        Image img = src;
        Colorize(img, hue, sat, 1.2);
        return img;
    };
    EXPECT_TRUE(sameImage(run(40, 99), run(40, 100), "saturation_100"));
    EXPECT_TRUE(sameImage(run(330, 60), run(-30, 60), "hue_minus_30"));
    EXPECT_TRUE(sameImage(run(0, 60), run(360, 60), "hue_360"));
}

// --- HistAutoEqualize --------------------------------------------------------------------------

Image greyRow(const std::vector<int>& levels) {
    Image img(int(levels.size()), 1);
    for (size_t x = 0; x < levels.size(); ++x) img.set(int(x), 0, rgb(levels[x], levels[x], levels[x]));
    return img;
}

void expectGreyRow(const Image& img, const std::vector<int>& want) {
    ASSERT_EQ(img.width(), int(want.size()));
    for (size_t x = 0; x < want.size(); ++x) {
        const int v = want[x];
        EXPECT_EQ(img.at(int(x), 0), rgb(v, v, v)) << "pixel " << x << " got " << int(img.at(int(x), 0).r);
    }
}

TEST(HistAutoEqualize, SmallPictureUsesTheMeanOrTheLowEnd) {
    // Greys 0, 0, 100, 200; q = 4/256 = 1/64. Level 0: lo 0, a = 2, 127 steps leave a = q -> hi 127.
    // Level 100: lo 127, a = 1 + q, 64 steps -> hi 191. Level 200: lo 191 -> hi 255.
    // x0: mean of 0,0,0 (edges repeat) = 0, in [0, 127] -> 0.
    // x1: mean of 0,0,100 over three rows = 300 div 9 = 33, in [0, 127] -> 33.
    // x2: mean of 0,100,200 = 900 div 9 = 100 < lo[100] = 127 -> lo of its channels = 127.
    // x3: mean of 100,200,200 = 1500 div 9 = 166 < lo[200] = 191 -> 191.
    Image img = greyRow({0, 0, 100, 200});
    HistAutoEqualize(img);
    expectGreyRow(img, {0, 33, 127, 191});
}

TEST(HistAutoEqualize, FlatLevelsAndBrightNeighbours) {
    // 512 x 1, white except black at 100, 200, 300 and grey 128 at 400; q = 2.
    // Level 0 (3 pixels): lo 0, a = 3 -> 1 step -> hi 1. Levels 1..254: lo = hi = 1 (a stays <= 2),
    // so grey 128 has lo = hi: it becomes lo[128] = 1. Level 255: a = 510, 254 steps -> hi 255.
    // Black pixels: neighbours 255, 0, 255 -> mean 1530 div 9 = 170 > hi[0] = 1 -> hi[0] = 1.
    // White beside black: mean 170, in [1, 255] -> 170. White beside grey: 1914 div 9 = 212 -> 212.
    std::vector<int> levels(512, 255);
    for (int x : {100, 200, 300}) levels[size_t(x)] = 0;
    levels[400] = 128;
    Image img = greyRow(levels);
    HistAutoEqualize(img);
    std::vector<int> want(512, 255);
    for (int x : {100, 200, 300}) {
        want[size_t(x)] = 1;
        want[size_t(x - 1)] = want[size_t(x + 1)] = 170;
    }
    want[400] = 1;
    want[399] = want[401] = 212;
    expectGreyRow(img, want);
}

}  // namespace
}  // namespace vx::imageops
