// Opening a photo lets go of the previous photo's undo and redo copies, and the history still works.
#include <gtest/gtest.h>

#include "core/document/document.h"
#include "support/test_support.h"

namespace vx::document {
namespace {

TEST(OpenPicture, FreesTheUndoAndRedoCopiesOfThePreviousPhoto) {
    Document doc;
    doc.adoptPicture("big.png", vx::test::noiseImage(300, 200, 1), {});
    doc.beginUndoable("Undo Effects");
    doc.setWorkingImage(vx::test::noiseImage(300, 200, 2));
    ASSERT_TRUE(doc.undo());  // now the undo and the redo copy both hold a 300 x 200 picture
    ASSERT_EQ(doc.redoCopy().width(), 300);

    const Image small = vx::test::noiseImage(4, 3, 3);
    doc.adoptPicture("small.png", small, {});
    EXPECT_EQ(doc.historyState(), HistoryState::Empty);
    EXPECT_TRUE(doc.undoCopy().empty());
    EXPECT_TRUE(doc.redoCopy().empty());
    EXPECT_TRUE(vx::test::sameImage(small, doc.baseCopy()));

    // The next step writes the undo copy first, so Undo brings back the small photo.
    doc.beginUndoable("Undo Effects");
    doc.setWorkingImage(Image::filled(4, 3, rgb(1, 2, 3)));
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(vx::test::sameImage(small, doc.workingImage()));
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.workingImage().at(0, 0), rgb(1, 2, 3));
}

}  // namespace
}  // namespace vx::document
