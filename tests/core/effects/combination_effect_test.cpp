// The combination effect: shrunk quadrants, mirrors and chained recolourings.
#include <gtest/gtest.h>

#include "core/effects/combination.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

// A quadrant samples the top-left (2d - 1) x (2c - 1) part by the nearest pixel:
// source (x (2d - 1) div d, y (2c - 1) div c).
Bgr shrunk(const Image& src, int d, int c, int x, int y, bool mirrored) {
    // Multiplying before dividing matters: (2d - 1) / d alone is 1 in integers, which would copy
    // instead of shrink. With d = 400, x = 1 gives 799 / 400 = 1 and x = 399 gives 318801 / 400 =
    // 797, so the largest source column is 2d - 3.
    const int sx = x * (2 * d - 1) / d, sy = y * (2 * c - 1) / c;
    // Mirroring counts from the real right edge of the photo, not from the sampled part: on an 800
    // wide photo x = 0 reads column 799 and x = 399 reads 799 - 797 = 2.
    return src.at(mirrored ? src.width() - 1 - sx : sx, sy);
}

// One variant number and the orientation of its left half; the tests take the right half as the
// opposite, so a single flag describes both.
struct PairCase {
    int k;
    bool leftMirrored;
};
class CombinationPair : public ::testing::TestWithParam<PairCase> {};
TEST_P(CombinationPair, On800x600GivesThePhotoAndItsMirrorSideBySideAt800x300) {
    const Image src = noiseImage(800, 600, 31);
    // Combination rewrites its argument, size included, so the expected pixels must come from the
    // untouched src.
    Image img = src;
    Combination(img, GetParam().k, false);
    ASSERT_EQ(img.width(), 800);
    ASSERT_EQ(img.height(), 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            ASSERT_EQ(img.at(x, y), shrunk(src, 400, 300, x, y, GetParam().leftMirrored)) << x << "," << y;
            ASSERT_EQ(img.at(400 + x, y), shrunk(src, 400, 300, x, y, !GetParam().leftMirrored)) << x << "," << y;
        }
}
// Variant 0 has the plain photo on the left, variant 1 the mirror.
INSTANTIATE_TEST_SUITE_P(Combination, CombinationPair, ::testing::Values(PairCase{0, false}, PairCase{1, true}));

class CombinationFourWay : public ::testing::TestWithParam<PairCase> {};
TEST_P(CombinationFourWay, On800x600GivesFour400x300ImagesTheLowerOnesUpsideDown) {
    const Image src = noiseImage(800, 600, 32);
    Image img = src;
    Combination(img, GetParam().k, false);
    ASSERT_EQ(img.width(), 800);
    ASSERT_EQ(img.height(), 600);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const Bgr left = shrunk(src, 400, 300, x, y, GetParam().leftMirrored);
            const Bgr right = shrunk(src, 400, 300, x, y, !GetParam().leftMirrored);
            ASSERT_EQ(img.at(x, y), left) << x << "," << y;
            ASSERT_EQ(img.at(400 + x, y), right) << x << "," << y;
            // The row 599 - y runs from 599 down to 300, so the loop over the upper half covers
            // the whole lower half too.
            ASSERT_EQ(img.at(x, 599 - y), left) << x << "," << y;
            ASSERT_EQ(img.at(400 + x, 599 - y), right) << "the last column too, at " << x << "," << y;
        }
}
// The flags run the other way round than in the pair above: the lower number, 2, is the one that
// starts with the mirror.
INSTANTIATE_TEST_SUITE_P(Combination, CombinationFourWay, ::testing::Values(PairCase{3, false}, PairCase{2, true}));

// Rounding halves up would make the first picture 802 x 301, and cutting them off would make the
// second 802 x 301, so the two sizes together pin down rounding to even.
TEST(Combination, HalfSizesRoundToEven) {
    // 801 x 601: d = round(400.5) = 400, c = round(300.5) = 300; 803 x 603: d = 402, c = 302.
    Image a = noiseImage(801, 601, 1), b = noiseImage(803, 603, 2);
    Combination(a, 0, true);
    Combination(b, 0, true);
    EXPECT_EQ(a.width(), 800);
    EXPECT_EQ(a.height(), 300);
    EXPECT_EQ(b.width(), 804) << "2d may exceed W by one; both quadrants are whole";
    EXPECT_EQ(b.height(), 302);
}

