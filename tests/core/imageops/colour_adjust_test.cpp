// The table-driven colour operations: grey, negative, contrast, channel offsets and gains,
// brightness/contrast/saturation, saturation, gain-offset stretch, fill.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/arith.h"
#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

using test::noiseImage;
using test::sameImage;

// Checks the colour operations on tiny pictures whose results are worked out by hand, and on noise
// pictures that must stay unchanged or match a formula computed in the test. The operations change
// the picture in place, so tests that need the source keep a copy. Most hand-worked cases build a
// picture one pixel high with rowOf, run the operation and compare from left to right with
// expectRow. For operations that use a mean or the extremes of a channel, the neighbouring pixels
// in such a row are part of the input.
Image rowOf(std::initializer_list<Bgr> px) {
    Image img(int(px.size()), 1);
    int x = 0;
    for (Bgr p : px) img.set(x++, 0, p);
    return img;
}

// The width check is fatal so that no pixel outside the picture is read, but it leaves only this
// helper and the calling test goes on. Pixel mismatches are non-fatal, so one run reports each
// wrong pixel.
void expectRow(const Image& img, std::initializer_list<Bgr> want) {
    ASSERT_EQ(img.width(), int(want.size()));
    int x = 0;
    for (Bgr p : want) {
        const Bgr got = img.at(x, 0);
        EXPECT_EQ(got, p) << "pixel " << x << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                          << " want " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        ++x;
    }
}

// --- ConvertToGray ---------------------------------------------------------------------------

struct GreyCase {
    // Becomes part of the gtest test name, so it must be unique in the suite and use only letters,
    // digits and underscores.
    const char* name;
    Bgr in;
    int grey;
};
class ConvertToGrayCases : public ::testing::TestWithParam<GreyCase> {};
// The weights add up to 100, so white stays at 255. The division drops the remainder: pure red is
// 53.55 and gives 53, where rounding would give 54.
TEST_P(ConvertToGrayCases, WeighsChannels21_71_8) {
    Image img = Image::filled(1, 1, GetParam().in);
    ConvertToGray(img);
    const int g = GetParam().grey;
    EXPECT_EQ(img.at(0, 0), rgb(g, g, g));
}
INSTANTIATE_TEST_SUITE_P(Colour, ConvertToGrayCases,
                         ::testing::Values(GreyCase{"white", rgb(255, 255, 255), 255},  // 25500 div 100
                                           GreyCase{"pure_red", rgb(255, 0, 0), 53},    // 5355 div 100
                                           GreyCase{"pure_blue", rgb(0, 0, 255), 20},   // 2040 div 100
                                           GreyCase{"mixed", rgb(10, 20, 30), 18}),     // 210+1420+240=1870
                         [](const auto& info) { return std::string(info.param.name); });

// --- Negative ----------------------------------------------------------------------------------

TEST(Negative, InvertsEveryChannelAndKeepsAlpha) {
    Image img = rowOf({rgb(0, 100, 255)});
    // An alpha of 77 would turn into 178 if it were inverted with the colours, so the check below
    // can tell the two apart.
    img.ensureAlpha(77);
    Negative(img);
    expectRow(img, {rgb(255, 155, 0)});
    EXPECT_EQ(img.alphaAt(0, 0), 77);
}

TEST(Negative, InvertsTheBitsOfABlackAndWhitePicture) {
    Image img(2, 1, PixelFormat::Bw1);
    img.setBit(0, 0, true);
    img.setBit(1, 0, false);
    Negative(img);
    EXPECT_EQ(img.bit(0, 0), 0);
    EXPECT_EQ(img.bit(1, 0), 1);
}

// --- Contrast ----------------------------------------------------------------------------------

TEST(Contrast, ZeroLeavesThePictureUnchanged) {
    const Image src = noiseImage(31, 17, 5);
    Image img = src;
    // F is a fixed-point factor with 65536 standing for 1, so each value becomes mean + (v -
    // mean), which is v again.
    Contrast(img, 0);  // F = 65536
    EXPECT_TRUE(sameImage(src, img));
}

