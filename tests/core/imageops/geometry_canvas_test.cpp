/*
 * Tests the operations that rearrange whole pixels: resizing the canvas, flipping, cropping to a
 * selection and tiling. Most tests run the operation on a copy of a ramp or noise picture and work
 * out, for each target pixel, which source pixel or fill colour must be there. Inputs that should
 * have no effect are checked by comparing the result with the untouched source. The last test
 * repeats several operations with one thread and with eight and expects equal bytes.
 */
#include <gtest/gtest.h>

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

// The colour expected wherever no source pixel lands.
const Bgr kFill = rgb(7, 8, 9);

// ---------------------------------------------------------------------------------------------
// ImageResize: per axis, the source start of the kept part or the target start of the old picture.

struct CanvasCase {
    // Also becomes the test's name suffix through the lambda at the end of the instantiation, so
    // it must be unique and use only letters, digits and underscores.
    const char* name;
    int newW, newH, hAlign, vAlign;
    // On each axis at most one of the source start and the target start is nonzero, because an
    // axis either shrinks or grows. The two axes are independent, as grow_x_shrink_y shows with
    // srcY = 3 and dstX = 1.
    int srcX, srcY;  // first kept source pixel (shrinking)
    int dstX, dstY;  // where the old picture's first kept pixel lands (growing)
};

class ImageResizeCases : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(ImageResizeCases, PlacesThePictureByAlignment) {
    const CanvasCase& c = GetParam();
    const Image src = test::rampImage(6, 5);
    Image img = src;
    ImageResize(img, c.newW, c.newH, c.hAlign, c.vAlign, 255, kFill);
    ASSERT_EQ(img.width(), c.newW);
    ASSERT_EQ(img.height(), c.newH);
    for (int y = 0; y < c.newH; ++y)
        for (int x = 0; x < c.newW; ++x) {
            // Undoes the placement: step back to where the old picture begins, then on to its
            // first kept pixel. For shrink_end, target x = 0 reads source 0 - 0 + 3 = 3; for
            // grow_centre, target x = 2 reads source 2 - 2 + 0 = 0.
            const int sx = x - c.dstX + c.srcX, sy = y - c.dstY + c.srcY;
            // No lower bound on sx and sy is needed: x >= dstX and srcX >= 0 already give sx >= 0.
            // Outside the old picture src.at is not called, so the coordinates stay valid.
            const bool inside = x >= c.dstX && y >= c.dstY && sx < 6 && sy < 5;
            ASSERT_EQ(img.at(x, y), inside ? src.at(sx, sy) : kFill) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, ImageResizeCases,
    ::testing::Values(
        // Growing 6 x 5 to 10 x 8: offsets 0, (10-6) div 2 = 2, 4 and 0, (8-5) div 2 = 1, 3.
        CanvasCase{"grow_start", 10, 8, 0, 0, 0, 0, 0, 0}, CanvasCase{"grow_centre", 10, 8, 1, 1, 0, 0, 2, 1},
        CanvasCase{"grow_end", 10, 8, 2, 2, 0, 0, 4, 3},
        // Shrinking to 3 x 2: kept part from 0, (6-3) div 2 = 1, 3 and 0, (5-2) div 2 = 1, 3.
        CanvasCase{"shrink_start", 3, 2, 0, 0, 0, 0, 0, 0}, CanvasCase{"shrink_centre", 3, 2, 1, 1, 1, 1, 0, 0},
        CanvasCase{"shrink_end", 3, 2, 2, 2, 3, 3, 0, 0},
        // Wider but lower: grow x by 3 (centre 1), shrink y by 3 (end: from row 3).
        CanvasCase{"grow_x_shrink_y", 9, 2, 1, 2, 0, 3, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageResize, ZeroSideOrSameSizeDoesNothing) {
    const Image src = test::rampImage(6, 5);
    // The first two cases have one zero side and one unchanged side, so a single zero must be
    // enough to stop the resize.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{6, 0}, std::pair{6, 5}}) {
        Image img = src;
        ImageResize(img, w, h, 1, 1, 0, kFill);
        EXPECT_TRUE(img.sameAs(src)) << w << " x " << h;
    }
}

// Centring 2 x 2 on 4 x 4 gives the offset (4 - 2) div 2 = 1, so the old pixels cover rows and
// columns 1..2. These keep alpha 200, while the border around them gets the fill alpha 0.
TEST(ImageResize, AlphaBorderTakesTheFillAlpha) {
    Image img = Image::filled(2, 2, rgb(1, 1, 1));
    img.ensureAlpha(200);
    ImageResize(img, 4, 4, kAlignCentre, kAlignCentre, 0, rgb(0, 0, 0));
    ASSERT_TRUE(img.hasAlpha());
    EXPECT_EQ(img.alphaRow(0)[0], 0);
    EXPECT_EQ(img.alphaRow(1)[1], 200);
    EXPECT_EQ(img.alphaRow(2)[2], 200);
    EXPECT_EQ(img.alphaRow(3)[2], 0);
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.at(1, 1), rgb(1, 1, 1));
}

// A fill alpha of 0 is passed although the canvas grows, so the new border alone must not create
// an alpha plane.
TEST(ImageResize, NoAlphaPlaneIsAdded) {
    Image img = Image::filled(2, 2, rgb(1, 1, 1));
    ImageResize(img, 4, 4, 0, 0, 0, kFill);
    EXPECT_FALSE(img.hasAlpha());
}

// ---------------------------------------------------------------------------------------------

TEST(Flip, HorizontalReversesRowsAndTwiceRestores) {
    // With width 5, column x swaps with 4 - x and the middle column 2 stays in place. The alpha
    // plane has to move along with the colours.
    const Image src = test::noiseImage(5, 3, 2, /*withAlpha=*/true);
    Image img = src;
    Flip(img, kFlipHorizontal);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(img.at(x, y), src.at(4 - x, y));
            EXPECT_EQ(img.alphaRow(y)[x], src.alphaRow(y)[4 - x]);
        }
    Flip(img, kFlipHorizontal);
    EXPECT_TRUE(sameBytes(src, img, "flip_twice"));
}

