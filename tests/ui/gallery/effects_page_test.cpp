// The "Efekty" page: its controls and their enabled rules, the grids and panels per mode, the
// thumbnails computed in the background (the serial rebuild's bytes, newer rebuilds replacing
// older ones), applying and taking back, and nothing at all without a picture.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>

#include "core/gallery/effect_settings.h"
#include "effects_page_fixture.h"
#include "ui/widgets/image_qt.h"

using vx::Image;
using vx::test::noiseImage;
using vx::test::sameImage;
using vx::ui::ThumbGrid;
using vx::ui::test::fullSize;
using vx::ui::test::serialCells;
namespace gal = vx::gallery;

namespace {

// The tests open a photo through the fixture, work the page's controls by object name and wait on
// built() before reading results, because thumbnails arrive only while the event loop runs.
// Expected pictures come from serialCells for thumbnails and fullSize for applied effects, both
// computed apart from the page with default settings. Checks then look at three places that have
// to agree: the engine's grids, the grid widgets and the document's working image, base copy and
// history.
struct EffectsPageUi : vx::ui::test::EffectsPageFixture {};

// The expected captions hold Czech letters as UTF-8 bytes, so they are decoded explicitly before
// being compared with Qt's strings.
QString u(const char* s) { return QString::fromUtf8(s); }

// A 3:2 photo with edges and flat parts, and the small real photo of the fixtures.
Image landscape() { return noiseImage(360, 240, 77); }

}  // namespace

TEST_F(EffectsPageUi, ControlsCarryTheirNamesCaptionsAndStartStates) {
    open(landscape());
    EXPECT_EQ(child<QLabel>("EffectsHeader")->text(), u("Efekty a filtry"));

    auto* area = child<QComboBox>("AreaBox");
    const char* areas[] = {"Celý obrázek",   "Horní oblast", "Spodní oblast",   "Střední oblast",
                           "Centrální ovál", "Ohraničení",   "Okraje s obrysem"};
    ASSERT_EQ(area->count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(area->itemText(i), u(areas[i]));
    EXPECT_EQ(area->currentIndex(), 0);

    auto* check = child<QCheckBox>("OpasCheck");
    EXPECT_EQ(check->text(), u("Průhlednost"));
    EXPECT_FALSE(check->isChecked());
    auto* bar = child<QSlider>("OpasBar");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 255);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(bar->isEnabled());

    auto* tabs = child<QTabWidget>("MegaTabs");
    const char* captions[] = {"Barva", "Osvětlení", "Geometrické", "Základní", "Celek", "Umělecký", "Příroda"};
    const char* lists[] = {"ColorModa", "SvetoModa", "GeomModa", "BasaModa", "CompModa", "StyleModa", "NaturModa"};
    const char* grids[] = {"ColorPR", "SvetaPR", "GeomPR", "BasaPR", "CompPR", "StylePR", "NaturPR"};
    ASSERT_EQ(tabs->count(), 7);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(tabs->tabText(k), u(captions[k]));
        // The list and the grid are looked up inside their own tab page, so a widget placed on the
        // wrong tab fails even if its name is right.
        QWidget* pageK = tabs->widget(k);
        auto* modes = pageK->findChild<QComboBox*>(QString::fromLatin1(lists[k]));
        ASSERT_NE(modes, nullptr) << lists[k];
        // The mode captions are taken from the gallery's table, not spelled out here: the list has
        // to mirror that table in order and length.
        const auto table = gal::categories()[size_t(k)].modes;
        ASSERT_EQ(modes->count(), int(table.size())) << lists[k];
        for (int m = 0; m < modes->count(); ++m) EXPECT_EQ(modes->itemText(m), u(table[size_t(m)].caption));
        EXPECT_EQ(modes->currentIndex(), 0) << lists[k];
        auto* g = pageK->findChild<ThumbGrid*>(QString::fromLatin1(grids[k]));
        ASSERT_NE(g, nullptr) << grids[k];
        EXPECT_EQ(g->size(), QSize(312, 322));
        // At most two columns fit the 312 wide grid: two cells and a gap take 127 + 12 + 127 =
        // 266, while three cells and two gaps would need 405.
        EXPECT_EQ(g->cellSize().width(), 127);
        EXPECT_EQ(g->horizontalGap(), 12);
        EXPECT_EQ(g->verticalGap(), 3);
        EXPECT_EQ(g->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(g->background(), QColor(Qt::white));
        EXPECT_TRUE(g->cellBorders());
        EXPECT_EQ(g->selectionFrameWidth(), 3);
    }
    EXPECT_EQ(child<QPushButton>("OkFilter")->text(), u("ANO"));
    EXPECT_EQ(child<QPushButton>("EffectsUndo")->text(), u("Zrušit"));
    EXPECT_EQ(child<QPushButton>("ButSetup")->text(), u("Nastaveni"));
    EXPECT_FALSE(child<QPushButton>("ButSetup")->isEnabled());  // "Barva" -> "Odstín"
}

