// The frame-template page, the card panel, the decoration and montage panels and the collage page,
// driven by object name over a real document and view.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

#include "core/decor/template_composition.h"
#include "template_fixture.h"
#include "ui/decor/accent_controls.h"
#include "ui/decor/cards_panel.h"
#include "ui/decor/decoration_panel.h"
#include "ui/decor/frame_templates_page.h"
#include "ui/montage/collage_page.h"
#include "ui/montage/montage_panel.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

using vx::ui::CardsPanel;
using vx::ui::DecorationPanel;
using vx::ui::ImageView;
using vx::ui::MontagePanel;
using vx::ui::ThumbGrid;
using vx::ui::u8;

// Registered during static initialisation, so the environment is in place before any test runs.
// GoogleTest takes ownership of the object, which is why nothing here deletes it.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

using Fixture = vx::test::TemplatePagesFixture;

// Builds the decoration panel on the base fixture's composer and window, then finds the page and
// its grid by object name. The gallery is filled here, so each test starts with templates in the
// grid and the first one selected.
struct FrameTemplates : Fixture {
    void SetUp() override {
        // Must come first: the composer and window used on the next line belong to the base
        // fixture.
        Fixture::SetUp();
        panel = new DecorationPanel(composer, window.get());
        page = panel->findChild<QWidget*>("FramesTab");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use page
        // and grid without checking them again.
        ASSERT_NE(page, nullptr);
        grid = page->findChild<ThumbGrid*>("MV1");
        ASSERT_NE(grid, nullptr);
        panel->frameTemplates()->fillGallery();
    }
    DecorationPanel* panel = nullptr;
    QWidget* page = nullptr;
    ThumbGrid* grid = nullptr;
};

// The page is tab 0 of the widget, but its tab is hidden, so the captions are gathered from
// visible tabs alone. Hidden tabs still count in the index: "Masky" is second in the list below
// but has index 2.
TEST_F(FrameTemplates, PageIsShownFirstWithoutATabOfItsOwn) {
    EXPECT_EQ(panel->currentPage(), 0);
    auto* tabs = panel->findChild<QTabWidget*>("GoldTabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentWidget(), page);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) captions << tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{u8("Rámečky"), u8("Masky"), u8("Ohraničení"), u8("Klip art"), u8("Titulky")}));
    EXPECT_EQ(grid->cellSize(), QSize(125, 110));
    EXPECT_EQ(grid->count(), 2);  // the .jpg.jpeg masks are not templates
    // Filling selects the first template, which is why the tests below can press the preview
    // button without choosing one.
    EXPECT_EQ(grid->selectedIndex(), 0);
    auto* portrait = page->findChild<QCheckBox*>("PortFrame");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->text(), u8("Režim rámování portrétu"));
    EXPECT_FALSE(portrait->isChecked());
}

// Layer 0 has the template's size, layer 1 is the photo and layer 2 the template. A second preview
// must start again from the photo: the count stays 3 and the canvas changes from the first
// template's width of 120 to 90 x 150.
TEST_F(FrameTemplates, TwoPreviewsShowOnlyTheSecondTemplateOverTheFirstPhoto) {
    click(page, "sButton10");
    ASSERT_EQ(doc.layers().count(), 3);
    EXPECT_EQ(doc.layers()[2].image.width(), 120);
    grid->setSelectedIndex(1);
    click(page, "sButton10");
    ASSERT_EQ(doc.layers().count(), 3);
    EXPECT_EQ(doc.layers()[0].image.width(), 90);
    EXPECT_EQ(doc.layers()[0].image.height(), 150);
    EXPECT_EQ(doc.layers()[2].image.height(), 150);
    // Had the second preview been built on the first one's result, this layer would hold a
    // composed picture instead of the photo.
    EXPECT_TRUE(vx::test::sameImage(photo, doc.layers()[1].image, "photo_layer"));
    // A preview leaves the mouse moving layers with their proportion locked, so the photo can be
    // fitted without distorting it.
    EXPECT_EQ(view->mouseMode(), ImageView::MouseMode::MoveLayers);
    EXPECT_TRUE(view->keepLayerAspect());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), u8(vx::decor::kFrameTemplateHint));
    EXPECT_TRUE(messages.last().startsWith(QLatin1Char('C')));  // Latin, not Cyrillic
}

// Applying merges the three layers into one of the template's size: 120 x 80 is 3:2, while the
// photo is 4:3. One undo must then bring back the photo pixel for pixel.
TEST_F(FrameTemplates, ApplyThenUndoGivesThePhotoBack) {
    click(page, "sButton10");
    click(page, "sButton11");
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_EQ(doc.workingImage().width(), 120);
    EXPECT_EQ(doc.workingImage().height(), 80);
    EXPECT_EQ(messages.last(), QStringLiteral("Collage is ready"));
    EXPECT_EQ(view->mouseMode(), ImageView::MouseMode::Scroll);
    EXPECT_EQ(doc.history().undoCaption, "Undo Collage");
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "after_undo"));
}

