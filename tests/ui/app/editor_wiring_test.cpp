// The editor page and the image menu as the main window wires them.
#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "app_fixture.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/resize_dialog.h"
#include "ui/gallery/effect_catalogue_dialog.h"
#include "ui/gallery/effects_page.h"

using EditorWiring = vx::test::AppFixture;

TEST_F(EditorWiring, EditorModeShowsThePreviewAndTheImageMenuMakesUndoSteps) {
    makeForm();
    // openAnswer plays the user's choice in the file dialog, so it has to be set before
    // openWithDialog() asks for a file.
    openAnswer = picture("a.png", 40, 30, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    vx::document::Document& doc = form->document();
    doc.workingImage().set(39, 0, vx::rgb(250, 0, 0));  // a marker in the top right corner
    // The marker was written straight into the working image; committing it gives the base copy
    // the same pixel before any command runs.
    doc.commitToBase();

    auto* page = form->findChild<vx::ui::EditorPage*>();
    ASSERT_NE(page, nullptr);
    auto* mega = form->findChild<QTabWidget*>("MegaTab");
    ASSERT_EQ(page->parentWidget(), mega->widget(1)) << "the editor is page 1 of MegaTab";

    form->switchMode(vx::app::WorkButton::Editor);
    EXPECT_EQ(mega->currentIndex(), 1);
    EXPECT_EQ(page->previewPicture().width(), 220) << "entering the editor builds the 220-wide preview";

    // A slider reaches the preview, not the working image.
    const vx::Image before = doc.workingImage();
    // The copy above was taken before the slider moves, so a slider that wrote into the document
    // would make the two pictures differ.
    form->findChild<QSlider*>("EBrid")->setValue(40);
    EXPECT_TRUE(doc.workingImage().sameAs(before));

    form->findChild<QAction*>("MMirror")->trigger();
    EXPECT_EQ(doc.history().undoCaption, "Undo Mirror");
    // In a picture 40 wide a mirror sends column x to 39 - x, so the marker at x = 39 must arrive
    // at x = 0.
    EXPECT_EQ(doc.workingImage().at(0, 0), vx::rgb(250, 0, 0)) << "the right column is now on the left";
    EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage())) << "image-menu commands commit";

    form->findChild<QAction*>("MGray")->trigger();
    EXPECT_EQ(doc.history().undoCaption, "Undo Grayscale");
    const vx::Bgr g = doc.workingImage().at(0, 0);
    // This pixel was pure red before the command, so three equal channels show a conversion. The
    // exact gray level is not fixed here.
    EXPECT_TRUE(g.r == g.g && g.g == g.b);

    // "Změna velikosti" opens the resize dialog.
    bool shown = false;
    // The handler must be registered before the trigger: the dialog is opened and closed inside
    // trigger(), and shown is checked right after it. Rejecting ends the dialog without a resize.
    whenModal<vx::ui::ResizeDialog>([&](vx::ui::ResizeDialog* d) {
        shown = true;
        d->reject();
    });
    form->findChild<QAction*>("MResize")->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(EditorWiring, CatalogueAndEffectsMenuLeadToTheirCategoryOfTheEffectsPage) {
    makeForm();
    openAnswer = picture("a.png", 40, 30, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    auto* mega = form->findChild<QTabWidget*>("MegaTab");
    auto* page = form->findChild<vx::ui::EffectsPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->parentWidget(), mega->widget(2)) << "the effects page is page 2 of MegaTab";

    // The catalogue's "Základní" (category 3): the effects page on that category, its grid rebuilt.
    bool shown = false;
    whenModal<vx::ui::EffectCatalogueDialog>([&](vx::ui::EffectCatalogueDialog* d) {
        shown = true;
        d->findChild<QToolButton*>("CategoryButton3")->click();
    });
    form->findChild<QToolButton*>("BrowseBT")->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(mega->currentIndex(), 2);
    EXPECT_TRUE(form->findChild<QToolButton*>("FBT")->isChecked());
    EXPECT_EQ(page->category(), 3);
    EXPECT_EQ(form->effectCategory(), 3) << "kept for the settings file";
    // The rebuild can still be running when the click returns, so the cells are read only after
    // rebuilding() turns false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->rebuilding(); }));
    EXPECT_FALSE(page->gallery().grids[3].cells.empty());

    // Its "Montáž": the montage page, nothing rebuilt.
    whenModal<vx::ui::EffectCatalogueDialog>(
        [](vx::ui::EffectCatalogueDialog* d) { d->findChild<QToolButton*>("MontageButton")->click(); });
    form->findChild<QAction*>("MCatalogue")->trigger();
    EXPECT_EQ(mega->currentIndex(), 3);
    EXPECT_TRUE(form->findChild<QToolButton*>("MBT")->isChecked());

    // The menu's "Příroda" is category 6.
    form->findChild<QAction*>("MEffNature")->trigger();
    // The montage page is current at this point, so index 2 proves that the menu command changes
    // the page as well as the category.
    EXPECT_EQ(mega->currentIndex(), 2);
    EXPECT_EQ(page->category(), 6);
}
