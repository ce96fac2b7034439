/*
 * Goes through the resize dialog without a window. activateResize reads the sides from the
 * document, the two setters keep them linked while keepRatio is on, and applyResize resamples the
 * picture and records one undo step. The tests fix the rounding of the linked side, the meaning of
 * a side of 0 and of a missing filter item, and the refusal of a size past the pixel limit.
 */
#include <gtest/gtest.h>

#include "core/document/picture_io.h"
#include "core/editor/resize.h"
#include "editor_fixture.h"
#include "core/imageops/geometry.h"

namespace vx::editor {
namespace {

using vx::test::noiseImage;
using vx::test::sameImage;

TEST(ResizeDialog, FilterItemsSelectTheirFilterNumbers) {
    const int numbers[] = {10, 11, 6, 2, 3, 4, 0};
    // i is the position in the list and the result is the number Resample takes. An item of -1,
    // nothing chosen, passes through as -1.
    for (int i = 0; i < kResizeFilterCount; ++i) EXPECT_EQ(resizeFilterNumber(i), numbers[i]) << i;
    EXPECT_EQ(resizeFilterNumber(-1), -1);
    EXPECT_STREQ(kResizeFilters[1].caption, "Čtyřúhelník");
    EXPECT_STREQ(kResizeFilters[6].caption, "Rychle");
}

TEST(ResizeDialog, LinkedFieldsBothWays) {
    document::Document doc;
    test::load(doc, Image::filled(1600, 1200, rgb(0, 0, 0)));
    ResizeSettings s;
    activateResize(s, doc);
    EXPECT_EQ(s.width, 1600);
    EXPECT_EQ(s.height, 1200);
    // The ratio is width over height, here 4 / 3: 800 / (4 / 3) = 600, and below 300 * 4 / 3 =
    // 400.
    setResizeWidth(s, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.width, 800);  // no way back into the edited field
    setResizeHeight(s, 300);
    EXPECT_EQ(s.width, 400);
    setResizeWidth(s, 0);  // 0 keeps the side
    EXPECT_EQ(s.height, 0);

    // The height is still 0 from the linked step above, and it must stay so when the width
    // changes.
    s.keepRatio = false;  // independent fields
    setResizeWidth(s, 123);
    EXPECT_EQ(s.height, 0);
    setResizeHeight(s, 77);
    EXPECT_EQ(s.width, 123);
}

TEST(ResizeDialog, LinkedValueIsRoundedNotTruncated) {
    // 1000 x 300: r = 3.333...; 101 / r = 30.3 -> 30, 100 / r = 30; 10 * r = 33.3 -> 33, 11 * r = 36.7 -> 37.
    EXPECT_EQ(linkedHeight(101, 1000.0 / 300), 30);
    EXPECT_EQ(linkedWidth(10, 1000.0 / 300), 33);
    EXPECT_EQ(linkedWidth(11, 1000.0 / 300), 37);
    // 3 x 7: 5 / (3 / 7) = 11.666... -> 12.
    EXPECT_EQ(linkedHeight(5, 3.0 / 7), 12);
    // A ratio of 0 yields 0 instead of a division by zero.
    EXPECT_EQ(linkedHeight(5, 0), 0);
}

TEST(ResizeDialog, ApplyResamplesWithTheChosenFilterAsOneStep) {
    document::Document doc;
    const Image src = noiseImage(80, 60, 31);
    test::load(doc, src, 1);
    test::Recorder rec(&doc);
    doc.addObserver(&rec);
    ResizeSettings s;
    activateResize(s, doc);
    s.filterItem = 2;  // Mitchell
    // The height is not set by hand: the ratio is linked by default, so 40 / (80 / 60) = 30.
    setResizeWidth(s, 40);
    const ResizeResult r = applyResize(doc, s);
    doc.removeObserver(&rec);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 30);
    Image want = src;
    // Filter 6 is the number that list item 2 stands for.
    imageops::Resample(want, 40, 30, 6);
    EXPECT_TRUE(sameImage(want, doc.workingImage(), "resize_mitchell"));
    EXPECT_EQ(doc.history().undoCaption, "Undo Resize");
    EXPECT_TRUE(sameImage(src, doc.undoCopy()));
    EXPECT_TRUE(sameImage(want, doc.baseCopy()));
    EXPECT_EQ(rec.count("fit"), 1);
    EXPECT_EQ(rec.count("preview"), 1);
    EXPECT_TRUE(rec.baseCommittedAtRefresh);  // commit comes before the preview refresh
}

TEST(ResizeDialog, StretchZeroSideAndSameSize) {
    document::Document doc;
    const Image src = noiseImage(30, 20, 32);
    test::load(doc, src, 0);
    ResizeSettings s;
    activateResize(s, doc);
    s.keepRatio = false;
    s.filterItem = 6;  // nearest
    setResizeWidth(s, 60);
    applyResize(doc, s);
    EXPECT_EQ(doc.workingImage().width(), 60);
    EXPECT_EQ(doc.workingImage().height(), 20);  // stretched

    // Reads the sides again, now 60 x 20, but leaves keepRatio off. Were it linked again, setting
    // the height to 10 would turn the width into 30 instead of leaving it at 0.
    activateResize(s, doc);
    setResizeWidth(s, 0);
    setResizeHeight(s, 10);
    applyResize(doc, s);  // 0 keeps the width
    EXPECT_EQ(doc.workingImage().width(), 60);
    EXPECT_EQ(doc.workingImage().height(), 10);

    // Loading clears the history, so the undo step checked below can come from the same-size
    // resize alone.
    test::load(doc, src, 0);
    activateResize(s, doc);
    const ResizeResult same = applyResize(doc, s);
    EXPECT_TRUE(same.done);
    EXPECT_EQ(doc.history().undoCaption, "Undo Resize");  // a step even when nothing changes
    EXPECT_TRUE(doc.canUndo());
}

TEST(ResizeDialog, NoFilterItemStillMakesTheStep) {
    document::Document doc;
    const Image src = noiseImage(30, 20, 33);
    test::load(doc, src, 0);
    ResizeSettings s;
    activateResize(s, doc);
    setResizeWidth(s, 10);
    // The width of 10 is ignored without a filter: the picture keeps its size and pixels, yet the
    // call reports done and can be undone.
    s.filterItem = -1;
    EXPECT_TRUE(applyResize(doc, s).done);
    EXPECT_TRUE(sameImage(src, doc.workingImage()));
    EXPECT_TRUE(doc.canUndo());
}

TEST(ResizeDialog, ASizeBeyondThePictureLimitIsRefusedUntouched) {
    document::Document doc;
    const Image src = noiseImage(30, 20, 34);
    test::load(doc, src, 0);
    ResizeSettings s;
    activateResize(s, doc);
    // The linked height is 100000 / 1.5, rounded to 66667. The product is about 6.7 billion, more
    // than 32 bits hold, so the check below widens both sides before multiplying.
    setResizeWidth(s, kResizeMaxSide);  // 100000 x 66667: far past kMaxPixels
    ASSERT_GT(uint64_t(s.width) * uint64_t(s.height), document::kMaxPixels);
    const ResizeResult r = applyResize(doc, s);
    // A refusal carries a message for the user and must leave neither changed pixels nor an undo
    // step.
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(sameImage(src, doc.workingImage()));
    EXPECT_FALSE(doc.canUndo());
}

}  // namespace
}  // namespace vx::editor
