/*
 * Drives the main window through undo and redo, copying, closing and saving, and checks that the
 * buttons, menu captions, files on disk and the modified flag agree with the document. Each test
 * opens a generated picture first, and most then make one undoable change with change(). Dialogs
 * are answered through fixture fields such as saveAnswer and questionAnswer, which have to be set
 * before the action that asks. What the dialogs offered or reported is read back afterwards from
 * saveFilterSeen, questions and errors. The close paths are table driven, one CloseCase for each
 * way out of the question.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QClipboard>
#include <fstream>

#include "ui/document/jpeg_quality_dialog.h"
#include "app_fixture.h"
#include "ui/editor/editor_page.h"

using vx::ui::JpegQualityDialog;

using HistoryTest = vx::test::AppFixture;
using SaveTest = vx::test::AppFixture;

namespace {
// Makes one complete undoable edit that paints the whole picture in one colour, so a single pixel
// is enough to tell the states apart. The step is opened before the fill, which is why undo gives
// back the earlier colour, and the commit comes last so that the base copy takes the new picture.
void change(vx::document::Document& d, const std::string& caption, vx::Bgr c) {
    d.beginUndoable(caption);
    d.workingImage().fill(c);
    d.notifyImageChanged();
    d.commitToBase();
}
}  // namespace

TEST_F(HistoryTest, UndoRedoStatesAndCaptionsFollowTheDocument) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    auto* mUndo = form->findChild<QAction*>("MUndo");
    auto* mRedo = form->findChild<QAction*>("MRedo");
    auto* bUndo = form->findChild<QPushButton*>("UndoBT");
    auto* bRedo = form->findChild<QPushButton*>("RedoBT");
    change(form->document(), "Undo Text", vx::rgb(200, 0, 0));
    EXPECT_TRUE(mUndo->isEnabled());
    EXPECT_TRUE(bUndo->isEnabled());
    EXPECT_FALSE(mRedo->isEnabled());
    EXPECT_FALSE(bRedo->isEnabled());
    EXPECT_EQ(mUndo->text(), "Undo Text");
    // Two rounds show that undo and redo can be repeated on the same step: each round ends in the
    // state it began with. The menu and the button are used in turn, undo from one and redo from
    // the other, and both must follow.
    for (int round = 0; round < 2; ++round) {
        mUndo->trigger();
        EXPECT_EQ(form->document().workingImage().at(0, 0), vx::rgb(10, 20, 30));
        EXPECT_FALSE(mUndo->isEnabled());
        EXPECT_FALSE(bUndo->isEnabled());
        EXPECT_TRUE(mRedo->isEnabled());
        EXPECT_TRUE(bRedo->isEnabled());
        // The redo caption is the undo caption with its first word exchanged, so "Undo Text" turns
        // into "Redo Text".
        EXPECT_EQ(mRedo->text(), "Redo Text");
        EXPECT_EQ(bRedo->text(), "Obnovit");  // the buttons keep their captions
        bRedo->click();
        EXPECT_EQ(form->document().workingImage().at(0, 0), vx::rgb(200, 0, 0));
        EXPECT_EQ(mUndo->text(), "Undo Text");
        EXPECT_TRUE(bUndo->isEnabled());
        EXPECT_FALSE(bRedo->isEnabled());
    }
    // A new picture empties the history: the old picture cannot come back into it.
    openAnswer = picture("b.png", 30, 20);
    form->files().openWithDialog();
    EXPECT_FALSE(bUndo->isEnabled());
    EXPECT_FALSE(mUndo->isEnabled());
}

TEST_F(HistoryTest, CopyPutsTheWorkingImageOnTheClipboard) {
    makeForm();
    openAnswer = picture("a.png", 6, 4, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    form->findChild<QAction*>("MCopy")->trigger();
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_EQ(img.size(), QSize(6, 4));
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(10, 20, 30));
}

// ---- close query ----------------------------------------------------------------------------

struct CloseCase {
    // Becomes the last part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Whether an undoable change is made before closing; an unmodified document must close without
    // the question.
    bool modified;
    QMessageBox::StandardButton answer;
    const char* saveTo;  // "" cancels the save dialog; "<dir>" an unwritable place
    // The expected result of close(); the settings file must exist afterwards exactly when this is
    // true.
    bool closes;
    bool asked;
};

class CloseQuery : public vx::test::AppFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuery, Paths) {
    const CloseCase& c = GetParam();
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    if (c.modified) change(form->document(), "Undo Effects", vx::rgb(1, 1, 1));
    questionAnswer = c.answer;
    const std::string s = c.saveTo;
    // A null string cancels the save dialog. "saved.png" becomes a path directly in home, while
    // "<dir>" becomes a path below folders that do not exist, so the write fails after the user
    // has already said yes.
    saveAnswer = s.empty() ? QString() : QString::fromStdString(s == "<dir>" ? home + "/no/such/dir/x.png" : home + "/" + s);
    const bool closed = form->close();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(form->isVisible(), !c.closes);
    EXPECT_EQ(!questions.isEmpty(), c.asked);
    if (c.asked) {
        EXPECT_EQ(questions[0], "Potvrdit|Save the image with effects?");
    }
    // A close that was stopped must not lose the unsaved state, whether the user cancelled the
    // question, cancelled the save dialog or the write failed.
    if (!c.closes && c.modified) {
        EXPECT_TRUE(form->document().modified());
    }
    if (s == "saved.png") {
        EXPECT_TRUE(std::ifstream(home + "/saved.png").good());
    }
    // The failed write must be reported once, and the window stays open so that the user can
    // choose another place.
    if (s == "<dir>") {
        EXPECT_EQ(errors.size(), 1);
    }
    // Settings are written only when the window agreed to close.
    EXPECT_EQ(std::ifstream(home + "/Conf.ini").good(), c.closes);
}

// The unchanged case carries the answer Cancel on purpose of contrast with the second row: if the
// question were asked there, the window would stay open and the case would fail.
INSTANTIATE_TEST_SUITE_P(
    App, CloseQuery,
    ::testing::Values(CloseCase{"unchanged", false, QMessageBox::Cancel, "", true, false},
                      CloseCase{"cancel", true, QMessageBox::Cancel, "", false, true},
                      CloseCase{"no", true, QMessageBox::No, "", true, true},
                      CloseCase{"yes_saved", true, QMessageBox::Yes, "saved.png", true, true},
                      CloseCase{"yes_dialog_cancelled", true, QMessageBox::Yes, "", false, true},
                      CloseCase{"yes_write_failed", true, QMessageBox::Yes, "<dir>", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- save and export ----------------------------------------------------------------------

TEST_F(SaveTest, CancelledOrFailedSaveKeepsTheModifiedFlag) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    change(form->document(), "Undo Effects", vx::rgb(1, 1, 1));
    // The three attempts run on the same modified document: a cancelled dialog, an unwritable
    // path, then a good one. Only the last may clear the flag.
    saveAnswer.clear();
    EXPECT_FALSE(form->files().save());
    EXPECT_TRUE(form->document().modified());
    saveAnswer = QString::fromStdString(home + "/missing/dir/x.png");
    EXPECT_FALSE(form->files().save());
    EXPECT_TRUE(form->document().modified());
    saveAnswer = QString::fromStdString(home + "/ok.bmp");
    EXPECT_TRUE(form->files().save());
    EXPECT_FALSE(form->document().modified());
    EXPECT_EQ(vx::document::readImage(saveAnswer.toStdString()).at(0, 0), vx::rgb(1, 1, 1));
}

TEST_F(SaveTest, JpegAsksTheQualityWhichStaysForTheRun) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    EXPECT_TRUE(saveFilterSeen.isEmpty());
    saveAnswer = QString::fromStdString(home + "/q.jpg");
    // Starts at a value that no quality can have, so a dialog that never appears fails the
    // comparison with 80.
    int shownWith = -1;
    whenModal<JpegQualityDialog>([&](JpegQualityDialog* d) {
        auto* quality = d->findChild<QSpinBox*>("JComp");
        // Rejecting before the return closes the dialog, so save() can finish and the failure is
        // reported.
        if (!quality) {
            ADD_FAILURE() << "no JComp";
            d->reject();
            return;
        }
        shownWith = quality->value();
        EXPECT_EQ(d->windowTitle(), "JPEG komprese");
        quality->setValue(55);
        d->findChild<QPushButton*>("sButton1")->click();
    });
    ASSERT_TRUE(form->files().save());
    EXPECT_TRUE(saveFilterSeen.startsWith("JPEG"));  // selected at start
    EXPECT_EQ(shownWith, 80);
    EXPECT_EQ(form->files().jpegParams().quality, 55);
    // The second save must offer 55, the value accepted in the first one, not the initial 80.
    whenModal<JpegQualityDialog>([&](JpegQualityDialog* d) {
        shownWith = d->findChild<QSpinBox*>("JComp")->value();
        d->reject();  // the close button also takes the value
    });
    ASSERT_TRUE(form->files().save());
    EXPECT_EQ(shownWith, 55);
    EXPECT_TRUE(vx::document::readImage(saveAnswer.toStdString()).width() == 30);
}

TEST_F(SaveTest, ExportSelectsTheFileTypeWhichStays) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    saveAnswer = QString::fromStdString(home + "/exported");  // no extension: the type's is added
    form->findChild<QAction*>("MExportPNG")->trigger();
    EXPECT_TRUE(saveFilterSeen.startsWith("PNG"));
    EXPECT_TRUE(std::ifstream(home + "/exported.png").good());
    // An empty answer cancels the dialog, which is enough here because only the preselected file
    // type is examined.
    saveAnswer.clear();
    form->findChild<QAction*>("MSave")->trigger();
    EXPECT_TRUE(saveFilterSeen.startsWith("PNG"));
    form->findChild<QAction*>("MExportBMP")->trigger();
    EXPECT_TRUE(saveFilterSeen.startsWith("Windows bitmap"));
    EXPECT_EQ(saveFiltersSeen.size(), 5);
    EXPECT_TRUE(saveFiltersSeen[0].startsWith("TIFF"));
}

TEST_F(HistoryTest, UndoInTheEditorModeRefreshesTheEditorPreview) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    form->switchMode(vx::app::WorkButton::Editor);
    auto* page = form->findChild<vx::ui::EditorPage*>();
    change(form->document(), "Undo Edit", vx::rgb(1, 1, 1));
    // change() does announce the new picture, yet the preview keeps the opened colour until undo
    // or redo runs in the editor mode.
    EXPECT_EQ(page->previewPicture().at(0, 0), vx::rgb(10, 20, 30)) << "a change alone leaves the preview";
    form->undo();
    form->redo();
    EXPECT_EQ(page->previewPicture().at(0, 0), vx::rgb(1, 1, 1)) << "Redo in the editor refreshes it";
    form->setMode(vx::app::Mode::Effects);
    // The working image goes back to the opened colour here, so a preview still at (1, 1, 1) shows
    // that it was not refreshed.
    form->undo();
    EXPECT_EQ(page->previewPicture().at(0, 0), vx::rgb(1, 1, 1)) << "outside the editor the preview stays";
}
