// The texture picker: what it lists from the program folder's Textures, in which order, and what
// "ANO", "Zrušit" and a double click leave as the selection.
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/widgets/texture_picker_dialog.h"
#include "ui/widgets/thumb_grid.h"

using vx::ui::TexturePickerDialog;
using vx::ui::ThumbGrid;

// Registered during static initialisation, so it is in place before any test runs. GoogleTest
// takes ownership of the environment, so nothing here deletes it.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

// A program folder whose Textures holds `pictures` (readable) and `junk` (files that are not
// pictures); the folder is pointed at until the end of the test.
class TexturePicker : public ::testing::Test {
protected:
    // Call this before building the dialog that should see the folder. The folder is named after
    // the running test, and a test that calls this repeatedly gets the same name each time, so
    // exact counts rely on scratchDir() handing back an emptied folder.
    void makeLibrary(std::initializer_list<const char*> pictures, std::initializer_list<const char*> junk = {}) {
        home_ = vx::test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::string textures = home_ + "/Textures";
        std::filesystem::create_directories(textures);
        int n = 0;
        for (const char* name : pictures) {
            // Gives each picture its own shade: 20, 30, 40 and so on. The value fits a byte for up
            // to 24 pictures, the last being 250.
            const uint8_t v = uint8_t(20 + 10 * n++);
            vx::document::writeImage(textures + "/" + name, vx::Image::filled(30, 20, vx::rgb(v, 200, 100)));
        }
        // Junk may carry a picture's extension, as "0.png" does below, so leaving it out has to
        // come from trying to read it and not from its name.
        for (const char* name : junk) {
            FILE* f = std::fopen((textures + "/" + name).c_str(), "wb");
            std::fputs("not a picture", f);
            std::fclose(f);
        }
        vx::setProgramDir(home_);
    }
    // The program folder is process-wide state, so it is reset here to keep one test's library
    // from reaching the next.
    void TearDown() override { vx::setProgramDir(""); }

    QString texture(const char* name) const { return QDir(QString::fromStdString(home_ + "/Textures")).filePath(name); }
    // Finds the child by type and object name and gives null if there is none. The first test
    // asserts that these children exist; the others use the pointers directly.
    static ThumbGrid* grid(TexturePickerDialog& d) { return d.findChild<ThumbGrid*>("MV1"); }
    static QPushButton* button(TexturePickerDialog& d, const char* name) { return d.findChild<QPushButton*>(name); }

    // choose() with `actions` run once the dialog shows; a dialog they leave open is cancelled,
    // so a failed step cannot hang the test.
    static bool chooseWith(TexturePickerDialog& d, std::function<void()> actions) {
        // The timer fires once choose() runs its event loop, which is why it is armed before that
        // call. With the dialog as context object, the callback is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, &d, [&d, actions] {
            if (QTest::qWaitForWindowExposed(&d)) actions();
            if (d.isVisible()) d.reject();
        });
        return d.choose();
    }
    // cellRect() is in viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    static void clickCell(TexturePickerDialog& d, int i) {
        QTest::mouseClick(grid(d)->viewport(), Qt::LeftButton, {}, grid(d)->cellRect(i).center());
    }

    std::string home_;
};

TEST_F(TexturePicker, IsTheTexturyDialogWithAWhiteGridOf70PixelCells) {
    makeLibrary({"a.png"});
    TexturePickerDialog d;
    EXPECT_EQ(d.objectName(), "TexturePickerDialog");
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Textury"));
    ThumbGrid* g = grid(d);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->cellSize(), QSize(70, 70));
    EXPECT_EQ(g->background(), QColor(Qt::white));
    EXPECT_FALSE(g->cellBorders());
    // Asserted before the captions are read below, since a missing button would be a null pointer
    // there.
    ASSERT_NE(button(d, "sButton32"), nullptr);
    ASSERT_NE(button(d, "CancelButton"), nullptr);
    EXPECT_EQ(button(d, "sButton32")->text(), QString::fromUtf8("ANO"));
    EXPECT_EQ(button(d, "CancelButton")->text(), QString::fromUtf8("Zrušit"));
}

