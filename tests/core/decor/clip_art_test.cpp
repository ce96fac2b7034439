/*
 * Checks placing small pictures as layers over a photo and merging them into it. addClipLayer puts
 * a clip above the photo, which stays at layer 0 and becomes locked; applyClipArt then flattens
 * the layers into one and widens the picture where a clip reaches past its edges. A successful
 * apply changes the working image but not the base copy, so cancelling returns to the photo
 * committed by the fixture, even after several applies.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/decor/clip_art.h"
#include "core/document/document.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

constexpr Bgr kPhoto = rgb(40, 80, 120);
// Brighter than the photo in red and darker in green and blue, so the blending tests cover both
// rising and falling channels.
constexpr Bgr kFirst = rgb(250, 10, 10);
constexpr Bgr kSecond = rgb(10, 250, 10);
// The tests that set no background expect this colour in uncovered areas.
constexpr Bgr kBackground = rgb(128, 128, 128);

class ClipArt : public ::testing::Test {
protected:
    void SetUp() override {
        doc.setWorkingImage(Image::filled(200, 100, kPhoto));
        // Cancel returns to the base copy, so the photo has to be committed there first.
        doc.commitToBase();
    }
    document::Document doc;
};

TEST_F(ClipArt, AddedClipSitsAtTheOriginInItsOwnSizeAndLocksThePhoto) {
    const int i = addClipLayer(doc, Image::filled(30, 20, kFirst));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(doc.layers().currentIndex(), 1);
    const document::Layer& clip = doc.layers().layer(1);
    EXPECT_EQ(clip.rect(), (document::Rect{0, 0, 30, 20}));
    // Despite its name, the layer's field counts opacity: 255 is fully drawn.
    EXPECT_EQ(clip.transparency, 255);
    EXPECT_TRUE(clip.selectable);
    EXPECT_FALSE(clip.locked);
    // With the photo neither selectable nor free to move, only clips can be picked up.
    EXPECT_FALSE(doc.layers().layer(0).selectable);
    EXPECT_TRUE(doc.layers().layer(0).locked);
}

// The first clip dragged so that its right edge lies 100 pixels beyond the photo's: the picture
// grows by 100, and the new strip shows the background except where that clip covers it.
TEST_F(ClipArt, ClipDraggedBeyondTheRightEdgeWidensThePictureByTheOverhang) {
    addClipLayer(doc, Image::filled(50, 40, kFirst));
    addClipLayer(doc, Image::filled(20, 20, kSecond));
    doc.layers().layer(1).x = 250;  // right edge at 300
    doc.layers().layer(1).y = 30;
    doc.layers().layer(2).x = 10;
    doc.layers().layer(2).y = 10;
    const ClipOutcome o = applyClipArt(doc);
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(o.message, kClipAppliedMessage);
    const Image& out = doc.workingImage();
    ASSERT_EQ(out.width(), 300);
    // The first clip ends at row 30 + 40 = 70, inside the photo, so only the width grows.
    ASSERT_EQ(out.height(), 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            Bgr want = x < 200 ? kPhoto : kBackground;
            if (x >= 250 && y >= 30 && y < 70) want = kFirst;
            if (x >= 10 && x < 30 && y >= 10 && y < 30) want = kSecond;
            ASSERT_EQ(out.at(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(doc.layers().count(), 1);
}

TEST_F(ClipArt, UncoveredAreaTakesTheViewsBackgroundColour) {
    doc.setBackground(rgb(0, 0, 255));
    // A clip at negative coordinates grows the picture to the left and top: 200 + 20 by 100 + 5.
    // The photo's own corner moves to (20, 5).
    addClipLayer(doc, Image::filled(10, 10, kFirst), -20, -5);
    ASSERT_TRUE(applyClipArt(doc).applied);
    const Image& out = doc.workingImage();
    ASSERT_EQ(out.width(), 220);
    ASSERT_EQ(out.height(), 105);
    EXPECT_EQ(out.at(0, 0), kFirst);
    EXPECT_EQ(out.at(15, 50), rgb(0, 0, 255));  // left of the photo, below the clip
    EXPECT_EQ(out.at(20, 5), kPhoto);
}

struct OpacityCase {
    int clipTransparency;
    int opacity;
};
class ClipOpacityCases : public ::testing::TestWithParam<OpacityCase> {};
TEST_P(ClipOpacityCases, IsTwoFiftyFiveMinusTheSlider) {
    EXPECT_EQ(clipOpacity(GetParam().clipTransparency), GetParam().opacity);
}
INSTANTIATE_TEST_SUITE_P(ClipArt, ClipOpacityCases,
                         ::testing::Values(OpacityCase{1, 254}, OpacityCase{255, 0}, OpacityCase{128, 127},
                                           OpacityCase{0, 254}, OpacityCase{400, 0}));

TEST_F(ClipArt, TransparencyOf255MakesTheClipInvisibleAndOneNearlyOpaque) {
    addClipLayer(doc, Image::filled(50, 50, kFirst), 20, 20);
    ASSERT_TRUE(setCurrentClipTransparency(doc, 255));
    ASSERT_TRUE(applyClipArt(doc).applied);
    EXPECT_TRUE(doc.workingImage().sameAs(Image::filled(200, 100, kPhoto)));

    // The invisible clip has left the plain photo behind, so the second blend starts from known
    // colours.
    addClipLayer(doc, Image::filled(50, 50, kFirst), 20, 20);
    ASSERT_TRUE(setCurrentClipTransparency(doc, 1));
    ASSERT_TRUE(applyClipArt(doc).applied);
    // a + ((254 (X - a)) >> 8) per channel, an arithmetic shift: 40 + 208, 80 - 70, 120 - 110.
    EXPECT_EQ(doc.workingImage().at(30, 30), rgb(248, 10, 10));
    EXPECT_EQ(doc.workingImage().at(10, 10), kPhoto);
}

TEST_F(ClipArt, SliderWithoutAClipLeavesThePhotoOpaque) {
    // With only the photo present, the current layer is the photo itself, and the slider must not
    // fade it.
    EXPECT_FALSE(setCurrentClipTransparency(doc, 200));
    EXPECT_EQ(doc.layers().layer(0).transparency, 255);
}

TEST_F(ClipArt, ClipAlphaLetsThePhotoShowThrough) {
    Image clip = Image::filled(4, 1, kFirst);
    clip.ensureAlpha(255);
    // The four pixels have alpha 0, 128, 255 and 255, which covers the hidden, half and full cases
    // in one row.
    clip.alphaRow(0)[0] = 0;
    clip.alphaRow(0)[1] = 128;
    addClipLayer(doc, std::move(clip));
    ASSERT_TRUE(applyClipArt(doc).applied);
    const Image& out = doc.workingImage();
    EXPECT_EQ(out.at(0, 0), kPhoto);
    // With numbers: 40 + 105 = 145, 80 - 35 = 45 and 120 - 55 = 65.
    EXPECT_EQ(out.at(1, 0), rgb(uint8_t(40 + ((128 * 210) >> 8)), uint8_t(80 + ((128 * -70) >> 8)),
                                uint8_t(120 + ((128 * -110) >> 8))));
    // A layer with an alpha plane always mixes, even where alpha is 255: 40 + (255 * 210 >> 8).
    EXPECT_EQ(out.at(2, 0), rgb(249, 10, 10));
    // Flattening uses up the clip's alpha; the merged picture is a plain opaque one.
    EXPECT_FALSE(out.hasAlpha());
}

TEST_F(ClipArt, OneBitClipIsDrawnInBlackAndWhite) {
    Image bw(2, 1, PixelFormat::Bw1);
    bw.setBit(0, 0, false);
    bw.setBit(1, 0, true);
    addClipLayer(doc, std::move(bw), 3, 4);
    ASSERT_TRUE(applyClipArt(doc).applied);
    EXPECT_EQ(doc.workingImage().at(3, 4), rgb(0, 0, 0));
    EXPECT_EQ(doc.workingImage().at(4, 4), rgb(255, 255, 255));
}

TEST_F(ClipArt, ApplyWithoutAClipSaysSoAndChangesNothing) {
    const ClipOutcome o = applyClipArt(doc);
    EXPECT_FALSE(o.applied);
    EXPECT_EQ(o.message, kNoClipMessage);
    EXPECT_TRUE(doc.workingImage().sameAs(Image::filled(200, 100, kPhoto)));
    EXPECT_FALSE(doc.templateFlag());
    // The undo caption is set even though the apply is refused, unlike the template flag.
    EXPECT_EQ(doc.history().undoCaption, kClipUndoCaption);
}

TEST_F(ClipArt, ApplyRecordsThePhotoWithoutClipsAndSetsTheTemplateFlag) {
    addClipLayer(doc, Image::filled(10, 10, kFirst), 5, 5);
    ASSERT_TRUE(applyClipArt(doc).applied);
    EXPECT_TRUE(doc.templateFlag());
    // The undo copy is taken without the clips, so undoing does not bring them back into the
    // picture.
    EXPECT_TRUE(doc.undoCopy().sameAs(Image::filled(200, 100, kPhoto)));
    EXPECT_EQ(doc.history().undoCaption, kClipUndoCaption);
    EXPECT_FALSE(doc.layers().layer(0).selectable);
    EXPECT_TRUE(doc.layers().layer(0).locked);
    // The base copy still holds the photo as the page found it: a cancel returns to it.
    EXPECT_TRUE(doc.baseCopy().sameAs(Image::filled(200, 100, kPhoto)));
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.workingImage().sameAs(Image::filled(200, 100, kPhoto)));
}

TEST_F(ClipArt, ClipsAddedAfterAnApplyLandOnTheFlattenedPicture) {
    addClipLayer(doc, Image::filled(10, 10, kFirst), 5, 5);
    ASSERT_TRUE(applyClipArt(doc).applied);
    addClipLayer(doc, Image::filled(10, 10, kSecond), 50, 5);
    ASSERT_TRUE(applyClipArt(doc).applied);
    // The second apply builds on the merged result of the first, not on the base copy, so both
    // clips remain visible.
    EXPECT_EQ(doc.workingImage().at(7, 7), kFirst);
    EXPECT_EQ(doc.workingImage().at(52, 7), kSecond);
    // Cancelling goes back past both applies at once.
    cancelClipArt(doc);
    EXPECT_TRUE(doc.workingImage().sameAs(Image::filled(200, 100, kPhoto)));
}

TEST_F(ClipArt, DeleteRemovesTheCurrentClipButNeverThePhoto) {
    addClipLayer(doc, Image::filled(10, 10, kFirst));
    addClipLayer(doc, Image::filled(10, 10, kSecond));
    doc.layers().setCurrentIndex(1);
    ASSERT_TRUE(removeCurrentClip(doc));
    ASSERT_EQ(doc.layers().count(), 2);
    // Removing the first clip moves the second one down to index 1.
    EXPECT_EQ(doc.layers().layer(1).image.at(0, 0), kSecond);
    // No index is set before this call, so the removal has to leave a clip as the current layer
    // while one remains.
    ASSERT_TRUE(removeCurrentClip(doc));
    // Only the photo is left, and it is refused.
    EXPECT_FALSE(removeCurrentClip(doc));
    EXPECT_EQ(doc.layers().count(), 1);
}

TEST_F(ClipArt, CancelDropsTheClipsAndGoesBackToTheBaseCopy) {
    doc.setWorkingImage(Image::filled(200, 100, kSecond));  // shown, not committed
    addClipLayer(doc, Image::filled(10, 10, kFirst));
    cancelClipArt(doc);
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_TRUE(doc.workingImage().sameAs(Image::filled(200, 100, kPhoto)));
}

TEST_F(ClipArt, ClipDraggedFarAwayIsRefusedInsteadOfMakingAHugePicture) {
    // 1 << 30 still fits in an int, but a picture reaching that far in both directions would need
    // about 2^60 pixels.
    addClipLayer(doc, Image::filled(10, 10, kFirst), 1 << 30, 1 << 30);
    const ClipOutcome o = applyClipArt(doc);
    EXPECT_FALSE(o.applied);
    EXPECT_EQ(o.message, kClipTooLargeMessage);
    EXPECT_EQ(doc.workingImage().width(), 200);
    EXPECT_EQ(doc.layers().count(), 2);  // still placed: the user can drag it back
}

TEST_F(ClipArt, UnreadableClipFileLeavesTheDocumentAsItWas) {
    const std::string dir = test::scratchDir("clip_art_unreadable");
    // The file has to be read before the photo is locked or a layer added, as the checks below
    // require both to be untouched after the exception.
    EXPECT_THROW(addClip(doc, dir + "/missing.png"), document::ImageIoError);
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_TRUE(doc.layers().layer(0).selectable);
    EXPECT_FALSE(doc.layers().layer(0).locked);
}

}  // namespace
}  // namespace vx::decor
