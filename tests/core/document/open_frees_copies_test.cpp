// Opening a photo takes the decoded pixels as they are, lets go of the previous photo's undo and
// redo copies, and the history still works.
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

// The decoded picture becomes the working picture itself: no copy of its pixels on the way.
TEST(OpenPicture, TakesTheDecodedPixelsWithoutCopyingThem) {
    Document doc;
    Image decoded = vx::test::noiseImage(300, 200, 4);
    const Image expected = decoded;
    const uint8_t* pixels = decoded.data();
    doc.adoptPicture("photo.jpg", std::move(decoded), {});
    EXPECT_EQ(doc.workingImage().data(), pixels);
    EXPECT_TRUE(vx::test::sameImage(expected, doc.workingImage()));
    EXPECT_NE(doc.baseCopy().data(), pixels);  // the base is a copy of its own, for the next steps
    EXPECT_TRUE(vx::test::sameImage(expected, doc.baseCopy()));
}

}  // namespace
}  // namespace vx::document

