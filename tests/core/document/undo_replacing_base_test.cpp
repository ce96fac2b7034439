// A step that replaces the whole picture takes its undo copy from the base copy: the same history as
// reverting to the base and then beginning the step, whatever preview the working picture shows.
#include <gtest/gtest.h>

#include "core/document/document.h"
#include "support/test_support.h"

namespace vx::document {
namespace {

TEST(UndoReplacingBase, RecordsWhatARevertThenAStepRecords) {
    struct Case {
        const char* name;
        bool afterUndo;  // a redo step is available before the new step
    };
    for (const Case c : {Case{"fresh", false}, Case{"after undo", true}}) {
        Document reverted, direct;
        for (Document* d : {&reverted, &direct}) {
            d->adoptPicture("photo.png", vx::test::noiseImage(40, 30, 1), {});
            d->beginUndoable("Undo Effects");
            d->setWorkingImage(vx::test::noiseImage(40, 30, 2));
            d->commitToBase();
            if (c.afterUndo) {
                ASSERT_TRUE(d->undo());
                d->commitToBase();
            }
            d->setWorkingImage(vx::test::noiseImage(40, 30, 3));  // a preview, not committed
        }
        reverted.revertToBase();
        reverted.beginUndoable("Undo Effects");
        const Image preview = direct.workingImage();
        direct.beginUndoableReplacingBase("Undo Effects");
        EXPECT_EQ(reverted.history(), direct.history()) << c.name;
        EXPECT_TRUE(vx::test::sameImage(reverted.undoCopy(), direct.undoCopy(), "undo")) << c.name;
        EXPECT_TRUE(vx::test::sameImage(direct.baseCopy(), direct.undoCopy(), "undo_is_base")) << c.name;
        EXPECT_TRUE(vx::test::sameImage(preview, direct.workingImage(), "untouched")) << c.name;
    }
}

}  // namespace
}  // namespace vx::document
