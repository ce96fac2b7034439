// The frame page and the accent controls: names, captions, ranges and defaults of every control,
// the shadow box's enable rule, the status texts of an apply, and apply + Undo on the document.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <filesystem>

#include "core/base/paths.h"
#include "core/decor/accent_frame.h"
#include "core/decor/frame_generator.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/decor/accent_controls.h"
#include "ui/decor/frame_generator_page.h"
#include "ui/widgets/thumb_grid.h"

// Builds the frame page and the accent controls over a committed noise photo, sets their controls
// by object name and reads the outcome from the document and from the message signal. The expected
// pictures come from calling the core rendering functions directly with the same settings, so a
// control wired to the wrong setting shows up as a pixel difference. Neither widget gets a parent
// or is shown, so clicks go through the buttons' own click(). The environment registered on this
// line has to be in place before the tests start, because widgets need a running Qt application;
// googletest owns it.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

using vx::Image;

// The search covers all descendants, so a control may move to another layout or group box as long
// as it keeps its name. The failure is recorded with EXPECT because ASSERT cannot be used in a
// function that returns a value.
template <class T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Labels are looked up by their whole text, not by object name. The literal is decoded as UTF-8,
// without which the Czech letters would not match.
bool hasLabel(QWidget& w, const char* text) {
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(text)) return true;
    return false;
}

// A program folder with two frame pieces, and a committed photo.
class DecorPages : public ::testing::Test {
protected:
    void SetUp() override {
        // All tests of this fixture use the same folder name, so SetUp writes both pieces each
        // time; a test may then delete one without harming the next.
        home_ = vx::test::scratchDir("ui_decor_pages");
        std::filesystem::create_directories(home_ + "/SFrames");
        // The seeds 1, 2 and 3 give different noise for the two pieces and the photo, so a frame
        // made from the wrong piece cannot match the expected picture.
        vx::document::writeImage(home_ + "/SFrames/1.bmp", vx::test::noiseImage(40, 40, 1));
        vx::document::writeImage(home_ + "/SFrames/2.bmp", vx::test::noiseImage(40, 40, 2));
        vx::setProgramDir(home_);
        photo_ = vx::test::noiseImage(200, 150, 3);
        doc_.setWorkingImage(photo_);
        doc_.commitToBase();
    }
    // The program folder is process-wide and would otherwise stay set after the test.
    void TearDown() override { vx::setProgramDir(""); }
    std::string home_;
    Image photo_;
    vx::document::Document doc_;
};

// One expected slider: its range, its starting value and its tick interval, where 0 means that the
// interval is not checked.
struct SliderCase {
    const char* name;
    int lo, hi, value, tick;
};

TEST_F(DecorPages, FramePageControlsAndDefaults) {
    vx::ui::FrameGeneratorPage page(nullptr, doc_);
    for (const SliderCase& c : {SliderCase{"FWid", 1, 25, 7, 0}, SliderCase{"FSat", -100, 100, 7, 10},
                                SliderCase{"FHue", -100, 100, 7, 10}}) {
        QSlider* s = child<QSlider>(page, c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->minimum(), c.lo) << c.name;
        EXPECT_EQ(s->maximum(), c.hi) << c.name;
        EXPECT_EQ(s->value(), c.value) << c.name;
        if (c.tick) {
            EXPECT_EQ(s->tickInterval(), c.tick) << c.name;
        }
    }
    for (const char* label : {"Tloušťka", "Nasycení", "Nastavit odstín"}) EXPECT_TRUE(hasLabel(page, label)) << label;
    EXPECT_EQ(child<QCheckBox>(page, "SaveProp")->text(), QString::fromUtf8("Zachovat poměr stran"));
    EXPECT_TRUE(child<QCheckBox>(page, "SaveProp")->isChecked());
    EXPECT_EQ(child<QCheckBox>(page, "AdShad")->text(), QString::fromUtf8("Přidat stín"));
    EXPECT_FALSE(child<QCheckBox>(page, "AdShad")->isChecked());
    EXPECT_EQ(child<QPushButton>(page, "sButton9")->text(), QString::fromUtf8("Ano"));
    EXPECT_EQ(child<QPushButton>(page, "sButton12")->text(), QString::fromUtf8("Zrušit"));
    auto* grid = child<vx::ui::ThumbGrid>(page, "BFrames");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->count(), 2);
    EXPECT_EQ(grid->selectedIndex(), 0);
}

