// The effect catalogue dialog: its fixed size, the eight picture buttons where the layout puts
// them with their captions, what each one signals, that every button closes it, and the pictures.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <map>
#include <vector>

#include "core/base/paths.h"
#include "core/gallery/gallery_fixture.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/gallery/effect_catalogue_dialog.h"

using vx::ui::EffectCatalogueDialog;

// Widgets need a QApplication before they can be built. Initialising this at namespace scope
// registers the environment before the tests run, and GoogleTest takes ownership of the pointer,
// so nothing here deletes it.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

// Small data pictures for every effect the examples run, in a scratch program folder.
class CatalogueDialog : public ::testing::Test {
protected:
    // Runs before the test body constructs its dialog, so the folder is in place when the pictures
    // are made.
    void SetUp() override { vx::test::galleryProgramDir(); }
    // The program folder is shared by the whole process, and the picture test switches it to one
    // without data. Setting it after each test keeps that choice from reaching the next one.
    void TearDown() override { vx::setProgramDir(""); }
};

enum class Signal { Category, Montage, None };

// One expected button. Row and column count from 1 and are only grouping keys, not pixels: the
// layout test learns the real edges from the geometry and then compares them within each group.
struct ButtonCase {
    const char* objectName;
    const char* caption;
    int row, column;
    Signal signal;
    // The argument expected from categoryChosen. It follows the category, not the place: the first
    // button sends 1 and the second 0. The montage row's -1 is never compared.
    int category;
};

// The catalogue as the user sees it: two rows of four pictures, "Zavřít" below on the right.
const ButtonCase kButtons[] = {
    {"CategoryButton1", "Osvětlení", 1, 1, Signal::Category, 1},
    {"CategoryButton0", "Barva", 1, 2, Signal::Category, 0},
    {"CategoryButton3", "Základní", 1, 3, Signal::Category, 3},
    {"CategoryButton2", "Geometrické", 1, 4, Signal::Category, 2},
    {"CategoryButton4", "Celek", 2, 1, Signal::Category, 4},
    {"CategoryButton5", "Umělecký", 2, 2, Signal::Category, 5},
    {"CategoryButton6", "Příroda", 2, 3, Signal::Category, 6},
    {"MontageButton", "Montáž", 2, 4, Signal::Montage, -1},
};

// Gives null when no tool button has that name, so the layout test asserts on the result before
// using it.
QToolButton* pictureButton(EffectCatalogueDialog& d, const char* name) { return d.findChild<QToolButton*>(name); }

// Renders the icon at the size the button draws it, as a QImage, so that pictures can be compared
// pixel by pixel.
QImage pictureOf(QToolButton* b) { return b->icon().pixmap(b->iconSize()).toImage(); }

// Compares each pixel with the top left one and stops at the first difference, so a single odd
// pixel is enough. An image without rows or columns gives false without reading a pixel.
bool hasDetail(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != img.pixel(0, 0)) return true;
    return false;
}

TEST_F(CatalogueDialog, IsTheFixedSeznamEfektuDialog) {
    EffectCatalogueDialog d;
    EXPECT_EQ(d.objectName(), "EffectCatalogueDialog");
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Seznam efektů"));
    EXPECT_EQ(d.minimumSize(), QSize(760, 408));
    EXPECT_EQ(d.maximumSize(), QSize(760, 408));
    // The search covers nested children too, so a ninth picture button missing from kButtons would
    // fail here. The closing button is a QPushButton and is not counted.
    EXPECT_EQ(d.findChildren<QToolButton*>().size(), 8);
}