TEST(Contrast, MinusHundredGivesTheIntegerMeanOfRowMeans) {
    // Red rows (1, 2) and (2, 2): row means 3 div 2 = 1 and 2, total 3 div 2 = 1 (not 1.75 -> 2).
    // F = Trunc((1 - 10/10) * 65536) = 0, so every red becomes 1; green and blue likewise.
    Image img(2, 2);
    img.set(0, 0, rgb(1, 10, 0));
    img.set(1, 0, rgb(2, 20, 0));
    img.set(0, 1, rgb(2, 30, 255));
    img.set(1, 1, rgb(2, 40, 255));
    // With F = 0 the distance from the mean vanishes, so the result shows the bare channel means
    // and how they were truncated.
    Contrast(img, -100);
    // green: (30 div 2 = 15) + (70 div 2 = 35) = 50 div 2 = 25; blue: 0 + 255 = 255 div 2 = 127
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(img.at(x, y), rgb(1, 25, 127)) << x << "," << y;
}

TEST(Contrast, ThreeByOnePictureWithRed001HasMeanZero) {
    // mR = 1 div 3 = 0; mG = 60 div 3 = 20; mB = 100. k = 10: F = Trunc(2 * 65536) = 131072.
    Image img = rowOf({rgb(0, 10, 100), rgb(0, 20, 100), rgb(1, 30, 100)});
    // A positive k scales the distance from the mean by 1 + k / 10, so 10 doubles it. Negative k
    // follows another curve, 1 - sqrt(-k) / 10, as the cases with -100 and -4 show.
    Contrast(img, 10);
    // red: 0 + v * 2 -> 0, 0, 2; green: 20 + (v - 20) * 2 -> 0, 20, 40; blue stays at its mean.
    expectRow(img, {rgb(0, 0, 100), rgb(0, 20, 100), rgb(2, 40, 100)});
}

TEST(Contrast, DividesTowardZero) {
    // Red 100 and 156: mean 256 div 2 = 128.
    // k = 1: F = Trunc(1.1 * 65536) = 72089. 100: -28 * 72089 = -2018492, div 65536 = -30 (-30.8
    // toward zero; floor would give -31) -> 98. 156: +30 -> 158.
    Image a = rowOf({rgb(100, 0, 0), rgb(156, 0, 0)});
    // The two reds lie 28 below and 28 above the mean and must move by the same amount; floor
    // division would push only the darker one a step further. Green and blue are flat at 0 and
    // stay there.
    Contrast(a, 1);
    expectRow(a, {rgb(98, 0, 0), rgb(158, 0, 0)});
    // k = -4: F = Trunc((1 - sqrt(4)/10) * 65536) = Trunc(52428.8) = 52428. -28 * 52428 / 65536 =
    // -22.4 -> -22 -> 106; 156 -> 150.
    Image b = rowOf({rgb(100, 0, 0), rgb(156, 0, 0)});
    // Floor division would turn -22.4 into -23 and give 105 for the darker pixel.
    Contrast(b, -4);
    expectRow(b, {rgb(106, 0, 0), rgb(150, 0, 0)});
}

TEST(ChannelMeans, AreIntegerMeansOfRowMeansAtAnyWidth) {
    // The widths fall on both sides of a 16-pixel block: 15 is a tail alone, 16 one full block, 47
    // two blocks and a tail of 15, 100 six blocks and a tail of 4.
    for (int w : {1, 15, 16, 17, 47, 100}) {
        const Image img = noiseImage(w, 5, uint64_t(w));
        int64_t total[3] = {0, 0, 0};
        for (int y = 0; y < 5; ++y) {
            int64_t row[3] = {0, 0, 0};
            for (int x = 0; x < w; ++x) {
                const Bgr p = img.at(x, y);
                row[0] += p.r, row[1] += p.g, row[2] += p.b;
            }
            // Each row is truncated to its own mean before it is added, which can differ from one
            // division at the end. Two rows of width 2 with sums 3 and 1 give 1 + 0 = 1 div 2 = 0,
            // while 4 div 4 would be 1.
            for (int c = 0; c < 3; ++c) total[c] += row[c] / w;
        }
        EXPECT_EQ(channelMeans(img), rgb(int(total[0] / 5), int(total[1] / 5), int(total[2] / 5))) << "width " << w;
    }
}

