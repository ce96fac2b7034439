#include <gtest/gtest.h>

#include <vector>

#include "core/imageops/filters.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// A radius this small gives the kernel w[100] = 65536 and nothing else: the blur is the identity,
// so the shadow is exactly the moved alpha outline.
constexpr double kSharp = 0.01;

TEST(AddSoftShadow, AdaptGrowsTheCanvasAroundThePicture) {
    // s = 2 * 3 + Trunc(4 * 5) = 26: 100 x 100 becomes 126 x 126 with the picture at 13, 13.
    const Image in = test::noiseImage(100, 100, 8);
    Image img = in;
    AddSoftShadow(img, 4, 3, 3, true, rgb(0, 0, 0), 100);
    ASSERT_EQ(img.width(), 126);
    ASSERT_EQ(img.height(), 126);
    ASSERT_TRUE(img.hasAlpha());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(img.at(x + 13, y + 13), in.at(x, y)) << x << "," << y;
            ASSERT_EQ(img.alphaAt(x + 13, y + 13), 255);
        }
    // The shadow is moved down-right: just below-right of the picture it is denser than the same
    // distance above-left of it.
    EXPECT_GT(img.alphaAt(114, 114), img.alphaAt(11, 11));
    EXPECT_EQ(img.at(114, 114), rgb(0, 0, 0));
}

TEST(AddSoftShadow, WithoutAdaptTheSizeStays) {
    Image img = test::noiseImage(20, 10, 1);
    AddSoftShadow(img, 2, 3, 3, false, rgb(0, 0, 0), 100);
    EXPECT_EQ(img.width(), 20);
    EXPECT_EQ(img.height(), 10);
    // Opaque everywhere: a = 255 keeps pixel and alpha.
    EXPECT_TRUE(img.isOpaque());
}

struct OffsetCase {
    const char* name;
    int offX, offY;
    int grow;  // max(2 max(|offX|, |offY|), 1) with the sharp radius
};

// A 2 x 2 opaque picture on the grown canvas; its shadow is the picture's square moved by
// (offX, offY): right for offX, down for offY, also when they differ.
TEST(AddSoftShadow, UnequalOffsetsMoveTheShadowByEach) {
    const OffsetCase cases[] = {{"right", 2, 0, 4}, {"down", 0, 2, 4}, {"both", 1, 1, 2}, {"left_up", -1, -2, 4}};
    const Bgr shadow = rgb(10, 20, 30);
    for (const OffsetCase& c : cases) {
        Image img = Image::filled(2, 2, rgb(200, 0, 0));
        AddSoftShadow(img, kSharp, c.offX, c.offY, true, shadow, 100);
        ASSERT_EQ(img.width(), 2 + c.grow) << c.name;
        const int p = c.grow / 2;  // picture origin on the canvas
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool inPicture = x >= p && x < p + 2 && y >= p && y < p + 2;
                const int sx = x - c.offX, sy = y - c.offY;
                const bool inShadow = sx >= p && sx < p + 2 && sy >= p && sy < p + 2;
                if (inPicture) {
                    EXPECT_EQ(img.alphaAt(x, y), 255) << c.name;
                    EXPECT_EQ(img.at(x, y), rgb(200, 0, 0)) << c.name;
                } else if (inShadow) {
                    EXPECT_EQ(img.alphaAt(x, y), 255) << c.name << " " << x << "," << y;
                    EXPECT_EQ(img.at(x, y), shadow) << c.name;
                } else {
                    EXPECT_EQ(img.alphaAt(x, y), 0) << c.name << " " << x << "," << y;
                }
            }
    }
}

TEST(AddSoftShadow, IntensityDividesTheShadowAlpha) {
    // h = 3 - intensity / 100 * 2; a full shadow (q = 255) under a transparent pixel gets
    // Trunc(255 / h). Intensity is limited to 0..100 first.
    const struct {
        int intensity;
        int alpha;
    } cases[] = {{100, 255}, {50, 127}, {0, 85}, {-20, 85}, {150, 255}};
    for (auto c : cases) {
        Image img = Image::filled(1, 1, rgb(9, 9, 9));
        AddSoftShadow(img, kSharp, 1, 1, true, rgb(0, 0, 0), c.intensity);  // 3 x 3, picture at 1, 1
        EXPECT_EQ(img.alphaAt(2, 2), c.alpha) << c.intensity;
        EXPECT_EQ(img.alphaAt(1, 1), 255);
    }
}