TEST_F(CatalogueDialog, ButtonsCarryTheirCaptionsInTwoRowsOfFour) {
    EffectCatalogueDialog d;
    std::map<int, int> rowTop, columnLeft;
    std::vector<QRect> placed;
    QRect all;
    for (const ButtonCase& c : kButtons) {
        QToolButton* b = pictureButton(d, c.objectName);
        ASSERT_NE(b, nullptr) << c.objectName;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.objectName;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << c.objectName;  // picture above the caption
        // Read without showing the dialog, so the constructor itself must have put the buttons in
        // place.
        const QRect g = b->geometry();
        EXPECT_EQ(g.size(), QSize(177, 153)) << c.objectName;
        EXPECT_TRUE(QRect(QPoint(0, 0), QSize(760, 408)).contains(g)) << c.objectName;
        // One top per row, one left edge per column.
        EXPECT_EQ(rowTop.emplace(c.row, g.top()).first->second, g.top()) << c.objectName;
        // emplace stores an edge only for a new key and otherwise returns the stored one.
        // CategoryButton1 records the left edge of column 1, and CategoryButton4 is then compared
        // with it.
        EXPECT_EQ(columnLeft.emplace(c.column, g.left()).first->second, g.left()) << c.objectName;
        for (const QRect& other : placed) EXPECT_FALSE(other.intersects(g)) << c.objectName << " overlaps a button";
        placed.push_back(g);
        all = all.united(g);
    }
    // The sizes are asserted first because operator[] below would silently insert 0 for a missing
    // row or column.
    ASSERT_EQ(rowTop.size(), 2u);
    ASSERT_EQ(columnLeft.size(), 4u);
    EXPECT_LT(rowTop[1], rowTop[2]);
    for (int column = 1; column < 4; ++column) EXPECT_LT(columnLeft[column], columnLeft[column + 1]) << column;

    QPushButton* close = d.findChild<QPushButton*>("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QString::fromUtf8("Zavřít"));
    EXPECT_GT(close->geometry().top(), all.bottom());  // below the pictures
    EXPECT_GT(close->geometry().left(), columnLeft[4]);  // at the right
    // QRect::right() is left + width - 1, so 759 is the last pixel column of a dialog 760 wide;
    // 407 is likewise its last row.
    EXPECT_LE(close->geometry().right(), 759);
    EXPECT_LE(close->geometry().bottom(), 407);
}

TEST_F(CatalogueDialog, EveryButtonSignalsItsTargetAndClosesTheDialog) {
    EffectCatalogueDialog d;
    for (const ButtonCase& c : kButtons) {
        // New spies for each button start at zero, although the same dialog is opened again every
        // time.
        QSignalSpy categories(&d, &EffectCatalogueDialog::categoryChosen);
        QSignalSpy montage(&d, &EffectCatalogueDialog::montageChosen);
        // open() returns at once, unlike exec(), so the test can go on to click. It also resets
        // the result, so an Accepted left by the previous button cannot pass the check below.
        d.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d)) << c.objectName;
        QTest::mouseClick(pictureButton(d, c.objectName), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << c.objectName;
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.objectName;
        if (c.signal == Signal::Category) {
            ASSERT_EQ(categories.count(), 1) << c.objectName;
            EXPECT_EQ(categories.first().at(0).toInt(), c.category) << c.objectName;
            EXPECT_EQ(montage.count(), 0) << c.objectName;
        } else {
            EXPECT_EQ(categories.count(), 0) << c.objectName;
            EXPECT_EQ(montage.count(), 1) << c.objectName;
        }
    }
    // "Zavřít" closes with OK too, and asks for nothing.
    QSignalSpy categories(&d, &EffectCatalogueDialog::categoryChosen);
    QSignalSpy montage(&d, &EffectCatalogueDialog::montageChosen);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.findChild<QPushButton*>("CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(categories.count() + montage.count(), 0);
}

TEST_F(CatalogueDialog, PicturesShowDetailDifferPerButtonAndStayBetweenShowings) {
    EffectCatalogueDialog d;
    std::vector<QImage> pictures;
    for (const ButtonCase& c : kButtons) {
        const QImage pic = pictureOf(pictureButton(d, c.objectName));
        ASSERT_FALSE(pic.isNull()) << c.objectName;
        EXPECT_TRUE(hasDetail(pic)) << c.objectName;
        // Each picture is compared with all earlier ones, 28 pairs for eight buttons. The pictures
        // are stored in table order, so index i also names the button it looks like.
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_NE(pic, pictures[i]) << c.objectName << " looks like " << kButtons[i].objectName;
        pictures.push_back(pic);
    }
    // Made once: a program folder that lost its data pictures changes nothing at the next showing.
    vx::setProgramDir(vx::test::scratchDir("catalogue_dialog_no_data"));
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.accept();
    for (size_t i = 0; i < std::size(kButtons); ++i)
        EXPECT_EQ(pictureOf(pictureButton(d, kButtons[i].objectName)), pictures[i]) << kButtons[i].objectName;
}

}  // namespace