// --- IntensityRGBall, WhiteBalance_coef -------------------------------------------------------

TEST(IntensityRGBall, AddsPerChannelAndClamps) {
    Image img = rowOf({rgb(240, 20, 7)});
    // 240 + 30 = 270 is held at 255, 20 - 30 = -10 is held at 0, and an offset of 0 leaves 7
    // alone.
    IntensityRGBall(img, 30, -30, 0);
    expectRow(img, {rgb(255, 0, 7)});
}

TEST(WhiteBalance_coef, TruncatesEachProductAndClamps) {
    // 100 * 1.5 = 150; 200 * 0.5 = 100; 255 * 1.01 = 257.55 -> 255; 3 * 0.7 = 2.0999... -> 2.
    Image img = rowOf({rgb(100, 200, 255), rgb(3, 0, 0)});
    WhiteBalance_coef(img, 1.5, 0.5, 1.01);
    expectRow(img, {rgb(150, 100, 255), rgb(4, 0, 0)});  // 3 * 1.5 = 4.5 -> 4
    Image g = rowOf({rgb(3, 3, 3)});
    WhiteBalance_coef(g, 0.7, 1.0, 0.0);
    expectRow(g, {rgb(2, 3, 0)});
}

// --- AdjustBrightnessContrastSaturation ------------------------------------------------------

TEST(AdjustBrightnessContrastSaturation, AllZeroChangesNothing) {
    const Image src = noiseImage(40, 9, 11);
    Image img = src;
    AdjustBrightnessContrastSaturation(img, 0, 0, 0);  // S[k] = k + 1, D[m] = -1, CT = BC = identity
    EXPECT_TRUE(sameImage(src, img));
}

TEST(AdjustBrightnessContrastSaturation, ContrastHundredActsAsNinetyNine) {
    const Image src = noiseImage(40, 9, 12);
    Image a = src, b = src;
    // The gain for positive contrast is 1 / cos(contrast * pi / 200), which grows without bound as
    // contrast nears 100, so 100 has to be treated as 99. Brightness and saturation are non-zero,
    // so the limit is checked together with the other two adjustments.
    AdjustBrightnessContrastSaturation(a, 5, 100, -20);
    AdjustBrightnessContrastSaturation(b, 5, 99, -20);
    EXPECT_TRUE(sameImage(b, a));
}

