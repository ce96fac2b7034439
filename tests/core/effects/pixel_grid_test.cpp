// PixelGrid: the supersampled raster of the cell effects.
#include <gtest/gtest.h>

#include "core/base/parallel.h"
#include "core/effects/pixel_grid.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

// Checks how a grid maps picture pixels to a working raster, at scale 1 or with 2 x 2 working
// pixels per picture pixel. Tests fill a grid through allocate, loadFromImage, setPixel or raw
// rows, then read it back directly or after reducing it with downsample or saveToImage. At scale
// 2, setPixel and blockAverage take picture coordinates while pixel and row take working ones. The
// edge rules of writing and reducing depend on each other, so several tests pin them together.
TEST(PixelGrid, AllocateDerivesTheScaledSizesAndFills) {
    PixelGrid p;
    EXPECT_EQ(p.scale(), 1);
    p.allocate(5, 3, 2, 7);
    EXPECT_EQ(p.width(), 5);
    EXPECT_EQ(p.height(), 3);
    EXPECT_EQ(p.scaledWidth(), 10);
    EXPECT_EQ(p.scaledHeight(), 6);
    EXPECT_EQ(p.scaledRowBytes(), 30);
    EXPECT_EQ(p.rowBytes(), 15);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 30; ++i) ASSERT_EQ(p.row(j)[i], 7);
    p.clear();
    EXPECT_EQ(p.width(), 0);
    EXPECT_EQ(p.scale(), 1);
}

TEST(PixelGrid, SetPixelAtScaleOneIgnoresPointsOutside) {
    PixelGrid p;
    p.allocate(3, 2, 1, 0);
    p.setPixel(2, 1, rgb(1, 2, 3));
    // With 9-byte rows, (3, 0) would land on the bytes of (0, 1) if the column were not checked on
    // its own, so the loop below compares the whole raster.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) p.setPixel(x, y, rgb(9, 9, 9));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p.pixel(x, y), x == 2 && y == 1 ? rgb(1, 2, 3) : rgb(0, 0, 0));
}

