/*
 * Covers the automatic enhancements at two sizes: as thumbnails computed from a reduced copy, and
 * applied to the full picture of a document. byHand repeats the recipes with direct imageops
 * calls, so a changed argument or order in the tested code gives a different picture. The apply
 * tests also follow the undo step, the base copy, the preview refresh and the limit to a crop
 * rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editor/enhance.h"
#include "core/editor/image_menu.h"
#include "editor_fixture.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"

namespace vx::editor {
namespace {

using vx::test::noiseImage;
using vx::test::sameImage;

// The recipes written out again, in thumbnail order.
void byHand(Image& img, int k) {
    switch (k) {
        case 1: imageops::AdjustGainOffset(img); break;
        case 2: imageops::WhiteBalance_AutoWhite(img); break;
        case 3: imageops::HistAutoEqualize(img); break;
        case 4: imageops::AutoImageEnhance1(img, 60, 20, 2, 25); break;
        case 5: imageops::WallisFilter(img, 2, 2, false, 50, 10, 50, 50, 50); break;
        // Variant 0 is the source picture itself: it lands here and img stays as it is.
        default: break;
    }
}

TEST(EnhanceDialog, SixThumbnailsInOrderWithTheirCaptions) {
    const char* captions[] = {"Source Image", "Adjust Light", "White Balance", "Equalize Histogram",
                              "Complex Enhancement", "Auto Sharpen"};
    // Low-contrast noise, so that every variant has something to do.
    Image src = noiseImage(300, 180, 41);
    imageops::Contrast(src, -60);
    std::vector<int> order;
    // The callback receives the index of a thumbnail, so order shows that they are reported from 0
    // to 5, not merely present in the result.
    const std::vector<Image> thumbs = enhanceThumbnails(src, [&](int k, const Image&) { order.push_back(k); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(thumbs.size(), 6u);
    Image source = src;
    // A landscape picture is brought to 200 wide: 200 * 180 div 300 = 120 high.
    imageops::Resample(source, 200, -1, 8);
    ASSERT_EQ(source.height(), 120);
    for (int k = 0; k < kEnhanceVariantCount; ++k) {
        EXPECT_STREQ(kEnhanceVariants[size_t(k)].caption, captions[k]);
        // Takes a fresh copy of the reduced picture for each variant, since no recipe builds on
        // the one before. The recipe runs after the reduction, not at full size.
        Image want = source;
        byHand(want, k);
        EXPECT_TRUE(sameImage(want, thumbs[size_t(k)], "enhance_thumb_" + std::to_string(k))) << k;
    }
    EXPECT_FALSE(thumbs[1].sameAs(thumbs[0]));  // the stretch really ran
}

// The longer side becomes 200, so 90 x 150 is scaled by its height. With equal sides both become
// 200.
TEST(EnhanceDialog, PortraitThumbnailsAre200High) {
    const Image t = enhanceThumbnailSource(noiseImage(90, 150, 42));
    EXPECT_EQ(t.height(), 200);
    EXPECT_EQ(t.width(), 120);  // 200 * 90 div 150
    const Image sq = enhanceThumbnailSource(noiseImage(50, 50, 43));
    EXPECT_EQ(sq.width(), 200);
    EXPECT_EQ(sq.height(), 200);
}

TEST(EnhanceDialog, ApplyRunsTheVariantAtFullSizeAsOneStep) {
    document::Document doc;
    Image src = noiseImage(64, 48, 44);
    imageops::Contrast(src, -50);
    // The last argument is editorActive: 1 puts the document in editor mode, which is why one
    // preview refresh is expected below.
    test::load(doc, src, 1);
    test::Recorder rec(&doc);
    doc.addObserver(&rec);
    EXPECT_TRUE(applyEnhance(doc, 3));
    doc.removeObserver(&rec);
    Image want = src;
    imageops::HistAutoEqualize(want);
    EXPECT_TRUE(sameImage(want, doc.workingImage(), "enhance_apply"));
    EXPECT_EQ(doc.history().undoCaption, "Undo Auto Enhance");
    EXPECT_TRUE(sameImage(src, doc.undoCopy()));
    EXPECT_TRUE(sameImage(want, doc.baseCopy()));
    EXPECT_EQ(rec.count("preview"), 1);
    // Recorded inside the refresh callback, so it proves that the base copy was committed before
    // the refresh, not just by the end.
    EXPECT_TRUE(rec.baseCommittedAtRefresh);
}

TEST(EnhanceDialog, SourceImageStillMakesTheStepAndNoSelectionDoesNothing) {
    document::Document doc;
    const Image src = noiseImage(20, 20, 45);
    test::load(doc, src, 0);
    // -1 stands for no thumbnail chosen: the call returns false and leaves no undo step. Index 0
    // keeps the pixels too, but counts as a choice and is recorded.
    EXPECT_FALSE(applyEnhance(doc, -1));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(applyEnhance(doc, 0));
    EXPECT_TRUE(sameImage(src, doc.workingImage()));
    EXPECT_EQ(doc.history().undoCaption, "Undo Auto Enhance");
}

TEST(EnhanceDialog, ApplyWithinTheCropRectangle) {
    document::Document doc;
    Image src = noiseImage(40, 30, 46);
    imageops::Contrast(src, -70);
    test::load(doc, src, 0);
    const imageops::Selection sel = imageops::Selection::rect(5, 4, 20, 10);
    applyEnhance(doc, 1, &sel);
    // The stretch depends on the pixels it is given, so the part is cut out first and enhanced
    // afterwards. Enhancing the whole picture and then cutting would give other values.
    Image part = imageops::cropToSelection(src, sel);
    imageops::AdjustGainOffset(part);  // the rectangle's own minimum and maximum
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The far edges are outside: 5 + 20 = 25 and 4 + 10 = 14, so columns 5 to 24 and rows
            // 4 to 13 change.
            const bool inside = x >= 5 && x < 25 && y >= 4 && y < 14;
            ASSERT_EQ(doc.workingImage().at(x, y), inside ? part.at(x - 5, y - 4) : src.at(x, y)) << x << ',' << y;
        }
}

}  // namespace
}  // namespace vx::editor