TEST(AddSoftShadow, PartlyTransparentPixelMixesWithTheShadow) {
    // Alpha 255, 51; the shadow of pixel 0 moved one right lies under pixel 1 with q = 255:
    // u = 1, t = S; v = 51 / 255 = 0.2: c = Trunc(0.2 c + 0.8 S), alpha = Trunc((0.2 + 0.8) 255).
    const struct {
        Bgr shadow;
        int value;
    } cases[] = {{rgb(0, 0, 0), 20}, {rgb(255, 255, 255), 224}};  // 0.2 * 100 = 20; 20 + 204 = 224
    for (auto c : cases) {
        Image img(2, 1);
        img.set(0, 0, rgb(7, 8, 9));
        img.set(1, 0, rgb(100, 100, 100));
        img.ensureAlpha(255);
        img.alphaRow(0)[1] = 51;
        AddSoftShadow(img, kSharp, 1, 0, false, c.shadow, 100);
        EXPECT_EQ(img.at(0, 0), rgb(7, 8, 9));
        EXPECT_EQ(img.alphaAt(0, 0), 255);
        EXPECT_EQ(img.at(1, 0), rgb(c.value, c.value, c.value));
        EXPECT_EQ(img.alphaAt(1, 0), 255);
    }
}

// ---- AddInnerShadow ----

TEST(AddInnerShadow, SharpShadowFallsInsideTheUpperLeftEdges) {
    // s = 2, the alpha sits at 1..3 on a 5 x 5 plane and moves by (1, 1) to 2..4; pixel (x, y)
    // reads the plane at (x + 1, y + 1): row 0 and column 0 read 0, the rest 255.
    // q = 0: c + Floor((S - c) 255 / 256): black on 200 gives Floor(-199.2) = -200 -> 0 (a
    // truncation would leave 1); white on 100 gives Floor(154.4) = 154 -> 254.
    const struct {
        Bgr shadow;
        int in, out;
    } cases[] = {{rgb(0, 0, 0), 200, 0}, {rgb(255, 255, 255), 100, 254}};
    for (auto c : cases) {
        Image img = Image::filled(3, 3, rgb(c.in, c.in, c.in));
        AddInnerShadow(img, kSharp, 1, 1, c.shadow);
        ASSERT_TRUE(img.hasAlpha());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int v = (x == 0 || y == 0) ? c.out : c.in;
                EXPECT_EQ(img.at(x, y), rgb(v, v, v)) << x << "," << y;
                EXPECT_EQ(img.alphaAt(x, y), 255);
            }
    }
}

TEST(AddInnerShadow, BlurredEdgeDarkensTowardsTheBorder) {
    // 7 x 7 opaque grey 200, radius 1, offsets 0: s = 5, the alpha sits at 2..8 of a 12 x 12 plane.
    // q below is the blurred plane from the weights 26145, 15858, 3538, 290, 9 with 8-bit results
    // after each pass: at the block's edge the horizontal pass gives (255 * 45840 + 32768) >> 16 =
    // 178 (45840 = the weights that land inside), the vertical pass of 178 gives 125 at the corner.
    // Each pixel becomes 200 + Floor(-200 (255 - q) / 256), e.g. the corner 200 + Floor(-101.6) = 98.
    const int q[7][7] = {
        {125, 168, 178, 178, 178, 168, 125}, {168, 226, 239, 240, 239, 226, 168}, {177, 239, 253, 254, 253, 239, 177},
        {178, 240, 254, 255, 254, 240, 178}, {177, 239, 253, 254, 253, 239, 177}, {168, 226, 239, 240, 239, 226, 168},
        {125, 168, 178, 178, 178, 168, 125}};
    Image img = Image::filled(7, 7, rgb(200, 200, 200));
    AddInnerShadow(img, 1, 0, 0, rgb(0, 0, 0));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const int prod = -200 * (255 - q[y][x]);
            const int v = 200 + (prod >= 0 ? prod / 256 : -((-prod + 255) / 256));  // Floor of prod / 256
            EXPECT_EQ(img.at(x, y).g, v) << x << "," << y;
        }
    EXPECT_EQ(img.at(0, 0), rgb(98, 98, 98));
    EXPECT_EQ(img.at(3, 3), rgb(200, 200, 200));
}

TEST(Shadows, OtherFormatsAreLeftAlone) {
    Image bw(3, 3, PixelFormat::Bw1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) bw.setBit(x, y, x == y);
    const Image before = bw;
    AddSoftShadow(bw, 2, 1, 1, true, rgb(0, 0, 0), 100);
    AddInnerShadow(bw, 2, 1, 1, rgb(0, 0, 0));
    EXPECT_TRUE(before.sameAs(bw));
}

}  // namespace
}  // namespace vx::imageops
