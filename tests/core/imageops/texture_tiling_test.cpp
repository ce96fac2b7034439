/*
 * Checks that tiling covers a canvas with copies of a texture laid from the top-left corner and
 * cut at the right and bottom edges. A table of sizes goes through one shared modulo check, and
 * separate tests cover a texture larger than the canvas, a 1-bit texture, an empty one and the
 * thread count. The canvas keeps its size throughout, since tiling draws into it in place.
 */
#include <gtest/gtest.h>

#include "core/base/parallel.h"
#include "core/imageops/texture_tiling.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// Every canvas pixel (x, y) is the texture's (x mod tw, y mod th): copies from the top-left corner.
void expectTiled(const Image& canvas, const Image& tex) {
    // A failed ASSERT returns only from this helper, not from the calling test, so calls belong at
    // the end of a test.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ASSERT_EQ(canvas.at(x, y), tex.at(x % tex.width(), y % tex.height())) << "at " << x << "," << y;
}

struct TileCase {
    const char* name;
    int cw, ch, tw, th;
};
class TileTextureCases : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileTextureCases, CopiesFromTheTopLeftCutAtTheEdges) {
    const TileCase& c = GetParam();
    const Image tex = test::rampImage(c.tw, c.th);
    // The fill is there to be overwritten: a pixel the tiling missed would keep it and be compared
    // with the texture.
    Image canvas = Image::filled(c.cw, c.ch, rgb(1, 2, 3));
    tileTexture(canvas, tex);
    expectTiled(canvas, tex);
}

// In the cut case column 6 shows texture column 6 mod 3 = 0 and row 4 shows row 4 mod 2 = 0, so
// the last copy is partial both ways.
INSTANTIATE_TEST_SUITE_P(Tiling, TileTextureCases,
                         ::testing::Values(TileCase{"exact_fit", 6, 4, 3, 2}, TileCase{"cut_last_column_and_row", 7, 5, 3, 2},
                                           TileCase{"texture_larger_than_canvas", 5, 3, 9, 8},
                                           TileCase{"wider_but_lower", 4, 9, 10, 2}, TileCase{"one_pixel", 5, 4, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileTexture, LargerTextureIsDrawnOnceAndClipped) {
    const Image tex = test::noiseImage(40, 30, 7);
    Image canvas = Image::filled(25, 10, rgb(0, 0, 0));
    tileTexture(canvas, tex);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 25; ++x) ASSERT_EQ(canvas.at(x, y), tex.at(x, y));
}

TEST(TileTexture, OneBitTextureIsDrawnBlackAndWhiteAndAlphaIsLeftAlone) {
    Image tex(2, 1, PixelFormat::Bw1);
    tex.setBit(0, 0, false);
    tex.setBit(1, 0, true);
    Image canvas = Image::filled(3, 1, rgb(9, 9, 9));
    canvas.ensureAlpha(77);
    tileTexture(canvas, tex);
    EXPECT_EQ(canvas.at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(canvas.at(1, 0), rgb(255, 255, 255));
    // The texture is two pixels wide, so column 2 wraps to 2 mod 2 = 0, the clear bit, which is
    // black.
    EXPECT_EQ(canvas.at(2, 0), rgb(0, 0, 0));
    EXPECT_EQ(canvas.alphaAt(1, 0), 77);
}

TEST(TileTexture, EmptyTextureLeavesTheCanvas) {
    Image canvas = Image::filled(3, 2, rgb(4, 5, 6));
    tileTexture(canvas, Image());
    EXPECT_TRUE(canvas.sameAs(Image::filled(3, 2, rgb(4, 5, 6))));
}

TEST(TileTexture, OneThreadAndManyGiveTheSameBytes) {
    // 37 x 23 divides neither side: 700 = 18 * 37 + 34 and 400 = 17 * 23 + 9, so rows shared among
    // threads need not start at a texture edge.
    const Image tex = test::noiseImage(37, 23, 3);
    Image a = Image::filled(700, 400, rgb(0, 0, 0)), b = a;
    const int before = threadCount();
    setThreadCount(1);
    tileTexture(a, tex);
    setThreadCount(8);
    tileTexture(b, tex);
    setThreadCount(before);
    EXPECT_TRUE(test::sameImage(a, b, "tiling_threads"));
}

}  // namespace
}  // namespace vx::imageops
