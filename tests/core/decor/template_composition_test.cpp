/*
 * Checks how a photo is placed behind a card or collage template and merged with it. The first
 * tests cover the pure rules: fitting the photo into a card, covering a collage window, and
 * reading that window from a description text. The rest drive a document: a preview stacks canvas,
 * photo and template as three layers, applyTemplate merges them into one picture with an undo
 * step, and cancelTemplate goes back to the base copy. The previews take the photo from the base
 * copy, so it must be committed first. The red of the mask becomes the template's alpha.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/paths.h"
#include "core/decor/template_composition.h"
#include "core/decor/template_library.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

namespace fs = std::filesystem;
using document::Document;
using document::Rect;

// ---- the two placing rules ---------------------------------------------------------------------

struct FitCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation
    // other than underscores.
    const char* name;
    // The photo's size, then the template's.
    int pw, ph, tw, th;
    Rect expected;
};
class FitRule : public ::testing::TestWithParam<FitCase> {};
// The tighter side sets the scale: for 600 x 800 in 800 x 600 the limits are 720 and 540, so the
// height becomes 540 and the width 540 x 600 / 800 = 405.
TEST_P(FitRule, ScalesIntoNinetyPercentAndCentres) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fitPhotoRect(c.pw, c.ph, c.tw, c.th), c.expected);
}
// Halves round to the even number: 197.5 becomes 198, while the strip's 0.5 and 4.5 become 0 and
// 4. The strip's height would scale to almost nothing and is raised to one pixel.
INSTANTIATE_TEST_SUITE_P(
    Templates, FitRule,
    ::testing::Values(FitCase{"portrait_photo_landscape_frame", 600, 800, 800, 600, {198, 30, 405, 540}},  // 197.5 -> 198
                      FitCase{"square_photo_landscape_frame", 500, 500, 1000, 700, {185, 35, 630, 630}},
                      FitCase{"square_photo_turned_frame", 500, 500, 700, 1000, {35, 185, 630, 630}},
                      FitCase{"same_proportion_fits_width", 400, 300, 800, 600, {40, 30, 720, 540}},
                      // A strip keeps at least one pixel across.
                      FitCase{"endless_strip", 268435456, 1, 10, 10, {0, 4, 9, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoverCase {
    const char* name;
    int pw, ph;
    // Left, top, width and height; the last two are not a far corner.
    PhotoWindow win;
    Rect expected;
};
class CoverRule : public ::testing::TestWithParam<CoverCase> {};
// Here the larger scale wins, so no part of the window stays bare. A square photo in a window of
// 300 x 100 becomes 300 x 300, and the surplus of 200 is split in two, which moves the top from
// 200 to 100.
TEST_P(CoverRule, FillsTheWindowAndOverflowsEqually) {
    const CoverCase& c = GetParam();
    EXPECT_EQ(coverPhotoRect(c.pw, c.ph, c.win), c.expected);
}
INSTANTIATE_TEST_SUITE_P(
    Collages, CoverRule,
    ::testing::Values(
        // 267 pixels too wide: 133.5 rounds to the even 134 on the left.
        CoverCase{"landscape_photo_tall_window", 1600, 1200, {100, 150, 400, 500}, {-34, 150, 667, 500}},
        CoverCase{"square_photo_wide_window", 1000, 1000, {20, 200, 300, 100}, {20, 100, 300, 300}},
        CoverCase{"default_window", 640, 640, {}, {55, 55, 55, 55}},
        // 60000 x 1000000 pixels tall would not fit an int: the side stops at 2^30 (half of 2^30 - 1 rounds to even).
        CoverCase{"strip_in_wide_window", 1, 60000, {0, 0, 1000000, 1}, {0, -536870912, 1000000, 1 << 30}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DescriptionCase {
    const char* name;
    const char* text;
    PhotoWindow expected;
};
class DescriptionText : public ::testing::TestWithParam<DescriptionCase> {};
// A value that is not a whole number falls back to 55 by itself: y0=12px is dropped while y1=7
// next to it counts. Unknown keys and other sections are skipped.
TEST_P(DescriptionText, IsReadLeniently) { EXPECT_EQ(parseDescription(GetParam().text), GetParam().expected); }
// An unusable window is replaced as a whole. In the overflowing case x0 also returns to 55, since
// left plus width would pass the largest int.
INSTANTIATE_TEST_SUITE_P(
    Collages, DescriptionText,
    ::testing::Values(DescriptionCase{"complete", "[Frame]\r\nx0=100\r\ny0=150\r\nx1=400\r\ny1=500\r\n", {100, 150, 400, 500}},
                      DescriptionCase{"empty", "", {55, 55, 55, 55}},
                      DescriptionCase{"not_a_number", "[Frame]\nx0=abc\ny0=12px\ny1=7\n", {55, 55, 55, 7}},
                      DescriptionCase{"other_section", "[Other]\nx0=1\n[Frame]\nzoom=3\nx1=90\n", {55, 55, 90, 55}},
                      DescriptionCase{"negative_corner_kept", "[Frame]\nx0=-20\ny0=-1\n", {-20, -1, 55, 55}},
                      // A window without area or beyond any picture cannot place a photo.
                      DescriptionCase{"no_area", "[Frame]\nx1=0\ny1=-4\n", {55, 55, 55, 55}},
                      DescriptionCase{"overflowing", "[Frame]\nx0=2147483647\nx1=2000000000\n", {55, 55, 55, 55}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing description is no error, unlike a missing template or mask, which throws.
TEST(DescriptionFile, MissingFileGivesTheDefaults) {
    EXPECT_EQ(readDescriptionFile(test::scratchDir("no_description") + "/none.INI"), PhotoWindow{});
}

// ---- the composition on a document --------------------------------------------------------------

constexpr Bgr kPhoto = rgb(200, 30, 40);
// Differs clearly from the photo's colour and from the white canvas, so a merged pixel tells which
// layer it came from.
constexpr Bgr kFrame = rgb(20, 60, 220);

// Gives each test its own scratch folder as the program directory, together with a fresh document.
class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so that files written by one test cannot be picked up by
        // another.
        home_ = test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setProgramDir(home_);
    }
    // The program directory is shared by the whole process and would otherwise still point at this
    // test's folder.
    void TearDown() override { setProgramDir(""); }

    void setPhoto(const Image& img) {
        // The order counts: commitToBase makes the picture just set the base copy that the
        // previews read.
        doc_.setWorkingImage(img);
        doc_.commitToBase();
    }
    // A template of one colour whose mask is black (see-through) in the columns [cut0, cut1)
    // and white elsewhere; the mask's red carries a marker value at (0, 0) to follow turns.
    std::string writeTemplate(const std::string& relative, int w, int h, int cut0, int cut1, const std::string& maskPath = {}) {
        const std::string path = home_ + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        document::writeImage(path, Image::filled(w, h, kFrame));
        Image mask = Image::filled(w, h, rgb(255, 255, 255));
        for (int y = 0; y < h; ++y)
            for (int x = cut0; x < cut1; ++x) mask.set(x, y, rgb(0, 0, 0));
        // Set after the see-through columns, so the marker survives even when cut0 is 0.
        mask.set(0, 0, rgb(77, 0, 0));
        // Cards look for their mask at cardMaskPath; the collage tests pass a path under
        // Custom/InMask instead.
        const std::string m = maskPath.empty() ? cardMaskPath(path) : maskPath;
        fs::create_directories(fs::path(m).parent_path());
        // PNG content under the mask's name: the reader decodes what the file holds, losslessly.
        document::writeImage(m + ".png", mask);
        fs::rename(m + ".png", m);
        return path;
    }
    std::string home_;
    Document doc_;
};

TEST_F(Composition, CardPreviewBuildsThreeLayersOverAWhiteCanvas) {
    setPhoto(Image::filled(600, 800, kPhoto));
    const std::string t = writeTemplate("TempFrames/Oval.jpg", 800, 600, 300, 500);
    previewCardTemplate(doc_, {t, false});

    auto& L = doc_.layers();
    // Layer 0 is the canvas, 1 the photo and 2 the template on top.
    ASSERT_EQ(L.count(), 3);
    EXPECT_TRUE(test::sameImage(Image::filled(800, 600, rgb(255, 255, 255)), L[0].image, "canvas"));
    EXPECT_EQ(L.currentIndex(), kPhotoLayer);
    EXPECT_EQ(L[1].rect(), (Rect{198, 30, 405, 540}));
    EXPECT_TRUE(L[1].clippedToCanvas);
    // The layer keeps the photo's full 600 x 800 pixels; the 405 x 540 rectangle only says where
    // and how large it is shown.
    EXPECT_TRUE(test::sameImage(Image::filled(600, 800, kPhoto), L[1].image, "photo"));
    EXPECT_EQ(L[2].rect(), (Rect{0, 0, 800, 600}));
    EXPECT_FALSE(L[2].selectable);
    EXPECT_TRUE(L[2].locked);
    // The template is only partly opaque during the preview; the apply merges it at full strength.
    EXPECT_EQ(L[2].transparency, 200);
    // The marker's red of 77 arrives as alpha, which shows where the mask's top-left pixel went.
    EXPECT_EQ(L[2].image.alphaAt(0, 0), 77);
    EXPECT_EQ(L[2].image.alphaAt(400, 100), 0);
    EXPECT_EQ(L[2].image.alphaAt(700, 100), 255);
    EXPECT_TRUE(doc_.templateFlag());
    EXPECT_FALSE(doc_.history().undoMenu);
    EXPECT_FALSE(doc_.history().redoMenu);
}

TEST_F(Composition, PortraitTurnsTemplateAndMaskByAQuarter) {
    setPhoto(Image::filled(500, 500, kPhoto));
    const std::string t = writeTemplate("TempFrames/Wide.jpg", 1000, 700, 0, 0);
    previewCardTemplate(doc_, {t, false});
    EXPECT_EQ(doc_.layers()[1].rect(), (Rect{185, 35, 630, 630}));
    // Called on the same document, so the turned preview also has to replace the upright one. The
    // template is now 700 x 1000, and the photo's offsets swap from (185, 35) to (35, 185).
    previewCardTemplate(doc_, {t, true});
    const auto& L = doc_.layers();
    EXPECT_EQ(L[0].image.width(), 700);
    EXPECT_EQ(L[0].image.height(), 1000);
    EXPECT_EQ(L[2].rect(), (Rect{0, 0, 700, 1000}));
    EXPECT_EQ(L[1].rect(), (Rect{35, 185, 630, 630}));
    // Counter-clockwise: the former top-left corner ends at the bottom-left.
    EXPECT_EQ(L[2].image.alphaAt(0, 999), 77);
    // The marker has left this corner, and the rest of the mask is white because cut0 and cut1 are
    // both 0.
    EXPECT_EQ(L[2].image.alphaAt(0, 0), 255);
}

TEST_F(Composition, SecondPreviewShowsOnlyTheSecondTemplateWithTheFirstPhoto) {
    const Image photo = test::noiseImage(60, 40, 7);
    setPhoto(photo);
    const std::string a = writeTemplate("TempFrames/A.jpg", 100, 80, 10, 20);
    const std::string b = writeTemplate("TempFrames/B.jpg", 90, 120, 30, 60);
    previewCardTemplate(doc_, {a, false});
    previewCardTemplate(doc_, {b, false});
    const auto& L = doc_.layers();
    // Still three layers: the second preview replaces the first instead of stacking on it. The two
    // templates differ in size, so a leftover layer would show in the widths.
    ASSERT_EQ(L.count(), 3);
    EXPECT_EQ(L[0].image.width(), 90);
    EXPECT_EQ(L[2].image.width(), 90);
    EXPECT_EQ(L[2].image.height(), 120);
    EXPECT_TRUE(test::sameImage(photo, L[1].image, "photo_layer"));
    EXPECT_TRUE(test::sameImage(photo, doc_.baseCopy(), "base"));
}

TEST_F(Composition, ApplyMergesIntoTheTemplatesSizeAndUndoGivesThePhotoBack) {
    const Image photo = Image::filled(600, 800, kPhoto);
    setPhoto(photo);
    // See-through columns: [50, 150) outside the photo, [300, 500) over it.
    const std::string t = writeTemplate("TempFrames/Two.jpg", 800, 600, 50, 500);
    previewCardTemplate(doc_, {t, false});
    // Read back from disk rather than compared with kFrame, because a .jpg file need not return
    // the exact colour.
    const Image frame = document::readImage(t);
    ASSERT_EQ(applyTemplate(doc_), ApplyResult::Applied);

    ASSERT_EQ(doc_.layers().count(), 1);
    const Image& out = doc_.workingImage();
    EXPECT_EQ(out.width(), 800);
    EXPECT_EQ(out.height(), 600);
    EXPECT_FALSE(out.hasAlpha());
    EXPECT_EQ(out.at(400, 300), kPhoto);                   // mask 0 over the photo
    EXPECT_EQ(out.at(100, 300), rgb(255, 255, 255));       // mask 0 beside the photo: the canvas
    EXPECT_EQ(out.at(700, 300), frame.at(700, 300));       // mask 255: the template, opaque now
    EXPECT_FALSE(doc_.layers()[0].selectable);
    EXPECT_TRUE(doc_.templateFlag());
    EXPECT_EQ(doc_.history().undoCaption, "Undo Collage");
    EXPECT_TRUE(test::sameImage(photo, doc_.undoCopy(), "undo_copy"));
    // The base copy stays the bare photo after the apply, so a later preview does not frame the
    // framed picture.
    EXPECT_TRUE(test::sameImage(photo, doc_.baseCopy(), "base_after_apply"));

    ASSERT_TRUE(doc_.undo());
    EXPECT_TRUE(test::sameImage(photo, doc_.workingImage(), "after_undo"));
}

TEST_F(Composition, ApplyWithoutPreviewRecordsTheStepAndChangesNothing) {
    const Image photo = test::noiseImage(30, 20, 3);
    setPhoto(photo);
    // The step is recorded although there is nothing to merge, so undo becomes available and leads
    // back to an identical picture.
    EXPECT_EQ(applyTemplate(doc_), ApplyResult::NoTemplate);
    EXPECT_TRUE(test::sameImage(photo, doc_.workingImage(), "working"));
    EXPECT_TRUE(doc_.history().undoMenu);
    EXPECT_EQ(doc_.history().undoCaption, "Undo Collage");
    EXPECT_TRUE(test::sameImage(photo, doc_.undoCopy(), "undo_copy"));
    EXPECT_FALSE(doc_.templateFlag());
    ASSERT_TRUE(doc_.undo());
    EXPECT_TRUE(test::sameImage(photo, doc_.workingImage(), "after_undo"));
}

TEST_F(Composition, ApplyClearsARedoLeftFromBefore) {
    setPhoto(Image::filled(40, 30, kPhoto));
    // Opens a step and undoes it at once, only to have a redo waiting. The assertions make sure of
    // that, as the final check would prove nothing without it.
    doc_.beginUndoable("Undo Effects");
    ASSERT_TRUE(doc_.undo());
    ASSERT_TRUE(doc_.canRedo());
    const std::string t = writeTemplate("TempFrames/R.jpg", 50, 50, 10, 40);
    previewCardTemplate(doc_, {t, false});
    applyTemplate(doc_);
    EXPECT_FALSE(doc_.canRedo());
    EXPECT_TRUE(doc_.history().undoButton);
}

TEST_F(Composition, CancelReturnsToTheBaseCopy) {
    const Image photo = test::noiseImage(30, 20, 5);
    setPhoto(photo);
    previewCardTemplate(doc_, {writeTemplate("TempFrames/C.jpg", 50, 50, 10, 40), false});
    // Drops the template and canvas layers and leaves the photo as the only one.
    cancelTemplate(doc_);
    EXPECT_EQ(doc_.layers().count(), 1);
    EXPECT_TRUE(test::sameImage(photo, doc_.workingImage(), "after_cancel"));
}

TEST_F(Composition, UnreadableTemplateOrMaskLeavesTheDocumentAlone) {
    const Image photo = test::noiseImage(30, 20, 9);
    setPhoto(photo);
    const std::string t = writeTemplate("TempFrames/M.jpg", 50, 50, 10, 40);
    // The template can still be read, so the first failure comes from the mask alone; the second
    // comes from the template itself.
    fs::remove(cardMaskPath(t));
    EXPECT_THROW(previewCardTemplate(doc_, {t, false}), document::ImageIoError);
    EXPECT_THROW(previewCardTemplate(doc_, {home_ + "/TempFrames/none.jpg", false}), document::ImageIoError);
    EXPECT_THROW(previewCollage(doc_, {t}), document::ImageIoError);  // no Custom/InMask/M.jpg
    // After three failed previews there is still one layer, so no half-built stack may remain when
    // a file cannot be read.
    EXPECT_EQ(doc_.layers().count(), 1);
    EXPECT_FALSE(doc_.templateFlag());
    EXPECT_TRUE(test::sameImage(photo, doc_.workingImage(), "working"));
}

TEST_F(Composition, MaskOfAnotherSizeIsScaledToTheTemplate) {
    setPhoto(Image::filled(40, 30, kPhoto));
    const std::string t = writeTemplate("TempFrames/S.jpg", 50, 50, 0, 0);
    // Replaces the white 50 x 50 mask that writeTemplate stored with a black one of 10 x 10; the
    // rename overwrites the old file.
    document::writeImage(cardMaskPath(t) + ".png", Image::filled(10, 10, rgb(0, 0, 0)));
    fs::rename(cardMaskPath(t) + ".png", cardMaskPath(t));
    previewCardTemplate(doc_, {t, false});
    // The far corner lies outside the first 10 x 10 pixels, so a mask that was only copied in
    // without scaling would fail.
    EXPECT_EQ(doc_.layers()[2].image.alphaAt(49, 49), 0);
}

TEST_F(Composition, CollagePreviewCoversTheDescribedWindow) {
    setPhoto(Image::filled(1600, 1200, kPhoto));
    const std::string t = writeTemplate("Custom/Heart.jpg", 1200, 900, 100, 500, home_ + "/Custom/InMask/Heart.jpg");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the preview reads it.
    std::ofstream(home_ + "/Custom/Heart.INI") << "[Frame]\r\nx0=100\r\ny0=150\r\nx1=400\r\ny1=500\r\n";
    previewCollage(doc_, {t});
    const auto& L = doc_.layers();
    ASSERT_EQ(L.count(), 3);
    EXPECT_EQ(L[1].rect(), (Rect{-34, 150, 667, 500}));
    EXPECT_TRUE(L[1].clippedToCanvas);
    EXPECT_EQ(L[2].transparency, 200);
    EXPECT_EQ(L[2].image.alphaAt(0, 0), 77);
    // The collage preview leaves the history and the template flag to the apply.
    EXPECT_FALSE(doc_.templateFlag());
    ASSERT_EQ(applyTemplate(doc_), ApplyResult::Applied);
    EXPECT_EQ(doc_.workingImage().width(), 1200);
    EXPECT_EQ(doc_.workingImage().height(), 900);
    // Column 300 lies in the see-through part from 100 to 500, and the photo covers rows 150 to
    // 649, so the photo shows.
    EXPECT_EQ(doc_.workingImage().at(300, 400), kPhoto);
    EXPECT_TRUE(doc_.templateFlag());
    EXPECT_EQ(doc_.history().undoCaption, "Undo Collage");
}

TEST_F(Composition, CollageWithoutDescriptionUsesTheDefaultWindow) {
    setPhoto(Image::filled(300, 300, kPhoto));
    const std::string t = writeTemplate("Custom/Plain.jpg", 200, 200, 0, 0, home_ + "/Custom/InMask/Plain.jpg");
    // No .INI file was written next to this template, so the window falls back to 55 in all four
    // values.
    previewCollage(doc_, {t});
    EXPECT_EQ(doc_.layers()[1].rect(), (Rect{55, 55, 55, 55}));
}

TEST_F(Composition, CollagePreviewTakesThePhotoFromTheBaseCopy) {
    const Image photo = test::noiseImage(50, 40, 11);
    setPhoto(photo);
    // The working picture and the base copy now differ, so the photo layer shows which of them the
    // preview used.
    doc_.setWorkingImage(Image::filled(10, 10, kFrame));  // not committed
    const std::string t = writeTemplate("Custom/B.jpg", 80, 80, 0, 0, home_ + "/Custom/InMask/B.jpg");
    previewCollage(doc_, {t});
    EXPECT_TRUE(test::sameImage(photo, doc_.layers()[1].image, "photo_layer"));
}

}  // namespace
}  // namespace vx::decor
