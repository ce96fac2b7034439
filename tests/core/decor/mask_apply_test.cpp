/*
 * Checks how a mask fades a photo towards white paper. The red of the mask, stretched to the
 * photo's size, acts as the photo's opacity, and the result is merged over white with a fixed
 * rounding rule. The shadow effects also enlarge the canvas by an amount that follows from the
 * photo's sides. The last tests run applyMask on a document, where the mask comes from a file and
 * each apply starts again from the base copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/decor/mask_apply.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

// A grey value, its alpha and the grey expected after the merge.
struct MergeCase {
    int c, a, out;
};
class MergeOverWhiteCases : public ::testing::TestWithParam<MergeCase> {};

// The floor matters for negative products: black at alpha 128 gives -127.5, which becomes -128 and
// so 127, where cutting off the fraction would give 128. It also makes alpha 255 exact although
// the divisor is 256: for grey 100, -155 x 255 / 256 = -154.4 floors to -155, and 100 comes back.
TEST_P(MergeOverWhiteCases, FloorsTowardsWhite) {
    const MergeCase& m = GetParam();
    Image img = Image::filled(1, 1, rgb(uint8_t(m.c), uint8_t(m.c), uint8_t(m.c)));
    img.ensureAlpha(uint8_t(m.a));
    mergeOverWhite(img);
    EXPECT_FALSE(img.hasAlpha());
    EXPECT_EQ(img.at(0, 0), rgb(uint8_t(m.out), uint8_t(m.out), uint8_t(m.out)));
}

// 255 + Floor((c - 255) a / 256).
INSTANTIATE_TEST_SUITE_P(Mask, MergeOverWhiteCases,
                         ::testing::Values(MergeCase{0, 128, 127}, MergeCase{0, 0, 255}, MergeCase{0, 255, 0},
                                           MergeCase{100, 255, 100}, MergeCase{200, 1, 254}, MergeCase{255, 77, 255},
                                           MergeCase{1, 255, 1}, MergeCase{10, 100, 159}));

Image greyMask(int w, int h, uint8_t v) { return Image::filled(w, h, rgb(v, v, v)); }

TEST(MaskedPicture, BlackGivesWhiteWhiteKeepsAndGreyFades) {
    const Image photo = Image::filled(4, 3, rgb(0, 0, 0));
    struct {
        uint8_t mask, out;
    } const cases[] = {{0, 255}, {255, 0}, {128, 127}};
    for (const auto& c : cases) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.mask));
        const Image out = maskedPicture(photo, greyMask(4, 3, c.mask), MaskEffect::Simple);
        ASSERT_EQ(out.width(), 4);
        ASSERT_EQ(out.height(), 3);
        EXPECT_FALSE(out.hasAlpha());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) ASSERT_EQ(out.at(x, y), rgb(c.out, c.out, c.out));
    }
}

TEST(MaskedPicture, OnlyTheMasksRedCounts) {
    const Image photo = test::noiseImage(5, 5, 11);
    // A mask read by its brightness would fade the photo here, as its green and blue are zero.
    const Image out = maskedPicture(photo, Image::filled(5, 5, rgb(255, 0, 0)), MaskEffect::Simple);
    EXPECT_TRUE(test::sameImage(photo, out, "mask_red_only"));
}

TEST(MaskedPicture, SmallMaskIsStretchedToThePhoto) {
    // Left half black, right half white: after the stretch to 1000 x 500 the left edge is paper
    // and the right edge the photo.
    Image mask = greyMask(100, 100, 255);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) mask.set(x, y, rgb(0, 0, 0));
    const Image photo = Image::filled(1000, 500, rgb(10, 20, 30));
    const Image out = maskedPicture(photo, mask, MaskEffect::Simple);
    ASSERT_EQ(out.width(), 1000);
    ASSERT_EQ(out.height(), 500);
    // The mask's edge at column 50 lands at column 500. The samples at 400 and 600 stay 100
    // columns away, so a smooth transition between black and white is allowed.
    for (int y : {0, 250, 499}) {
        EXPECT_EQ(out.at(0, y), rgb(255, 255, 255));
        EXPECT_EQ(out.at(400, y), rgb(255, 255, 255));
        EXPECT_EQ(out.at(600, y), rgb(10, 20, 30));
        EXPECT_EQ(out.at(999, y), rgb(10, 20, 30));
    }
}

TEST(MaskedPicture, OnePixelMaskCoversThePhoto) {
    // A single pixel has no neighbour to interpolate with, so its value must reach even the far
    // corner.
    const Image out = maskedPicture(Image::filled(6, 4, rgb(0, 0, 0)), greyMask(1, 1, 128), MaskEffect::Simple);
    ASSERT_EQ(out.width(), 6);
    EXPECT_EQ(out.at(5, 3), rgb(127, 127, 127));
}

TEST(MaskShadow, RadiusAndOffsetFollowTheSides) {
    // (1200 + 600) / 120 = 15 for the radius, and 0.8 x 15 = 12 for the offset.
    EXPECT_EQ(maskShadow(MaskEffect::Shadow, 1200, 600), (MaskShadow{15, 12}));
    EXPECT_EQ(maskShadow(MaskEffect::OverallShadow, 1200, 600), (MaskShadow{20, 0}));
    EXPECT_EQ(maskShadow(MaskEffect::Simple, 1200, 600), (MaskShadow{0, 0}));
    // (100 + 50) / 120 = 1.25 -> 1, offset Round(0.8) = 1; 30 / 120 = 0.25 -> 0.
    EXPECT_EQ(maskShadow(MaskEffect::Shadow, 100, 50), (MaskShadow{1, 1}));
    // On a very small photo both numbers fall to zero, even with the shadow effect chosen.
    EXPECT_EQ(maskShadow(MaskEffect::Shadow, 20, 10), (MaskShadow{0, 0}));
}

TEST(MaskedPicture, ShadowGrowsTheCanvasAndFallsDownRight) {
    const Image photo = Image::filled(1200, 600, rgb(200, 100, 50));
    // A white mask keeps the whole photo; the shadow only shows in the grown border.
    const Image out = maskedPicture(photo, greyMask(8, 8, 255), MaskEffect::Shadow);
    // Growth max(2 x 12 + Trunc(15 x 5), 1) = 99 on each axis, the photo centred at 49.
    ASSERT_EQ(out.width(), 1299);
    ASSERT_EQ(out.height(), 699);
    EXPECT_EQ(out.at(49, 49), rgb(200, 100, 50));
    // The photo's last pixel: 49 + 1200 - 1 = 1248 and 49 + 600 - 1 = 648.
    EXPECT_EQ(out.at(1248, 648), rgb(200, 100, 50));
    EXPECT_EQ(out.at(0, 0), rgb(255, 255, 255));  // beyond the shadow: paper
    // Just below the photo's bottom edge the shadow is dark; as far above its top edge (the
    // shadow falls away from there) it is much lighter.
    const Bgr below = out.at(600, 648 + 6), above = out.at(600, 49 - 6);
    EXPECT_LT(below.r, 128);
    EXPECT_GT(above.r, below.r);
    // The shadow is neutral and takes none of the photo's colour, whose red and green differ.
    EXPECT_EQ(below.r, below.g);
}

TEST(MaskedPicture, OverallShadowIsTheSameOnBothSides) {
    const Image out = maskedPicture(Image::filled(1200, 600, rgb(0, 0, 0)), greyMask(8, 8, 255),
                                    MaskEffect::OverallShadow);
    // e = 20, growth 100: the photo at (50, 50), 1200 x 600.
    ASSERT_EQ(out.width(), 1300);
    ASSERT_EQ(out.height(), 700);
    // The photo covers columns 50 to 1249, so both points lie five pixels outside it.
    EXPECT_EQ(out.at(50 - 5, 300), out.at(1249 + 5, 300));
    EXPECT_EQ(out.at(600, 50 - 5), out.at(600, 649 + 5));
    // Without this, a border left entirely white would pass the two comparisons above.
    EXPECT_LT(out.at(50 - 5, 300).r, 255);
}

// Gives each test a black photo committed as the base copy and a half-grey mask on disk, so a
// masked pixel is expected to be 127.
class MaskApply : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratchDir("mask_apply");
        maskFile_ = dir_ + "/m.png";
        document::writeImage(maskFile_, greyMask(4, 4, 128));
        photo_ = Image::filled(40, 30, rgb(0, 0, 0));
        doc_.setWorkingImage(photo_);
        doc_.commitToBase();
        // Cleared last, so that modified() tells later only what applyMask did.
        doc_.setModified(false);
    }
    std::string dir_, maskFile_;
    Image photo_;
    document::Document doc_;
};

TEST_F(MaskApply, StartsFromTheBaseRecordsUndoAndUndoGivesThePhotoBack) {
    // Something else on show first: the apply starts again from the base copy.
    doc_.workingImage().fill(rgb(9, 9, 9));
    ASSERT_TRUE(applyMask(doc_, {.effect = 0, .maskFile = maskFile_}));
    EXPECT_EQ(doc_.workingImage().at(3, 3), rgb(127, 127, 127));
    EXPECT_EQ(doc_.history().undoCaption, "Undo Mask");
    EXPECT_TRUE(doc_.baseCopy().sameAs(photo_));
    // A second apply replaces the first instead of masking twice.
    ASSERT_TRUE(applyMask(doc_, {.effect = 0, .maskFile = maskFile_}));
    // Masking the faded 127 once more would give 255 - 64 = 191.
    EXPECT_EQ(doc_.workingImage().at(3, 3), rgb(127, 127, 127));
    // One undo is enough after two applies, because both started from the same base copy.
    ASSERT_TRUE(doc_.undo());
    EXPECT_TRUE(test::sameImage(photo_, doc_.workingImage(), "mask_undo"));
}

TEST_F(MaskApply, NoMaskOrUnreadableMaskLeavesTheDocument) {
    // An empty file name and effect 3 are refused with false, while a missing file throws. Neither
    // way may leave an undo step, a modified flag or a changed picture behind.
    EXPECT_FALSE(applyMask(doc_, {.effect = 0, .maskFile = ""}));
    EXPECT_FALSE(applyMask(doc_, {.effect = 3, .maskFile = maskFile_}));
    EXPECT_THROW(applyMask(doc_, {.effect = 0, .maskFile = dir_ + "/missing.png"}), document::ImageIoError);
    EXPECT_FALSE(doc_.canUndo());
    EXPECT_FALSE(doc_.modified());
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
}

}  // namespace
}  // namespace vx::decor