struct BcsCase {
    const char* name;
    // Brightness turns into a multiplier in which 256 is neutral: 50 gives 384 and -50 gives 128.
    int brightness, contrast, saturation;
    Bgr in, out;
};
class BcsCases : public ::testing::TestWithParam<BcsCase> {};
// One pixel is enough, because contrast here turns about the fixed value 170 and not about a mean
// of the picture, as it does in Contrast.
TEST_P(BcsCases, FollowsTheTables) {
    Image img = Image::filled(1, 1, GetParam().in);
    AdjustBrightnessContrastSaturation(img, GetParam().brightness, GetParam().contrast, GetParam().saturation);
    EXPECT_EQ(img.at(0, 0), GetParam().out);
}
// Each case moves one setting and leaves the other two at zero, so a failing name points at the
// table concerned.
INSTANTIATE_TEST_SUITE_P(
    Colour, BcsCases,
    ::testing::Values(
        // s = 0: S[k] = 0, D[m] = m div 3; m = 181 -> 60 for every channel.
        BcsCase{"grey_by_saturation", 0, 0, -100, rgb(30, 60, 91), rgb(60, 60, 60)},
        // b = 384: t = (384 (j - 1) + 256) div 256: j = 100 -> 38272 div 256 = 149; 255 -> 382 -> 255.
        BcsCase{"brighter", 50, 0, 0, rgb(100, 0, 255), rgb(149, 0, 255)},
        // b = 128: j = 100 -> 12928 div 256 = 50; j = 2 -> 384 div 256 = 1; j = 255 -> 32768 div 256 = 128.
        BcsCase{"darker", -50, 0, 0, rgb(100, 2, 255), rgb(50, 1, 128)},
        // f = 1/cos(pi/4) = 1.41421: CT[100] = Round(-98.995 + 170) = 71; CT[170] = 170;
        // CT[200] = Round(212.43) = 212. The pivot is 170, not 128.
        BcsCase{"contrast_up_pivot_170", 0, 50, 0, rgb(100, 170, 200), rgb(71, 170, 212)},
        // f = cos(-50 * 0.015708) = 0.7071055: CT[100] = Round(120.5026) = 121; CT[200] = Round(191.213)
        // = 191; CT[0] = Round(49.79) = 50.
        BcsCase{"contrast_down", 0, -50, 0, rgb(100, 200, 0), rgb(121, 191, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- AdjustSaturation -------------------------------------------------------------------------

TEST(AdjustSaturation, ZeroChangesNothing) {
    const Image src = noiseImage(64, 32, 13);
    Image img = src;
    // Here f = 1, so (R - Y) * 1 + Y is R again, and rounding removes the small floating-point
    // error.
    AdjustSaturation(img, 0);
    EXPECT_TRUE(sameImage(src, img));
}

TEST(AdjustSaturation, MinusHundredGivesRoundedLuma) {
    // f = 0: every channel = Round(Y). (10, 50, 0): Y = 3 + 29.5 + 0 = 32.5 -> 32 (half to even).
    // (100, 50, 200): Y = 30 + 29.5 + 22 = 81.5 -> 82.
    Image img = rowOf({rgb(10, 50, 0), rgb(100, 50, 200)});
    // The first pixel pins the rounding rule, since rounding half up would give 33. The second
    // gives 82 under either rule.
    AdjustSaturation(img, -100);
    expectRow(img, {rgb(32, 32, 32), rgb(82, 82, 82)});
}

TEST(AdjustSaturation, HundredDoublesChroma) {
    // f = 2, (200, 100, 100): Y = 130; R' = 70 * 2 + 130 = 270 -> 255; G' = -30 * 2 + 130 = 70; B' = 70.
    Image img = rowOf({rgb(200, 100, 100), rgb(100, 100, 100)});
    // The second pixel is grey: its distance from Y is 0 in each channel, so no factor can change
    // it.
    AdjustSaturation(img, 100);
    expectRow(img, {rgb(255, 70, 70), rgb(100, 100, 100)});
}

TEST(AdjustSaturation, MatchesTheFormulaOnNoise) {
    const Image src = noiseImage(64, 48, 32);
    // Values are cut to 0..255 only after rounding. At saturation 1000 pure red has Y = 76.5, so
    // its red becomes 178.5 * 11 + 76.5 = 2040, cut to 255, and its green -76.5 * 11 + 76.5 =
    // -765, cut to 0.
    auto clampL = [](long v) { return int(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    // The factors are 0, 0.63, 1.5, 2 and 11. The last one requires that settings above 100 are
    // not capped.
    for (int sat : {-100, -37, 50, 100, 1000}) {
        const double f = (sat + 100) / 100.0;
        Image want = src;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const Bgr p = src.at(x, y);
                const double R = p.r, G = p.g, B = p.b;
                const double Y = 0.3 * R + 0.59 * G + 0.11 * B;
                // Each bracket is the channel minus Y, written out: 0.7 R - 0.59 G - 0.11 B is R -
                // Y. Regrouping the terms could change the last bit of the sum and tip a value
                // that lies on a half.
                want.set(x, y,
                         rgb(clampL(Round((0.7 * R - 0.59 * G - 0.11 * B) * f + Y)),
                             clampL(Round((-0.3 * R + 0.41 * G - 0.11 * B) * f + Y)),
                             clampL(Round((-0.3 * R - 0.59 * G + 0.89 * B) * f + Y))));
            }
        Image img = src;
        AdjustSaturation(img, sat);
        EXPECT_TRUE(sameImage(want, img, "saturation_" + std::to_string(sat)));
    }
}

// --- AdjustGainOffset -------------------------------------------------------------------------

TEST(AdjustGainOffset, StretchesEachChannelAndLeavesAFlatOneAlone) {
    // red 10..95: factor 255/85 = 3 exactly: 10 -> 0, 50 -> 120, 95 -> 255.
    // green flat at 77: no range, unchanged.
    // blue 0..200: factor 255/200 is the double just below 1.275, so 100 -> 127.49.. -> 127 and
    // 200 -> 254.99999999999997 -> 254: the factor is computed once, as the formula says.
    Image img = rowOf({rgb(10, 77, 0), rgb(50, 77, 100), rgb(95, 77, 200)});
    // Each channel has its own minimum and factor. The flat green has a range of 0, so a factor
    // 255 / 0 must not be formed for it.
    AdjustGainOffset(img);
    expectRow(img, {rgb(0, 77, 0), rgb(120, 77, 127), rgb(255, 77, 254)});
}

TEST(AdjustGainOffset, FindsTheExtremesAnywhereInAWideRow) {
    // 50 x 2 of (100, 100, 100); red 20 at x = 33 (inside a 16-pixel block) and 105 at x = 49 (the
    // tail), green 40 at (0, 1) and 125 at (48, 0). Red: factor 255/85 = 3, 100 -> 240. Green:
    // factor 3, 100 -> 180. Blue flat: unchanged.
    Image img = Image::filled(50, 2, rgb(100, 100, 100));
    // The extremes of both channels are spread over the two rows, so they must be gathered from
    // the whole picture before any pixel is rewritten. Row 0 alone would give a red minimum of 100
    // instead of 20.
    img.set(33, 1, rgb(20, 100, 100));
    img.set(49, 0, rgb(105, 100, 100));
    img.set(0, 1, rgb(100, 40, 100));
    img.set(48, 0, rgb(100, 125, 100));
    AdjustGainOffset(img);
    EXPECT_EQ(img.at(33, 1), rgb(0, 180, 100));
    EXPECT_EQ(img.at(49, 0), rgb(255, 180, 100));
    EXPECT_EQ(img.at(0, 1), rgb(240, 0, 100));
    EXPECT_EQ(img.at(48, 0), rgb(240, 255, 100));
    // An ordinary pixel: red (100 - 20) * 3 = 240, green (100 - 40) * 3 = 180.
    EXPECT_EQ(img.at(10, 0), rgb(240, 180, 100));
}

// --- Fill ---------------------------------------------------------------------------------------

TEST(Fill, TripleAndColourValueAgreeAndKeepAlpha) {
    // b is copied before either fill, so both pictures start with the same alpha and the
    // comparison depends only on the two forms of Fill.
    Image a = noiseImage(3, 2, 1, /*withAlpha=*/true), b = a;
    Fill(a, rgb(153, 102, 51));
    Fill(b, Color(0x00336699));  // 0x00BBGGRR: R = 0x99, G = 0x66, B = 0x33
    EXPECT_TRUE(sameImage(a, b));
    EXPECT_EQ(a.at(2, 1), rgb(153, 102, 51));
    // a has been overwritten, so the source is built again; the same size and seed give the same
    // noise.
    EXPECT_EQ(a.alphaAt(2, 1), noiseImage(3, 2, 1, true).alphaAt(2, 1));
}

// --- Alpha and other pixel forms -----------------------------------------------------------------

TEST(ColourOps, KeepTheAlphaPlane) {
    const Image src = noiseImage(9, 5, 21, /*withAlpha=*/true);
    Image img = src;
    // The four operations run one after another on the same picture, so an alpha value changed by
    // one of them is still visible in the check at the end.
    Contrast(img, 40);
    HSLvar(img, 20, 5, 5);
    HistAutoEqualize(img);
    ConvertTo(img, 4, false);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(img.alphaAt(x, y), src.alphaAt(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace vx::imageops
