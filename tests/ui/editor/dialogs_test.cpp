/*
 * Drives the resize dialog, the enhancement dialog and the picture menu commands over one fixture
 * document. A test loads a picture, works widgets found by object name or calls the command, and
 * then compares the working image and the undo state with what is expected. Loading also clears
 * the undo history, which the tests rely on when they load again before checking that no step was
 * made. Showing a dialog activates it, so it takes up the picture loaded last.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>

#include "core/editor/edit.h"
#include "ui/editor/editor_page.h"
#include "core/editor/enhance.h"
#include "ui/editor/image_menu_actions.h"
#include "ui/editor/auto_enhance_dialog.h"
#include "ui/editor/resize_dialog.h"
#include "editor_ui_fixture.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/thumb_grid.h"

using vx::Image;
using vx::test::noiseImage;
using vx::test::sameImage;
using vx::ui::ImageMenuActions;
using vx::ui::AutoEnhanceDialog;
using vx::ui::ResizeDialog;
using vx::ui::ThumbGrid;

namespace {

using EditorDialogs = vx::ui::test::DocFixture;

// Enters text as a user does, replacing the old value. Each key is a separate edit, so 800 is
// reached by way of 8 and 80, and the partner field must cope with those steps; setValue would
// make a single change.
void typeInto(QSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

}  // namespace

// ---- ResizeDialog ---------------------------------------------------------------------------------------

TEST_F(EditorDialogs, ResizeFieldsFollowEachOtherOnce) {
    load(Image::filled(1600, 1200, vx::rgb(10, 20, 30)));
    ResizeDialog dlg(doc);
    // Reads the picture's size into the fields without showing the dialog.
    dlg.activate();
    auto* dw = dlg.findChild<QSpinBox*>("DW");
    auto* dh = dlg.findChild<QSpinBox*>("DH");
    auto* ratio = dlg.findChild<QCheckBox*>("Ratio");
    ASSERT_TRUE(dw && dh && ratio);
    EXPECT_EQ(dw->value(), 1600);
    EXPECT_EQ(dh->value(), 1200);
    EXPECT_TRUE(ratio->isChecked());

    typeInto(dw, QStringLiteral("800"));
    EXPECT_EQ(dw->value(), 800);  // the typed field is not rewritten by its partner
    EXPECT_EQ(dh->value(), 600);
    typeInto(dh, QStringLiteral("300"));
    EXPECT_EQ(dw->value(), 400);

    // With the ratio off, the width goes to 1000 while the height keeps the 300 typed before.
    ratio->setChecked(false);
    typeInto(dw, QStringLiteral("1000"));
    EXPECT_EQ(dh->value(), 300);  // independent now

    dlg.findChild<QPushButton*>("sButton1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(doc.workingImage().width(), 1000);
    EXPECT_EQ(doc.workingImage().height(), 300);
    EXPECT_EQ(doc.history().undoCaption, "Undo Resize");
    EXPECT_EQ(calls.count("fit"), 1);
    // After the resize the base copy must match the new picture, or later work starting from it
    // would return to the old size.
    EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage()));
    EXPECT_FALSE(dlg.findChild<QLabel*>("Waita")->isVisible());
}

TEST_F(EditorDialogs, ResizeFilterListAndTheSameSizeClosesWithoutAStep) {
    const Image photo = noiseImage(40, 30, 3);
    load(photo);
    ResizeDialog dlg(doc);
    auto* filters = dlg.findChild<QComboBox*>("ResFilter");
    ASSERT_NE(filters, nullptr);
    const QStringList items = {QStringLiteral("Bilinear"), QStringLiteral("Čtyřúhelník"), QStringLiteral("Mitchell"),
                               QStringLiteral("Hermite"),  QStringLiteral("Zvon"),        QStringLiteral("Křivka"),
                               QStringLiteral("Rychle")};
    ASSERT_EQ(filters->count(), items.size());
    // Compared by index, so a change of order fails as well as a change of text.
    for (int i = 0; i < items.size(); ++i) EXPECT_EQ(filters->itemText(i), items[i]);
    EXPECT_EQ(filters->currentIndex(), 0);

    dlg.show();  // showing activates
    EXPECT_EQ(dlg.findChild<QSpinBox*>("DW")->value(), 40);
    dlg.pressOk();
    // Nothing to resize: an undo step would take back nothing.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(sameImage(photo, doc.workingImage()));
    // One pixel less is a real resize, with its step.
    dlg.show();
    dlg.findChild<QSpinBox*>("DW")->setValue(39);
    dlg.pressOk();
    EXPECT_EQ(doc.history().undoCaption, "Undo Resize");
    EXPECT_EQ(doc.workingImage().width(), 39);
}

TEST_F(EditorDialogs, ResizeTooLargeIsReportedAndChangesNothing) {
    const Image photo = noiseImage(40, 30, 3);
    load(photo);
    QString shown;
    // Takes the place of the error box, which would otherwise wait for a user, and keeps its text.
    vx::ui::prompts().error = [&](QWidget*, const QString&, const QString& text) { shown = text; };
    ResizeDialog dlg(doc);
    dlg.show();
    // With the ratio on, setting the height would rewrite the width just entered.
    dlg.findChild<QCheckBox*>("Ratio")->setChecked(false);
    dlg.findChild<QSpinBox*>("DW")->setValue(100000);
    // 100000 x 100000 is ten thousand million pixels, more than a 32-bit count can hold.
    dlg.findChild<QSpinBox*>("DH")->setValue(100000);
    dlg.pressOk();
    // Must run before the test returns, because the handler refers to the local variable shown.
    vx::ui::resetPrompts();
    EXPECT_FALSE(shown.isEmpty());
    // The dialog stays open after a refusal, so the size can be corrected.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "unchanged"));
}

// ---- AutoEnhanceDialog ----------------------------------------------------------------------------------------

TEST_F(EditorDialogs, EnhancementFillsSixCaptionedThumbnails) {
    struct Case { int w, h, thumbW, thumbH; };
    const Case cases[] = {{120, 80, 200, 133}, {80, 120, 133, 200}};  // 200 on the longer side
    for (const Case& c : cases) {
        load(noiseImage(c.w, c.h, 21));
        AutoEnhanceDialog dlg(doc);
        auto* grid = dlg.findChild<ThumbGrid*>("MV1");
        ASSERT_NE(grid, nullptr);
        QStringList titlesWhileFilling;
        // Connected before activate, so the title is caught at each selection change while the
        // grid is being filled.
        QObject::connect(grid, &ThumbGrid::selectionChanged, &dlg,
                         [&](int) { titlesWhileFilling << dlg.windowTitle(); });
        dlg.activate();

        const QStringList captions = {"Source Image", "Adjust Light", "White Balance", "Equalize Histogram",
                                      "Complex Enhancement", "Auto Sharpen"};
        ASSERT_EQ(grid->count(), 6);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(grid->caption(k), captions[k]);
            const QImage cell = grid->cellImage(k);
            EXPECT_EQ(cell.width(), c.thumbW);
            EXPECT_EQ(cell.height(), c.thumbH);
        }
        // Without this check an empty list would let the loop below pass having tested nothing.
        ASSERT_FALSE(titlesWhileFilling.isEmpty());
        for (const QString& t : titlesWhileFilling) EXPECT_EQ(t, QStringLiteral("Идёт обработка..."));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Auto Image Enhancement"));
        EXPECT_EQ(dlg.findChild<QPushButton*>("sButton1")->text(), QStringLiteral("ANO"));
        EXPECT_EQ(dlg.findChild<QPushButton*>("sButton2")->text(), QStringLiteral("Zavřít"));
    }
}

TEST_F(EditorDialogs, EnhancementAppliesTheChosenThumbnail) {
    const Image photo = noiseImage(90, 60, 5);
    load(photo);
    AutoEnhanceDialog dlg(doc);
    auto* grid = dlg.findChild<ThumbGrid*>("MV1");
    ASSERT_NE(grid, nullptr);
    // The double click further down needs real cell positions, so the dialog gets a size and is
    // shown first.
    dlg.resize(660, 500);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // "Source Image": the picture stays, the undo step is still made.
    grid->setSelectedIndex(0);
    dlg.findChild<QPushButton*>("sButton1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(doc.history().undoCaption, "Undo Auto Enhance");
    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "source_variant"));
    EXPECT_EQ(calls.count("preview"), 1);  // the editor mode refreshes its preview

    // A double click on a cell applies that variant at full size.
    load(photo);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Cell 3 is "Equalize Histogram". The expected picture runs the same variant on the full
    // photo, so an enlarged thumbnail would not pass.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(3).center());
    Image expected = photo;
    vx::editor::runEnhanceVariant(expected, 3);
    EXPECT_TRUE(sameImage(expected, doc.workingImage(), "equalized"));
    EXPECT_FALSE(dlg.isVisible());

    // No thumbnail selected: "ANO" does nothing.
    load(photo);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Index -1 clears the selection. The dialog must then stay open and leave the freshly loaded
    // document without an undo step.
    grid->setSelectedIndex(-1);
    dlg.pressOk();
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(dlg.isVisible());
    dlg.findChild<QPushButton*>("sButton2")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// ---- the menu "Obrázek" ----------------------------------------------------------------------------

TEST_F(EditorDialogs, ImageMenuCommandsMakeTheirUndoSteps) {
    using Run = void (ImageMenuActions::*)();
    // Holds both the menu item's name, for triggering it through the window, and the method
    // itself, for the direct calls at the end.
    struct Case { const char* item; Run run; const char* caption; };
    const Case cases[] = {
        {"MMirror", &ImageMenuActions::mirror, "Undo Mirror"},
        {"MFlipV", &ImageMenuActions::flip, "Undo Flip"},
        {"MGray", &ImageMenuActions::grayscale, "Undo Grayscale"},
        {"MSharpen", &ImageMenuActions::sharpen, "Undo Sharpen"},
        {"MShadow", &ImageMenuActions::addShadow, "Undo Add Shadow"},
    };
    // The main window's items, found by their object names.
    QWidget window;
    // The window is the parent of these actions and deletes them. Seven are connected: the five
    // commands in the table and the two items for the dialogs.
    for (const char* n : {"MMirror", "MFlipV", "MResize", "MAutoEnhance", "MGray", "MSharpen", "MShadow"})
        (new QAction(&window))->setObjectName(n);
    ResizeDialog resizeDialog(doc, &window);
    AutoEnhanceDialog enhanceDialog(doc, &window);
    ImageMenuActions actions(doc, &resizeDialog, &enhanceDialog);
    EXPECT_EQ(actions.connectMenuItems(&window), 7);

    // The picture has to differ from its own mirror image and from its grey version; on a flat
    // grey one a working command would change nothing and fail the check below.
    const Image photo = vx::test::rampImage(50, 40);
    // Each case loads the photo anew so effects do not add up. The shadow comes last, which is why
    // the width checked after the loop is its result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        load(photo);
        window.findChild<QAction*>(c.item)->trigger();
        EXPECT_EQ(doc.history().undoCaption, c.caption);
        EXPECT_TRUE(sameImage(photo, doc.undoCopy(), "undo_copy"));
        EXPECT_FALSE(doc.workingImage().sameAs(photo));
        EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage()));
    }
    // "Přidat stín" on 50 wide: radius Round(50 / 70) = 1, offset Round(0.8) = 1, so 2 + 5 = 7 more.
    EXPECT_EQ(doc.workingImage().width(), 57);

    // Pictures no wider than 2 pixels: the items do nothing.
    load(Image::filled(2, 5, vx::rgb(1, 2, 3)));
    for (const Case& c : cases) (actions.*c.run)();
    EXPECT_FALSE(doc.canUndo());
}

// A colour command asks the scope provider for its area when it runs. With the crop tab open that
// is the crop rectangle; without it the provider returns null and the whole picture is changed.
TEST_F(EditorDialogs, ColourCommandsStayInsideTheOpenCropRectangle) {
    const Image photo = Image::filled(100, 60, vx::rgb(200, 40, 40));
    load(photo);
    vx::ui::EditorPage page(&view, doc);
    page.enterEditor();
    // No dialogs are needed, as grayscale is the one command called here.
    ImageMenuActions actions(doc, nullptr, nullptr);
    actions.setScopeProvider([&page] { return page.cropScope(); });

    auto* tabs = page.findChild<QTabWidget*>("EditPanel");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(4);  // c = 5: x 5..95, y 5..55
    actions.grayscale();
    // The weights 21, 71 and 8 add up to 100. For (200, 40, 40) the sum is 4200 + 2840 + 320 =
    // 7360, which gives 73 after the division drops the remainder.
    const uint8_t grey = uint8_t((21 * 200 + 71 * 40 + 8 * 40) / 100);
    EXPECT_EQ(doc.workingImage().at(50, 30), vx::rgb(grey, grey, grey));
    // This point and the next lie outside the rectangle, near the top left and bottom right
    // corners, so both must keep their colour.
    EXPECT_EQ(doc.workingImage().at(2, 2), vx::rgb(200, 40, 40));
    EXPECT_EQ(doc.workingImage().at(97, 57), vx::rgb(200, 40, 40));

    // Away from the crop tab the whole picture is taken.
    tabs->setCurrentIndex(0);
    load(photo);
    actions.grayscale();
    EXPECT_EQ(doc.workingImage().at(2, 2), vx::rgb(grey, grey, grey));
}
