/*
 * Checks what pressing Apply does to the document on each editor tab, and how the crop selection
 * limits other commands. The tests move sliders in the editor state, apply, and compare the
 * working picture with the same image operation run directly on a copy of the source. The fixture
 * loads the picture, enters the editor and then starts recording notifications, and a shared check
 * verifies the undo step. Noise is used as the source so that a shifted or wrongly processed pixel
 * shows up.
 */
#include <gtest/gtest.h>

#include "core/editor/edit.h"
#include "core/editor/image_menu.h"
#include "editor_fixture.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::editor {
namespace {

using vx::test::noiseImage;
using vx::test::sameImage;

struct ApplyFixture : ::testing::Test {
    document::Document doc;
    // Declared after doc because it takes its address.
    test::Recorder rec{&doc};
    EditorState st;
    Image src = noiseImage(60, 40, 21);
    void SetUp() override {
        test::load(doc, src, 1);
        enterEditor(st, doc);
        // Added last, so the counts in the tests cover what the test does and not the loading.
        doc.addObserver(&rec);
    }
    // The recorder is destroyed before the document, which must not be left holding a pointer to
    // it.
    void TearDown() override { doc.removeObserver(&rec); }
    // One undo step with `caption`: the undo copy is the picture before, the base holds the result.
    void expectOneStep(const char* caption) {
        EXPECT_EQ(doc.history().undoCaption, caption);
        EXPECT_TRUE(doc.canUndo());
        EXPECT_FALSE(doc.canRedo());
        EXPECT_TRUE(sameImage(src, doc.undoCopy(), "undo_copy"));
        EXPECT_TRUE(sameImage(doc.workingImage(), doc.baseCopy(), "base_copy"));
    }
};

TEST_F(ApplyFixture, BrightnessTabAppliesItsThreeSliders) {
    setSlider(st, Slider::Brightness, 20);
    setSlider(st, Slider::Contrast, -30);
    setSlider(st, Slider::Saturation, 40);
    pressApply(st, doc);
    Image want = src;
    // Computed from the full-size source: the result must not come from the reduced preview.
    imageops::AdjustBrightnessContrastSaturation(want, 20, -30, 40);
    EXPECT_TRUE(sameImage(want, doc.workingImage(), "apply_tab0"));
    expectOneStep("Undo Edit");
    EXPECT_EQ(rec.count("history"), 1);
    // Afterwards: sliders back to 0, preview rebuilt from the result (the reset's step with zeros
    // leaves the bare 220-pixel copy).
    EXPECT_EQ(st.settings.brightness, 0);
    EXPECT_EQ(st.settings.saturation, 0);
    Image reduced = want;
    imageops::Resample(reduced, 220, -1, 8);
    EXPECT_TRUE(sameImage(reduced, st.preview.picture(), "preview_after_apply"));
}

TEST_F(ApplyFixture, HueTabAppliesOnlyTheHueNotTheBrightnessMovedBefore) {
    setSlider(st, Slider::Brightness, 20);
    selectTab(st, doc, kTabHue);
    setSlider(st, Slider::Hue, 30);
    pressApply(st, doc);
    Image want = src;
    // Brightness 20 was moved on the first tab but not applied, so it has no part in the expected
    // picture.
    imageops::HSLvar(want, 30, 0, 0);
    EXPECT_TRUE(sameImage(want, doc.workingImage(), "apply_tab1"));
    expectOneStep("Undo Edit");
}

TEST_F(ApplyFixture, ColourBalanceTab) {
    selectTab(st, doc, kTabColours);
    setSlider(st, Slider::Red, 100);
    setSlider(st, Slider::Blue, -250);
    pressApply(st, doc);
    Image want = src;
    imageops::IntensityRGBall(want, 100, 0, -250);
    EXPECT_TRUE(sameImage(want, doc.workingImage(), "apply_tab2"));
    expectOneStep("Undo Edit");
}

TEST_F(ApplyFixture, QuarterTurnClockwiseSwapsTheSides) {
    selectTab(st, doc, kTabRotate);
    setSlider(st, Slider::Angle, 90);  // the "90 CW" button
    pressApply(st, doc);
    const Image& out = doc.workingImage();
    ASSERT_EQ(out.width(), 40);
    ASSERT_EQ(out.height(), 60);
    for (int y = 0; y < 40; y += 13)
        for (int x = 0; x < 60; x += 11) EXPECT_EQ(out.at(40 - 1 - y, x), src.at(x, y)) << x << ',' << y;
    EXPECT_EQ(doc.layers().layer(0).width, 40);  // the layer's display size follows
    expectOneStep("Undo Edit");
    EXPECT_EQ(st.angleText, "0");
}

TEST_F(ApplyFixture, FinalRotationIsNotAntialiased) {
    doc.setBackground(rgb(255, 0, 0));
    selectTab(st, doc, kTabRotate);
    setSlider(st, Slider::Angle, 20);
    pressApply(st, doc);
    Image want = src;
    // The slider counts clockwise and Rotate the other way, hence -20. The background colour is
    // passed for the corners the turned picture leaves open.
    imageops::Rotate(want, -20, false, rgb(255, 0, 0));
    EXPECT_TRUE(sameImage(want, doc.workingImage(), "apply_tab3"));
}

TEST_F(ApplyFixture, AllZeroStillMakesAStep) {
    // All rounds use one document. Zero sliders leave the picture equal to src, so the check
    // against src holds again each time.
    for (int tab : {kTabBasic, kTabColours, kTabRotate}) {
        selectTab(st, doc, tab);
        pressApply(st, doc);
        EXPECT_TRUE(sameImage(src, doc.workingImage())) << tab;
        expectOneStep("Undo Edit");
    }
}

TEST_F(ApplyFixture, CropRecordsTwiceAndCutsToTheSelection) {
    selectTab(st, doc, kTabCrop);
    ASSERT_TRUE(st.crop.selection.has_value());  // c = Round(3) = 3: (3, 3)-(57, 37)
    EXPECT_EQ(st.crop.selection->x, 3);
    EXPECT_EQ(st.crop.selection->w, 54);
    EXPECT_EQ(st.crop.selection->h, 34);
    pressApply(st, doc);
    const Image& out = doc.workingImage();
    ASSERT_EQ(out.width(), 54);
    ASSERT_EQ(out.height(), 34);
    EXPECT_EQ(out.at(0, 0), src.at(3, 3));
    // The last pixel of the cut is 3 + 53 = 56 across and 3 + 33 = 36 down in the source.
    EXPECT_EQ(out.at(53, 33), src.at(56, 36));
    // "Undo Edit" then "Undo Crop": two recordings of the same picture, the second caption stays.
    EXPECT_EQ(rec.count("history"), 2);
    expectOneStep("Undo Crop");
    EXPECT_FALSE(st.crop.selection.has_value());
    EXPECT_EQ(cropScope(st), nullptr);
    // Although history was recorded twice, a single undo brings back the uncropped picture.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(sameImage(src, doc.workingImage()));
    EXPECT_EQ(doc.history().redoCaption, "Redo Crop");
}

TEST_F(ApplyFixture, OtherTabRemovesTheSelection) {
    selectTab(st, doc, kTabCrop);
    EXPECT_NE(cropScope(st), nullptr);
    selectTab(st, doc, kTabBasic);
    EXPECT_FALSE(st.crop.selection.has_value());
    EXPECT_EQ(cropScope(st), nullptr);
}

TEST_F(ApplyFixture, ColourCommandOnTheCropTabChangesOnlyTheRectangle) {
    selectTab(st, doc, kTabCrop);
    // Copied before the command runs, so the expected rectangle cannot follow a change to the
    // editor state.
    const imageops::Selection sel = *st.crop.selection;
    imageGrayscale(doc, cropScope(st));
    const Image& out = doc.workingImage();
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const bool inside = x >= sel.x && x < sel.x + sel.w && y >= sel.y && y < sel.y + sel.h;
            const Bgr p = src.at(x, y);
            // The weights add up to 100, so white stays 255; the integer division drops the
            // fraction, and the command must round the same way.
            const int g = (21 * p.r + 71 * p.g + 8 * p.b) / 100;
            ASSERT_EQ(out.at(x, y), inside ? rgb(g, g, g) : p) << x << ',' << y;
        }
    EXPECT_EQ(doc.history().undoCaption, "Undo Grayscale");
}

}  // namespace
}  // namespace vx::editor