// A template is already selected from SetUp, so it is the missing preview, not a missing
// selection, that brings up the prompt. The prompt is a message box, recorded in boxes, and the
// picture stays as it was.
TEST_F(FrameTemplates, ApplyWithoutPreviewAsksForATemplate) {
    click(page, "sButton11");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Please select template")});
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "unchanged"));
    EXPECT_EQ(doc.history().undoCaption, "Undo Collage");
}

// The first template is 120 x 80; with the portrait box checked it is turned and the canvas
// becomes 80 x 120. Cancelling drops the preview layers and gives the mouse back to scrolling.
TEST_F(FrameTemplates, PortraitTurnsTheTemplateAndCancelReturnsToThePhoto) {
    page->findChild<QCheckBox*>("PortFrame")->setChecked(true);
    grid->setSelectedIndex(0);
    click(page, "sButton10");
    EXPECT_EQ(doc.layers()[0].image.width(), 80);
    EXPECT_EQ(doc.layers()[0].image.height(), 120);
    click(page, "sButton2");
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_EQ(view->mouseMode(), ImageView::MouseMode::Scroll);
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "after_cancel"));
}

TEST_F(FrameTemplates, PagesAreReplacedAndTabsAnnounceTheChange) {
    // The spy is set up before setPage, so the count of 0 below proves that replacing a page is
    // silent.
    QSignalSpy changed(panel, &DecorationPanel::pageChanged);
    ASSERT_NE(panel->findChild<QWidget*>("MasksPlaceholder"), nullptr);
    auto* masks = new QWidget;
    panel->setPage(2, masks);
    EXPECT_EQ(panel->page(2), masks);
    // The placeholder must have left the object tree by the time setPage returns. With deleteLater
    // alone it would still be found here, because no event loop has run.
    EXPECT_EQ(panel->findChild<QWidget*>("MasksPlaceholder"), nullptr);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(panel->currentPage(), 0);  // replacing a page leaves the one shown
    panel->pages()->tabBar()->setCurrentIndex(2);  // as a click on "Masky"
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(panel->pages()->currentWidget(), masks);
    // Switches the page without the signal, so the count stays at the 1 left by the tab click.
    panel->showPageQuietly(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(panel->pages()->currentWidget(), page);
}

// The default category need not come first: it stands at index 2 of 4, and that page must be the
// one open after filling. Preview then takes the card of that page, 100 x 70, although each of the
// other grids has a selection too.
TEST_F(Fixture, CardPanelHasOnePagePerCategoryWithTheDefaultActive) {
    CardsPanel panel(composer, window.get());
    panel.fillGalleries();
    auto* tabs = panel.findChild<QTabWidget*>("TabCards");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Alfa"));
    EXPECT_EQ(tabs->tabText(2), u8("Универсальные"));
    EXPECT_EQ(tabs->tabText(3), u8("Юбилей"));
    EXPECT_EQ(tabs->currentIndex(), 2);
    for (int n = 0; n < 4; ++n) {
        auto* grid = panel.findChild<ThumbGrid*>(QStringLiteral("Im%1").arg(n));
        ASSERT_NE(grid, nullptr) << n;
        EXPECT_EQ(grid->count(), 1);
        EXPECT_EQ(grid->selectedIndex(), 0);
    }
    click(&panel, "SeCard");
    ASSERT_EQ(doc.layers().count(), 3);
    EXPECT_EQ(doc.layers()[2].image.width(), 100);  // the card of the active page
    EXPECT_EQ(messages.last(), u8(vx::decor::kCardTemplateHint));
    // A Cyrillic letter of the same shape would look right on screen but fail this comparison.
    EXPECT_TRUE(messages.last().startsWith(QLatin1Char('C')));
    click(&panel, "CardApply");
    EXPECT_EQ(doc.workingImage().width(), 100);
    EXPECT_EQ(doc.workingImage().height(), 70);
    ASSERT_NE(panel.accentArea(), nullptr);
    auto* accents = new QLabel("accents");
    panel.setAccentControls(accents);
    // The label was created without a parent. Once it sits under the accent area, Qt's parent
    // ownership deletes it together with the panel.
    EXPECT_EQ(accents->parentWidget(), panel.accentArea());
}

TEST_F(Fixture, CardPanelGivesItsControlsTheRoomTheyAskFor) {
    // The panel floats over the view, so no layout sizes it: with the accent controls in it
    // nothing may be squeezed, and the cards show two whole rows.
    CardsPanel panel(composer, window.get());
    panel.fillGalleries();
    // Real accent controls rather than a label, because the test is about the height they take
    // from the cards.
    panel.setAccentControls(new vx::ui::AccentControls(nullptr, doc));
    window->resize(900, 700);
    window->show();
    // Layouts settle when the window is shown, so the heights are read after it has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (QWidget* w : panel.findChildren<QWidget*>()) {
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QPushButton*>(w)) continue;
        EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString() << " panel " << panel.height() << " hint " << panel.sizeHint().height();
    }
    ThumbGrid* grid = panel.activeGrid();
    ASSERT_NE(grid, nullptr);
    // A row takes the cell height plus the gap below it, and the viewport must hold two of them.
    EXPECT_GE(grid->viewport()->height(), 2 * (grid->cellSize().height() + grid->verticalGap()));
}