TEST(Flip, VerticalReversesRowOrder) {
    // One row has nothing to swap, four rows swap in pairs, and five rows leave the middle one
    // where it is.
    for (int h : {1, 4, 5}) {
        const Image src = test::noiseImage(3, h, 4, /*withAlpha=*/true);
        Image img = src;
        Flip(img, kFlipVertical);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(img.at(x, y), src.at(x, h - 1 - y));
                EXPECT_EQ(img.alphaRow(y)[x], src.alphaRow(h - 1 - y)[x]);
            }
    }
}

TEST(Flip, UnknownDirectionDoesNothing) {
    const Image src = test::noiseImage(3, 3, 4);
    Image img = src;
    // This holds only while 2 is not the value of a direction constant; a new direction with that
    // value needs another number here.
    Flip(img, 2);
    EXPECT_TRUE(img.sameAs(src));
}

// ---------------------------------------------------------------------------------------------

TEST(CropSel, RectangleBecomesThePicture) {
    const Image src = test::rampImage(8, 6);
    Image img = src;
    // The fields are x, y, width, height and mask. An empty mask selects the whole rectangle, so
    // target (x, y) reads source (x + 2, y + 1).
    CropSel(img, CropSelection{2, 1, 4, 3, {}}, kFill);
    ASSERT_EQ(img.width(), 4);
    ASSERT_EQ(img.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.at(x, y), src.at(x + 2, y + 1));
}

TEST(CropSel, UnselectedPixelsAreBackground) {
    const Image src = test::rampImage(8, 6);
    // The mask has one entry per pixel of the rectangle, row by row: 1 0 1, then 0 0 1.
    // Coordinates in it count from the rectangle's corner, so the last entry is target (2, 1) and
    // source (1 + 2, 1 + 1) = (3, 2).
    Image img = src;
    // A 3 x 2 selection with the middle column and the bottom-left pixel unselected.
    CropSel(img, CropSelection{1, 1, 3, 2, {1, 0, 1, 0, 0, 1}}, kFill);
    ASSERT_EQ(img.width(), 3);
    ASSERT_EQ(img.height(), 2);
    EXPECT_EQ(img.at(0, 0), src.at(1, 1));
    EXPECT_EQ(img.at(1, 0), kFill);
    EXPECT_EQ(img.at(2, 0), src.at(3, 1));
    EXPECT_EQ(img.at(0, 1), kFill);
    EXPECT_EQ(img.at(1, 1), kFill);
    EXPECT_EQ(img.at(2, 1), src.at(3, 2));
}

