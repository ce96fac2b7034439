// The selection scope: an operation on the selection's rectangle, written back by the mask.
#include "core/imageops/selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

using test::noiseImage;
using test::sameImage;

// The expected values follow (before * (255 - w) + after * w + 127) div 255. Since 255 is odd, no
// quotient lies exactly halfway, so adding 127 is enough to round to nearest. The last two cases
// sit on either side of the halfway point.
TEST(BlendByWeight, RoundsToNearest) {
    struct Case {
        int before, after, w, want;
    } cases[] = {
        {0, 255, 0, 0},       // w = 0 keeps the old value
        {0, 255, 255, 255},   // w = 255 takes the new one
        {0, 255, 128, 128},   // (32640 + 127) div 255 = 128 (exact 128.0)
        {0, 255, 1, 1},       // (255 + 127) div 255 = 1 (exact 1.0)
        {100, 200, 64, 125},  // (19100 + 12800 + 127) div 255 = 125 (exact 125.098)
        {255, 0, 128, 127},   // (32385 + 127) div 255 = 127 (exact 127.0)
        {10, 20, 128, 15},    // (1270 + 2560 + 127) div 255 = 15 (exact 15.02)
        {10, 13, 170, 12},    // (850 + 2210 + 127) div 255 = 12 (exact 12.0)
        {0, 1, 127, 0},       // (127 + 127) div 255 = 0 (exact 0.498)
        {0, 1, 128, 1},       // (128 + 127) div 255 = 1 (exact 0.502)
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendByWeight(c.before, c.after, c.w), c.want) << c.before << " -> " << c.after << " w " << c.w;
}

// The selection carries no mask here, and the whole rectangle takes the operation's full result,
// as if its weights were 255. The source is kept apart because the picture is changed in place.
TEST(ApplyInSelection, ChangesOnlyTheRectangle) {
    const Image src = noiseImage(6, 5, 1);
    Image img = src;
    ASSERT_TRUE(applyInSelection(img, Selection::rect(1, 2, 3, 2), [](Image& part) { Negative(part); }));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const Bgr s = src.at(x, y);
            // The far edges are exclusive: 1 + 3 = 4 and 2 + 2 = 4, so columns 1 to 3 and rows 2
            // to 3 are inside.
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            const Bgr want = inside ? rgb(255 - s.r, 255 - s.g, 255 - s.b) : s;
            EXPECT_EQ(img.at(x, y), want) << x << "," << y;
        }
}

TEST(ApplyInSelection, StatisticsComeFromTheRectangleOnly) {
    // Reds 0, 0, 100, 200; the rectangle holds 100 and 200, mean 150; Contrast(-100) gives the mean.
    Image img(4, 1);
    for (int x = 0; x < 4; ++x) img.set(x, 0, rgb(x < 2 ? 0 : x * 100 - 100, 0, 0));
    // Over the whole row the mean red would be (0 + 0 + 100 + 200) / 4 = 75, so the 150 expected
    // below shows that the operation saw only the two selected pixels.
    ASSERT_TRUE(applyInSelection(img, Selection::rect(2, 0, 2, 1), [](Image& part) { Contrast(part, -100); }));
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.at(1, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.at(2, 0), rgb(150, 0, 0));
    EXPECT_EQ(img.at(3, 0), rgb(150, 0, 0));
}

TEST(ApplyInSelection, GradedMaskMovesPixelsByWeight) {
    // Black picture, filled white inside a 3 x 1 rectangle at x = 1 with weights 0, 128, 255.
    Image img = Image::filled(5, 1, rgb(0, 0, 0));
    Selection sel = Selection::rect(1, 0, 3, 1);
    // One weight per rectangle cell, 3 * 1 in all; pixels 0 and 4 have none and must stay black.
    sel.mask = {0, 128, 255};
    ASSERT_TRUE(applyInSelection(img, sel, [](Image& part) { Fill(part, rgb(255, 255, 255)); }));
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.at(1, 0), rgb(0, 0, 0));        // weight 0
    EXPECT_EQ(img.at(2, 0), rgb(128, 128, 128));  // (255 * 128 + 127) div 255 = 128
    EXPECT_EQ(img.at(3, 0), rgb(255, 255, 255));  // weight 255
    EXPECT_EQ(img.at(4, 0), rgb(0, 0, 0));
}

