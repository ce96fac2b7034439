/*
 * Runs the Image menu commands on documents and checks the pixels, the undo caption, the copies
 * kept by the document and the messages sent to its observer. A table drives the simple commands,
 * once with the editor active and once without. The other tests cover the sizes and pixels of the
 * added shadow, the flattening over white, and the merging of layers that precedes a resize.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/editor/image_menu.h"
#include "editor_fixture.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"

namespace vx::editor {
namespace {

using vx::test::noiseImage;
using vx::test::sameImage;

// One row of the command table. command changes a whole document and byHand a bare picture, and
// both must end in the same pixels.
struct MenuCase {
    const char* name;
    std::function<void(document::Document&)> command;
    std::function<void(Image&)> byHand;
    const char* caption;
    bool refreshes;       ///< refreshes the editor preview in the editor mode
    bool commitsFirst;    ///< the base copy already holds the result when the refresh comes
};

TEST(ImageMenu, EachCommandItsCaptionEffectAndClosingOrder) {
    const MenuCase cases[] = {
        {"mirror", imageMirror, [](Image& i) { imageops::Flip(i, 0); }, "Undo Mirror", true, false},
        {"flip", imageFlip, [](Image& i) { imageops::Flip(i, 1); }, "Undo Flip", true, false},
        {"grey", [](document::Document& d) { imageGrayscale(d); }, [](Image& i) { imageops::ConvertToGray(i); },
         "Undo Grayscale", true, true},
        {"sharpen", [](document::Document& d) { imageSharpen(d); }, [](Image& i) { imageops::Sharpen(i, 10, 4); },
         "Undo Sharpen", false, false},
        {"shadow", imageAddShadow, addShadowRecipe, "Undo Add Shadow", true, true},
    };
    const Image src = noiseImage(45, 31, 51);
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        document::Document doc;
        test::load(doc, src, true);
        // Attached after load, so the messages sent while loading are not counted.
        test::Recorder rec(&doc);
        doc.addObserver(&rec);
        c.command(doc);
        // rec is declared after doc and so destroyed before it. Taking it out here keeps the
        // document from holding a pointer to a dead observer.
        doc.removeObserver(&rec);
        Image want = src;
        c.byHand(want);
        EXPECT_TRUE(sameImage(want, doc.workingImage(), std::string("menu_") + c.name));
        // Without this, a command and a hand version that both did nothing would pass the
        // comparison above.
        EXPECT_FALSE(want.sameAs(src));
        EXPECT_EQ(doc.history().undoCaption, c.caption);
        EXPECT_TRUE(sameImage(src, doc.undoCopy()));
        EXPECT_TRUE(sameImage(want, doc.baseCopy()));
        EXPECT_EQ(rec.count("preview"), c.refreshes ? 1 : 0);
        // The flag starts as false and is set during a refresh, so it tells nothing about a
        // command that sends none.
        if (c.refreshes) {
            // For mirror and flip the flag must be false: their refresh arrives while the base
            // copy still differs from the result, although the base copy has caught up by the time
            // the command returns.
            EXPECT_EQ(rec.baseCommittedAtRefresh, c.commitsFirst);
        }

        // Outside the editor mode nobody is asked to refresh.
        document::Document other;
        test::load(other, src, false);
        test::Recorder quiet(&other);
        other.addObserver(&quiet);
        c.command(other);
        other.removeObserver(&quiet);
        EXPECT_EQ(quiet.count("preview"), 0);
    }
}

// The height does not count: 2 x 50 is refused and 3 x 1 accepted.
TEST(ImageMenu, EnabledOnlyForPicturesWiderThanTwo) {
    document::Document doc;
    test::load(doc, Image::filled(2, 50, rgb(0, 0, 0)));
    EXPECT_FALSE(imageMenuEnabled(doc));
    test::load(doc, Image::filled(3, 1, rgb(0, 0, 0)));
    EXPECT_TRUE(imageMenuEnabled(doc));
}

TEST(AddShadow, RecipeNumbers) {
    struct Case {
        int width, radius, offset;
    };
    // The rows fit radius = width / 70 and offset = 0.8 * radius, both rounded to nearest with
    // halves to even. Width 35 gives 0.5 and so 0, while 36 gives 0.51 and so 1. The offset starts
    // from the rounded radius: for 105, 0.8 * 2 = 1.6 gives 2, where the unrounded 1.5 would give
    // 1.2 and so 1.
    const Case cases[] = {{700, 10, 8}, {35, 0, 0}, {36, 1, 1}, {105, 2, 2},  // Round(1.5) = 2, Round(1.6) = 2
                          {175, 2, 2},  // 2.5 -> 2, even
                          {245, 4, 3},  // 3.5 -> 4; 3.2 -> 3
                          {1, 0, 0}};
    for (const Case& c : cases) {
        const ShadowRecipe r = shadowRecipe(c.width);
        EXPECT_EQ(r.radius, c.radius) << c.width;
        EXPECT_EQ(r.offset, c.offset) << c.width;
    }
}

// The radius follows from the width alone, and both sides grow by the same 66 pixels: 700 to 766
// and 40 to 106. Half of that, 33, lies before the picture in each direction, which is where the
// offsets in the pixel check come from.
TEST(AddShadow, A700WidePictureGrowsBy66AndIsFittedAndCommitted) {
    document::Document doc;
    test::load(doc, Image::filled(700, 40, rgb(200, 100, 50)), true);
    test::Recorder rec(&doc);
    doc.addObserver(&rec);
    imageAddShadow(doc);
    doc.removeObserver(&rec);
    const Image& out = doc.workingImage();
    EXPECT_EQ(out.width(), 766);
    EXPECT_EQ(out.height(), 106);
    EXPECT_FALSE(out.hasAlpha());
    // Layer 0 has a width of its own, which must follow the growth of the working image.
    EXPECT_EQ(doc.layers().layer(0).width, 766);
    EXPECT_EQ(out.at(0, 0), rgb(255, 255, 255));           // far from the shadow: white
    EXPECT_EQ(out.at(33 + 350, 33 + 20), rgb(200, 100, 50));  // the picture itself, centred
    EXPECT_EQ(rec.count("fit"), 1);
    EXPECT_TRUE(sameImage(out, doc.baseCopy()));
}

// 30 / 70 rounds to 0, so radius and offset are both 0 and no shadow shows. The canvas still grows
// by one pixel, and the picture stays at the top left with column 30 and row 20 white.
TEST(AddShadow, NarrowPictureGetsOneWhiteColumnAndRow) {
    document::Document doc;
    const Image src = noiseImage(30, 20, 52);
    test::load(doc, src, false);
    imageAddShadow(doc);
    const Image& out = doc.workingImage();
    ASSERT_EQ(out.width(), 31);
    ASSERT_EQ(out.height(), 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(out.at(x, y), (x == 30 || y == 20) ? rgb(255, 255, 255) : src.at(x, y)) << x << ',' << y;
}

TEST(AddShadow, FlattenOverWhiteRoundsToNearest) {
    Image img = Image::filled(4, 1, rgb(0, 100, 255));
    // Creates the alpha channel, which has to exist before alphaRow can be written.
    img.ensureAlpha(255);
    const uint8_t alphas[] = {0, 128, 255, 51};
    for (int x = 0; x < 4; ++x) img.alphaRow(0)[x] = alphas[x];
    flattenOverWhite(img);
    EXPECT_FALSE(img.hasAlpha());
    EXPECT_EQ(img.at(0, 0), rgb(255, 255, 255));
    // a = 128: 0 -> 127 * 255 / 255 = 127; 100 -> (128 * 100 + 127 * 255) / 255 = 177.196 -> 177.
    EXPECT_EQ(img.at(1, 0), rgb(127, 177, 255));
    EXPECT_EQ(img.at(2, 0), rgb(0, 100, 255));
    // a = 51 (a fifth): 0 -> 204, 100 -> 20 + 204 = 224.
    EXPECT_EQ(img.at(3, 0), rgb(204, 224, 255));
}

TEST(ResizeCommand, FlattensADecorationAndUndoLeadsToTheUndecoratedPicture) {
    document::Document doc;
    const Image photo = Image::filled(10, 8, rgb(10, 20, 30));
    test::load(doc, photo, true);
    EXPECT_FALSE(prepareResize(doc));  // only layer 0: nothing to do
    EXPECT_FALSE(doc.canUndo());

    // A decoration in progress: the working image already shows something else, a half-transparent
    // layer 1 and a half-transparent layer 2 on top.
    doc.workingImage().fill(rgb(50, 50, 50));
    document::Layer frame(Image::filled(10, 8, rgb(250, 250, 250)));
    frame.transparency = 128;
    doc.layers().add(frame);
    // Placed at 3, 2 and 4 x 4 in size, the window covers columns 3 to 6 and rows 2 to 5. The
    // pixel at 4, 3 therefore lies in it, and 0, 0 under the frame alone.
    document::Layer window(Image::filled(4, 4, rgb(0, 0, 200)), 3, 2);
    // Set to a value other than the default so that the check at 4, 3 shows it has no effect on
    // the merge: the full 200 blue is expected.
    window.transparency = 10;
    doc.layers().add(window);

    ASSERT_TRUE(prepareResize(doc));
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_EQ(doc.history().undoCaption, "Отменить оформление фотографии");
    EXPECT_TRUE(doc.history().undoMenu);
    EXPECT_FALSE(doc.history().undoButton) << "only the menu item is enabled";
    // The undo copy is the photo as loaded, not the grey the working image was filled with, so a
    // single undo drops the whole decoration.
    EXPECT_TRUE(sameImage(photo, doc.undoCopy()));
    const Image& out = doc.workingImage();
    // 50 + ((128 * (250 - 50)) >> 8) = 150 under the frame; layer 2 opaque on top.
    EXPECT_EQ(out.at(0, 0), rgb(150, 150, 150));
    EXPECT_EQ(out.at(4, 3), rgb(0, 0, 200));
    EXPECT_TRUE(sameImage(photo, doc.baseCopy()));  // the base copy is not committed here
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(sameImage(photo, doc.workingImage()));
    EXPECT_EQ(doc.history().redoCaption, "Redo ить оформление фотографии");
}

}  // namespace
}  // namespace vx::editor
