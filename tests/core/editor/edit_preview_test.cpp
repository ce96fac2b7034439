/*
 * Works out with direct imageops calls what the editor preview should show and compares the two
 * pictures. The preview keeps a reduced snapshot beside the shown picture, and the slider tests
 * expect an operation to start from that snapshot, not from what was shown last. The final test
 * goes through a document, where entering the editor and refreshing both rebuild the preview from
 * the working image.
 */
#include <gtest/gtest.h>

#include "core/editor/edit.h"
#include "editor_fixture.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::editor {
namespace {

using vx::test::noiseImage;
using vx::test::sameImage;

// The 220-pixel copy by hand: Resample 220 wide, filter 8.
Image reduced(const Image& src) {
    Image r = src;
    // Resample works in place, hence the copy. A height of -1 leaves it to be derived from the
    // picture's ratio.
    imageops::Resample(r, 220, -1, 8);
    return r;
}

TEST(EditorPreview, BuildIsResample220Filter8ThenContrast1) {
    const Image src = noiseImage(500, 300, 11);
    EditorPreview p;
    p.build(src);
    const Image snap = reduced(src);
    ASSERT_EQ(snap.width(), 220);
    ASSERT_EQ(snap.height(), 132);  // 220 * 300 div 500
    Image shown = snap;
    imageops::Contrast(shown, 1);
    EXPECT_TRUE(sameImage(snap, p.snapshot(), "preview_snapshot"));  // taken before Contrast(1)
    EXPECT_TRUE(sameImage(shown, p.picture(), "preview_built"));
    EXPECT_FALSE(p.picture().sameAs(p.snapshot()));  // the noise has room to stretch
}

// The built picture still carries Contrast(1), so the first restore has to change it back to the
// bare snapshot. Negating twice then tells the two copies apart: after the second run the snapshot
// holds the negative, while the picture is back at the start.
TEST(EditorPreview, RestoreKeepsTheSnapshotAndEachRunReplacesIt) {
    EditorPreview p;
    p.build(noiseImage(300, 200, 3));
    const Image snap = p.snapshot();
    p.restore();
    EXPECT_TRUE(sameImage(snap, p.picture()));
    EXPECT_TRUE(sameImage(snap, p.snapshot()));
    p.run([](Image& img) { imageops::Negative(img); });
    EXPECT_TRUE(sameImage(snap, p.snapshot()));  // stored before the operation
    p.run([](Image& img) { imageops::Negative(img); });
    EXPECT_FALSE(p.snapshot().sameAs(snap));     // now the negative
    EXPECT_TRUE(sameImage(snap, p.picture()));
}

TEST(LivePreview, ShowsOnlyTheLatestSlidersOperation) {
    EditorState st;
    st.preview.build(noiseImage(300, 200, 5));
    const Image snap = st.preview.snapshot();
    setSlider(st, Slider::Brightness, 20);
    // Starts from the snapshot, because the slider's operation also replaces the Contrast(1) that
    // build left in the picture.
    Image bright = snap;
    imageops::AdjustBrightnessContrastSaturation(bright, 20, 0, 0);
    EXPECT_TRUE(sameImage(bright, st.preview.picture(), "live_brightness"));

    setSlider(st, Slider::Hue, 30);  // the brightness is not kept underneath
    Image hue = snap;
    imageops::HSLvar(hue, 30, 0, 0);
    EXPECT_TRUE(sameImage(hue, st.preview.picture(), "live_hue"));
    EXPECT_TRUE(sameImage(snap, st.preview.snapshot()));

    setSlider(st, Slider::Green, -40);
    Image bal = snap;
    imageops::IntensityRGBall(bal, 0, -40, 0);
    EXPECT_TRUE(sameImage(bal, st.preview.picture(), "live_balance"));

    // A slider of a tab runs its tab's operation with all that tab's values.
    setSlider(st, Slider::Saturation, -50);
    // Brightness is still 20 in the settings, although two other operations have been shown since.
    // It comes back as soon as its own tab's operation runs, so the arguments are 20, 0, -50.
    Image tab0 = snap;
    imageops::AdjustBrightnessContrastSaturation(tab0, 20, 0, -50);
    EXPECT_TRUE(sameImage(tab0, st.preview.picture(), "live_tab0"));
}

TEST(LivePreview, RotationIsAntialiasedOverThePreviewBackground) {
    EditorState st;
    st.preview.background = rgb(0, 255, 0);
    st.preview.build(noiseImage(300, 200, 6));
    const Image snap = st.preview.snapshot();
    setSlider(st, Slider::Angle, 30);
    Image turned = snap;
    // The slider counts clockwise and Rotate the other way, so 30 on the slider becomes -30 here.
    // The background must be the one set before build, as it fills the corners.
    imageops::Rotate(turned, -30, true, rgb(0, 255, 0));
    EXPECT_TRUE(sameImage(turned, st.preview.picture(), "live_rotation"));
    EXPECT_EQ(st.angleText, "30");
    Image clockwiseQuarter = snap;
    // Calls the renderer directly, without an EditorState: it reads the snapshot and writes the
    // turned picture into the last argument. A quarter turn swaps the sides, so the new width is
    // the old height.
    renderEditPreview(snap, EditSettings{.angle = 90}, kTabRotate, rgb(0, 255, 0), clockwiseQuarter);
    EXPECT_EQ(clockwiseQuarter.width(), snap.height());
    // Clockwise: the former bottom-left pixel is now the top-left one.
    EXPECT_EQ(clockwiseQuarter.at(0, 0), snap.at(0, snap.height() - 1));
}

TEST(LivePreview, ResetFiresOnlyTheSlidersThatWereNotZero) {
    EditorState st;
    st.preview.build(noiseImage(300, 200, 7));
    // Any preview step would drop the Contrast(1), so an unchanged picture shows that resetting
    // sliders already at 0 runs none.
    const Image built = st.preview.picture();  // with Contrast(1)
    resetSliders(st);                          // all were 0: no preview step
    EXPECT_TRUE(sameImage(built, st.preview.picture()));

    setSlider(st, Slider::Brightness, 10);
    resetSliders(st);  // the brightness slider fires once with 0: the bare 220-pixel copy
    EXPECT_TRUE(sameImage(st.preview.snapshot(), st.preview.picture()));
}

TEST(EditorModes, EnterAndRefreshBuildFromTheWorkingImage) {
    document::Document doc;
    const Image src = noiseImage(400, 300, 8);
    test::load(doc, src, true);
    doc.layers().add(document::Layer(noiseImage(10, 10, 1)));  // a pending preview is discarded
    EditorState st;
    // Tab, selection and slider are all moved away from their starting values, so that the checks
    // after enterEditor can tell a reset from a value that was never touched.
    st.settings.tab = kTabCrop;
    st.crop.selection = imageops::Selection::rect(0, 0, 5, 5);
    setSlider(st, Slider::Red, 30);
    enterEditor(st, doc);
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_EQ(st.settings.tab, kTabBasic);
    EXPECT_EQ(st.settings.red, 0);
    EXPECT_FALSE(st.crop.selection.has_value());
    EditorPreview byHand;
    byHand.build(src);
    EXPECT_TRUE(sameImage(byHand.picture(), st.preview.picture()));

    Image flipped = src;
    imageops::Flip(flipped, 0);
    // No commitToBase follows, so a preview equal to the flipped picture has to come from the
    // working image.
    doc.setWorkingImage(flipped);
    refreshEditorPreview(st, doc);
    byHand.build(flipped);
    EXPECT_TRUE(sameImage(byHand.picture(), st.preview.picture()));
}

}  // namespace
}  // namespace vx::editor
