/*
 * Drives a Document through edits, previews and file loads, and checks its pictures, its history
 * controls and what it tells its observers. An edit runs as begin, change, commit: the begin step
 * saves the picture for undo, the change touches the working image, and the commit copies that
 * into the base. Discarding or cancelling a preview goes back to the base, whereas undo swaps
 * between two saved states, so there is a single level of history. Recorder logs the notifications
 * so tests can count them, and the file tests add loading, reloading and failed loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::document {
namespace {

// Records what the document told the UI.
struct Recorder : DocumentObserver {
    std::vector<std::string> log;
    void imageChanged() override { log.push_back("image"); }
    void historyChanged() override { log.push_back("history"); }
    void modifiedChanged(bool m) override { log.push_back(m ? "modified" : "unmodified"); }
    void layersChanged() override { log.push_back("layers"); }
    void requestRepaint() override { log.push_back("repaint"); }
    void requestFit() override { log.push_back("fit"); }
    void requestScrollOnlyMouse() override { log.push_back("scroll"); }
    void editorPreviewRefresh() override { log.push_back("preview"); }
    int count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

// The default size is 3 by 2, so width and height cannot be swapped unnoticed; the grey value
// identifies which operation made the picture.
Image grey(int v, int w = 3, int h = 2) { return Image::filled(w, h, rgb(v, v, v)); }

// A finished editor-style operation: begin, change, commit.
void runOp(Document& d, const std::string& caption, int value) {
    // This must come before the change, because it saves the picture that undo will bring back.
    d.beginUndoable(caption);
    d.setWorkingImage(grey(value));
    d.commitToBase();
}

void expectControls(const Document& d, bool undo, bool redo) {
    // Menu item and button are separate flags that can differ, so this helper is only for states
    // where both should agree.
    const HistoryControls& c = d.history();
    EXPECT_EQ(c.undoMenu, undo);
    EXPECT_EQ(c.undoButton, undo);
    EXPECT_EQ(c.redoMenu, redo);
    EXPECT_EQ(c.redoButton, redo);
}

TEST(DocumentStart, EmptyPictureAndHistory) {
    Document d;
    EXPECT_EQ(d.workingImage().width(), 1);
    EXPECT_EQ(d.workingImage().height(), 1);
    EXPECT_EQ(d.workingImage().at(0, 0), kDefaultBackground);
    EXPECT_EQ(d.historyState(), HistoryState::Empty);
    expectControls(d, false, false);
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(d.templateFlag());
    EXPECT_FALSE(d.editorActive());
    EXPECT_TRUE(d.sourcePath().empty());
    EXPECT_TRUE(d.baseCopy().sameAs(d.workingImage()));
    // No commit has happened yet, so the discard has just the 1 by 1 start picture to fall back
    // on.
    d.layers().add(Layer(grey(9)));
    d.discardPreview();  // before anything was committed: still a picture
    EXPECT_TRUE(d.workingImage().sameAs(Image::filled(1, 1, kDefaultBackground)));
    EXPECT_FALSE(d.undo());
    EXPECT_FALSE(d.redo());
}

TEST(DocumentHistory, UndoRedoAlternateBetweenTwoStatesWithCaptions) {
    Document d;
    runOp(d, "Undo Edit", 10);
    runOp(d, "Undo Text", 20);
    EXPECT_EQ(d.historyState(), HistoryState::CanUndo);
    // Repeating the pair shows that neither saved picture is used up or overwritten: the values
    // stay 10 and 20 in each round.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(d.undo());
        EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
        EXPECT_TRUE(d.baseCopy().sameAs(grey(10)));
        EXPECT_EQ(d.historyState(), HistoryState::CanRedo);
        expectControls(d, false, true);
        // The caption is derived: "Undo Text" loses its first five characters and "Redo " goes in
        // front of "Text".
        EXPECT_EQ(d.history().redoCaption, "Redo Text");
        ASSERT_TRUE(d.redo());
        EXPECT_TRUE(d.workingImage().sameAs(grey(20)));
        EXPECT_TRUE(d.baseCopy().sameAs(grey(20)));
        expectControls(d, true, false);
        EXPECT_EQ(d.history().undoCaption, "Undo Text");
    }
}

TEST(DocumentHistory, CaptionDropsFiveCodePointsNotBytes) {
    Document d;
    // The five dropped letters take ten bytes in UTF-8. Cutting five bytes instead would split the
    // third letter and leave invalid text.
    runOp(d, "Отменить применение акцентирования", 10);
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.history().redoCaption, "Redo ить применение акцентирования");
    ASSERT_TRUE(d.redo());
    // Only the first swap loses letters. From then on the five characters dropped are exactly the
    // "Redo " or "Undo " put there before.
    EXPECT_EQ(d.history().undoCaption, "Undo ить применение акцентирования");
    // A caption shorter than five characters leaves nothing over, so the result is the bare
    // prefix.
    EXPECT_EQ(swapCaption("Redo ", "Undo"), "Redo ");
    // Six characters but seven bytes: dropping five characters leaves "t", where dropping five
    // bytes would leave "it".
    EXPECT_EQ(swapCaption("Redo ", "Vrátit"), "Redo t");
}

TEST(DocumentHistory, TwoOperationsThenUndoGivesTheFirstAndNoSecondUndo) {
    Document d;
    runOp(d, "Undo Edit", 10);
    runOp(d, "Undo Crop", 20);
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
    // The first operation is out of reach, since the second one took over the only undo slot.
    EXPECT_FALSE(d.canUndo());
    EXPECT_FALSE(d.undo());
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
}

TEST(DocumentHistory, NewOperationAfterUndoDisablesRedo) {
    Document d;
    runOp(d, "Undo Edit", 10);
    runOp(d, "Undo Crop", 20);
    ASSERT_TRUE(d.undo());
    // Starts from the restored grey 10, so that is what the new step saves; the redo picture, grey
    // 20, is given up.
    runOp(d, "Undo Mirror", 30);
    expectControls(d, true, false);
    EXPECT_FALSE(d.redo());
    EXPECT_TRUE(d.workingImage().sameAs(grey(30)));
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
    EXPECT_EQ(d.history().redoCaption, "Redo Mirror");
}

TEST(DocumentHistory, UndoDropsPreviewLayersWithoutFlattening) {
    Document d;
    runOp(d, "Undo Edit", 10);
    // Nothing is committed after this call, so undo has to work while an operation is still open.
    d.beginUndoable("Undo Collage");
    d.layers().add(Layer(grey(200), 0, 0));
    d.setTemplateFlag(true);
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
    // The working image was still grey 10 when undo ran. A flattened copy would have carried the
    // grey 200 layer into redo.
    EXPECT_TRUE(d.redoCopy().sameAs(grey(10)));  // the working image then, not the layers
}

TEST(DocumentHistory, RecordAloneEnablesOnlyTheButtonAndMenuItemsCanBeSwitchedOff) {
    Document d;
    // Without a caption there is nothing to show in the menu, so only the button changes.
    d.recordUndoStep();
    EXPECT_TRUE(d.history().undoButton);
    EXPECT_FALSE(d.history().undoMenu);
    EXPECT_EQ(d.historyState(), HistoryState::CanUndo);
    d.beginUndoable("Undo Collage");
    d.disableHistoryMenuItems();
    EXPECT_FALSE(d.history().undoMenu);
    EXPECT_TRUE(d.history().undoButton);
    // Undo depends on the history state and not on the menu flag, so switching the items off does
    // not lose the step.
    EXPECT_TRUE(d.undo());  // the button still works
}

TEST(DocumentHistory, EditorPreviewRefreshOnlyInModeOne) {
    Document d;
    Recorder r;
    d.addObserver(&r);
    runOp(d, "Undo Edit", 10);
    d.undo();
    d.redo();
    EXPECT_EQ(r.count("preview"), 0);
    d.setEditorActive(true);
    d.undo();
    d.redo();
    // One refresh comes from undo and one from redo.
    EXPECT_EQ(r.count("preview"), 2);
    // The recorder is declared after the document and so is destroyed first; it is unregistered
    // before that, as the document was given its address.
    d.removeObserver(&r);
}

TEST(DocumentFlags, ImageChangeSetsModifiedAndTellsOnce) {
    Document d;
    Recorder r;
    d.addObserver(&r);
    d.setWorkingImage(grey(5));
    d.notifyImageChanged();
    EXPECT_TRUE(d.modified());
    EXPECT_EQ(r.count("image"), 2);
    // Both calls report an image change, but the modified flag flips only on the first, and only a
    // flip is reported.
    EXPECT_EQ(r.count("modified"), 1);
    d.setModified(false);
    EXPECT_EQ(r.count("unmodified"), 1);
    d.removeObserver(&r);
}

TEST(DocumentPreview, DiscardCancelRevertSettle) {
    Document d;
    Recorder r;
    d.addObserver(&r);
    runOp(d, "Undo Edit", 10);
    d.setWorkingImage(grey(50));  // an effect apply: base left as it is
    d.layers().add(Layer(grey(99), 1, 1));

    d.discardPreview();
    EXPECT_EQ(d.layers().count(), 1);
    // Grey 50 was never committed, so the discard returns to grey 10, the last base.
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
    EXPECT_FALSE(d.layers().layer(0).selectable);
    EXPECT_EQ(r.count("fit"), 1);
    EXPECT_EQ(r.count("scroll"), 1);

    d.layers().add(Layer(grey(99)));
    d.cancelPreview();
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
    EXPECT_EQ(r.count("fit"), 1);  // cancel does not fit

    d.setWorkingImage(grey(60));
    d.layers().add(Layer(grey(99)));
    // Reverting replaces the working image only, which leaves the added layer in place for the
    // settle step further down.
    d.revertToBase();
    EXPECT_EQ(d.layers().count(), 2);  // layers untouched
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));

    // Settle with a pending preview discards it; with layer 0 alone it commits.
    d.setWorkingImage(grey(70));
    // Two layers are still present here, and that is what marks the preview as pending, so grey 70
    // is thrown away.
    d.settleOnModeChange();
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_TRUE(d.workingImage().sameAs(grey(10)));
    // Now layer 0 is alone, so the same call takes the other branch and grey 80 becomes the base.
    d.setWorkingImage(grey(80));
    d.settleOnModeChange();
    EXPECT_TRUE(d.baseCopy().sameAs(grey(80)));
    d.removeObserver(&r);
}

TEST(DocumentPreview, ClearingUsesTheBackgroundAndDropsAlpha) {
    Document d;
    d.setBackground(rgb(1, 2, 3));
    Image a = grey(9);
    a.ensureAlpha(10);
    d.layers().add(Layer(std::move(a)));
    // The added layer is the current one, so it gets cleared. Its alpha of 10 has to go too, or
    // the background colour would be nearly invisible.
    d.clearCurrentLayer();
    EXPECT_FALSE(d.layers().current().image.hasAlpha());
    EXPECT_EQ(d.layers().current().image.at(2, 1), rgb(1, 2, 3));
    d.removeUpperLayers();
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_EQ(d.workingImage().at(0, 0), rgb(1, 2, 3));
}

// Supplies two noise pictures of different sizes, 6 by 4 and 5 by 7, so a mix-up between them
// shows in the dimensions as well as the pixels.
class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratchDir("doc_files");
        first_ = dir_ + "/first.png";
        second_ = dir_ + "/second.png";
        writeImage(first_, test::noiseImage(6, 4, 1));
        writeImage(second_, test::noiseImage(5, 7, 2));
    }
    std::string dir_, first_, second_;
};

TEST_F(DocumentFiles, RestoreSourceBeforeAnythingOpenedLoadsNothingButCanUndo) {
    Document d;
    Recorder r;
    d.addObserver(&r);
    // Set without a commit, so the base still holds the 1 by 1 start picture when the restore
    // begins.
    d.setWorkingImage(grey(40, 2, 2));
    d.restoreSource();
    EXPECT_EQ(d.history().undoCaption, "Undo Restore Source");
    EXPECT_TRUE(d.history().undoMenu && d.history().undoButton);
    EXPECT_EQ(d.workingImage().width(), 2);  // nothing loaded: the cleared picture stays
    EXPECT_EQ(d.workingImage().at(0, 0), d.background());
    EXPECT_TRUE(d.baseCopy().sameAs(d.workingImage()));
    EXPECT_EQ(r.count("fit"), 0);
    ASSERT_TRUE(d.undo());
    // Getting grey 40 back shows that the undo step kept the working image and not the older base.
    EXPECT_TRUE(d.workingImage().sameAs(grey(40, 2, 2)));
    d.removeObserver(&r);
}

TEST_F(DocumentFiles, OpenResetsTheDocumentAndRestoreSourceReloads) {
    Document d;
    Recorder r;
    d.addObserver(&r);
    runOp(d, "Undo Edit", 10);
    d.setTemplateFlag(true);
    d.layers().add(Layer(grey(3)));
    d.openPicture(first_);
    const Image pic = readImage(first_);
    EXPECT_TRUE(d.workingImage().sameAs(pic));
    EXPECT_TRUE(d.baseCopy().sameAs(pic));
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_EQ(d.layers().layer(0).rect(), (Rect{0, 0, 6, 4}));
    EXPECT_EQ(d.historyState(), HistoryState::Empty);
    expectControls(d, false, false);
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(d.templateFlag());
    EXPECT_EQ(d.sourcePath(), first_);
    EXPECT_EQ(r.count("fit"), 1);

    runOp(d, "Undo Grayscale", 77);
    // Cleared so that the flag found set after the restore can only come from the restore itself.
    d.setModified(false);
    d.restoreSource();
    EXPECT_TRUE(d.workingImage().sameAs(pic));
    EXPECT_TRUE(d.baseCopy().sameAs(pic));
    EXPECT_TRUE(d.modified());  // the load is an image change
    // Still the one from opening: a restore keeps the view where it is.
    EXPECT_EQ(r.count("fit"), 1);
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(d.workingImage().sameAs(grey(77)));
    d.removeObserver(&r);
}

TEST_F(DocumentFiles, FailedOpenOrReloadLeavesEverythingAsItWas) {
    Document d;
    d.openPicture(first_);
    runOp(d, "Undo Edit", 10);
    // From here the undo copy, base and working image all differ (first picture, grey 10, grey
    // 20), so a partial reset would be noticed in whichever one it touched.
    d.setWorkingImage(grey(20));
    d.setTemplateFlag(true);
    d.layers().add(Layer(grey(3), 1, 0));
    const std::string garbage = dir_ + "/garbage.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // document tries to read it.
    std::ofstream(garbage) << "not a picture";

    for (const std::string& bad : {dir_ + "/missing.png", garbage}) {
        // Taken by value: a reference would follow the document and compare equal to itself.
        const HistoryControls controls = d.history();
        EXPECT_THROW(d.openPicture(bad), ImageIoError) << bad;
        EXPECT_TRUE(d.workingImage().sameAs(grey(20)));
        EXPECT_TRUE(d.baseCopy().sameAs(grey(10)));
        EXPECT_TRUE(d.undoCopy().sameAs(readImage(first_)));
        EXPECT_EQ(d.history(), controls);
        EXPECT_TRUE(d.modified());
        EXPECT_TRUE(d.templateFlag());
        EXPECT_EQ(d.sourcePath(), first_);
        EXPECT_EQ(d.layers().count(), 2);
    }

    // The document still remembers this path, so the reload fails. Loading therefore has to
    // succeed before the restore records an undo step or clears the picture.
    std::filesystem::remove(first_);
    const HistoryControls controls = d.history();
    EXPECT_THROW(d.restoreSource(), ImageIoError);
    EXPECT_EQ(d.history(), controls);
    EXPECT_TRUE(d.workingImage().sameAs(grey(20)));
    EXPECT_EQ(d.layers().count(), 2);
}

TEST_F(DocumentFiles, OpeningAfterAnOperationDisablesUndoButtonToo) {
    Document d;
    d.openPicture(first_);
    runOp(d, "Undo Sharpen", 10);
    d.openPicture(second_);
    EXPECT_FALSE(d.history().undoButton);
    EXPECT_FALSE(d.history().undoMenu);
    // The saved step belongs to the first picture and must not be put back into the second.
    EXPECT_FALSE(d.undo());
    EXPECT_EQ(d.sourcePath(), second_);
}

}  // namespace
}  // namespace vx::document
