#include <gtest/gtest.h>

#include "core/decor/raster32.h"

namespace vx::decor {
namespace {

Pixel32 px(uint8_t v, uint8_t a = 255) { return Pixel32{v, v, v, a}; }

// 3 x 2:  1 2 3
//         4 5 6
Raster32 sample() {
    Raster32 r(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) r.set(x, y, px(uint8_t(1 + x + 3 * y)));
    return r;
}

void expectRows(const Raster32& r, std::initializer_list<std::initializer_list<int>> rows) {
    ASSERT_EQ(r.height(), int(rows.size()));
    int y = 0;
    for (auto row : rows) {
        ASSERT_EQ(r.width(), int(row.size()));
        int x = 0;
        for (int v : row) EXPECT_EQ(r.at(x++, y).b, v) << x - 1 << "," << y;
        ++y;
    }
}

TEST(Raster32, Orientations) {
    expectRows(flippedVertically(sample()), {{4, 5, 6}, {1, 2, 3}});
    // Clockwise: the top row 1 2 3 becomes the right column, read downwards.
    expectRows(turnedClockwise(sample()), {{4, 1}, {5, 2}, {6, 3}});
    // Counter-clockwise: the top row becomes the left column, read upwards.
    expectRows(turnedCounterClockwise(sample()), {{3, 6}, {2, 5}, {1, 4}});
}

TEST(Raster32, NearestStretchPicksThePixelUnderEachCentre) {
    Raster32 dst(7, 2, px(0));
    stretchDraw(dst, {1, 0, 6, 2}, sample(), DrawMode::Opaque);
    // 3 columns onto 5: (2x + 1) * 3 div 10 = 0, 0, 1, 2, 2; 2 rows onto 2: unchanged.
    expectRows(dst, {{0, 1, 1, 2, 3, 3, 0}, {0, 4, 4, 5, 6, 6, 0}});
    Raster32 small(2, 1, px(0));
    stretchDraw(small, {0, 0, 2, 1}, sample(), DrawMode::Opaque);
    // 3 onto 2: (2x + 1) * 3 div 4 = 0, 2; 2 rows onto 1: (1 * 2) div 2 = row 1.
    expectRows(small, {{4, 6}});
}

TEST(Raster32, StretchClipsToTheDestination) {
    Raster32 dst(2, 2, px(9));
    stretchDraw(dst, {-2, -2, 4, 4}, sample(), DrawMode::Opaque);
    // 3 x 2 over 6 x 6 from (-2, -2): destination (0, 0) is rectangle cell (2, 2), reading source
    // column (5 * 3) div 12 = 1 and row (5 * 2) div 12 = 0; (1, 1) reads column (7 * 3) div 12 = 1
    // and row (7 * 2) div 12 = 1.
    expectRows(dst, {{2, 2}, {5, 5}});
    stretchDraw(dst, {-4, 0, 2, 2}, sample(), DrawMode::Opaque);
    expectRows(dst, {{3, 3}, {6, 6}});
}

TEST(Raster32, BlendCoversByTheSourceAlpha) {
    EXPECT_EQ(blendOver(px(100), px(200, 0)), px(100));
    EXPECT_EQ(blendOver(px(100), px(200, 255)), px(200, 255));
    // (100 * 128 + 200 * 127 + 127) div 255 = 150; alpha 127 + (255 * 128 + 127) div 255 = 255.
    EXPECT_EQ(blendOver(px(100), px(200, 127)), px(150, 255));
    Raster32 dst(3, 1, px(50));
    Raster32 src(3, 1, px(200, 0));
    src.set(1, 0, px(210, 255));
    draw(dst, 0, 0, src, DrawMode::Blend);
    expectRows(dst, {{50, 210, 50}});
    draw(dst, 0, 0, src, DrawMode::Opaque);
    EXPECT_EQ(dst.at(0, 0), px(200, 0));
}

TEST(Raster32, ImageRoundTripKeepsColoursAndDropsAlpha) {
    Image img(2, 1);
    img.set(0, 0, rgb(10, 20, 30));
    img.set(1, 0, rgb(40, 50, 60));
    img.ensureAlpha(77);
    const Raster32 r = Raster32::fromImage(img);
    EXPECT_EQ(r.at(1, 0), (Pixel32{60, 50, 40, 77}));
    const Image back = r.toImage();
    EXPECT_FALSE(back.hasAlpha());
    EXPECT_EQ(back.at(0, 0), rgb(10, 20, 30));
    EXPECT_EQ(back.at(1, 0), rgb(40, 50, 60));
}

}  // namespace
}  // namespace vx::decor
