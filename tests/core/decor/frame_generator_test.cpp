/*
 * Checks the frame generator from its arithmetic outwards: the sizes from frameLayout, the small
 * map that frameMap builds from four orientations of a piece, the full picture from generateFrame,
 * and applyFrameGenerator on a document. Most pictures are coded by colour, so that a pixel of the
 * result tells which pixel of the piece or photo it came from. Several tests call frameLayout
 * again to find the photo inside the result, so they depend on the layout tests holding. The free
 * and the kept-proportions layouts follow different rules, and many tests run both.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/image.h"
#include "core/base/parallel.h"
#include "core/decor/frame_generator.h"
#include "core/document/document.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

// The photo size and keep are the input, and the fields from v onwards are the expected layout.
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct LayoutCase {
    const char* name;
    int pw, ph;
    bool keep;
    int v, w, fw, fh, px, py;
};

class FrameLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayoutCases, ThicknessAndResultSize) {
    const LayoutCase& c = GetParam();
    // 40 is the side of the piece and 7 the thickness in percent.
    const FrameLayout L = frameLayout(c.pw, c.ph, 40, 7, c.keep);
    EXPECT_EQ(L.v, c.v);
    EXPECT_EQ(L.w, c.w);
    EXPECT_EQ(L.resultWidth, c.fw);
    EXPECT_EQ(L.resultHeight, c.fh);
    EXPECT_EQ(L.photoX, c.px);
    EXPECT_EQ(L.photoY, c.py);
    EXPECT_EQ(L.blended, c.keep);
}

// The free cases take 7 % of the width for both thicknesses: 1000 gives 70, so the result is 1000
// + 140 by 800 + 140, and 800 gives 56 even when the height is 1000. In the kept cases the two
// thicknesses differ and the photo starts one column earlier than v, at 69 for 70 and at 42 for
// 43.
INSTANTIATE_TEST_SUITE_P(
    Frame, FrameLayoutCases,
    ::testing::Values(LayoutCase{"free_1000x800", 1000, 800, false, 70, 70, 1140, 940, 70, 70},
                      LayoutCase{"kept_1000x800", 1000, 800, true, 70, 56, 1138, 912, 69, 56},
                      LayoutCase{"kept_portrait_800x1000", 800, 1000, true, 43, 54, 886, 1108, 42, 54},
                      LayoutCase{"free_portrait_800x1000", 800, 1000, false, 56, 56, 912, 1112, 56, 56}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLayout, MapOfA40PiecePhoto1000x800) {
    const FrameLayout L = frameLayout(1000, 800, 40, 7, false);
    // The map is the result scaled by piece side over thickness: 1140 x 40 / 70 = 651.4 and 940 x
    // 40 / 70 = 537.1. Whole pieces of 40 then fit 16 times across and 13 times down.
    EXPECT_EQ(L.mapWidth, 651);
    EXPECT_EQ(L.mapHeight, 537);
    EXPECT_EQ(L.across, 16);
    EXPECT_EQ(L.down, 13);
}

TEST(FrameLayout, ThicknessNeverRoundsToZero) {
    for (bool keep : {false, true}) {
        // A tenth of a pixel would round to zero, and the map size is found by dividing by the
        // thickness, so at least one pixel has to remain.
        const FrameLayout L = frameLayout(10, 14, 40, 1, keep);  // 1 % of 10 pixels
        EXPECT_GE(L.v, 1);
        EXPECT_GE(L.w, 1);
        EXPECT_GT(L.mapWidth, 0);
        EXPECT_GT(L.mapHeight, 0);
    }
}

// A piece whose red channel is its row (the distance from the outer edge) and green its column.
Image codedPiece(int side) {
    Image p(side, side);
    // Steps of five stay within a byte up to a side of 52, where row 51 gives 255; a larger side
    // would wrap and make rows ambiguous.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) p.set(x, y, rgb(uint8_t(y * 5), uint8_t(x * 5), 9));
    return p;
}

// Leaves the other settings at their defaults. The tests count on a default thickness of 7 %,
// which is behind fixed widths such as 114 and 342.
FrameGeneratorSettings settingsFor(bool keep) {
    FrameGeneratorSettings s;
    s.keepProportions = keep;
    return s;
}

TEST(FrameGenerator, PhotoLandsUnchangedInsideTheFreeFrame) {
    const Image photo = test::noiseImage(100, 80, 5);
    const Image F = generateFrame(photo, codedPiece(40), settingsFor(false));
    // 7 % of 100 is 7 on each side, so 114 x 94 with the photo's first pixel at (7, 7). The noise
    // makes a shift by even one pixel fail.
    ASSERT_EQ(F.width(), 114);
    ASSERT_EQ(F.height(), 94);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(F.at(7 + x, 7 + y), photo.at(x, y)) << x << "," << y;
    EXPECT_FALSE(F.hasAlpha());
}

// The piece's top row is the outer edge on every side, corners included.
TEST(FrameGenerator, OuterEdgeOfThePieceFacesOutwardsOnAllSides) {
    for (bool keep : {false, true}) {
        const Image F = generateFrame(Image::filled(1000, 800, rgb(0, 0, 255)), codedPiece(40), settingsFor(keep));
        const int W = F.width(), H = F.height();
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(F.at(x, 0).r, 0) << "top " << x;
            ASSERT_EQ(F.at(x, H - 1).r, 0) << "bottom " << x;
        }
        for (int y = 0; y < H; ++y) {
            ASSERT_EQ(F.at(0, y).r, 0) << "left " << y;
            ASSERT_EQ(F.at(W - 1, y).r, 0) << "right " << y;
        }
        // Halfway through the top band's thickness (70 pixels for 40 rows): row 20 of the piece.
        EXPECT_EQ(F.at(W / 2, 35).r, 20 * 5);
        // The right band is the piece turned so that its row 0 lies at the edge. 35 pixels inwards
        // is therefore 35 x 40 / 70 = row 20 again, here read along x.
        EXPECT_EQ(F.at(W - 1 - 35, H / 2).r, 20 * 5);
    }
}

// Every pixel of the result is photo or frame: the kept-proportions layouts shift the photo by
// one column, and no column of the empty canvas may show beside it.
TEST(FrameGenerator, NoPixelIsNeitherPhotoNorFrame) {
    // Piece and photo have one colour each, so a third colour in the result can only be bare
    // canvas or an unwanted mixture.
    const Image piece = Image::filled(40, 40, rgb(0, 200, 0));
    for (auto [pw, ph] : {std::pair{1000, 800}, std::pair{800, 1000}, std::pair{333, 901}, std::pair{901, 333},
                          std::pair{640, 640}, std::pair{37, 53}}) {
        for (bool keep : {false, true}) {
            const Image F = generateFrame(Image::filled(pw, ph, rgb(0, 0, 255)), piece, settingsFor(keep));
            for (int y = 0; y < F.height(); ++y)
                for (int x = 0; x < F.width(); ++x) {
                    const Bgr c = F.at(x, y);
                    ASSERT_TRUE(c == rgb(0, 200, 0) || c == rgb(0, 0, 255))
                        << pw << "x" << ph << " keep " << keep << " at " << x << "," << y;
                }
        }
    }
}

TEST(FrameGenerator, RightBandReadsDownwardsLeftBandUpwards) {
    // Green is the piece's column: along the right band it grows downwards, along the left band
    // it shrinks, within one piece repeat.
    const Image F = generateFrame(Image::filled(1000, 800, rgb(0, 0, 255)), codedPiece(40), settingsFor(false));
    // Starting at half the height keeps the 60 pixels clear of the mitred corners.
    const int y = F.height() / 2;
    // 60 pixels hold about 34 steps of a piece stretched by 70 / 40, and at most one wrap.
    int rightUp = 0, rightDown = 0, leftUp = 0, leftDown = 0;
    // Neighbours that show the same piece column add to neither count. Where one copy ends and the
    // next begins, column 39 is followed by column 0, which is the single step against the trend
    // that the limits allow.
    for (int k = y; k < y + 60; ++k) {
        const int r0 = F.at(F.width() - 1, k).g, r1 = F.at(F.width() - 1, k + 1).g;
        const int l0 = F.at(0, k).g, l1 = F.at(0, k + 1).g;
        rightUp += r1 > r0;
        rightDown += r1 < r0;
        leftUp += l1 > l0;
        leftDown += l1 < l0;
    }
    EXPECT_GE(rightUp, 30);
    EXPECT_LE(rightDown, 1);
    EXPECT_GE(leftDown, 30);
    EXPECT_LE(leftUp, 1);
}

// Each corner square of the map takes, per half of its diagonal, the pixel at the same local
// position of the adjoining band's copy.
TEST(FrameMap, CornersAreMitredAlongTheirDiagonals) {
    constexpr int s = 6;
    Raster32 T(s, s);
    // Blue holds the column and green the row, at most 5 x 40 = 200, so all 36 pixels differ and a
    // wrongly turned copy cannot pass.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) T.set(x, y, Pixel32{uint8_t(x * 40), uint8_t(y * 40), 7, 255});
    const Raster32 B = flippedVertically(T), R = turnedClockwise(T), L = turnedCounterClockwise(T);
    const FrameLayout layout = frameLayout(100, 80, s, 7, false);
    const Raster32 D = frameMap(T, layout);
    const int Dw = D.width(), Dh = D.height();
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // The diagonal itself belongs to the top band at both upper corners, to the right band
            // at the lower right and to the left band at the lower left. The copies differ there,
            // so turning >= into > would change the expected pixels.
            EXPECT_EQ(D.at(x, y), x >= y ? T.at(x, y) : L.at(x, y)) << "top-left " << x << "," << y;
            EXPECT_EQ(D.at(Dw - s + x, y), x <= s - 1 - y ? T.at(x, y) : R.at(x, y)) << "top-right " << x << "," << y;
            EXPECT_EQ(D.at(Dw - s + x, Dh - s + y), x >= y ? R.at(x, y) : B.at(x, y)) << "bottom-right " << x << "," << y;
            EXPECT_EQ(D.at(x, Dh - s + y), x <= s - 1 - y ? L.at(x, y) : B.at(x, y)) << "bottom-left " << x << "," << y;
        }
}

TEST(FrameMap, BandsRepeatTheOrientedCopiesAndKeepTheInsideClear) {
    constexpr int s = 4;
    Raster32 T(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) T.set(x, y, Pixel32{uint8_t(x * 40), uint8_t(y * 40), 7, 255});
    // 40 x 40 photo, 25 %: v = 10, D = round(4 / 10 * 60) = 24 square, n = m = 6, bands of 16
    // between the corners: 6 copies (24 pixels) squeezed into 16.
    FrameLayout layout = frameLayout(40, 40, s, 25, true);
    ASSERT_EQ(layout.mapWidth, 24);
    ASSERT_EQ(layout.across, 6);
    const Raster32 D = frameMap(T, layout);
    const Raster32 B = flippedVertically(T), R = turnedClockwise(T), L = turnedCounterClockwise(T);
    for (int k = 0; k < 16; ++k) {
        // Samples at pixel centres: k = 0 reads 24 / 32 = 0, k = 1 reads 72 / 32 = 2 and k = 15
        // reads 744 / 32 = 23. The remainder by 4 then gives the column within one copy, so 23 is
        // column 3 of the sixth copy.
        const int src = (2 * k + 1) * 24 / 32;  // strip position of band pixel k
        for (int j = 0; j < s; ++j) {
            EXPECT_EQ(D.at(s + k, j), T.at(src % s, j));
            EXPECT_EQ(D.at(s + k, 24 - s + j), B.at(src % s, j));
            // Along the side bands the strip runs downwards, so the strip position picks a row and
            // j a column.
            EXPECT_EQ(D.at(24 - s + j, s + k), R.at(j, src % s));
            EXPECT_EQ(D.at(j, s + k), L.at(j, src % s));
        }
    }
    EXPECT_EQ(D.at(12, 12).a, 0);  // transparent inside: the photo shows through
    // Only the flag changes and the sizes stay, so the opaque middle below comes from blended
    // alone.
    layout.blended = false;
    EXPECT_EQ(frameMap(T, layout).at(12, 12).a, 255);
}

TEST(FrameGenerator, DefaultColourShiftsLeaveThePieceAlone) {
    const Image piece = test::noiseImage(40, 40, 11);
    // Shifts of 7 and of exactly 10 in either direction count as none, while 11 takes effect. The
    // two arguments are tried one at a time, so each is shown to work without the other.
    EXPECT_TRUE(preparePiece(piece, 7, 7).sameAs(piece));
    EXPECT_TRUE(preparePiece(piece, -10, 10).sameAs(piece));
    EXPECT_FALSE(preparePiece(piece, 11, 0).sameAs(piece));
    EXPECT_FALSE(preparePiece(piece, 0, -11).sameAs(piece));
}

TEST(FrameGenerator, FullDesaturationGivesAGreyFrame) {
    FrameGeneratorSettings s = settingsFor(false);
    s.saturation = -100;
    const Image photo = Image::filled(200, 150, rgb(0, 0, 255));
    const Image F = generateFrame(photo, test::noiseImage(40, 40, 3), s);
    const FrameLayout L = frameLayout(200, 150, 40, 7, false);
    int frame = 0;
    for (int y = 0; y < F.height(); ++y)
        for (int x = 0; x < F.width(); ++x) {
            // The photo is pure blue and would fail the grey test, so its rectangle is left out.
            const bool inPhoto = x >= L.photoX && x < L.photoX + 200 && y >= L.photoY && y < L.photoY + 150;
            if (inPhoto) continue;
            const Bgr c = F.at(x, y);
            ASSERT_TRUE(c.r == c.g && c.g == c.b) << x << "," << y;
            ++frame;
        }
    // Guards against a layout that calls every pixel photo, in which case the loop would have
    // checked nothing.
    EXPECT_GT(frame, 0);
}

TEST(FrameGenerator, InnerShadowOnlyWithoutKeptProportions) {
    const Image photo = Image::filled(900, 600, rgb(200, 200, 200));
    FrameGeneratorSettings s = settingsFor(false);
    s.innerShadow = true;
    const FrameLayout L = frameLayout(900, 600, 40, 7, false);
    const Image shaded = generateFrame(photo, codedPiece(40), s);
    EXPECT_LT(shaded.at(L.photoX, L.photoY + 300).r, 200);       // darkened at the photo's edge
    EXPECT_EQ(shaded.at(L.photoX + 450, L.photoY + 300).r, 200);  // not in the middle
    // innerShadow stays on here, yet the kept layout is expected to leave this photo pixel exactly
    // as it was.
    s.keepProportions = true;
    const FrameLayout K = frameLayout(900, 600, 40, 7, true);
    const Image kept = generateFrame(photo, codedPiece(40), s);
    EXPECT_EQ(kept.at(K.photoX + 100, K.photoY + 300), rgb(200, 200, 200));
}

TEST(FrameGenerator, SerialAndParallelGiveTheSameBytes) {
    const Image photo = test::noiseImage(701, 523, 17);
    const Image piece = test::noiseImage(50, 50, 18);
    const int saved = threadCount();
    // The kept and the free layout are composed differently, so both are compared. The thread
    // count is restored only after both rounds.
    for (bool keep : {false, true}) {
        setThreadCount(1);
        const Image a = generateFrame(photo, piece, settingsFor(keep));
        setThreadCount(8);
        const Image b = generateFrame(photo, piece, settingsFor(keep));
        EXPECT_TRUE(a.sameAs(b));
    }
    setThreadCount(saved);
}

TEST(FrameGenerator, NotSquarePieceIsCutToItsShorterSide) {
    const Image p = preparePiece(test::noiseImage(50, 30, 2), 0, 0);
    EXPECT_EQ(p.width(), 30);
    EXPECT_EQ(p.height(), 30);
}

TEST(FrameGenerator, BlackAndWhitePhotoIsFramedInColour) {
    Image bw(30, 20, PixelFormat::Bw1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) bw.setBit(x, y, (x + y) % 2 == 0);
    const Image F = generateFrame(bw, Image::filled(40, 40, rgb(200, 30, 30)), settingsFor(false));
    ASSERT_TRUE(F.is24Bit());
    EXPECT_EQ(F.width(), 34);  // v = round(2.1) = 2
    EXPECT_EQ(F.at(0, 0), rgb(200, 30, 30));
    // Photo pixel (0, 0) lies at (2, 2). Its bit is set because 0 + 0 is even, and a set bit reads
    // as white; its right neighbour is clear and reads as black.
    EXPECT_EQ(F.at(2, 2), rgb(255, 255, 255));
    EXPECT_EQ(F.at(3, 2), rgb(0, 0, 0));
}

TEST(FrameGeneratorApply, StartsFromTheBaseCopyWithOneUndoStep) {
    document::Document doc;
    const Image photo = test::noiseImage(300, 200, 4);
    doc.setWorkingImage(photo);
    // The apply frames the base copy, so the photo has to be committed before it.
    doc.commitToBase();
    applyFrameGenerator(doc, codedPiece(40), settingsFor(false));
    EXPECT_EQ(doc.workingImage().width(), 342);
    EXPECT_TRUE(doc.baseCopy().sameAs(photo));
    EXPECT_EQ(doc.history().undoCaption, "Undo Frame");
    // A second apply frames the base copy again instead of the framed picture.
    applyFrameGenerator(doc, codedPiece(40), settingsFor(false));
    // Framing the framed picture would add 24 on each side (7 % of 342 is 23.9) and give a width
    // of 390.
    EXPECT_EQ(doc.workingImage().width(), 342);
    EXPECT_TRUE(doc.undoCopy().sameAs(photo));
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST(FrameGeneratorApply, EmptyPieceChangesNothing) {
    document::Document doc;
    doc.setWorkingImage(test::noiseImage(30, 20, 4));
    doc.commitToBase();
    applyFrameGenerator(doc, Image(), settingsFor(false));
    EXPECT_EQ(doc.workingImage().width(), 30);
    // Without a piece the call has to return before it records an undo step.
    EXPECT_FALSE(doc.canUndo());
}

}  // namespace
}  // namespace vx::decor