TEST(ApplyInSelection, RectangleOverTheEdgeIsClippedAndTheMaskStaysAligned) {
    // Rectangle from x = -1, y = -1, 3 x 2: only picture cells (0, 0) and (1, 0) are inside; their
    // mask cells are (1, 1) and (2, 1).
    Image img = Image::filled(3, 2, rgb(0, 0, 0));
    Selection sel = Selection::rect(-1, -1, 3, 2);
    // Weights run row by row, so cell (x, y) is at index y * 3 + x: (1, 1) is index 4 with 255 and
    // (2, 1) is index 5 with 64. Reading from index 0 after clipping would give both pixels 255;
    // skipping the row but not the column would give (0, 0) the 7.
    sel.mask = {255, 255, 255, /*row 1:*/ 7, 255, 64};
    ASSERT_TRUE(applyInSelection(img, sel, [](Image& part) { Fill(part, rgb(255, 255, 255)); }));
    EXPECT_EQ(img.at(0, 0), rgb(255, 255, 255));
    EXPECT_EQ(img.at(1, 0), rgb(64, 64, 64));  // (255 * 64 + 127) div 255 = 64
    EXPECT_EQ(img.at(2, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.at(0, 1), rgb(0, 0, 0));
}

TEST(ApplyInSelection, BlackAndWhiteResultLandsAsBlackAndWhitePixels) {
    Image img = Image::filled(3, 1, rgb(200, 200, 200));
    img.set(0, 0, rgb(10, 10, 10));
    // Pixel 0 holds 10, which a threshold of 128 would turn black, so finding it unchanged shows
    // that it stayed outside the operation.
    ASSERT_TRUE(
        applyInSelection(img, Selection::rect(1, 0, 2, 1), [](Image& part) { ConvertToBWThreshold(part, 128); }));
    EXPECT_TRUE(img.is24Bit());
    EXPECT_EQ(img.at(0, 0), rgb(10, 10, 10));
    EXPECT_EQ(img.at(1, 0), rgb(255, 255, 255));
}

TEST(ApplyInSelection, KeepsAlphaThroughColourOps) {
    const Image src = noiseImage(4, 4, 2, /*withAlpha=*/true);
    Image img = src;
    Selection sel = Selection::rect(0, 0, 4, 4);
    // A weight between 0 and 255 makes the colours really blend, while alpha must still equal the
    // source exactly.
    sel.mask.assign(16, 100);
    ASSERT_TRUE(applyInSelection(img, sel, [](Image& part) { Negative(part); }));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.alphaAt(x, y), src.alphaAt(x, y));
}

TEST(ApplyInSelection, RefusesWhatItCannotWriteBack) {
    const Image src = noiseImage(4, 3, 3);
    Image img = src;
    auto negative = [](Image& part) { Negative(part); };
    Selection badMask = Selection::rect(0, 0, 2, 2);
    badMask.mask = {255, 255, 255};  // needs 4 weights
    EXPECT_FALSE(applyInSelection(img, badMask, negative));
    EXPECT_FALSE(applyInSelection(img, Selection::rect(10, 10, 2, 2), negative));  // misses the picture
    EXPECT_FALSE(applyInSelection(img, Selection::rect(0, 0, 0, 2), negative));    // empty
    // The operation shrinks its 2 x 2 part to 1 x 1, which no longer matches the rectangle it has
    // to be written to.
    EXPECT_FALSE(applyInSelection(img, Selection::rect(0, 0, 2, 2), [](Image& part) { part.reset(1, 1); }));
    // The four refusals above share one picture, so this single comparison covers them all: a
    // refused call must leave no partial change.
    EXPECT_TRUE(sameImage(src, img));
    Image bw(3, 3, PixelFormat::Bw1);
    EXPECT_FALSE(applyInSelection(bw, Selection::rect(0, 0, 2, 2), negative));
}

}  // namespace
}  // namespace vx::imageops
