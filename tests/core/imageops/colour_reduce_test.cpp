// Colour reduction by box splitting, the black-and-white thresholds and the way back to 24-bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

using test::noiseImage;
using test::sameImage;

Image rowOf(const std::vector<Bgr>& px) {
    Image img(int(px.size()), 1);
    for (size_t x = 0; x < px.size(); ++x) img.set(int(x), 0, px[x]);
    return img;
}

Image greys(const std::vector<int>& levels) {
    std::vector<Bgr> px;
    for (int v : levels) px.push_back(rgb(v, v, v));
    return rowOf(px);
}

std::vector<int> bits(const Image& img) {
    std::vector<int> out;
    for (int x = 0; x < img.width(); ++x) out.push_back(img.bit(x, 0));
    return out;
}

// --- ConvertTo, 24-bit ------------------------------------------------------------------------

TEST(ConvertTo, AtMostNColoursChangesNothing) {
    Image img(12, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) img.set(x, y, rgb(x * 21 + 1, 200 - x * 13, (x * 37) % 256));
    const Image src = img;
    ConvertTo(img, 20, false);  // 12 distinct colours
    EXPECT_TRUE(sameImage(src, img));
    ConvertTo(img, 12, false);
    EXPECT_TRUE(sameImage(src, img));
}

TEST(ConvertTo, SplitsTheRedAxisAndRoundsHalfMeansToEven) {
    // Reds 0, 8, 128, 248 (cells 0, 1, 16, 31), n = 3, W H = 4.
    // Whole cube: muR = 48/4 = 12, score (1218 - 576)/4 = 160.5. Red cut: c0 = Round(6) = 6, s = 2,
    // c1 = 22; e = 6: 2/2 * 12^2 = 144; e = 16: s = 3, t = 16/4 = 4, 3/1 * 8^2 = 192 (best).
    // Green and blue: c0 = 0 and s reaches N at once, no cut. Boxes {0, 1, 16} and {31}.
    // Box {0,1,16}: mu = 17/3, score 40.17; cut c0 = Round(2.83) = 3, s = 2, value 2 * 5.667^2 at
    // e = 3 (first of equals) -> {0, 1} and {16}. Three boxes.
    // Palette: {0,1}: mu 0.5 -> Round = 0 (even) -> 0; {31} -> 248; {16} -> 128.
    Image img = rowOf({rgb(0, 0, 0), rgb(8, 0, 0), rgb(128, 0, 0), rgb(248, 0, 0)});
    ConvertTo(img, 3, false);
    EXPECT_TRUE(sameImage(rowOf({rgb(0, 0, 0), rgb(0, 0, 0), rgb(128, 0, 0), rgb(248, 0, 0)}), img));
}

TEST(ConvertTo, PicksTheBestAxisAndTheFirstBoxOnTies) {
    // Cells (0,0,0), (1,0,0), (0,31,0), (0,31,1); score of the cube (0.75 + 961 + 0.75)/4.
    // Red cut at 0: halves score 160.33 + 0. Green: mu 15.5, c0 = Round(7.75) = 8, s = 2, cut at 8:
    // {(0,0,0),(1,0,0)} and {(0,31,0),(0,31,1)}, each (0.5)/4 = 0.125, combined 0.25. Blue: like
    // red, 160.33. Green wins. Both boxes score 0.125: the first is split (red cut at 0).
    // Palette: (0,0,0), (8,0,0), and the green box: R 0, G 31 -> 248, B mu 0.5 -> 0.
    Image img = rowOf({rgb(0, 0, 0), rgb(8, 0, 0), rgb(0, 248, 0), rgb(0, 248, 8)});
    ConvertTo(img, 3, false);
    EXPECT_TRUE(sameImage(rowOf({rgb(0, 0, 0), rgb(8, 0, 0), rgb(0, 248, 0), rgb(0, 248, 0)}), img));
}

TEST(ConvertTo, ReducesAPhotoLikePictureToAtMostNMultiplesOfEight) {
    Image img = noiseImage(40, 30, 9);
    ConvertTo(img, 20, false);
    std::vector<uint32_t> seen;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const Bgr p = img.at(x, y);
            ASSERT_EQ(p.r % 8 + p.g % 8 + p.b % 8, 0) << x << "," << y;
            const uint32_t c = RGBToColor(p);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    EXPECT_LE(seen.size(), 20u);
    EXPECT_GE(seen.size(), 2u);
}

// --- ConvertTo, 1-bit ------------------------------------------------------------------------

