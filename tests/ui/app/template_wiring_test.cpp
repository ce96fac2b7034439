// The template pages inside the main window: galleries filled by the start-up timer, the card
// panel shown by the card and frame modes and hidden by an opening, and page changes that drop a
// pending preview and commit what was applied.
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app_fixture.h"
#include "core/decor/template_composition.h"
#include "ui/decor/cards_panel.h"
#include "ui/decor/decoration_panel.h"
#include "ui/decor/template_fixture.h"
#include "ui/montage/montage_panel.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

using vx::app::Mode;
using vx::app::WorkButton;
using vx::ui::ThumbGrid;
using vx::ui::u8;

namespace {

// The template library is written into home in SetUp, before a window exists, because the start-up
// timer fills the galleries from it.
struct TemplateWiring : vx::test::AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        vx::test::writeTemplateLibrary(home);
    }
    // The window as the start-up timer leaves it, with a photo open.
    void start() {
        makeForm(false);
        // Waits up to 100 times 20 ms, about 2 seconds, for the timer to show the window, and goes
        // on as soon as it is visible.
        for (int i = 0; i < 100 && !form->isVisible(); ++i) QTest::qWait(20);
        ASSERT_TRUE(form->isVisible());
        path = picture("photo.png", 64, 48, vx::rgb(10, 120, 200));
        ASSERT_TRUE(form->files().openFile(path));
        // The picture as opened, 64 by 48, kept as the reference that a discard or cancel must
        // bring back.
        photo = form->document().workingImage();
    }
    QString status() const { return form->findChild<QLabel*>("StatusPanel0")->text(); }
    void click(const char* name) {
        auto* b = form->findChild<QPushButton*>(name);
        // Names the missing button and leaves before b is used.
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    QString path;
    vx::Image photo;
};

TEST_F(TemplateWiring, StartUpFillsTheTemplateGalleries) {
    start();
    auto* cards = form->findChild<QTabWidget*>("TabCards");
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->count(), 4);
    EXPECT_EQ(cards->tabText(cards->currentIndex()), u8("Универсальные"));
    // The counts are those of the library written in SetUp, so they change with it.
    EXPECT_EQ(form->findChild<ThumbGrid*>("MV1")->count(), 2);
    EXPECT_EQ(form->findChild<ThumbGrid*>("MV")->count(), 2);
    EXPECT_NE(form->findChild<QWidget*>("TabMontage")->findChild<vx::ui::MontagePanel*>(), nullptr);
    EXPECT_NE(form->findChild<QWidget*>("TabDecor")->findChild<vx::ui::DecorationPanel*>(), nullptr);
}