// The tick box is enabled only for the whole picture (area 0), and the slider only when the box is
// ticked as well. The engine keeps the tick even while the box is disabled.
TEST_F(EffectsPageUi, AreaAndTransparencyEnableRules) {
    open(landscape());
    auto* area = child<QComboBox>("AreaBox");
    auto* check = child<QCheckBox>("OpasCheck");
    auto* bar = child<QSlider>("OpasBar");
    struct Step { const char* what; int area; bool checked; bool checkEnabled, barEnabled; };
    const Step steps[] = {
        {"whole picture, unchecked", 0, false, true, false},
        {"whole picture, checked", 0, true, true, true},
        {"upper area keeps the tick but disables both", 1, true, false, false},
        {"outlined frame, unticked", 6, false, false, false},
        {"ticked while an area is chosen", 6, true, false, false},
        {"back to the whole picture, ticked", 0, true, true, true},
        {"whole picture, unticked again", 0, false, true, false},
    };
    // All steps run on one page, so each starts from the state the previous one left. Setting the
    // tick from code works on a disabled box too, which is how the step that ticks it with area 6
    // chosen is reached.
    for (const Step& s : steps) {
        area->setCurrentIndex(s.area);
        check->setChecked(s.checked);
        EXPECT_EQ(check->isEnabled(), s.checkEnabled) << s.what;
        EXPECT_EQ(bar->isEnabled(), s.barEnabled) << s.what;
        EXPECT_EQ(page->gallery().area.area, s.area) << s.what;
        EXPECT_EQ(page->gallery().area.transparencyChecked, s.checked) << s.what;
    }
    // The last step left the slider disabled, but a value set from code still has to reach the
    // engine.
    bar->setValue(128);
    EXPECT_EQ(page->gallery().area.transparency, 128);
}

// The slot counts, and the panel lying over the grid instead, for every mode.
struct ModeCase {
    // Indices into gal::categories() and that category's modes, the same numbers the tabs and the
    // mode lists use.
    int category, mode;
    int slotCount;        // 0: a panel instead of the grid
    gal::Panel panel;
    bool settingsButton;  // "Nastaveni" enabled
};