TEST_F(DecorPages, ShadowEnabledExactlyWhileProportionsAreNotKept) {
    vx::ui::FrameGeneratorPage page(nullptr, doc_);
    auto* keep = child<QCheckBox>(page, "SaveProp");
    auto* shadow = child<QCheckBox>(page, "AdShad");
    // The page starts with the proportions kept, so the shadow box starts disabled.
    EXPECT_FALSE(shadow->isEnabled());
    keep->click();
    EXPECT_FALSE(page.keepProportions());
    EXPECT_TRUE(shadow->isEnabled());
    shadow->click();
    EXPECT_TRUE(page.settings().innerShadow);
    // The rule must also hold when the setting is changed in code and not by a click on the box.
    page.setKeepProportions(true);
    EXPECT_FALSE(shadow->isEnabled());
    EXPECT_FALSE(page.settings().innerShadow);  // checked but disabled: no shadow
}

TEST_F(DecorPages, FrameApplyTellsTheStatusAndUndoes) {
    vx::ui::FrameGeneratorPage page(nullptr, doc_);
    // Attached after the page is built, so the count of two covers the apply alone.
    QSignalSpy spy(&page, &vx::ui::FrameGeneratorPage::message);
    child<QCheckBox>(page, "SaveProp")->click();  // free proportions: 200 + 2 * 14
    child<vx::ui::ThumbGrid>(page, "BFrames")->setSelectedIndex(1);
    child<QPushButton>(page, "sButton9")->click();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString("Please wait..."));
    EXPECT_EQ(spy.at(1).at(0).toString(), QString("The image has been framed"));
    // The default width of 7 makes a border of 14 pixels on either side, so 200 + 2 * 14 = 228.
    EXPECT_EQ(doc_.workingImage().width(), 228);
    // Everything except the proportions is left at the struct's defaults. The comparison therefore
    // also requires the page's starting values to agree with those defaults, and changing one side
    // alone breaks this test.
    vx::decor::FrameGeneratorSettings s;
    s.keepProportions = false;
    const Image expected =
        vx::decor::generateFrame(photo_, vx::document::readImage(home_ + "/SFrames/2.bmp"), s);
    EXPECT_TRUE(doc_.workingImage().sameAs(expected));
    EXPECT_EQ(doc_.history().undoCaption, "Undo Frame");
    // One undo must take back the whole apply, including the change of size.
    ASSERT_TRUE(doc_.undo());
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
}

// The number of row reports depends on how the renderer divides its work, so the test asks only
// for more than none, but the end must be reported exactly once.
struct CountingProgress : vx::effects::Progress {
    int reports = 0, finishedCount = 0;
    void rows(int, int) override { ++reports; }
    void finished() override { ++finishedCount; }
};

TEST_F(DecorPages, DoubleClickOnAPieceAppliesWithProgress) {
    vx::ui::FrameGeneratorPage page(nullptr, doc_);
    CountingProgress progress;
    page.setProgress(&progress);
    auto* grid = child<vx::ui::ThumbGrid>(page, "BFrames");
    // A signal emitted by hand does not move the grid's selection as a real double click would, so
    // the piece is selected first.
    grid->setSelectedIndex(1);
    emit grid->cellDoubleClicked(1);
    EXPECT_EQ(doc_.history().undoCaption, "Undo Frame");
    EXPECT_GT(progress.reports, 0);
    EXPECT_EQ(progress.finishedCount, 1);
    // The expected width comes from the layout function for a 200 x 150 photo, a 40 pixel piece,
    // width 7 and proportions kept, as the page stands by default.
    const vx::decor::FrameLayout L = vx::decor::frameLayout(200, 150, 40, 7, true);
    EXPECT_EQ(doc_.workingImage().width(), L.resultWidth);
}