TEST(ConvertTo, FewerThanThreeColoursDithersTheGreyShiftedBy2) {
    // Grey 128 -> 32: white where 32 > M, i.e. half of the 8 x 8 cells.
    Image mid = Image::filled(8, 8, rgb(128, 128, 128));
    ConvertTo(mid, 2, false);
    ASSERT_TRUE(mid.isBW());
    int white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) white += mid.bit(x, y);
    EXPECT_EQ(white, 32);
    // (250, 255, 255): grey 253 -> 63, black only at the matrix's 63 (row 7, column 0).
    Image light = Image::filled(8, 8, rgb(250, 255, 255));
    ConvertTo(light, 2, false);
    EXPECT_EQ(light.bit(0, 7), 0);
    EXPECT_EQ(light.bit(1, 7), 1);
    // All channels 251 or more count as 64: every cell white.
    Image top = Image::filled(8, 8, rgb(251, 251, 251));
    ConvertTo(top, 2, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(top.bit(x, y), 1) << x << "," << y;
}

TEST(ConvertTo, FewerThanThreeWithThresholdIsTheMeanThreshold) {
    const Image src = noiseImage(21, 13, 4);
    Image a = src, b = src;
    ConvertTo(a, 2, true);
    ConvertToBWThreshold(b, -1);
    EXPECT_TRUE(sameImage(b, a));
}

// --- ConvertToBWThreshold -----------------------------------------------------------------------

TEST(ConvertToBWThreshold, GreyBelowTheThresholdIsBlack) {
    Image img = greys({127, 128, 0, 255});
    img.ensureAlpha(9);
    ConvertToBWThreshold(img, 128);
    ASSERT_TRUE(img.isBW());
    EXPECT_EQ(bits(img), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(img.alphaAt(3, 0), 9);
}

TEST(ConvertToBWThreshold, MinusOneUsesTheGreyOfTheIntegerMeans) {
    // Greys 42, 75, 57, 56. Means R 313 div 4 = 78, G 213 div 4 = 53, B 163 div 4 = 40:
    // grey (1638 + 3763 + 320) div 100 = 57. 57 is white, 56 black. (Real means 78.25, 53.25,
    // 40.75 would give 57.5 and make 57 black.)
    Image img = rowOf({rgb(200, 0, 0), rgb(0, 100, 50), rgb(57, 57, 57), rgb(56, 56, 56)});
    ConvertToBWThreshold(img, -1);
    EXPECT_EQ(bits(img), (std::vector<int>{0, 1, 1, 0}));
}

TEST(ConvertToBWThreshold, MinusTwoMaximisesTheEntropy) {
    // Greys 10, 100, 110, 110: p = 1/4, 1/4, 1/2, E = 1.0397.
    // t in 11..100: P = 1/4, Et = 0.3466: ln(0.1875) + 1.3863 + 0.6931/0.75 = 0.6365.
    // t in 101..110: P = 1/2, Et = 0.6931: ln(0.25) + 1.3863 + 0.3466/0.5 = 0.6931 (best), t = 101:
    // 10 and 100 black, 110 white. The mean threshold would be 82 and make 100 white.
    Image a = greys({10, 100, 110, 110});
    ConvertToBWThreshold(a, -2);
    EXPECT_EQ(bits(a), (std::vector<int>{0, 0, 1, 1}));
    Image b = greys({10, 100, 110, 110});
    ConvertToBWThreshold(b, -1);
    EXPECT_EQ(bits(b), (std::vector<int>{0, 1, 1, 1}));
}

TEST(ConvertToBWThreshold, MinusTwoOnTwoAndOneGreyLevels) {
    // Two levels: every score is 0 up to rounding, any t between them separates them.
    Image two = greys({0, 255, 0, 255});
    ConvertToBWThreshold(two, -2);
    EXPECT_EQ(bits(two), (std::vector<int>{0, 1, 0, 1}));
    // One level has no candidate: cut at mid-grey, so black stays black and white stays white.
    Image black = greys({0, 0});
    ConvertToBWThreshold(black, -2);
    EXPECT_EQ(bits(black), (std::vector<int>{0, 0}));
    Image white = greys({255});
    ConvertToBWThreshold(white, -2);
    EXPECT_EQ(bits(white), (std::vector<int>{1}));
}

// --- ConvertTo24Bit -------------------------------------------------------------------------------

TEST(ConvertTo24Bit, TurnsBitsIntoBlackAndWhitePixels) {
    Image img(2, 1, PixelFormat::Bw1);
    img.setBit(0, 0, true);
    img.setBit(1, 0, false);
    img.ensureAlpha(33);
    ConvertTo24Bit(img);
    ASSERT_TRUE(img.is24Bit());
    EXPECT_EQ(img.at(0, 0), rgb(255, 255, 255));
    EXPECT_EQ(img.at(1, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.alphaAt(1, 0), 33);
}

TEST(ConvertTo24Bit, LeavesA24BitPictureAlone) {
    const Image src = noiseImage(5, 4, 2);
    Image img = src;
    ConvertTo24Bit(img);
    EXPECT_TRUE(sameImage(src, img));
}

}  // namespace
}  // namespace vx::imageops