TEST_F(Fixture, CardPreviewWithoutCategoriesSaysSoAndLeavesThePhoto) {
    // Removed before the panel is built, so neither the constructor nor fillGalleries can find a
    // category.
    std::filesystem::remove_all(home + "/Cards");
    CardsPanel panel(composer, window.get());
    panel.fillGalleries();
    click(&panel, "SeCard");
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("Please select template"));
}

// Opens the montage panel on the collage page with its gallery filled, so a preview needs no
// further choice.
struct Montage : Fixture {
    void SetUp() override {
        Fixture::SetUp();
        panel = new MontagePanel(composer, window.get());
        page = panel->findChild<QWidget*>("CollagePage");
        ASSERT_NE(page, nullptr);
        panel->collagePage()->fillGallery();
        tabs = panel->findChild<QTabWidget*>("MontageTabs");
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(MontagePanel::kCollagePage);
    }
    MontagePanel* panel = nullptr;
    QWidget* page = nullptr;
    QTabWidget* tabs = nullptr;
};

// Replacing the mix page at index 0 must keep its caption and leave the collage tab current,
// although taking a tab out of a QTabWidget can move the current index.
TEST_F(Montage, PanelHasTheHeaderAndBothPages) {
    EXPECT_EQ(panel->findChild<QLabel*>("MontageHeader")->text(), u8("Fotomontáž"));
    EXPECT_EQ(tabs->tabText(0), u8("Míchat"));
    EXPECT_EQ(tabs->tabText(1), u8("Koláž"));
    auto* grid = page->findChild<ThumbGrid*>("MV");
    EXPECT_EQ(grid->cellSize().width(), 130);
    EXPECT_EQ(grid->count(), 2);
    ASSERT_NE(panel->findChild<QWidget*>("MixPlaceholder"), nullptr);
    auto* mix = new QWidget;
    panel->setMixPage(mix);
    EXPECT_EQ(panel->findChild<QWidget*>("MixPlaceholder"), nullptr);
    EXPECT_EQ(panel->mixPage(), mix);
    EXPECT_EQ(tabs->tabText(0), u8("Míchat"));
    EXPECT_EQ(tabs->currentIndex(), MontagePanel::kCollagePage);
}

// The photo covers the template's window instead of fitting inside it: fitting would give 80 x 60,
// covering gives 133 x 100. The 53 spare columns are split 26 to the left and 27 to the right.
// Previewing again after the cancel shows that cancelling leaves the page usable.
TEST_F(Montage, CollagePreviewApplyAndCancel) {
    click(page, "sButton17");
    ASSERT_EQ(doc.layers().count(), 3);
    EXPECT_EQ(messages.first(), u8(vx::decor::kCollageHint));
    // Window 80 x 100 at (100, 20); the 4:3 photo becomes 133 x 100 from x = 100 - 26.
    EXPECT_EQ(doc.layers()[1].rect(), (vx::document::Rect{74, 20, 133, 100}));
    click(page, "sButton19");
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "after_cancel"));
    click(page, "sButton17");
    click(page, "sButton28");
    EXPECT_EQ(doc.workingImage().width(), 200);
    EXPECT_EQ(doc.workingImage().height(), 150);
    EXPECT_EQ(doc.history().undoCaption, "Undo Collage");
    EXPECT_TRUE(doc.templateFlag());
}

TEST_F(Montage, LeavingTheCollagePageDiscardsItsPreview) {
    click(page, "sButton17");
    ASSERT_EQ(doc.layers().count(), 3);
    // Leaving acts as a cancel. SetUp made the collage page current, so this is a real tab change;
    // setting the index already shown would emit nothing.
    tabs->setCurrentIndex(MontagePanel::kMixPage);
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "after_leaving"));
}

}  // namespace
