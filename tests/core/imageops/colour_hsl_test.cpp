// HSL conversion, HSLvar and the automatic white balance built on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

using test::noiseImage;
using test::sameImage;

struct HslCase {
    const char* name;
    Bgr in;
    int dh, ds, dl;
    Bgr out;
};
class HSLvarCases : public ::testing::TestWithParam<HslCase> {};
TEST_P(HSLvarCases, ShiftsInHslSpace) {
    const HslCase& c = GetParam();
    Image img = Image::filled(1, 1, c.in);
    HSLvar(img, c.dh, c.ds, c.dl);
    const Bgr got = img.at(0, 0);
    EXPECT_EQ(got, c.out) << int(got.r) << "," << int(got.g) << "," << int(got.b);
}
INSTANTIATE_TEST_SUITE_P(Colour, HSLvarCases,
                         ::testing::Values(
                             // H = 0, S = 1, L = 0.5; H + 0.5: q = 1, p = 0; R = hue2rgb(0.833) = p, G = hue2rgb(0.5):
                             // 3t < 2 -> (2/3 - 0.5) 6 = 1, B = hue2rgb(0.1667) -> q.
                             HslCase{"red_plus_180_is_cyan", rgb(255, 0, 0), 180, 0, 0, rgb(0, 255, 255)},
                             // Cyan: max is G (R test fails first), h = (B - R)/d + 2 = 3, H = 0.5; + 0.5 lands exactly
                             // on 1.0, used as is: R = hue2rgb(1.333 -> 0.333) = q, G = hue2rgb(1.0) = p,
                             // B = hue2rgb(0.6667): 3t = 2 -> p.
                             HslCase{"hue_landing_on_one_is_kept", rgb(0, 255, 255), 180, 0, 0, rgb(255, 0, 0)},
                             // (255, 128, 0): L = 0.5, S = 1, H = (128/255)/6 = 0.08366. L + 0.1 = 0.6: q = 0.6 + 1 -
                             // 0.6 = 1, p = 0.2. R: t = 0.417, 2t < 1 -> 1 -> 255; G: 6t = 0.502 -> 0.2 + 0.8 * 0.502 =
                             // 0.6016 -> 153.4 -> 153; B: t = -0.2497 + 1 = 0.7503 -> p = 0.2 -> 51.
                             HslCase{"lighter_orange", rgb(255, 128, 0), 0, 0, 10, rgb(255, 153, 51)},
                             // (0, 200, 100): max G, L = 0.392, S = 1 (d / (max + min)), h = 0.5 + 2, H = 0.41667; +
                             // 1/3 = 0.75. q = L (1 + S) = 0.7843, p = 0. R: t = 1.0833 - 1 = 0.0833, 6t = 0.5 -> 0.392
                             // -> 100; G: t = 0.75 -> p = 0; B: t = 0.41667, 2t < 1 -> q -> 200.
                             HslCase{"green_plus_120", rgb(0, 200, 100), 120, 0, 0, rgb(100, 0, 200)},
                             // (200, 100, 100): L = 0.588, S = 0.392/0.8235 = 0.476; S - 0.5 < 0 clamps to 0, so
                             // R = G = B = Round(0.588 * 255) = 150.
                             HslCase{"desaturated_to_grey", rgb(200, 100, 100), 0, -50, 0, rgb(150, 150, 150)},
                             // L + 1 clamps to 1: q = 1, p = 1, white.
                             HslCase{"full_lightness_is_white", rgb(30, 60, 200), 0, 0, 100, rgb(255, 255, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HSLvar, ZeroShiftKeepsEveryGrey) {
    Image img(256, 1);
    for (int v = 0; v < 256; ++v) img.set(v, 0, rgb(v, v, v));
    const Image src = img;
    HSLvar(img, 0, 0, 0);  // S = 0: R = G = B = Round(v/255 * 255) = v
    EXPECT_TRUE(sameImage(src, img));
}

TEST(HSLvar, ZeroShiftMovesAColourByOneAtMost) {
    const Image src = noiseImage(64, 64, 3);
    Image img = src;
    HSLvar(img, 0, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Bgr a = src.at(x, y), b = img.at(x, y);
            ASSERT_LE(std::abs(a.r - b.r), 1) << x << "," << y;
            ASSERT_LE(std::abs(a.g - b.g), 1) << x << "," << y;
            ASSERT_LE(std::abs(a.b - b.b), 1) << x << "," << y;
        }
}

TEST(HSLvar, LargePicturesGiveThePerPixelConversionExactly) {
    // From a megapixel on, the parts that depend on the largest and smallest channel come from a
    // table; every byte must still equal the plain conversion of that pixel.
    Image src = noiseImage(1024, 1024, 8);
    for (int x = 0; x < 256; ++x) src.set(x, 0, rgb(x, x, x));  // greys too
    struct Shift {
        int dh, ds, dl;
    } shifts[] = {{30, 10, 5}, {-170, -40, -20}, {0, 0, 0}, {180, 100, 0}};
    for (const Shift& sh : shifts) {
        Image img = src;
        HSLvar(img, sh.dh, sh.ds, sh.dl);
        Image want = src;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const Bgr p = want.at(x, y);
                const Hsl c = rgbToHsl(p.r, p.g, p.b);
                want.set(x, y, hslToRgb(c.h + sh.dh / 360.0, c.s + sh.ds / 100.0, c.l + sh.dl / 100.0));
            }
        EXPECT_TRUE(sameImage(want, img, "hsl_" + std::to_string(sh.dh)));
    }
}

TEST(RgbToHsl, TiesGoToRedThenGreen) {
    // Yellow (255, 255, 0): max is both R and G; red first: h = (G - B)/d = 1, H = 1/6.
    EXPECT_DOUBLE_EQ(rgbToHsl(255, 255, 0).h, 1.0 / 6);
    // Magenta (255, 0, 255): red first: h = (0 - 1)/1 = -1, H = -1/6 + 1 = 5/6.
    EXPECT_DOUBLE_EQ(rgbToHsl(255, 0, 255).h, -1.0 / 6 + 1);
    // Cyan: green before blue: h = (B - R)/d + 2 = 3, H = 0.5.
    EXPECT_DOUBLE_EQ(rgbToHsl(0, 255, 255).h, 0.5);
}

// --- WhiteBalance_AutoWhite --------------------------------------------------------------------

TEST(WhiteBalance_AutoWhite, WithoutLightNeutralPixelsChangesNothing) {
    Image img(2, 1);
    img.set(0, 0, rgb(10, 20, 30));     // dark
    img.set(1, 0, rgb(200, 205, 210));  // S = 0.1, L = 0.81 but H = 0.583: the sky band
    const Image src = img;
    WhiteBalance_AutoWhite(img);
    EXPECT_TRUE(sameImage(src, img));
    Image skin = Image::filled(1, 1, rgb(215, 202, 200));  // H = (2/15)/6 = 0.022: the skin band
    WhiteBalance_AutoWhite(skin);
    EXPECT_EQ(skin.at(0, 0), rgb(215, 202, 200));
}

TEST(WhiteBalance_AutoWhite, ScalesByTheMeanOfTheSamples) {
    // Only (210, 205, 200) is a sample: L = 415/510 = 0.814, S = 10/95 = 0.105, H = (5/10)/6 = 0.083.
    // Gains 255/210, 255/205, 255/200. 210 * (255/210) = 254.99999999999997 -> 254, 205 -> 255.0,
    // 200 * (255/200) = 254.99999999999997 -> 254. (10, 10, 10): 12.14, 12.44, 12.75 -> 12 each.
    // (100, 50, 20): 121.43 -> 121, 62.2 -> 62, 25.5 -> 25.
    Image img(3, 1);
    img.set(0, 0, rgb(210, 205, 200));
    img.set(1, 0, rgb(10, 10, 10));
    img.set(2, 0, rgb(100, 50, 20));
    WhiteBalance_AutoWhite(img);
    EXPECT_EQ(img.at(0, 0), rgb(254, 255, 254));
    EXPECT_EQ(img.at(1, 0), rgb(12, 12, 12));
    EXPECT_EQ(img.at(2, 0), rgb(121, 62, 25));
}

}  // namespace
}  // namespace vx::imageops
