// The mask page: the gallery from the program folder's Masks, the effect list, the apply with
// its undo step, and what "ANO" does with nothing to apply.
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "decor_ui_fixture.h"
#include "ui/decor/mask_page.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui::test {
namespace {

using MaskPageTest = DecorUiTest;

// The page is built only after the files are in place, because the gallery is expected to be
// filled as soon as the constructor returns.
TEST_F(MaskPageTest, GalleryListsTheReadableMasksWithTheFirstSelected) {
    putPicture("Masks/2.png", vx::Image::filled(4, 4, vx::rgb(0, 0, 0)));
    putPicture("Masks/10.jpg", vx::Image::filled(4, 4, vx::rgb(255, 255, 255)));
    // The text file lies in the same folder but must not get a cell, so the count stays at 2.
    std::ofstream(home + "/Masks/notes.txt") << "not a picture";
    MaskPage page(nullptr, doc);
    auto* grid = page.findChild<ThumbGrid*>("MVM");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->count(), 2);
    // Compared as text, 10.jpg would come before 2.png; the gallery has to put 2 first.
    EXPECT_TRUE(grid->path(0).endsWith(QStringLiteral("2.png")));  // numbers by value
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(grid->cellSize(), QSize(87, 90));
    auto* effects = page.findChild<QComboBox*>("MaskProc");
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->count(), 3);
    EXPECT_EQ(effects->currentIndex(), 0);
    EXPECT_EQ(effects->itemText(0), QString::fromUtf8("Jednoduchá maska"));
    EXPECT_EQ(effects->itemText(1), QString::fromUtf8("Maska se stínem"));
    EXPECT_EQ(effects->itemText(2), QString::fromUtf8("Celkový stín"));
    EXPECT_EQ(page.findChild<QPushButton*>("sButton15")->text(), QStringLiteral("ANO"));
    EXPECT_EQ(page.findChild<QPushButton*>("sButton18")->text(), QString::fromUtf8("Zrušit"));
}

TEST_F(MaskPageTest, AnoAppliesTheSelectedMaskWithItsEffectAndUndoTakesItBack) {
    putPicture("Masks/a.png", vx::Image::filled(4, 4, vx::rgb(0, 0, 0)));
    putPicture("Masks/b.png", vx::Image::filled(4, 4, vx::rgb(255, 255, 255)));
    MaskPage page(nullptr, doc);
    // The second cell is b.png, the white mask, and index 1 of the effect list is the mask with a
    // shadow.
    page.findChild<ThumbGrid*>("MVM")->setSelectedIndex(1);
    page.findChild<QComboBox*>("MaskProc")->setCurrentIndex(1);
    QTest::mouseClick(page.findChild<QPushButton*>("sButton15"), Qt::LeftButton);
    // A white mask keeps the photo; the shadow grows the picture: e = Round(140 / 120) = 1,
    // offset 1, growth 2 + 5 = 7.
    EXPECT_EQ(doc.workingImage().width(), 87);
    // The photo's corner lies at (3, 3), so of the 7 added columns 3 are on the left and 4 on the
    // right.
    EXPECT_EQ(doc.workingImage().at(3, 3), photo.at(0, 0));
    EXPECT_EQ(doc.history().undoCaption, "Undo Mask");
    // The black mask with no effect: white paper all over, from the base copy again.
    page.findChild<ThumbGrid*>("MVM")->setSelectedIndex(0);
    page.findChild<QComboBox*>("MaskProc")->setCurrentIndex(0);
    page.applySelectedMask();
    // The size is 80 x 60 again and not 87 wide, which shows that the second apply did not build
    // on the first one's result.
    EXPECT_TRUE(doc.workingImage().sameAs(vx::Image::filled(80, 60, vx::rgb(255, 255, 255))));
    // A single undo leads to the photo itself, not to the shadowed picture of the first apply.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "mask_page_undo"));
}

TEST_F(MaskPageTest, CancelGoesBackToTheBase) {
    putPicture("Masks/a.png", vx::Image::filled(4, 4, vx::rgb(0, 0, 0)));
    MaskPage page(nullptr, doc);
    ProgressRecorder progress;
    page.setProgress(&progress);
    // The black mask turns the photo into white paper, so there is a visible change for Cancel to
    // take back.
    page.applySelectedMask();
    EXPECT_GT(progress.reports, 0);
    EXPECT_EQ(progress.finishedCount, 1);
    // Without a real change here, the last check would pass even if the button did nothing.
    ASSERT_FALSE(doc.workingImage().sameAs(photo));
    QTest::mouseClick(page.findChild<QPushButton*>("sButton18"), Qt::LeftButton);
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(MaskPageTest, NothingSelectedSelectsTheFirstAndKeepsThePicture) {
    putPicture("Masks/a.png", vx::Image::filled(4, 4, vx::rgb(0, 0, 0)));
    MaskPage page(nullptr, doc);
    auto* grid = page.findChild<ThumbGrid*>("MVM");
    // The page selects the first mask by itself, so the selection has to be cleared to reach this
    // case.
    grid->setSelectedIndex(-1);
    QSignalSpy said(&page, &MaskPage::message);
    // This call only moves the selection to the first mask and asks for a confirmation; nothing is
    // applied until the user presses the button again.
    page.applySelectedMask();
    EXPECT_EQ(grid->selectedIndex(), 0);
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Please select a mask and press OK"));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(MaskPageTest, EmptyGalleryAppliesNothing) {
    // No picture was put into the program folder, so the Masks folder does not even exist when the
    // page is built.
    MaskPage page(nullptr, doc);
    QSignalSpy said(&page, &MaskPage::message);
    QTest::mouseClick(page.findChild<QPushButton*>("sButton15"), Qt::LeftButton);
    // The press must not pass in silence: exactly one message explains why nothing happened.
    EXPECT_EQ(said.count(), 1);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(MaskPageTest, UnreadableMaskIsShownAndChangesNothing) {
    const std::string path = putPicture("Masks/a.png", vx::Image::filled(4, 4, vx::rgb(0, 0, 0)));
    MaskPage page(nullptr, doc);
    // The mask is removed after the gallery has listed it, so it is still selected and the read
    // fails during the apply.
    std::filesystem::remove(path);
    page.applySelectedMask();
    // This failure arrives through the error prompt, which the fixture replaces with a function
    // that collects the text, so no dialog opens and blocks the test.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("a.png"))) << errors[0].toStdString();
    // A failed apply must not leave an undo step behind, since there would be nothing to take
    // back.
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

}  // namespace
}  // namespace vx::ui::test
