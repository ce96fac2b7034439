// The multi-photo effect: a grid of small copies, mostly seen through a magnifying lens.
#include <gtest/gtest.h>

#include "core/base/parallel.h"
#include "core/effects/multi_photo.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

struct TileCase {
    int v, tile;
};
class MultiPhotoTilesOnly : public ::testing::TestWithParam<TileCase> {};
TEST_P(MultiPhotoTilesOnly, On1200x800OnlyTiles) {
    // v = 5: a = round(1200 / 10) = 120; v = 6: a = round(1200 / 11) = 109.
    const Image src = noiseImage(1200, 800, 50);
    Image img = src, expected = src;
    MultiPhoto(img, GetParam().v, kMultiPhotoFullSize);
    imageops::Tile(expected, GetParam().tile);
    EXPECT_TRUE(sameImage(expected, img));
    const int s = GetParam().tile;
    for (int y = 0; y + s < 800; y += 37)
        for (int x = 0; x + s < 1200; x += 13) {
            ASSERT_EQ(img.at(x, y), img.at(x + s, y)) << x << "," << y;
            ASSERT_EQ(img.at(x, y), img.at(x, y + s)) << x << "," << y;
        }
    EXPECT_NE(img.at(0, 0), img.at(s - 1, 0));
}
INSTANTIATE_TEST_SUITE_P(MultiPhoto, MultiPhotoTilesOnly, ::testing::Values(TileCase{5, 120}, TileCase{6, 109}));

// 1200 x 800 whose 200 x 200 tiles (v = 1: a = 1200 / 6) are ramps: red = column and green = row
// inside the tile (source red x div 6, green y div 4, shrunk by 6 and 4).
Image rampTiles() {
    Image img(1200, 800);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x) img.set(x, y, rgb(x / 6, y / 4, 0));
    return img;
}

TEST(MultiPhoto, Variant1UsesTiles200AndALensOfRadius780) {
    const Image src = rampTiles();
    Image tiled = src;
    imageops::Tile(tiled, 200);
    ASSERT_EQ(tiled.at(990, 400), rgb(190, 0, 0));

    Image img = src;
    MultiPhoto(img, 1, kMultiPhotoFullSize);
    EXPECT_EQ(img.at(600, 400), rgb(0, 0, 0)) << "the centre samples itself";
    // R / 2 = 390 from the centre the scale is 1: (990, 400) samples itself. (With a radius of
    // 0.65 * 800 = 520 it would sample column 1380 mod 1200 = 180.)
    EXPECT_EQ(img.at(990, 400), rgb(190, 0, 0));
    // Near the centre the picture is magnified about twice: m = 20 / (1 - 20/780) / 2 = 10.26, so
    // (620, 400) samples 610.26 -> 10 * 0.74 + 11 * 0.26 = 10.26 -> 10.
    EXPECT_EQ(img.at(620, 400), rgb(10, 0, 0));
    // At the left edge l = 600, m = 600 * 780 / (2 * 180) = 1300: sx = -700 (a hair above), which
    // wraps to column 1200 - 699 - 1 = 500 weighted almost wholly: red 500 mod 200 = 100.
    EXPECT_EQ(img.at(0, 400), rgb(100, 0, 0));
    // l = 473: m = 473 * 780 / (2 * 307) = 600.88, sx = -0.88, truncated to column 0 with
    // fx = -0.88. A negative sx weighs column 0 by |fx| and column 1 by 1 - |fx|:
    // 0 * 0.88 + 1 * 0.12 -> 0 (column -1, wrapped to 1199, is not read).
    EXPECT_EQ(img.at(127, 400), rgb(0, 0, 0));
}

TEST(MultiPhoto, LensGivesTheSameBytesOnOneAndManyThreads) {
    const Image src = noiseImage(257, 257, 61);  // square: the lens rim l = R crosses the picture
    const int before = threadCount();
    for (int v : {1, 7, 12}) {
        Image out[2];
        for (int t = 0; t < 2; ++t) {
            setThreadCount(t == 0 ? 1 : 8);
            out[t] = src;
            MultiPhoto(out[t], v, kMultiPhotoFullSize);
        }
        EXPECT_TRUE(sameImage(out[0], out[1])) << v;
    }
    setThreadCount(before);
}

struct RecordedProgress : Progress {
    int calls = 0, lastDone = 0, lastTotal = 0, finishedCalls = 0;
    void rows(int done, int total) override { ++calls, lastDone = done, lastTotal = total; }
    void finished() override { ++finishedCalls; }
};

TEST(MultiPhoto, FullSizeLensRunsReportRowsOfThePictureThumbnailsNothing) {
    const Image src = noiseImage(120, 90, 63);
    RecordedProgress full, thumb, tilesOnly;
    Image a = src, b = src, c = src;
    MultiPhoto(a, 2, kMultiPhotoFullSize, &full);
    MultiPhoto(b, 2, 1, &thumb);
    MultiPhoto(c, 5, kMultiPhotoFullSize, &tilesOnly);
    EXPECT_GT(full.calls, 0);
    EXPECT_EQ(full.lastDone, 90);
    EXPECT_EQ(full.lastTotal, 90);
    EXPECT_EQ(full.finishedCalls, 1);
    EXPECT_EQ(thumb.calls + thumb.finishedCalls, 0);
    EXPECT_EQ(tilesOnly.calls, 0);
    EXPECT_EQ(tilesOnly.finishedCalls, 1);
    EXPECT_TRUE(sameImage(a, b));
}

TEST(MultiPhoto, ThumbnailAndFullSizeRunsAgree) {
    const Image src = noiseImage(200, 133, 62);
    Image full = src, thumb = src;
    MultiPhoto(full, 3, kMultiPhotoFullSize);
    MultiPhoto(thumb, 3, 1);
    EXPECT_TRUE(sameImage(full, thumb));
}

TEST(MultiPhoto, LeavesPicturesWithoutRoomForATileAndUnknownVariantsAlone) {
    for (auto [w, h, v] : {std::tuple{1, 1, 1}, {3, 1, 1}, {1, 3, 1}, {8, 8, 12}, {20, 20, 0}, {20, 20, 13}}) {
        const Image src = noiseImage(w, h, 7);
        Image img = src;
        MultiPhoto(img, v, kMultiPhotoFullSize);
        EXPECT_TRUE(sameImage(src, img)) << w << "x" << h << " v " << v;
    }
}

}  // namespace
}  // namespace vx::effects