TEST(Combination, OddSidesRepeatTheirNeighbourInsteadOfShowingTheUnshrunkPhoto) {
    // 5 x 5: d = c = 2. Four-way: rows 2 and 3 both take row 1, row 4 takes row 0 (symmetric
    // about the middle row); column 4 repeats column 3.
    const Image src = noiseImage(5, 5, 40);
    Image img = src;
    // Two quadrants of 2 cover only 4 of the 5 columns and rows; the fifth must be filled from the
    // result, not left with source pixels.
    Combination(img, 3, false);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(img.at(x, 2), img.at(x, 1)) << x;
        EXPECT_EQ(img.at(x, 3), img.at(x, 1)) << x;
        EXPECT_EQ(img.at(x, 4), img.at(x, 0)) << x;
    }
    for (int y = 0; y < 5; ++y) EXPECT_EQ(img.at(4, y), img.at(3, y)) << y;

    Image rec = src;
    // Here the last row repeats row 3, its direct neighbour, while variant 3 above fills it from
    // row 0.
    Combination(rec, 6, false);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(rec.at(x, 4), rec.at(x, 3)) << x;
    for (int y = 0; y < 5; ++y) EXPECT_EQ(rec.at(4, y), rec.at(3, y)) << y;
}

TEST(Combination, Variant4RecoloursFourQuadrantsEachFromThePreviousOne) {
    // White through Colorize(80, 70, 1): V = 99, R = 99 - 138600 div 5940 = 76, B = 29 ->
    // (196, 255, 75). Then hue 120 factor 1.2: grey (22821 >> 8) = 89, V = 106 -> 99 -> (75, 255, 75).
    // Hue 180 factor 1: grey 20280 >> 8 = 79, R = 79 - 5530 div 99 = 24 -> (62, 203, 203).
    // Hue 250 factor 1.5: grey 17339 >> 8 = 67, V = 100 -> 99, R = 99 - 346500 div 5940 = 41 ->
    // (106, 75, 255).
    Image img = Image::filled(8, 6, rgb(255, 255, 255));
    // On a flat picture the sampling and mirroring can't change a pixel, so only the recolouring
    // shows.
    Combination(img, 4, false);
    ASSERT_EQ(img.width(), 8);
    ASSERT_EQ(img.height(), 6);
    // In reading order: top left, top right, bottom left, bottom right. The index below gives
    // pixel (5, 4) 2 + 1 = 3, the last colour.
    const Bgr expected[4] = {rgb(196, 255, 75), rgb(75, 255, 75), rgb(62, 203, 203), rgb(106, 75, 255)};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(img.at(x, y), expected[(y >= 3) * 2 + (x >= 4)]) << x << "," << y;
}

struct RecordedProgress : Progress {
    int calls = 0, finishedCalls = 0;
    void rows(int, int) override { ++calls; }
    void finished() override { ++finishedCalls; }
};

TEST(Combination, FullSizeRunsReportProgressThumbnailsNothing) {
    const Image src = noiseImage(40, 30, 9);
    RecordedProgress full, thumb;
    Image a = src, b = src;
    Combination(a, 7, false, &full);
    Combination(b, 7, true, &thumb);
    EXPECT_EQ(full.calls, 4) << "one step per quadrant";
    EXPECT_EQ(full.finishedCalls, 1);
    // Both counters only go up, so a sum of 0 means that neither was touched.
    EXPECT_EQ(thumb.calls + thumb.finishedCalls, 0);
    // The thumbnail flag may change the reporting but not the pixels.
    EXPECT_TRUE(sameImage(a, b));
}

TEST(Combination, LeavesTooSmallPicturesAndUnknownVariantsAlone) {
    // Only the first element names std::pair: the list takes its type from it, and the bare braces
    // are converted to that type.
    for (auto [w, h] : {std::pair{1, 1}, {1, 5}, {5, 1}}) {
        const Image src = noiseImage(w, h, 3);
        Image img = src;
        Combination(img, 3, false);
        EXPECT_TRUE(sameImage(src, img));
    }
    const Image src = noiseImage(10, 10, 4);
    for (int k : {-1, 12}) {
        Image img = src;
        Combination(img, k, false);
        EXPECT_TRUE(sameImage(src, img));
    }
    // The smallest picture that is still combined: d = c = 1, giving 2d = 2 columns and c = 1 row.
    Image two = noiseImage(2, 2, 5);
    Combination(two, 0, false);
    EXPECT_EQ(two.width(), 2);
    EXPECT_EQ(two.height(), 1);
}

}  // namespace
}  // namespace vx::effects