// Which working pixels of a 3 x 2 raster at scale 2 (6 x 4 working) one setPixel writes: only
// those with i <= 4 and j <= 2.
struct BlockCase {
    const char* name;
    int x, y;
    std::vector<std::pair<int, int>> written;
};
class SetPixelScale2 : public ::testing::TestWithParam<BlockCase> {};
TEST_P(SetPixelScale2, WritesOnlyThePartOfTheBlockBeforeTheLastWorkingRowAndColumn) {
    const BlockCase& c = GetParam();
    PixelGrid p;
    p.allocate(3, 2, 2, 255);
    p.setPixel(c.x, c.y, rgb(10, 20, 30));
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) {
            bool expected = false;
            // An empty list leaves expected false everywhere, so a point outside the picture must
            // leave the whole raster white.
            for (auto [wi, wj] : c.written) expected |= wi == i && wj == j;
            EXPECT_EQ(p.pixel(i, j), expected ? rgb(10, 20, 30) : rgb(255, 255, 255)) << i << "," << j;
        }
}
INSTANTIATE_TEST_SUITE_P(
    PixelGrid, SetPixelScale2,
    ::testing::Values(BlockCase{"inside", 1, 0, {{2, 0}, {3, 0}, {2, 1}, {3, 1}}},
                      BlockCase{"last_column_left_half", 2, 0, {{4, 0}, {4, 1}}},
                      BlockCase{"last_row_top_half", 1, 1, {{2, 2}, {3, 2}}},
                      BlockCase{"last_corner_top_left_only", 2, 1, {{4, 2}}},
                      BlockCase{"left_of_picture", -1, 0, {}}, BlockCase{"right_of_picture", 3, 0, {}},
                      BlockCase{"below_picture", 0, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Working pixel (i, j) of a test raster: blue i + 10 j, green 3 i, red 5 j.
PixelGrid gradedScale2(int w, int h) {
    PixelGrid p;
    p.allocate(w, h, 2, 0);
    for (int j = 0; j < 2 * h; ++j)
        for (int i = 0; i < 2 * w; ++i) {
            uint8_t* q = p.row(j) + i * 3;
            // The largest raster used, 6 x 5, reaches blue 11 + 90 = 101, so no channel wraps.
            // Much larger sizes would wrap and break the sums in offsetBlock.
            q[0] = uint8_t(i + 10 * j), q[1] = uint8_t(3 * i), q[2] = uint8_t(5 * j);
        }
    return p;
}

// The 2 x 2 block one working pixel down and right of (2x, 2y), summed by hand:
// blue (8x + 6 + 80y + 60) div 4 = 2x + 20y + 16, green (24x + 18) div 4 = 6x + 4,
// red (40y + 30) div 4 = 10y + 7 (every quotient truncated).
Bgr offsetBlock(int x, int y) { return rgb(10 * y + 7, 6 * x + 4, 2 * x + 20 * y + 16); }

TEST(PixelGrid, BlockAverageReadsOneWorkingPixelDownAndRight) {
    const PixelGrid p = gradedScale2(5, 4);
    // For (1, 0) the block covers working columns 3 and 4 and rows 1 and 2: blue (13 + 14 + 23 +
    // 24) div 4 = 18, which is 2 + 16.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(p.blockAverage(x, y), offsetBlock(x, y)) << x << "," << y;
    EXPECT_FALSE(p.blockAverage(5, 0).has_value());
    EXPECT_FALSE(p.blockAverage(0, 4).has_value());
    EXPECT_FALSE(p.blockAverage(-1, 0).has_value());
}

TEST(PixelGrid, DownsampleRepeatsTheRowAboveAndColumnWidthMinus3AtTheEdges) {
    // At width 4, columns 2 and 3 both repeat column 1; at height 3, row 2 repeats row 1.
    for (auto [w, h] : {std::pair{4, 3}, {6, 5}}) {
        PixelGrid p = gradedScale2(w, h);
        p.downsample();
        ASSERT_EQ(p.scale(), 1);
        ASSERT_EQ(p.scaledWidth(), w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(p.pixel(x, y), offsetBlock(std::min(x, w - 3), std::min(y, h - 2)))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(PixelGrid, DownsampleOfAUniformRasterKeepsItsColourEvenWhereSetPixelSkipped) {
    PixelGrid p;
    p.allocate(7, 5, 2, 255);
    // setPixel leaves working column 13 and row 9 white. The reduction must not mix them in: its
    // last column repeats column 4, which reads working columns 9 and 10, and its last row repeats
    // row 3, which reads rows 7 and 8.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) p.setPixel(x, y, rgb(40, 90, 200));
    Image out;
    p.saveToImage(out);
    EXPECT_TRUE(sameImage(Image::filled(7, 5, rgb(40, 90, 200)), out));
}

TEST(PixelGrid, DownsampleOfTinyRastersStaysInside) {
    // Here width - 3 or height - 2 can fall below zero. In the 1 x 1 case only working pixel (0,
    // 0) is written, so averaging in any other would show white.
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}, {2, 2}}) {
        PixelGrid p;
        p.allocate(w, h, 2, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(1, 2, 3));
        p.downsample();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(p.pixel(x, y), rgb(1, 2, 3)) << w << "x" << h;
    }
}

TEST(PixelGrid, LoadWithScale2UpsamplesIntoBlocksAndSaveAtScale1RoundTrips) {
    const Image src = noiseImage(5, 4, 11);
    PixelGrid p;
    p.loadFromImage(src, 2);
    ASSERT_EQ(p.scale(), 2);
    // Loading fills whole blocks, including the last working row and column that setPixel skips.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 10; ++i) ASSERT_EQ(p.pixel(i, j), src.at(i / 2, j / 2)) << i << "," << j;

    PixelGrid q;
    q.loadFromImage(src, 1);
    Image out = Image::filled(2, 2, rgb(0, 0, 0));  // another size: made to fit
    q.saveToImage(out);
    EXPECT_TRUE(sameImage(src, out));
}

TEST(PixelGrid, DownsampleGivesTheSameBytesOnOneAndManyThreads) {
    const Image src = noiseImage(257, 129, 5);
    const int before = threadCount();
    Image out[2];
    for (int t = 0; t < 2; ++t) {
        setThreadCount(t == 0 ? 1 : 8);
        PixelGrid p;
        p.loadFromImage(src, 2);
        p.saveToImage(out[t]);
    }
    // The thread count outlives this test, so it is put back before the comparison.
    setThreadCount(before);
    EXPECT_TRUE(sameImage(out[0], out[1]));
}

}  // namespace
}  // namespace vx::effects