TEST_F(EffectsPageUi, EveryModeShowsItsCellsOrItsPanel) {
    using P = gal::Panel;
    // The order within a category matters, because a panel mode must keep the cells of the mode
    // before it: 3/2 fills 8 cells, and 3/3 and 3/4 must still find those 8 behind their panels.
    const ModeCase cases[] = {
        {0, 0, 14, P::None, false},  {0, 1, 14, P::None, false},  {0, 2, 14, P::None, true},
        {0, 3, 14, P::None, false},  {0, 4, 14, P::None, false},
        {1, 0, 18, P::None, true},   {1, 1, 14, P::None, true},   {1, 2, 14, P::None, true},
        {1, 3, 14, P::None, true},   {1, 4, 14, P::None, true},
        {2, 0, 16, P::None, false},  {2, 1, 16, P::None, false},  {2, 2, 16, P::None, false},
        {3, 0, 12, P::None, false},  {3, 1, 12, P::None, false},  {3, 2, 8, P::None, false},
        {3, 3, 0, P::Blur, false},   {3, 4, 0, P::Noise, false},
        {4, 0, 0, P::Mosaic, false}, {4, 1, 0, P::Cubism, false}, {4, 2, 12, P::None, false},
        {4, 3, 12, P::None, false},
        {5, 0, 12, P::None, false},  {5, 1, 12, P::None, false},  {5, 2, 12, P::None, false},
        {5, 3, 0, P::Pencil, false}, {5, 4, 0, P::Wood, false},   {5, 5, 0, P::Comics, false},
        {5, 6, 0, P::Glow, false},
        {6, 0, 12, P::None, true},   {6, 1, 12, P::None, true},   {6, 2, 12, P::None, true},
        {6, 3, 12, P::None, false},
    };
    open(vx::test::smallPhoto());
    // A category's panels, found by their object names.
    auto panelsOf = [&](int k) {
        // Modes without a panel are skipped, so the list is empty for categories that have only
        // grids. A missing panel is reported here and left out, which keeps null pointers from the
        // caller.
        std::vector<QWidget*> out;
        for (const gal::ModeInfo& m : gal::categories()[size_t(k)].modes)
            if (m.panel != P::None) {
                QWidget* p = page->findChild<QWidget*>(QString::fromLatin1(gal::panelName(m.panel)));
                EXPECT_NE(p, nullptr) << gal::panelName(m.panel);
                if (p) out.push_back(p);
            }
        return out;
    };
    for (const ModeCase& c : cases) {
        const std::string what = std::to_string(c.category) + "/" + std::to_string(c.mode);
        // The category as it was left, then its mode list: a panel mode leaves the cells there.
        page->showCategory(c.category);
        ASSERT_TRUE(built()) << what;
        // Taken after the category's own rebuild has ended and before the mode changes; any
        // earlier, cells still arriving would upset the comparison for panel modes.
        const int cellsBefore = grid(c.category)->count();
        // For mode 0 the list already stands at 0 when its category is first reached, so this
        // changes nothing and the cells come from showCategory alone.
        modeList(c.category)->setCurrentIndex(c.mode);
        ASSERT_TRUE(built()) << what;
        EXPECT_EQ(page->category(), c.category) << what;
        EXPECT_EQ(child<QTabWidget>("MegaTabs")->currentIndex(), c.category) << what;
        EXPECT_EQ(child<QPushButton>("ButSetup")->isEnabled(), c.settingsButton) << what;
        // Of the category's panels, exactly the one named by the mode may be shown, and none for
        // P::None. isHidden() reads the panel's own state, whatever its parents show.
        for (QWidget* p : panelsOf(c.category))
            EXPECT_EQ(!p->isHidden(), p->objectName() == QString::fromLatin1(gal::panelName(c.panel)))
                << what << " " << p->objectName().toStdString();
        const gal::ThumbGrid& cells = page->gallery().grids[size_t(c.category)];
        if (c.slotCount > 0) {
            EXPECT_EQ(grid(c.category)->count(), c.slotCount) << what;
            EXPECT_EQ(int(cells.cells.size()), c.slotCount) << what;
            // A finished rebuild leaves the last cell selected, in the engine and in the widget:
            // 14 slots give index 13.
            EXPECT_EQ(cells.selected, c.slotCount - 1) << what;
            EXPECT_EQ(grid(c.category)->selectedIndex(), c.slotCount - 1) << what;
        } else {
            EXPECT_EQ(grid(c.category)->count(), cellsBefore) << what << ": the old cells stay behind the panel";
        }
    }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The cells computed in the background are the serial rebuild's, byte for byte, in the engine's
// grid and in the grid widget.
struct SameAsSerial {
    // Becomes part of the test's name as well as the image label, so it may hold only letters,
    // digits and underscores.
    const char* what;
    int category, mode;
};
class BackgroundRebuild : public vx::ui::test::EffectsPageFixture,
                          public ::testing::WithParamInterface<SameAsSerial> {};

// For each photo a new page rebuilds mode m in the background, and serialCells computes the same
// cells in one go on a document of its own. The page has to stay at its default settings, because
// the serial side uses defaults.
TEST_P(BackgroundRebuild, CellsAreTheSerialRebuildsBytes) {
    const auto [what, k, m] = GetParam();
    for (const Image& photo : {vx::test::smallPhoto(), landscape(), vx::test::rampImage(150, 260)}) {
        open(photo);
        ASSERT_TRUE(show(k, m));
        const std::vector<Image> serial = serialCells(photo, k, m, doc.background());
        const gal::ThumbGrid& cells = page->gallery().grids[size_t(k)];
        // Both sizes are asserted before the loop, which indexes the engine's cells and the
        // widget's by the serial count.
        ASSERT_EQ(cells.cells.size(), serial.size());
        ASSERT_EQ(grid(k)->count(), int(serial.size()));
        for (size_t i = 0; i < serial.size(); ++i) {
            EXPECT_TRUE(sameImage(serial[i], cells.cells[i], std::string("page_cell_") + what)) << i;
            EXPECT_TRUE(grid(k)->cellImage(int(i)) == vx::ui::toQImage(serial[i])) << "widget cell " << i;
        }
    }
}

// Ten modes stand for the whole table, with at least one from each of the seven categories.
INSTANTIATE_TEST_SUITE_P(
    EffectsPage, BackgroundRebuild,
    ::testing::Values(SameAsSerial{"hue", 0, 0}, SameAsSerial{"gradients", 0, 2}, SameAsSerial{"night", 1, 0},
                      SameAsSerial{"spot", 1, 4}, SameAsSerial{"wave", 2, 2}, SameAsSerial{"flip_and_turn", 3, 2},
                      SameAsSerial{"combination", 4, 2}, SameAsSerial{"multi_photo", 4, 3},
                      SameAsSerial{"textures", 5, 2}, SameAsSerial{"fire_light", 6, 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EffectsPageUi, ANewerRebuildOfTheSameGridReplacesTheOlder) {
    open(landscape());
    page->showCategory(1);  // "Noční osvětlení": 18 cells coming
    // Makes sure there really is an older rebuild to replace. No event loop runs from here to the
    // mode change below, so the two rebuilds overlap.
    ASSERT_TRUE(page->rebuilding());
    // Every cell that reaches the grid moves the frame onto it.
    QSignalSpy frames(grid(1), &ThumbGrid::selectionChanged);
    modeList(1)->setCurrentIndex(1);  // "Standardní osvětlení", 14 cells, before any of the 18 came in
    ASSERT_TRUE(built());
    QList<int> order;
    for (const QList<QVariant>& f : frames) order.push_back(f.at(0).toInt());
    QList<int> expected;
    // The newer rebuild alone gives 0, 1, ... 13. A late cell of the older one would add an index
    // or break the order.
    for (int i = 0; i < 14; ++i) expected.push_back(i);
    EXPECT_EQ(order, expected) << "a cell of the older rebuild reached the grid";
    // The indices cannot tell whose pictures arrived, so the contents are compared with mode 1's
    // serial cells too.
    const std::vector<Image> serial = serialCells(landscape(), 1, 1, doc.background());
    const auto& cells = page->gallery().grids[1].cells;
    ASSERT_EQ(cells.size(), serial.size());
    for (size_t i = 0; i < serial.size(); ++i) EXPECT_TRUE(sameImage(serial[i], cells[i], "newer")) << i;
}

TEST_F(EffectsPageUi, ANewerRebuildElsewhereLeavesTheOlderGridEmpty) {
    open(landscape());
    page->showCategory(1);
    ASSERT_TRUE(page->rebuilding());
    page->showCategory(6);  // "Příroda" -> "Měsíc a hvězdy" before any night cell came in
    ASSERT_TRUE(built());
    // Cells of the replaced rebuild are dropped, not delivered late: the category left behind has
    // none in the widget or in the engine.
    EXPECT_EQ(grid(1)->count(), 0);
    EXPECT_TRUE(page->gallery().grids[1].cells.empty());
    EXPECT_EQ(grid(6)->count(), 12);
    // Many in a row: only the last one's cells stay.
    for (int m = 0; m < 5; ++m) modeList(6)->setCurrentIndex(m % 4);
    ASSERT_TRUE(built());
    // m % 4 runs 0, 1, 2, 3, 0, so the last choice is mode 0 and its cells are the ones expected.
    // The first 0 changes nothing, since the list already stands there.
    const std::vector<Image> serial = serialCells(landscape(), 6, 0, doc.background());
    const auto& cells = page->gallery().grids[6].cells;
    ASSERT_EQ(cells.size(), serial.size());
    for (size_t i = 0; i < serial.size(); ++i) EXPECT_TRUE(sameImage(serial[i], cells[i], "last_of_many")) << i;
}

// Applying again within one page starts from the base copy, not from the last result. Each
// expected picture is therefore computed from the untouched photo: cell 5 after cell 3 has to
// equal cell 5 alone.
TEST_F(EffectsPageUi, AnoOnTwoCellsReplacesTheFirstAndZrusitTakesItBack) {
    const Image photo = vx::test::smallPhoto();
    open(photo);
    page->enterEffects();  // "Barva" -> "Odstín"
    ASSERT_TRUE(built());
    auto* ok = child<QPushButton>("OkFilter");

    grid(0)->setSelectedIndex(3);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(sameImage(fullSize(photo, 0, 0, 3, doc.background()), doc.workingImage(), "cell3"));
    grid(0)->setSelectedIndex(5);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(sameImage(fullSize(photo, 0, 0, 5, doc.background()), doc.workingImage(), "cell5_alone"));
    EXPECT_TRUE(doc.baseCopy().sameAs(photo)) << "an apply leaves the base copy as it was";
    EXPECT_EQ(doc.history().undoCaption, "Undo Effects");

    // A double click on a cell applies that cell, replacing the last one too.
    ThumbGrid* g = grid(0);
    // The event goes to the viewport, the widget inside a scroll area that receives the mouse, and
    // cellRect supplies the position to hit there.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1).center());
    EXPECT_EQ(g->selectedIndex(), 1);
    EXPECT_TRUE(sameImage(fullSize(photo, 0, 0, 1, doc.background()), doc.workingImage(), "cell1_dblclick"));

    // Three applies have replaced one another by now, yet one click has to bring back the photo
    // itself and not the picture of cell 5.
    QTest::mouseClick(child<QPushButton>("EffectsUndo"), Qt::LeftButton);
    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "undone"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(EffectsPageUi, FullSizeAppliesReportTheirRowsToTheProgressGiven) {
    // Keeps the last report and counts the calls, so the test can check that the rows ran to the
    // end and that the end was announced once.
    struct Counter : vx::effects::Progress {
        int rowsCalls = 0, lastDone = 0, total = 0, finishedCalls = 0;
        void rows(int done, int t) override {
            ++rowsCalls;
            lastDone = done;
            total = t;
        }
        void finished() override { ++finishedCalls; }
    } progress;
    const Image photo = noiseImage(64, 200, 5);
    open(photo);
    // Set before the rebuild on purpose: the single finished() call expected below also shows that
    // the thumbnails do not report to this object, only the full-size run does.
    page->setProgress(&progress);
    ASSERT_TRUE(show(2, 0));  // "Rybí oko" reports its rows
    grid(2)->setSelectedIndex(4);
    child<QPushButton>("OkFilter")->click();
    EXPECT_TRUE(sameImage(fullSize(photo, 2, 0, 4, doc.background()), doc.workingImage(), "fish_eye"));
    EXPECT_GT(progress.rowsCalls, 0);
    // The photo is 200 rows high, so both the last row reported and the total have to be 200.
    EXPECT_EQ(progress.lastDone, 200);
    EXPECT_EQ(progress.total, 200);
    EXPECT_EQ(progress.finishedCalls, 1);
}

// Changing the category commits the working image to the base copy. The next effect then builds on
// the first, where a second apply on the same page would have replaced it.
TEST_F(EffectsPageUi, APageChangeCommitsSoTheNextEffectStacks) {
    const Image photo = vx::test::smallPhoto();
    open(photo);
    page->enterEffects();
    ASSERT_TRUE(built());
    grid(0)->setSelectedIndex(3);
    child<QPushButton>("OkFilter")->click();
    const Image first = doc.workingImage();
    // If cell 3 left the photo as it was, the later checks could not tell a stacked effect from
    // one run on the original.
    ASSERT_FALSE(first.sameAs(photo));

    // Created after enterEffects, so it counts only what the changes below send.
    QSignalSpy changed(page.get(), &vx::ui::EffectsPage::categoryChanged);
    page->showCategory(6);
    // Checked before any waiting, so the commit has to happen inside showCategory and not when the
    // rebuild ends.
    EXPECT_TRUE(doc.baseCopy().sameAs(first)) << "the page change commits at once";
    modeList(6)->setCurrentIndex(3);  // "Efekt noci"
    ASSERT_TRUE(built());
    // Two rebuilds were started but only one signal is expected: choosing another mode within a
    // category does not report a category change.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 6);
    // The thumbnails show the committed picture.
    const std::vector<Image> serial = serialCells(first, 6, 3, doc.background());
    ASSERT_EQ(page->gallery().grids[6].cells.size(), serial.size());
    EXPECT_TRUE(sameImage(serial[4], page->gallery().grids[6].cells[4], "from_first"));
    grid(6)->setSelectedIndex(2);
    child<QPushButton>("OkFilter")->click();
    // The expected picture is run on the first result instead of the photo, which is what makes
    // this a test of stacking.
    EXPECT_TRUE(sameImage(fullSize(first, 6, 3, 2, doc.background()), doc.workingImage(), "stacked"));
}

// Each arriving cell normally takes the selection, so a choice made while the grid fills could be
// lost. The page has to hold on to the chosen cell until the rebuild ends and apply that one.
TEST_F(EffectsPageUi, AnoWhileTheGridFillsAppliesTheChosenCellOnceItIsFull) {
    const Image photo = landscape();
    open(photo);
    page->enterEffects();
    ASSERT_TRUE(page->rebuilding());
    // Three cells are enough for index 2 to exist; waiting for all of them would leave nothing
    // filling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid(0)->count() >= 3; }, vx::ui::test::kRebuildTimeoutMs));
    // Whether the last cells are still coming or not, the chosen cell is the one applied.
    grid(0)->setSelectedIndex(2);
    child<QPushButton>("OkFilter")->click();
    ASSERT_TRUE(built());
    // Cells that arrived after the choice must not have moved the selection on to the last one.
    EXPECT_EQ(grid(0)->selectedIndex(), 2);
    EXPECT_TRUE(sameImage(fullSize(photo, 0, 0, 2, doc.background()), doc.workingImage(), "chosen_while_filling"));
    EXPECT_EQ(doc.history().undoCaption, "Undo Effects");
}

TEST_F(EffectsPageUi, NothingHappensWithoutAPicture) {
    // open() is left out, so the document never gets a picture, and the page has to refuse both
    // rebuilds and applies.
    makePage();  // the 1 x 1 start-up picture
    const Image before = doc.workingImage();
    page->enterEffects();
    EXPECT_FALSE(page->rebuilding());
    for (int k = 0; k < gal::kCategoryCount; ++k) {
        page->showCategory(k);
        EXPECT_FALSE(page->rebuilding());
        // Goes through every mode, since grid modes and panel modes both have to turn the click
        // away without touching the picture.
        for (int m = 0; m < modeList(k)->count(); ++m) {
            modeList(k)->setCurrentIndex(m);
            EXPECT_FALSE(page->rebuilding());
            child<QPushButton>("OkFilter")->click();  // panel modes too
        }
        EXPECT_EQ(grid(k)->count(), 0);
        EXPECT_TRUE(page->gallery().grids[size_t(k)].cells.empty());
    }
    EXPECT_TRUE(doc.workingImage().sameAs(before));
    EXPECT_FALSE(doc.canUndo());
    ASSERT_FALSE(messages.empty());
    // Every refused click has to give this same text; how many messages come is left open, only
    // that there is at least one.
    for (const std::string& m : messages) EXPECT_EQ(m, "No effect selected.");
}

TEST_F(EffectsPageUi, MissingDataPicturesAreReportedAndLeaveThePicture) {
    // Replaces the folder chosen in SetUp, and does so before the page is made, so none of its
    // lookups can use the full data.
    vx::setProgramDir(vx::test::scratchDir("effects_page_no_data"));
    const Image photo = vx::test::smallPhoto();
    open(photo);
    ASSERT_TRUE(show(1, 0));  // "Noční osvětlení": Data/Small/Night/0..17.jpg
    // One message for each of the 18 slots, in slot order: a picture that cannot be read neither
    // stops the rebuild nor hides the failures after it.
    ASSERT_EQ(messages.size(), 18u);
    EXPECT_NE(messages.front().find("Data/Small/Night/0.jpg"), std::string::npos) << messages.front();
    EXPECT_NE(messages.back().find("Data/Small/Night/17.jpg"), std::string::npos) << messages.back();
    // Emptied so that the next count covers only the apply.
    messages.clear();
    child<QPushButton>("OkFilter")->click();
    ASSERT_EQ(messages.size(), 1u);
    // The last slot, 17, is selected after the rebuild even though its thumbnail failed. The apply
    // therefore asks for picture 17, now from the full-size folder, and reports that one file.
    EXPECT_NE(messages.front().find("Data/Full/Night/17.jpg"), std::string::npos) << messages.front();
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(EffectsPageUi, TheInitialCategoryIsShownWithoutARebuildAndTabsChangeIt) {
    open(landscape());
    QSignalSpy changed(page.get(), &vx::ui::EffectsPage::categoryChanged);
    page->setInitialCategory(4);
    EXPECT_EQ(page->category(), 4);
    EXPECT_EQ(child<QTabWidget>("MegaTabs")->currentIndex(), 4);
    EXPECT_FALSE(page->rebuilding());
    // Setting the start category is silent. The single signal counted further down thus belongs to
    // the tab change alone.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(grid(4)->count(), 0);

    // The user's tab (the MegaTabs page) rebuilds its category and reports it.
    child<QTabWidget>("MegaTabs")->setCurrentIndex(2);
    ASSERT_TRUE(built());
    EXPECT_EQ(page->category(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    // The tab's first mode has 16 slots, so a full grid shows that changing the tab started the
    // rebuild by itself.
    EXPECT_EQ(grid(2)->count(), 16);
}

// Choosing texture paper without picking a texture is not an error that stops the apply: the page
// gives one message, draws all the same and records a step that can be undone.
TEST_F(EffectsPageUi, TexturePaperWithoutATextureSaysSoAndStillDraws) {
    const Image photo = vx::test::smallPhoto();
    open(photo);
    ASSERT_TRUE(show(5, 3));  // "Umělecký" -> "Kreslící tužka": the pencil panel over the grid
    auto* texturePaper = child<QRadioButton>("PenDText");
    ASSERT_NE(texturePaper, nullptr);
    QTest::mouseClick(texturePaper, Qt::LeftButton);
    // Confirms that the click reached the button; otherwise the rest would run with another kind
    // of paper.
    ASSERT_TRUE(texturePaper->isChecked());
    QTest::mouseClick(child<QPushButton>("OkFilter"), Qt::LeftButton);
    // Compares the whole list, so neither the rebuild nor the drawing may add a message of its
    // own.
    ASSERT_EQ(messages, std::vector<std::string>{"Please select texture."});
    EXPECT_EQ(doc.history().undoCaption, "Undo Effects") << "the drawing is one undo step";
    EXPECT_FALSE(doc.workingImage().sameAs(photo)) << "drawn on the unchanged photo as paper";
    QTest::mouseClick(child<QPushButton>("EffectsUndo"), Qt::LeftButton);
    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "undone"));
}
