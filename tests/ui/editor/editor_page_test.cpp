/*
 * Tests the photo editor page with its sliders, angle box, crop tab and small preview over a real
 * view and document. Slider changes go to the preview, which is rendered from a snapshot of the
 * picture; the working image changes when the apply button is pressed, as one undo step. The crop
 * tab instead puts a selection on the shared view and changes its mouse mode, so several tests
 * check that both are put back. Expected previews come from the core renderer, so what is tested
 * is how the page passes on its settings.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "core/editor/edit.h"
#include "ui/editor/editor_page.h"
#include "editor_ui_fixture.h"

using vx::Image;
using vx::editor::EditSettings;
using vx::test::noiseImage;
using vx::test::sameImage;
using vx::ui::EditorPage;
using vx::ui::ImageView;

namespace {

// The page refers to the view and document of the base fixture. As a member of the derived struct
// it is destroyed before them.
struct EditorPageUi : vx::ui::test::DocFixture {
    std::unique_ptr<EditorPage> page;
    // The picture is loaded first because entering the editor builds the preview from the
    // document. On a second call the new page is constructed before the old one is released.
    void open(const Image& img) {
        load(img);
        page = std::make_unique<EditorPage>(&view, doc);
        page->enterEditor();
    }
    // Reports a missing widget by its name. It uses EXPECT because the fatal ASSERT macros need a
    // function that returns void.
    template <class W> W* child(const char* name) {
        W* w = page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QSlider* bar(const char* name) { return child<QSlider>(name); }
    /// The whole text put in by the user at once (pasted), so no keystroke in between is read.
    void pasteAngle(const QString& text) {
        QLineEdit* a = child<QLineEdit>("Angle");
        QApplication::clipboard()->setText(text);
        // Selecting everything makes the paste replace the old angle instead of adding to it.
        a->selectAll();
        a->paste();
    }
    /// The preview as the headless rule has it: the snapshot with one tab's operation.
    Image expectedPreview(const EditSettings& s, int tab) {
        Image out;
        // Uses the page's own snapshot and background, so a difference can come from the settings
        // or the tab alone.
        vx::editor::renderEditPreview(page->state().preview.snapshot(), s, tab, page->state().preview.background, out);
        return out;
    }
};

}  // namespace

// Captions are compared to the letter, including the space at the end of "90 CCW ". The sliders
// must start at 0, the value that means no change.
TEST_F(EditorPageUi, ControlsCarryTheirNamesRangesAndCaptions) {
    open(noiseImage(40, 30, 1));
    struct Bar { const char* name; int min, max; };
    const Bar bars[] = {{"EBrid", -100, 100}, {"ECont", -100, 100}, {"ESat", -100, 100},
                        {"EHue", -180, 180},  {"ELight", -100, 100}, {"ERed", -250, 250},
                        {"EGreen", -250, 250}, {"EBlue", -250, 250}, {"ALV", -180, 180}};
    for (const Bar& b : bars) {
        QSlider* s = bar(b.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->minimum(), b.min) << b.name;
        EXPECT_EQ(s->maximum(), b.max) << b.name;
        EXPECT_EQ(s->value(), 0) << b.name;
    }
    auto* tabs = child<QTabWidget>("EditPanel");
    const QStringList captions = {QStringLiteral("Zálkadní"), QStringLiteral("Odstín"), QStringLiteral("Barvy"),
                                  QStringLiteral("Otočení"), QStringLiteral("Ořez")};
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), captions[i]);
    auto* props = child<QComboBox>("Props");
    ASSERT_EQ(props->count(), 8);
    EXPECT_EQ(props->itemText(0), QStringLiteral("Bezplatný"));
    EXPECT_EQ(props->itemText(7), QStringLiteral("Rozměr obrazovky 16:9"));
    EXPECT_EQ(child<QPushButton>("sBitBtn1")->text(), QStringLiteral("90 CCW "));
    EXPECT_EQ(child<QPushButton>("sBitBtn2")->text(), QStringLiteral("90 CW"));
    EXPECT_EQ(child<QPushButton>("sButton3")->text(), QStringLiteral("Použít"));
    EXPECT_EQ(child<QPushButton>("sButton4")->text(), QStringLiteral("Obnovit"));
    EXPECT_EQ(child<QLabel>("EditHeader")->text(), QStringLiteral("Foto editor"));
    EXPECT_EQ(child<QLabel>("PrevCB")->size(), QSize(313, 201));
    EXPECT_EQ(child<QLineEdit>("Angle")->text(), QStringLiteral("0"));
}

TEST_F(EditorPageUi, SliderMoveUpdatesPreviewWithoutTouchingTheWorkingImage) {
    const Image photo = noiseImage(300, 200, 7);
    open(photo);
    // The preview is a copy 220 wide: 300 x 200 becomes 220 x 147.
    EXPECT_EQ(page->previewPicture().width(), 220);

    bar("EBrid")->setValue(20);
    EditSettings s;
    s.brightness = 20;
    EXPECT_TRUE(sameImage(expectedPreview(s, 0), page->previewPicture(), "brightness_preview"));
    // The shown pixmap fits the 220 x 147 copy into 313 x 201, keeping the proportion.
    const QPixmap shown = child<QLabel>("PrevCB")->pixmap();
    // The height sets the scale: 201 / 147 = 1.367 is less than 313 / 220 = 1.423, so the picture
    // is about 301 wide.
    EXPECT_EQ(shown.height(), 201);
    EXPECT_LE(shown.width(), 313);

    // A later slider of another tab replaces the first: only the hue change is shown.
    bar("EHue")->setValue(30);
    // The settings keep the brightness of 20, as the slider does; the tab number passed below
    // decides which operation is rendered.
    s.hue = 30;
    EXPECT_TRUE(sameImage(expectedPreview(s, 1), page->previewPicture(), "hue_preview"));

    // The rotation preview is coalesced, but reading the preview runs it.
    bar("ALV")->setValue(30);
    s.angle = 30;
    EXPECT_TRUE(sameImage(expectedPreview(s, 3), page->previewPicture(), "rotate_preview"));
    EXPECT_EQ(child<QLineEdit>("Angle")->text(), QStringLiteral("30"));

    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "working"));
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(EditorPageUi, RotationPreviewArrivesFromTheTimer) {
    open(noiseImage(120, 80, 3));
    bar("ALV")->setValue(-45);
    EditSettings s;
    s.angle = -45;
    const Image expected = expectedPreview(s, 3);
    // Reads the stored picture directly. previewPicture() would carry out the waiting rotation
    // itself and hide a timer that never fires.
    QTRY_VERIFY_WITH_TIMEOUT(page->state().preview.picture().sameAs(expected), 2000);
}

// The slider follows the text at each key. Text is written back when the angle is beyond 180
// either way, and unfinished input is left alone so typing can go on: "-90" passes through "-",
// which counts as 0.
TEST_F(EditorPageUi, AngleBoxParsesAndLimits) {
    open(noiseImage(60, 40, 2));
    QSlider* alv = bar("ALV");
    QLineEdit* angle = child<QLineEdit>("Angle");
    // Typed key by key over the previous text, each case starting from the angle before it.
    struct Case { QString typed; int alv; QString shown; };
    const Case cases[] = {
        {QStringLiteral("45"), 45, QStringLiteral("45")},
        {QStringLiteral("abc"), 0, QStringLiteral("abc")},    // not a number counts as 0
        {QStringLiteral("500"), 180, QStringLiteral("180")},  // limited and written back
        {QStringLiteral("-90"), -90, QStringLiteral("-90")},  // the lone "-" on the way is not rewritten
        {QStringLiteral("-"), 0, QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        angle->selectAll();
        QTest::keyClicks(angle, c.typed);
        EXPECT_EQ(alv->value(), c.alv) << c.typed.toStdString();
        EXPECT_EQ(angle->text(), c.shown) << c.typed.toStdString();
    }
    // Pasted whole, the angle goes from 0 to -300 in one edit and must be limited to -180.
    pasteAngle(QStringLiteral("-300"));
    EXPECT_EQ(alv->value(), -180);
    EXPECT_EQ(angle->text(), QStringLiteral("-180"));
    // The quarter turn buttons set the angle and do not add to it: from -180 a turn by 90 would
    // end at -90, but the result is 90. The second button likewise gives -90, not 0.
    child<QPushButton>("sBitBtn2")->click();
    EXPECT_EQ(alv->value(), 90);
    EXPECT_EQ(angle->text(), QStringLiteral("90"));
    child<QPushButton>("sBitBtn1")->click();
    EXPECT_EQ(alv->value(), -90);
    EXPECT_EQ(angle->text(), QStringLiteral("-90"));
}

// The crop margin c is 15 on each side, so 300 x 200 becomes 270 x 170.
TEST_F(EditorPageUi, ApplyMakesOneUndoStepWithItsCaption) {
    // A null slider marks the crop case, which applies the rectangle the tab sets up by itself.
    struct Case { const char* name; int tab; const char* slider; int value; const char* caption; int w, h; };
    const Case cases[] = {
        {"brightness", 0, "EBrid", 30, "Undo Edit", 300, 200},
        {"hue", 1, "EHue", -60, "Undo Edit", 300, 200},
        {"colours", 2, "EBlue", 100, "Undo Edit", 300, 200},
        {"quarter_turn", 3, "ALV", 90, "Undo Edit", 200, 300},  // width and height swap
        {"crop", 4, nullptr, 0, "Undo Crop", 270, 170},          // c = Round(300 * 0.05) = 15
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image photo = noiseImage(300, 200, 11);
        open(photo);
        child<QTabWidget>("EditPanel")->setCurrentIndex(c.tab);
        if (c.slider) bar(c.slider)->setValue(c.value);
        child<QPushButton>("sButton3")->click();

        EXPECT_EQ(doc.history().undoCaption, c.caption);
        EXPECT_TRUE(doc.canUndo());
        // The undo copy must hold the picture as it was before the operation.
        EXPECT_TRUE(sameImage(photo, doc.undoCopy(), "undo_copy"));
        EXPECT_EQ(doc.workingImage().width(), c.w);
        EXPECT_EQ(doc.workingImage().height(), c.h);
        EXPECT_FALSE(doc.workingImage().sameAs(photo));
        EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage()));
        // The slider returns to 0 after applying; otherwise the next apply would make the same
        // change again on top of the first.
        if (c.slider) {
            EXPECT_EQ(bar(c.slider)->value(), 0);
        }
        EXPECT_FALSE(view.hasSelection());
        EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
        // One step: Undo brings the opened picture back.
        ASSERT_TRUE(doc.undo());
        EXPECT_TRUE(sameImage(photo, doc.workingImage(), "after_undo"));
    }
}

TEST_F(EditorPageUi, CropTabMakesTheSelectionAndLeavingRemovesIt) {
    open(Image::filled(1000, 600, vx::rgb(90, 120, 150)));
    auto* tabs = child<QTabWidget>("EditPanel");
    tabs->setCurrentIndex(4);
    // The margin is 5 percent of the width, Round(1000 * 0.05) = 50, and is used on all four
    // sides, leaving 900 x 500.
    EXPECT_EQ(view.selection(), QRect(50, 50, 900, 500));
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Select);
    EXPECT_EQ(view.selectionAspect(), 0);  // "Bezplatný" is free

    auto* props = child<QComboBox>("Props");
    auto* asPort = child<QCheckBox>("AsPort");
    props->setCurrentIndex(1);  // "Čtverec"
    EXPECT_DOUBLE_EQ(view.selectionAspect(), 1.0);
    props->setCurrentIndex(5);  // "Foto 3 x 4": 0.714 high per wide, the view keeps wide per high
    EXPECT_DOUBLE_EQ(view.selectionAspect(), 1 / 0.714);
    asPort->setChecked(true);
    // Portrait has a factor of its own, 1.4, and is not the inverse of 0.714, which would be about
    // 1.4006. The exact comparison tells the two apart.
    EXPECT_DOUBLE_EQ(view.selectionAspect(), 1 / 1.4);
    EXPECT_EQ(view.selection(), QRect(50, 50, 900, 500));  // the ratio does not reshape at once

    // A rectangle the user draws is the one cut and the one the colour commands are confined to.
    view.setSelection(QRect(100, 60, 200, 100));
    // The scope follows the rectangle on the view, so it starts at x = 100 as drawn and not at the
    // 50 the tab began with.
    const vx::imageops::Selection* scope = page->cropScope();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->x, 100);
    EXPECT_EQ(scope->w, 200);

    tabs->setCurrentIndex(0);
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    EXPECT_EQ(page->cropScope(), nullptr);

    // Back again with the portrait 3 x 4 still in effect: height Round(1.4 * 900) passes the
    // bottom, so the height stops there (550) and the width follows, Round(550 / 1.4) = 393.
    tabs->setCurrentIndex(4);
    // The bottom margin is given up here: 50 + 550 = 600 reaches the picture's edge.
    EXPECT_EQ(view.selection(), QRect(50, 50, 393, 550));
}

TEST_F(EditorPageUi, LeavingTheEditorPageEndsTheCropMouse) {
    open(noiseImage(200, 100, 6));
    // The page has to be visible first, since hiding a widget that was never shown sends no hide
    // event and nothing would be cleaned up.
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    child<QTabWidget>("EditPanel")->setCurrentIndex(4);
    ASSERT_EQ(view.mouseMode(), ImageView::MouseMode::Select);
    page->hide();  // the panel shows another mode's page
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    EXPECT_EQ(page->cropScope(), nullptr);
}

// Reset returns the sliders and the angle to 0 but leaves the proportion, the portrait box and the
// rectangle as the user set them. It changes no picture and so makes no undo step.
TEST_F(EditorPageUi, ResetKeepsTheCropProportion) {
    open(noiseImage(200, 100, 5));
    child<QTabWidget>("EditPanel")->setCurrentIndex(4);
    child<QComboBox>("Props")->setCurrentIndex(2);
    child<QCheckBox>("AsPort")->setChecked(true);
    const QRect sel = view.selection();
    const char* names[] = {"EBrid", "ECont", "ESat", "EHue", "ELight", "ERed", "EGreen", "EBlue", "ALV"};
    // 17 lies within the range of each slider, so none of them limits it.
    for (const char* n : names) bar(n)->setValue(17);

    child<QPushButton>("sButton4")->click();

    for (const char* n : names) EXPECT_EQ(bar(n)->value(), 0) << n;
    EXPECT_EQ(child<QLineEdit>("Angle")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QComboBox>("Props")->currentIndex(), 2);
    EXPECT_TRUE(child<QCheckBox>("AsPort")->isChecked());
    EXPECT_DOUBLE_EQ(view.selectionAspect(), 1 / 1.618);
    EXPECT_EQ(view.selection(), sel);
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(EditorPageUi, EnteringTheEditorStartsAfresh) {
    open(noiseImage(200, 100, 9));
    child<QTabWidget>("EditPanel")->setCurrentIndex(4);
    bar("EBrid")->setValue(40);
    ASSERT_TRUE(view.hasSelection());

    // Entering again on the same page must clear what the previous visit left: the tab, the slider
    // and the selection on the view.
    page->enterEditor();
    EXPECT_EQ(child<QTabWidget>("EditPanel")->currentIndex(), 0);
    EXPECT_EQ(bar("EBrid")->value(), 0);
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    // The fresh preview: the 220-pixel copy with Contrast(1) on top of its snapshot.
    vx::editor::EditorPreview fresh;
    fresh.build(doc.workingImage());
    EXPECT_TRUE(sameImage(fresh.picture(), page->previewPicture(), "fresh_preview"));
}

// Refreshing rebuilds the preview from the current working image. The result equals a newly built
// preview although brightness was at 40, so the earlier slider effect is no longer in it.
TEST_F(EditorPageUi, RefreshPreviewFollowsTheWorkingImage) {
    open(noiseImage(200, 100, 4));
    bar("EBrid")->setValue(40);
    doc.setWorkingImage(noiseImage(100, 200, 8));
    page->refreshPreview();
    vx::editor::EditorPreview fresh;
    fresh.build(doc.workingImage());
    EXPECT_TRUE(sameImage(fresh.picture(), page->previewPicture(), "refreshed"));
    // The width is what is fixed, not the longer side: 100 x 200 is enlarged to 220 x 440.
    EXPECT_EQ(page->previewPicture().width(), 220);
    EXPECT_EQ(page->previewPicture().height(), 440);
}