TEST(CropSel, RectangleOverTheEdgeKeepsBackgroundOutside) {
    const Image src = test::rampImage(4, 4);
    Image img = src;
    // The rectangle covers columns 2..5 and rows -1..1 of a 4 x 4 picture. The result keeps the
    // full 4 x 3 size instead of being cut to the overlap, so target (1, 2) is source (2 + 1, -1 +
    // 2) = (3, 1).
    CropSel(img, CropSelection{2, -1, 4, 3, {}}, kFill);
    ASSERT_EQ(img.width(), 4);
    ASSERT_EQ(img.height(), 3);
    EXPECT_EQ(img.at(0, 0), kFill);       // row -1
    EXPECT_EQ(img.at(0, 1), src.at(2, 0));
    EXPECT_EQ(img.at(1, 2), src.at(3, 1));
    EXPECT_EQ(img.at(2, 1), kFill);       // column 4
}

TEST(CropSel, NoOrInvalidSelectionDoesNothing) {
    const Image src = test::rampImage(4, 4);
    // In order: no selection, a rectangle of zero width, one that lies wholly outside the 4 x 4
    // picture, and a mask with 3 entries where 2 x 2 needs 4.
    const std::optional<CropSelection> cases[] = {
        std::nullopt, CropSelection{0, 0, 0, 3, {}}, CropSelection{5, 5, 2, 2, {}},
        CropSelection{0, 0, 2, 2, {1, 1, 1}}};  // mask of the wrong size
    for (const auto& sel : cases) {
        Image img = src;
        CropSel(img, sel, kFill);
        EXPECT_TRUE(img.sameAs(src));
    }
}

// ---------------------------------------------------------------------------------------------

TEST(Tile, RepeatsANearestPixelCopy) {
    const Image src = test::rampImage(10, 6);
    Image img = src;
    Tile(img, 3);  // s = min(10 div 2, 3, 6 div 2) = 3
    ASSERT_EQ(img.width(), 10);
    ASSERT_EQ(img.height(), 6);
    // The 3 x 3 copy takes picture pixel (x * 10 div 3, y * 6 div 3): columns 0, 3, 6; rows 0, 2, 4.
    const int cols[3] = {0, 3, 6}, rows[3] = {0, 2, 4};
    // The width 10 is not a multiple of 3, so the last tile is cut: column 9 shows only the copy's
    // first column, since 9 % 3 = 0.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(img.at(x, y), src.at(cols[x % 3], rows[y % 3])) << x << "," << y;
}

TEST(Tile, SizeIsLimitedByHalfTheSides) {
    const Image src = test::rampImage(7, 4);
    Image img = src;
    Tile(img, 50);  // s = min(3, 50, 2) = 2; copy pixels (x * 7 div 2, y * 4 div 2) = (0|3, 0|2)
    // The copy's second column is source column 1 * 7 div 2 = 3 and its second row is source row 1
    // * 4 div 2 = 2, hence the factors 3 and 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(img.at(x, y), src.at((x % 2) * 3, (y % 2) * 2)) << x << "," << y;
}

TEST(Tile, NothingWhenTheTileWouldBeEmpty) {
    // A side of 1 halves to 0, and the amounts 0 and -2 are themselves the smallest value, so in
    // each case the tile side is not positive.
    for (auto [w, h, a] : {std::tuple{1, 5, 3}, std::tuple{5, 1, 3}, std::tuple{5, 5, 0}, std::tuple{5, 5, -2}}) {
        const Image src = test::rampImage(w, h);
        Image img = src;
        Tile(img, a);
        EXPECT_TRUE(img.sameAs(src)) << w << "x" << h << " a " << a;
    }
}

TEST(Canvas, OneAndManyThreadsGiveTheSameBytes) {
    const int saved = threadCount();
    const Image src = test::noiseImage(600, 450, 21, /*withAlpha=*/true);
    // Each operation gets its own fresh copy of src, so the index printed on a failure tells which
    // one differs: 0 resize, 1 and 2 the flips, 3 tile.
    auto run = [&](int threads) {
        setThreadCount(threads);
        std::vector<Image> r(4, src);
        ImageResize(r[0], 300, 100, 1, 2, 0, kFill);
        Flip(r[1], kFlipHorizontal);
        Flip(r[2], kFlipVertical);
        Tile(r[3], 17);
        return r;
    };
    const auto serial = run(1), parallel = run(8);
    for (size_t i = 0; i < serial.size(); ++i) EXPECT_TRUE(sameBytes(serial[i], parallel[i], "canvas")) << i;
    // The thread count outlives this test, so the earlier value is put back for the tests that
    // follow.
    setThreadCount(saved);
}

}  // namespace
}  // namespace vx::imageops
