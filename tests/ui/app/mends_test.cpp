// The view panel's round trip, a new photo under the editor page, the resize dialog's focus.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/resize_dialog.h"

namespace vx::test {
namespace {

using Mends = AppFixture;

TEST_F(Mends, ViewPanelUpAndDownKeepTheWindowsWidth) {
    makeForm();
    openAnswer = picture("a.png", 300, 200);
    form->files().openWithDialog();
    // Lets pending layout work finish, so the widths taken as the reference are the settled ones.
    QApplication::processEvents();
    const int width = form->width();
    const int imageAreaWidth = form->findChild<QWidget*>("ImageArea")->width();
    for (int trip = 0; trip < 3; ++trip) {
        // Either button may be the visible one when a trip starts. Visibility is asked again for
        // the second click, after the events have run, so the two clicks go there and back.
        auto* up = form->findChild<QPushButton*>("UpBT");
        auto* down = form->findChild<QPushButton*>("DownBT");
        (up->isVisible() ? up : down)->click();
        QApplication::processEvents();
        (up->isVisible() ? up : down)->click();
        QApplication::processEvents();
        // The reference is the width before the first trip, so a small drift on each trip would
        // add up and be caught.
        EXPECT_EQ(form->width(), width) << "round trip " << trip;
        EXPECT_EQ(form->findChild<QWidget*>("ImageArea")->width(), imageAreaWidth);
    }
}

TEST_F(Mends, ANewPhotoOpenedUnderTheEditorPageMovesItsPreviewAndSliders) {
    makeForm();
    openAnswer = picture("a.png", 400, 200, vx::rgb(250, 10, 10));
    form->files().openWithDialog();
    form->switchMode(vx::app::WorkButton::Editor);
    auto* page = form->findChild<vx::ui::EditorPage*>();
    form->findChild<QSlider*>("EBrid")->setValue(40);
    // The preview is 220 wide and keeps the proportions: 220 * 200 / 400 = 110.
    ASSERT_EQ(page->previewPicture().height(), 110);

    openAnswer = picture("b.png", 200, 400, vx::rgb(10, 10, 250));
    form->files().openWithDialog();
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 1);
    // The value 40 set for the first photo must not carry over to the new one.
    EXPECT_EQ(form->findChild<QSlider*>("EBrid")->value(), 0);
    const vx::Image& preview = page->previewPicture();
    EXPECT_EQ(preview.width(), 220);
    // The new photo is upright, so the height is now 220 * 400 / 200 = 440.
    EXPECT_EQ(preview.height(), 440);
    // This is the centre of the 220 x 440 preview. The limits leave room for small colour
    // differences but still separate blue (10, 10, 250) from red (250, 10, 10).
    const vx::Bgr c = preview.at(110, 220);
    EXPECT_GT(c.b, 200) << "the preview still shows the red photo";
    EXPECT_LT(c.r, 60);

    // "Použít" changes the photo the preview shows.
    form->findChild<QSlider*>("EBrid")->setValue(30);
    page->findChild<QPushButton*>("sButton3")->click();
    // The edit is applied at the photo's own size; a width of 220 would mean that the preview had
    // replaced the photo.
    EXPECT_EQ(form->document().workingImage().width(), 200);
    EXPECT_EQ(form->document().history().undoCaption, "Undo Edit");
}

TEST_F(Mends, TheResizeDialogStartsOnItsWidthEveryTimeAndEnterWithNothingTypedTakesNoStep) {
    makeForm();
    openAnswer = picture("a.png", 400, 200);
    form->files().openWithDialog();
    // The first two openings press Enter untouched, and the third types a width, so the focus is
    // also checked after the dialog has been used before.
    for (int opening = 0; opening < 3; ++opening) {
        QString focused;
        bool accepted = false;
        whenModal<vx::ui::ResizeDialog>([&](vx::ui::ResizeDialog* d) {
            QWidget* f = d->focusWidget();
            focused = f ? f->objectName() : QString();
            if (opening == 2) {
                // Typed into the width box at once: 200 wide, the height follows.
                QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(f, "200");
                QTest::keyClick(f, Qt::Key_Return);
                accepted = d->result() == QDialog::Accepted;
                return;
            }
            QTest::keyClick(f, Qt::Key_Return);
            // Enter may leave the dialog open; it is then closed here, because trigger() does not
            // return while the dialog runs.
            if (d->isVisible()) d->reject();
        });
        form->findChild<QAction*>("MResize")->trigger();
        EXPECT_EQ(focused, "DW") << "opening " << opening;
        if (opening < 2) {
            EXPECT_FALSE(form->document().canUndo()) << "Enter with nothing changed made an undo step";
            EXPECT_EQ(form->document().workingImage().width(), 400);
        } else {
            EXPECT_TRUE(accepted);
            // Starting from 400 x 200, a width of 200 is half, so the height must follow to 100.
            EXPECT_EQ(form->document().workingImage().width(), 200);
            EXPECT_EQ(form->document().workingImage().height(), 100);
        }
    }
}

}  // namespace
}  // namespace vx::test