TEST_F(DecorPages, FrameCancelRestoresTheBaseCopy) {
    vx::ui::FrameGeneratorPage page(nullptr, doc_);
    child<QPushButton>(page, "sButton9")->click();
    // Shows that the apply did change the picture; otherwise the check after Cancel would hold
    // even if Cancel did nothing.
    EXPECT_FALSE(doc_.workingImage().sameAs(photo_));
    child<QPushButton>(page, "sButton12")->click();
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
}

TEST_F(DecorPages, UnreadablePieceLeavesThePictureAndSaysSo) {
    vx::ui::FrameGeneratorPage page(nullptr, doc_);
    // The piece is deleted only after the page has listed it, so it is still the selected cell and
    // the failure comes when the apply reads it.
    std::filesystem::remove(home_ + "/SFrames/1.bmp");
    QSignalSpy spy(&page, &vx::ui::FrameGeneratorPage::message);
    child<QPushButton>(page, "sButton9")->click();
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
    EXPECT_FALSE(doc_.canUndo());
    // A failed apply also ends with a second message; only the text may not claim success.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_NE(spy.at(1).at(0).toString(), QString("The image has been framed"));
}

TEST_F(DecorPages, AccentControlsAndDefaults) {
    vx::ui::AccentControls acc(nullptr, doc_);
    auto* kind = child<QComboBox>(acc, "AcKind");
    // Eleven kinds take the indices 0 to 10, so the negative effect is the last entry.
    ASSERT_EQ(kind->count(), 11);
    EXPECT_EQ(kind->currentIndex(), 0);
    EXPECT_EQ(kind->itemText(0), QString::fromUtf8("Středně zesvětlené"));
    EXPECT_EQ(kind->itemText(10), QString::fromUtf8("Efekt negativu"));
    auto* width = child<QSlider>(acc, "AccWidth");
    EXPECT_EQ(width->minimum(), 1);
    EXPECT_EQ(width->maximum(), 100);
    EXPECT_EQ(width->value(), 25);
    EXPECT_TRUE(hasLabel(acc, "Typ efektu"));
    EXPECT_TRUE(hasLabel(acc, "Tloušťka rámu"));
    EXPECT_EQ(child<QRadioButton>(acc, "sRadioButton2")->text(), QString::fromUtf8("Standardní režim"));
    EXPECT_EQ(child<QRadioButton>(acc, "AcCont")->text(), QString::fromUtf8("Přidat obrys rámečku"));
    EXPECT_EQ(child<QRadioButton>(acc, "AcBlur")->text(), QString::fromUtf8("Rozšíření oblasti působnosti"));
    EXPECT_FALSE(child<QRadioButton>(acc, "sRadioButton2")->isChecked());
    // Of the three edge modes, the outline is the one chosen at the start.
    EXPECT_TRUE(child<QRadioButton>(acc, "AcCont")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(acc, "AcBlur")->isChecked());
    EXPECT_EQ(child<QPushButton>(acc, "sButton14")->text(), QString::fromUtf8("Pohled"));
    EXPECT_EQ(child<QPushButton>(acc, "sButton16")->text(), QString::fromUtf8("Zrušit"));
}

TEST_F(DecorPages, AccentApplyUsesTheControlsAndUndoes) {
    vx::ui::AccentControls acc(nullptr, doc_);
    child<QComboBox>(acc, "AcKind")->setCurrentIndex(10);
    child<QSlider>(acc, "AccWidth")->setValue(40);
    child<QRadioButton>(acc, "AcBlur")->click();
    child<QPushButton>(acc, "sButton14")->click();
    Image expected = photo_;
    // The combo box index serves directly as the kind, the slider value as the width, and the
    // AcBlur button stands for the feathered edge.
    vx::decor::renderAccentFrame(expected, {.kind = 10, .width = 40, .edge = vx::decor::AccentEdge::Feathered});
    EXPECT_TRUE(doc_.workingImage().sameAs(expected));
    EXPECT_EQ(doc_.history().undoCaption, vx::decor::kAccentUndoCaption);
    child<QPushButton>(acc, "sButton16")->click();
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
    // Cancel has already brought the photo back, so a second apply is needed to give the undo
    // below something visible to reverse.
    child<QPushButton>(acc, "sButton14")->click();
    ASSERT_TRUE(doc_.undo());
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
}

}  // namespace
