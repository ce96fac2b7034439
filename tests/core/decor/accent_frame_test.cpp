/*
 * Checks how an accent frame changes a band along the four edges of a photo. The sizes are tested
 * first, then the selection mask built from them, then whole renders. The operation tests run the
 * same operation on a full copy of the photo: pixels in the band must match that copy, and pixels
 * inside it must match the untouched photo. The last test goes through a Document, where the frame
 * has to start from the base copy, so that applying it again replaces the earlier frame and a
 * single undo removes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/image.h"
#include "core/decor/accent_frame.h"
#include "core/document/document.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

// The band is W x width / 500 with halves to even: 1000 x 25 / 500 = 50 and 600 x 100 / 500 = 120.
TEST(AccentFrame, BandWidthFollowsTheWidthOnly) {
    EXPECT_EQ(accentBandWidth(1000, 25), 50);
    EXPECT_EQ(accentBandWidth(600, 100), 120);
    EXPECT_EQ(accentBandWidth(1250, 1), 2);  // 2.5 rounds to the even 2
    EXPECT_EQ(accentBandWidth(1750, 1), 4);  // 3.5 rounds to the even 4
}

// The thickness is W / 800, rounded, plus one, so even a small photo gets a line: 300 / 800 rounds
// to 0 and gives 1.
TEST(AccentFrame, LineThicknessRoundsHalvesToEven) {
    EXPECT_EQ(accentLineThickness(2000), 3);  // 2.5 -> 2, plus one
    EXPECT_EQ(accentLineThickness(3000), 5);  // 3.75 -> 4, plus one
    EXPECT_EQ(accentLineThickness(300), 1);
}

// A portrait photo 600 x 1000 with AccWidth 100: f = 120 at the top and bottom too.
TEST(AccentFrame, MaskSelectsTheSameBandOnAllFourSides) {
    const std::vector<uint8_t> m = accentMask(600, 1000, 120, false);
    auto at = [&](int x, int y) { return m[size_t(y) * 600 + x]; };
    // Both sides of each boundary are probed. The left band is columns 0 to 119, and the right one
    // starts at 600 - 120 = 480; the bottom one starts at row 1000 - 120 = 880.
    EXPECT_EQ(at(119, 500), 255);
    EXPECT_EQ(at(120, 500), 0);
    EXPECT_EQ(at(479, 500), 0);
    EXPECT_EQ(at(480, 500), 255);
    EXPECT_EQ(at(300, 119), 255);
    EXPECT_EQ(at(300, 120), 0);
    EXPECT_EQ(at(300, 879), 0);
    EXPECT_EQ(at(300, 880), 255);
}

TEST(AccentFrame, BandThatMeetsItselfSelectsEverything) {
    // Two bands of 60 rows overlap on a photo 100 rows high, so no unselected row is left between
    // them.
    const std::vector<uint8_t> m = accentMask(600, 100, 60, false);
    for (uint8_t v : m) ASSERT_EQ(v, 255);
}

TEST(AccentFrame, FeatheredMaskFadesInwards) {
    const std::vector<uint8_t> m = accentMask(400, 400, 40, true);
    auto at = [&](int x) { return int(m[size_t(200) * 400 + x]); };
    EXPECT_GT(at(0), 200);
    EXPECT_GT(at(30), at(50));
    EXPECT_GT(at(40), 0);
    EXPECT_LT(at(40), 255);
    EXPECT_GT(at(50), 0);  // the fade reaches past the band's inner edge
    // Along the middle row the mask may stay level or fall towards the centre, but must not rise
    // again.
    for (int x = 1; x < 200; ++x) ASSERT_LE(at(x), at(x - 1)) << x;
}

// 1000 x 800 with AccWidth 25: a 50-pixel band, blurred with radius round(1000 / 375) = 3.
TEST(AccentFrame, BlurBandOfFiftyWithRadiusThree) {
    const Image photo = test::noiseImage(1000, 800, 21);
    Image img = photo;
    renderAccentFrame(img, {.kind = 3, .width = 25, .edge = AccentEdge::Sharp});
    // The expected band comes from blurring the whole photo, so pixels next to the band's inner
    // edge also mix in colours from beyond it. Blurring a cut-out band would differ at (49, 400).
    Image blurred = photo;
    imageops::Blur(blurred, 3);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{49, 400}, std::pair{500, 49}, std::pair{950, 799}}) {
        EXPECT_EQ(img.at(x, y), blurred.at(x, y)) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{50, 400}, std::pair{500, 50}, std::pair{949, 749}}) {
        EXPECT_EQ(img.at(x, y), photo.at(x, y)) << x << "," << y;
    }
    // 1000 / 375 is about 2.67, so cutting off the fraction would give radius 2. Three points are
    // compared because a single noisy pixel could match by chance.
    Image radius2 = photo;
    imageops::Blur(radius2, 2);
    EXPECT_FALSE(img.at(10, 10) == radius2.at(10, 10) && img.at(20, 300) == radius2.at(20, 300) &&
                 img.at(600, 5) == radius2.at(600, 5));
}

struct KindCase {
    int kind;
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
};

class AccentKinds : public ::testing::TestWithParam<KindCase> {};

// Each item runs its operation on the band and nothing inside it.
TEST_P(AccentKinds, OperationChangesTheBandOnly) {
    const int kind = GetParam().kind;
    const Image photo = test::noiseImage(400, 300, 30 + uint64_t(kind));
    Image img = photo;
    renderAccentFrame(img, {.kind = kind, .width = 25, .edge = AccentEdge::Sharp});
    Image whole = photo;
    // The operation gets the photo's width as well, because the blur radius depends on it.
    runAccentOperation(whole, kind, 400);
    const int f = accentBandWidth(400, 25);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool band = x < f || y < f || x >= 400 - f || y >= 300 - f;
            ASSERT_EQ(img.at(x, y), band ? whole.at(x, y) : photo.at(x, y)) << x << "," << y;
        }
    // Without this check, an operation that did nothing would pass the loop above.
    EXPECT_FALSE(whole.sameAs(photo));
}

INSTANTIATE_TEST_SUITE_P(
    Accent, AccentKinds,
    ::testing::Values(KindCase{0, "lighter"}, KindCase{1, "much_lighter"}, KindCase{2, "darker"},
                      KindCase{3, "blur"}, KindCase{4, "sepia"}, KindCase{5, "red"}, KindCase{6, "blue"},
                      KindCase{7, "green"}, KindCase{8, "contrast"}, KindCase{9, "hue"}, KindCase{10, "negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccentFrame, OperationsAreTheListedOnes) {
    const Image photo = test::noiseImage(64, 48, 9);
    // Runs the kind and the expected call on separate copies of one photo and compares the whole
    // results. Kind 3 is left out here because the blur test covers it.
    auto expectOp = [&](int kind, auto op) {
        Image a = photo, b = photo;
        runAccentOperation(a, kind, 64);
        op(b);
        EXPECT_TRUE(a.sameAs(b)) << "kind " << kind;
    };
    using namespace imageops;
    expectOp(0, [](Image& i) { HSLvar(i, 0, 0, 20); });
    expectOp(1, [](Image& i) { HSLvar(i, 0, 0, 50); });
    expectOp(2, [](Image& i) { AdjustBrightnessContrastSaturation(i, -50, 0, 0); });
    // The four tints differ only in the first argument of Colorize.
    expectOp(4, [](Image& i) { Colorize(i, 40, 50, 1.1); });
    expectOp(5, [](Image& i) { Colorize(i, 20, 50, 1.1); });
    expectOp(6, [](Image& i) { Colorize(i, 170, 50, 1.1); });
    expectOp(7, [](Image& i) { Colorize(i, 80, 50, 1.1); });
    expectOp(8, [](Image& i) { Contrast(i, 70); });
    expectOp(9, [](Image& i) { HSLvar(i, 30, 0, 0); });
    expectOp(10, [](Image& i) { Negative(i); });
}

struct LineCase {
    int width;
    int thickness;
};

class AccentLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(AccentLine, WhiteLineGrowsInwardsFromTheBandEdge) {
    const int W = GetParam().width, H = 80;
    // Mid-grey darkened by kind 2 cannot turn white, so a white pixel can only belong to the line.
    Image img = Image::filled(W, H, rgb(128, 128, 128));
    renderAccentFrame(img, {.kind = 2, .width = 1, .edge = AccentEdge::Outline});
    const int f = accentBandWidth(W, 1);
    const Bgr white = rgb(255, 255, 255);
    const int n = GetParam().thickness;
    // Width 2000 gives f = 4 and n = 3: the top line fills rows 4 to 6 and the bottom one rows 75
    // down to 73.
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(img.at(W / 2, f + i), white) << "top " << i;
        EXPECT_EQ(img.at(W / 2, H - f - 1 - i), white) << "bottom " << i;
        EXPECT_EQ(img.at(f + i, H / 2), white) << "left " << i;
        EXPECT_EQ(img.at(W - f - 1 - i, H / 2), white) << "right " << i;
    }
    EXPECT_NE(img.at(W / 2, f + n), white);
    EXPECT_NE(img.at(f + n, H / 2), white);
    EXPECT_NE(img.at(W / 2, f - 1), white);  // the band itself keeps its operation
    EXPECT_NE(img.at(W / 2, H / 2), white);
}

INSTANTIATE_TEST_SUITE_P(Accent, AccentLine, ::testing::Values(LineCase{2000, 3}, LineCase{3000, 5}, LineCase{300, 1}));

TEST(AccentFrame, SharpAndFeatheredDrawNoLine) {
    for (AccentEdge e : {AccentEdge::Sharp, AccentEdge::Feathered}) {
        Image img = Image::filled(2000, 80, rgb(128, 128, 128));
        renderAccentFrame(img, {.kind = 2, .width = 1, .edge = e});
        // The whole middle column is scanned, so a line along the top or bottom edge would be met
        // wherever it lay.
        for (int y = 0; y < 80; ++y) ASSERT_NE(img.at(1000, y), rgb(255, 255, 255)) << y;
    }
}

// "Efekt negativu" feathered: the negative at the edges fading to the photo inside.
TEST(AccentFrame, FeatheredNegativeFadesToThePhoto) {
    Image img = Image::filled(500, 500, rgb(40, 40, 40));
    renderAccentFrame(img, {.kind = 10, .width = 25, .edge = AccentEdge::Feathered});
    // 50-pixel band feathered by 50: mostly negative (215) at the edge, the photo (40) in the middle.
    const int edge = img.at(0, 250).r, mid = img.at(60, 250).r;
    EXPECT_GT(edge, 150);
    EXPECT_GT(edge, mid);
    EXPECT_GT(mid, 40);
    // The fade has to end completely: the centre is exactly the photo's value, not merely close to
    // it.
    EXPECT_EQ(img.at(250, 250).r, 40);
}

TEST(AccentFrame, BlackAndWhitePictureGetsItsBandInColour) {
    Image img(100, 60, PixelFormat::Bw1);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) img.setBit(x, y, true);
    // The band is 100 x 25 / 500 = 5 pixels wide, so column 2 is inside it. One bit per pixel
    // cannot hold sepia, hence the change to 24 bits.
    renderAccentFrame(img, {.kind = 4, .width = 25, .edge = AccentEdge::Sharp});
    ASSERT_TRUE(img.is24Bit());
    const Bgr band = img.at(2, 30);
    EXPECT_FALSE(band.r == band.g && band.g == band.b);  // sepia
    EXPECT_EQ(img.at(50, 30), rgb(255, 255, 255));
}

struct FitCounter : document::DocumentObserver {
    int fits = 0;
    void requestFit() override { ++fits; }
};

TEST(AccentFrameApply, StartsFromTheBaseCopyWithOneUndoStep) {
    document::Document doc;
    FitCounter fit;
    doc.addObserver(&fit);
    const Image photo = test::noiseImage(200, 150, 4);
    doc.setWorkingImage(photo);
    doc.commitToBase();
    applyAccentFrame(doc, {.kind = 10, .width = 25, .edge = AccentEdge::Sharp});
    Image once = doc.workingImage();
    EXPECT_FALSE(once.sameAs(photo));
    EXPECT_TRUE(doc.baseCopy().sameAs(photo));
    EXPECT_EQ(doc.history().undoCaption, kAccentUndoCaption);
    // Negative twice would give the photo back; starting from the base gives the same result again.
    applyAccentFrame(doc, {.kind = 10, .width = 25, .edge = AccentEdge::Sharp});
    EXPECT_TRUE(doc.workingImage().sameAs(once));
    // One undo after two applies returns to the photo, not to the first frame.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    // Each apply fits the view to the photo again, whatever size the view showed before.
    EXPECT_EQ(fit.fits, 2);
    // The document was given the address of fit, which is declared later and so destroyed first.
    doc.removeObserver(&fit);
}

}  // namespace
}  // namespace vx::decor