TEST_F(TexturePicker, ListsReadablePicturesInFileManagerOrderAndSelectsTheFirst) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> pictures, junk;
        std::vector<const char*> listed;
    };
    // Digits compare by value, so 2 comes before 10 and "02_parchment" falls between 1 and 11.
    // Letters compare without regard to case: "b.png" precedes "Canvas.png", although a plain byte
    // comparison would put the capital first.
    const Case cases[] = {
        {"numbers_by_value", {"10.png", "9.jpg", "2.png", "1.png"}, {}, {"1.png", "2.png", "9.jpg", "10.png"}},
        {"numbered_names", {"12_cork.jpg", "02_parchment.jpg", "1_paper.png", "11_leather.png"}, {},
         {"1_paper.png", "02_parchment.jpg", "11_leather.png", "12_cork.jpg"}},
        {"case_and_letters", {"b.png", "Canvas.png", "a2.png", "a10.png"}, {}, {"a2.png", "a10.png", "b.png", "Canvas.png"}},
        {"unreadable_skipped", {"2.png", "1.png"}, {"0.png", "notes.txt", "3.jpg"}, {"1.png", "2.png"}},
    };
    for (const Case& c : cases) {
        makeLibrary(c.pictures, c.junk);
        std::filesystem::create_directories(home_ + "/Textures/sub");  // folders are not listed
        TexturePickerDialog d;
        ThumbGrid* g = grid(d);
        // Fatal on a mismatch, because the loop below indexes `listed` by the grid's count.
        ASSERT_EQ(g->count(), int(c.listed.size())) << c.name;
        for (int i = 0; i < g->count(); ++i) EXPECT_EQ(g->path(i), texture(c.listed[size_t(i)])) << c.name << " " << i;
        EXPECT_EQ(g->selectedIndex(), 0) << c.name;
        EXPECT_EQ(d.selectedTexture(), texture(c.listed[0])) << c.name;
        EXPECT_EQ(g->caption(0), QString()) << c.name;
    }
}

TEST_F(TexturePicker, EmptyOrMissingFolderHasNoSelectionAndChoosesNothing) {
    // An empty folder and a missing one must look the same to the user: no cells, index -1 and an
    // empty path. If "ANO" leaves the dialog open, chooseWith() rejects it, so choose() has to
    // give false either way.
    for (bool folderExists : {false, true}) {
        makeLibrary({});
        if (!folderExists) std::filesystem::remove_all(home_ + "/Textures");
        TexturePickerDialog d;
        EXPECT_EQ(grid(d)->count(), 0);
        EXPECT_EQ(grid(d)->selectedIndex(), -1);
        EXPECT_TRUE(d.selectedTexture().isEmpty());
        EXPECT_FALSE(chooseWith(d, [&] { QTest::mouseClick(button(d, "sButton32"), Qt::LeftButton); }))
            << folderExists;
    }
}

TEST_F(TexturePicker, AnoChoosesZrusitTakesBackAndTheSelectionStaysBetweenShowings) {
    makeLibrary({"1.png", "2.png", "3.png", "4.png"});
    TexturePickerDialog d;
    ASSERT_EQ(grid(d)->count(), 4);

    // "ANO" after a click on the third cell.
    EXPECT_TRUE(chooseWith(d, [&] {
        clickCell(d, 2);
        QTest::mouseClick(button(d, "sButton32"), Qt::LeftButton);
    }));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.selectedTexture(), texture("3.png"));

    // The next showing opens on it; "Zrušit" after another click keeps it.
    int shownWith = -1;
    EXPECT_FALSE(chooseWith(d, [&] {
        // Read before the click, which would otherwise overwrite the index the dialog opened with.
        shownWith = grid(d)->selectedIndex();
        clickCell(d, 0);
        QTest::mouseClick(button(d, "CancelButton"), Qt::LeftButton);
    }));
    EXPECT_EQ(shownWith, 2);
    EXPECT_FALSE(d.isVisible());
    // The click moved the selection to the first cell, so getting "3.png" back shows that
    // cancelling restores the earlier choice.
    EXPECT_EQ(d.selectedTexture(), texture("3.png"));

    // "ANO" without a new click keeps choosing the same texture.
    EXPECT_TRUE(chooseWith(d, [&] { QTest::mouseClick(button(d, "sButton32"), Qt::LeftButton); }));
    EXPECT_EQ(d.selectedTexture(), texture("3.png"));
}

TEST_F(TexturePicker, DoubleClickChoosesTheCell) {
    makeLibrary({"1.png", "2.png"});
    TexturePickerDialog d;
    EXPECT_TRUE(chooseWith(d, [&] {
        // No button is pressed here: the double click alone has to select cell 1 and accept the
        // dialog.
        QTest::mouseDClick(grid(d)->viewport(), Qt::LeftButton, {}, grid(d)->cellRect(1).center());
    }));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.selectedTexture(), texture("2.png"));
}

}  // namespace