TEST_F(TemplateWiring, CardPanelComesWithTheCardAndFrameModesAndGoesWithAnOpening) {
    start();
    auto* panel = form->cardsPanel();
    EXPECT_TRUE(panel->isHidden());
    struct Step {
        Mode mode;
        bool shown;
    } const steps[] = {{Mode::Effects, false}, {Mode::CardTemplates, true}, {Mode::Edit, true}};
    // The steps run on one window and their order matters: Edit expects the panel because
    // CardTemplates has just shown it and Edit leaves it alone.
    for (const Step& s : steps) {
        form->setMode(s.mode);
        form->modeChangeStep();
        EXPECT_EQ(!panel->isHidden(), s.shown) << static_cast<int>(s.mode);
    }
    ASSERT_TRUE(form->files().openFile(path));
    EXPECT_TRUE(panel->isHidden());
    form->setMode(Mode::FrameTemplates);
    form->modeChangeStep();
    EXPECT_FALSE(panel->isHidden());
    // The window's page number and the decoration panel's own must agree.
    EXPECT_EQ(form->decorPage(), 4);
    EXPECT_EQ(form->decorationPanel()->currentPage(), 4);
    ASSERT_TRUE(form->files().openFile(path));
    EXPECT_TRUE(panel->isHidden());
    // Leaving the decoration pages with the tool bar takes the panel away from over the view.
    form->setMode(Mode::CardTemplates);
    form->modeChangeStep();
    // Going to the decoration tab keeps the panel; going to the effects hides it.
    form->switchMode(WorkButton::Decoration);
    EXPECT_FALSE(panel->isHidden());
    form->switchMode(WorkButton::Effects);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(TemplateWiring, LeavingTheDecorationPageDiscardsAPreview) {
    start();
    ASSERT_EQ(form->decorationPanel()->currentPage(), 1);  // the opening's mode chose it
    form->switchMode(WorkButton::Decoration);
    ASSERT_EQ(form->decorationPanel()->currentPage(), 0);  // opened the first time: frame templates
    // Puts up a frame template as a preview: two layers are added to the picture's one, and
    // nothing is committed yet.
    click("sButton10");
    ASSERT_EQ(form->document().layers().count(), 3);
    EXPECT_EQ(status(), u8(vx::decor::kFrameTemplateHint));
    // Changing the tab bar's index emits the same signal as a user's click, so the window's steps
    // for leaving a page run.
    form->decorationPanel()->pages()->tabBar()->setCurrentIndex(1);  // a click on "Rámečky"
    EXPECT_EQ(form->decorationPanel()->currentPage(), 1);
    EXPECT_EQ(form->document().layers().count(), 1);
    EXPECT_TRUE(vx::test::sameImage(photo, form->document().workingImage(), "after_leaving"));
    EXPECT_EQ(status(), QStringLiteral("Please select a frame and press OK"));
    // The menu's page change does the same, also to the page already shown.
    form->decorationPanel()->showPageQuietly(0);
    click("sButton10");
    form->goToDecorPage(1);
    EXPECT_EQ(form->document().layers().count(), 1);
    EXPECT_TRUE(vx::test::sameImage(photo, form->document().workingImage(), "after_menu"));
}

// sButton10 previews the template and sButton11 applies it, so they must be clicked in this order.
// Applying changes the working image, now 120 wide instead of 64, but not the base;
// goToDecorPage(2) is what makes the working image the new base.
TEST_F(TemplateWiring, PageChangeCommitsTheAppliedTemplate) {
    start();
    form->switchMode(WorkButton::Decoration);
    click("sButton10");
    click("sButton11");
    EXPECT_EQ(status(), QStringLiteral("Collage is ready"));
    const vx::Image applied = form->document().workingImage();
    EXPECT_EQ(applied.width(), 120);
    // Until the page changes the base is still the photo: a second preview starts from it.
    EXPECT_TRUE(vx::test::sameImage(photo, form->document().baseCopy(), "base_before"));
    form->goToDecorPage(2);
    EXPECT_TRUE(vx::test::sameImage(applied, form->document().baseCopy(), "base_after"));
    EXPECT_EQ(status(), QStringLiteral("Please select a mask and press OK"));
}

TEST_F(TemplateWiring, MontagePageChangeDropsTheCollagePreview) {
    start();
    form->switchMode(WorkButton::Montage);
    auto* tabs = form->findChild<QTabWidget*>("MontageTabs");
    tabs->setCurrentIndex(vx::ui::MontagePanel::kCollagePage);
    click("sButton17");
    // Three layers mark a preview. The size label already shows the collage's 200 by 150, so
    // leaving the page must set it back together with the image.
    ASSERT_EQ(form->document().layers().count(), 3);
    EXPECT_EQ(status(), u8(vx::decor::kCollageHint));
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel1")->text(), QStringLiteral("200 x 150"));
    tabs->setCurrentIndex(vx::ui::MontagePanel::kMixPage);
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel1")->text(), QStringLiteral("64 x 48"));
    EXPECT_EQ(form->document().layers().count(), 1);
    EXPECT_TRUE(vx::test::sameImage(photo, form->document().workingImage(), "after_leaving"));
}

// The counterpart of the dropped preview: after sButton28 has applied the collage, the same page
// change keeps the 200-wide image and makes it the base. The base is compared with the photo
// first, so the commit is known to come from the page change.
TEST_F(TemplateWiring, MontagePageChangeCommitsWhatWasApplied) {
    start();
    form->switchMode(WorkButton::Montage);
    auto* tabs = form->findChild<QTabWidget*>("MontageTabs");
    tabs->setCurrentIndex(vx::ui::MontagePanel::kCollagePage);
    click("sButton17");
    click("sButton28");
    const vx::Image applied = form->document().workingImage();
    ASSERT_EQ(applied.width(), 200);
    EXPECT_TRUE(vx::test::sameImage(photo, form->document().baseCopy(), "base_before"));
    tabs->setCurrentIndex(vx::ui::MontagePanel::kMixPage);
    EXPECT_TRUE(vx::test::sameImage(applied, form->document().workingImage(), "working_after"));
    EXPECT_TRUE(vx::test::sameImage(applied, form->document().baseCopy(), "base_after"));
}

TEST_F(TemplateWiring, CancelOnTheDecorationPagesShowsTheSizeOfThePhotoAgain) {
    start();
    form->goToDecorPage(3);
    auto* size = form->findChild<QLabel*>("StatusPanel1");
    ASSERT_EQ(size->text(), QStringLiteral("64 x 48"));
    click("sButton20");  // a border makes the picture larger
    // The new size depends on the border, so the check asks just for a change. Without it, the
    // check after the cancel could pass with a label that never moved.
    ASSERT_NE(size->text(), QStringLiteral("64 x 48"));
    click("sButton21");
    EXPECT_TRUE(vx::test::sameImage(photo, form->document().workingImage(), "after_cancel"));
    EXPECT_EQ(size->text(), QStringLiteral("64 x 48"));
}

}  // namespace
