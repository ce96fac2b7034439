// Mosaic and the region routines it shares with cubism.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/effects/mosaic.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

// C++ % keeps the sign of its left operand, so -14 % 28 is -14; adding m and reducing again gives
// 14. The diamond test needs this where y - x is negative. m must be positive.
int mod(int a, int m) { return ((a % m) + m) % m; }

/// A mask from rows of text: '#' contour, '.' open.
BinaryMask maskOf(const std::vector<std::string>& rows) {
    BinaryMask m;
    // The first string sets the width, so there must be at least one, and the others must be no
    // shorter.
    m.reset(int(rows[0].size()), int(rows.size()), BinaryMask::kOpen);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (rows[size_t(y)][size_t(x)] == '#') m.setCell(x, y, BinaryMask::kContour);
    return m;
}

// Turns each label into one character counted from '0', so the text is readable for labels 0 to 9;
// 0 marks cells no region took.
std::vector<std::string> labelText(const IndexMask& l) {
    std::vector<std::string> out;
    for (int y = 0; y < l.height(); ++y) {
        std::string row;
        for (int x = 0; x < l.width(); ++x) row += char('0' + l.cell(x, y));
        out.push_back(row);
    }
    return out;
}

TEST(LabelRegions, NeverGrowsUpwards) {
    // The pocket at (2, 2) opens only upwards from row 3, so it becomes a region of its own.
    BinaryMask m = maskOf({".....", //
                            ".###.", //
                            ".#.#.", //
                            "....."});
    IndexMask l;
    EXPECT_EQ(LabelRegions(m, l), 2);
    EXPECT_EQ(labelText(l), (std::vector<std::string>{"11111", "10001", "10201", "11111"}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(m.cell(x, y), BinaryMask::kContour) << "labelled pixels are closed";
}

TEST(LabelRegions, GrowsLeftOnlyFromTheFirstPointOfEachFrontier) {
    // When the right finger reaches (4, 2) the left finger's point is first in the frontier, so
    // (3, 2) to its left is not taken and starts region 2.
    BinaryMask m = maskOf({"#....", //
                            "#.##.", //
                            "#.#..", //
                            "#.###", //
                            "#.###", //
                            "#.###"});
    IndexMask l;
    EXPECT_EQ(LabelRegions(m, l), 2);
    EXPECT_EQ(labelText(l), (std::vector<std::string>{"01111", "01001", "01021", "01000", "01000", "01000"}));
}

// In the open mask region 1 starts at (1, 0) and takes (0, 0) on its left. In the blocked one (1,
// 0) is contour; the region starts at (2, 0) and comes round through row 1, but cannot grow up
// into (0, 0), which keeps label 0.
TEST(LabelRegions, TheCornerPixelIsReachedOnlyFromItsRightNeighbour) {
    BinaryMask open = maskOf({"...", "..."});
    IndexMask l;
    EXPECT_EQ(LabelRegions(open, l), 1);
    EXPECT_EQ(labelText(l), (std::vector<std::string>{"111", "111"}));

    BinaryMask blocked = maskOf({".#.", "..."});
    // l still holds the first result, so LabelRegions has to clear it itself: a leftover 1 would
    // show at (0, 0).
    EXPECT_EQ(LabelRegions(blocked, l), 1);
    EXPECT_EQ(labelText(l), (std::vector<std::string>{"001", "111"})) << "(0, 0) is never a seed";
}

TEST(LabelRegions, AnOpenPictureIsOneRegionCornerIncluded) {
    BinaryMask m;
    m.reset(640, 480, BinaryMask::kOpen);
    IndexMask l;
    EXPECT_EQ(LabelRegions(m, l), 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(l.cell(x, y), 1) << x << "," << y;
}

TEST(FillContourLabels, ContourPixelsTakeTheLabelBeforeThemAndLeadingOnesTheFirstLabel) {
    IndexMask l;
    l.reset(4, 3, 0);
    // The carry runs in reading order across row ends: cell 4 takes the 3 from the end of row 0,
    // cells 8 and 9 the 2 from row 1. The -1 is replaced like a 0.
    const int in[12] = {0, 0, 3, 0, /**/ 0, 2, -1, 0, /**/ 0, 0, 5, 0};
    for (int i = 0; i < 12; ++i) l.cell(i % 4, i / 4) = in[i];
    FillContourLabels(l);
    const int out[12] = {3, 3, 3, 3, /**/ 3, 2, 2, 2, /**/ 2, 2, 5, 5};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(l.cell(i % 4, i / 4), out[i]) << i;
}

TEST(AverageRegions, PaintsTruncatedMeansAndBlackForLabelZeroOrUnknown) {
    IndexMask l;
    l.reset(3, 2, 0);
    const int lab[6] = {1, 1, 0, /**/ 2, 1, 9};
    for (int i = 0; i < 6; ++i) l.cell(i % 3, i / 3) = lab[i];
    Image src(3, 2);
    // Region 1: red 10 + 11 + 13 = 34 -> 11, green 0 + 1 + 1 = 2 -> 0, blue 255 * 3 -> 255.
    src.set(0, 0, rgb(10, 0, 255));
    src.set(1, 0, rgb(11, 1, 255));
    src.set(1, 1, rgb(13, 1, 255));
    src.set(2, 0, rgb(99, 99, 99));
    src.set(0, 1, rgb(7, 8, 9));
    src.set(2, 1, rgb(50, 50, 50));
    PixelGrid s, d;
    s.loadFromImage(src, 1);
    d.allocate(3, 2, 1, 255);
    AverageRegions(3, l, s, d);  // label 3 has no pixels; label 9 is beyond the count
    EXPECT_EQ(d.pixel(0, 0), rgb(11, 0, 255));
    EXPECT_EQ(d.pixel(1, 0), rgb(11, 0, 255));
    EXPECT_EQ(d.pixel(1, 1), rgb(11, 0, 255));
    EXPECT_EQ(d.pixel(2, 0), rgb(0, 0, 0));
    EXPECT_EQ(d.pixel(0, 1), rgb(7, 8, 9));
    EXPECT_EQ(d.pixel(2, 1), rgb(0, 0, 0));
}

TEST(AverageRegions, GivesTheSameBytesOnOneAndManyThreads) {
    // Labels in horizontal stripes that cross the bands, plus scattered ones.
    const int w = 301, h = 203;
    IndexMask l;
    l.reset(w, h, 0);
    // Labels reach 1 + 17 + 160 = 178, well under the 400 passed below, so none is painted black
    // for being beyond the count. Rows with the same y % 9 share labels, so a region's sums come
    // from many rows and may be gathered by several threads.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) l.cell(x, y) = (x * 7 + y * 13) % 5 == 0 ? 0 : 1 + (x / 17) + (y % 9) * 20;
    const Image src = noiseImage(w, h, 77);
    PixelGrid s;
    s.loadFromImage(src, 1);
    const int before = threadCount();
    Image out[2];
    for (int t = 0; t < 2; ++t) {
        setThreadCount(t == 0 ? 1 : 8);
        PixelGrid d;
        d.allocate(w, h, 2, 255);
        AverageRegions(400, l, s, d);
        d.saveToImage(out[t]);
    }
    setThreadCount(before);
    EXPECT_TRUE(sameImage(out[0], out[1]));
}

// The count is 1000 * 800 * 0.0025 = 2000, so a cell covers 400 pixels and has side 20. The lines
// at the multiples of 20 leave 50 x 40 closed pockets of 19 x 19 pixels, one region each.
TEST(Mosaic, Elements25On1000x800GiveTwoThousandCellsOfSide20) {
    EXPECT_EQ(mosaicCellCount(1000, 800, 25), 2000);
    BinaryMask m;
    m.reset(1000, 800, BinaryMask::kOpen);
    drawMosaicLattice(m, 2000, 0, 1, MosaicShape::Square);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            ASSERT_EQ(m.cell(x, y) == BinaryMask::kContour, x % 20 == 0 || y % 20 == 0) << x << "," << y;
    IndexMask l;
    EXPECT_EQ(LabelRegions(m, l), 2000);
}

TEST(Mosaic, SquaresWithContour1OnAFlatPictureAreBorderedByBlackLines) {
    const Bgr c = rgb(200, 120, 40);
    Image img = Image::filled(1000, 800, c);
    Mosaic(img, 2000, 0, false, 1, MosaicShape::Square);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            ASSERT_EQ(img.at(x, y), x % 20 == 0 || y % 20 == 0 ? rgb(0, 0, 0) : c) << x << "," << y;
}

TEST(Mosaic, SquaresWithoutContourAreFlatAndLinePixelsJoinTheCellBeforeThem) {
    Image img = noiseImage(200, 100, 9);
    Mosaic(img, 50, 0, false, 0, MosaicShape::Square);  // A = 400, side 20
    // Row 0 is left for the end because it has no row above to compare with.
    for (int y = 1; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (y % 20 == 0) {
                // A horizontal line row carries the label of the last pixel of the row above.
                ASSERT_EQ(img.at(x, y), img.at(199, y - 1)) << x << "," << y;
            } else if (x % 20 == 0) {
                // Column 0 takes its label from the end of the row above, so it has no left
                // neighbour to compare with here.
                if (x > 0) {
                    ASSERT_EQ(img.at(x, y), img.at(x - 1, y)) << x << "," << y;
                }
            } else {
                // Compares with the first pixel inside the cell: (47, 33) goes to (41, 21).
                ASSERT_EQ(img.at(x, y), img.at(x - (x % 20) + 1, y - (y % 20) + 1)) << "flat cell at " << x << "," << y;
            }
        }
    // Nothing precedes the top line, so it takes the first label found in reading order, that of
    // the cell starting at (1, 1).
    for (int x = 0; x < 200; ++x) EXPECT_EQ(img.at(x, 0), img.at(1, 1)) << "the top line joins the first cell";
}

// Whatever pixels a region holds, the mean of equal colours is that colour, so a difference would
// come from a pixel without a label or from the smoothing.
TEST(Mosaic, AFlatPictureWithoutContourComesOutUnchanged) {
    const Image flat = Image::filled(257, 129, rgb(12, 200, 99));
    for (MosaicShape shape : {MosaicShape::Square, MosaicShape::Hexagon})
        for (bool smoothing : {false, true}) {
            Image img = flat;
            Mosaic(img, 300, 0, smoothing, 0, shape);
            EXPECT_TRUE(sameImage(flat, img)) << int(shape) << " smoothing " << smoothing;
        }
}

TEST(Mosaic, DiamondsAreTheSquareLatticeTurnedBy45Degrees) {
    // q = 20 turned about (10, 10): P0 (10, -4), P1 (24, 10), P2 (10, 24); lattice vectors
    // (14, 14) and (-14, 14). So the lines are y - x = 14 and x + y = 6, both mod 28.
    BinaryMask m;
    m.reset(200, 160, BinaryMask::kOpen);
    drawMosaicLattice(m, 80, 45, 1, MosaicShape::Square);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(m.cell(x, y) == BinaryMask::kContour, mod(y - x, 28) == 14 || mod(x + y, 28) == 6)
                << x << "," << y;

    // The settings form is checked against the direct call: Diamond has to mean Square at 45
    // degrees, with elements 25 turned into 200 * 160 * 0.0025 = 80 cells.
    Image a = noiseImage(200, 160, 4), b = a;
    applyMosaic(a, {.elements = 25, .contour = 1, .cells = MosaicSettings::Cells::Diamond, .smoothing = false});
    Mosaic(b, mosaicCellCount(200, 160, 25), 45, false, 1, MosaicShape::Square);
    EXPECT_TRUE(sameImage(b, a));
}

TEST(Mosaic, HexagonsOfSide12AndHalfHeight10) {
    // N = 2000 on 1000 x 800: t = Round(sqrt(800 / 3 sqrt 3)) = 12, h = Round(6 sqrt 3) = 10. The
    // cell at i = 0, j = 1 sits at (-6, 10): top edge (0, 10)-(12, 10), right edges to (18, 20)
    // and on to (12, 30), bottom edge (0, 30)-(12, 30), centre (6, 20).
    BinaryMask m;
    m.reset(1000, 800, BinaryMask::kOpen);
    drawMosaicLattice(m, 2000, 0, 1, MosaicShape::Hexagon);
    for (int x = 0; x <= 12; ++x) {
        EXPECT_EQ(m.cell(x, 10), BinaryMask::kContour) << x;
        EXPECT_EQ(m.cell(x, 30), BinaryMask::kContour) << x;
    }
    for (auto [x, y] : {std::pair{15, 15}, {18, 20}, {15, 25}}) EXPECT_EQ(m.cell(x, y), BinaryMask::kContour);
    // Besides the centre, these lie close inside the edges, so a line drawn one pixel too far in
    // would be caught above and below.
    for (auto [x, y] : {std::pair{6, 20}, {6, 11}, {6, 29}, {0, 11}, {0, 29}, {16, 20}})
        EXPECT_EQ(m.cell(x, y), BinaryMask::kOpen) << x << "," << y;
}

// A count of 0 draws no lattice, even with contour 1, so all four pixels are averaged together:
// the sums are red 7, green 41 and blue 1020, divided by 4 with the remainder dropped.
TEST(Mosaic, NoCellsMakesThePictureOneCellOfItsMeanColour) {
    Image img(2, 2);
    img.set(0, 0, rgb(0, 10, 255));
    img.set(1, 0, rgb(1, 10, 255));
    img.set(0, 1, rgb(2, 10, 255));
    img.set(1, 1, rgb(4, 11, 255));
    for (bool smoothing : {false, true}) {
        Image out = img;
        Mosaic(out, 0, 0, smoothing, 1, MosaicShape::Hexagon);
        EXPECT_TRUE(sameImage(Image::filled(2, 2, rgb(1, 10, 255)), out)) << "7 div 4, 41 div 4";
    }
    EXPECT_EQ(mosaicCellCount(20, 20, 25), 1);
    EXPECT_EQ(mosaicCellCount(10, 10, 25), 0) << "100 * 0.0025 = 0.25 rounds to 0";
}

TEST(Mosaic, LeavesOtherPixelFormatsAndUnknownShapesAlone) {
    // A one-bit checkerboard has both values side by side, so averaging over neighbouring pixels
    // would show in the sameAs check.
    Image bw(8, 8, PixelFormat::Bw1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bw.setBit(x, y, (x + y) % 2);
    const Image bwBefore = bw;
    Mosaic(bw, 4, 0, true, 1, MosaicShape::Square);
    EXPECT_TRUE(bw.sameAs(bwBefore));
    const Image src = noiseImage(20, 10, 1);
    Image img = src;
    // The cast makes a shape value that has to count as unknown; the picture must come back
    // untouched although the other arguments are usable.
    Mosaic(img, 4, 0, true, 1, static_cast<MosaicShape>(7));
    EXPECT_TRUE(sameImage(src, img));
}

TEST(Mosaic, GivesTheSameBytesOnOneAndManyThreads) {
    const Image src = noiseImage(257, 129, 21);
    const int before = threadCount();
    Image out[2];
    for (int t = 0; t < 2; ++t) {
        setThreadCount(t == 0 ? 1 : 8);
        out[t] = src;
        Mosaic(out[t], 300, 0, true, 1, MosaicShape::Hexagon);
    }
    setThreadCount(before);
    EXPECT_TRUE(sameImage(out[0], out[1]));
    // Two runs that did nothing would also agree, so the result must differ from the source.
    EXPECT_FALSE(sameImage(src, out[0]));
}

}  // namespace
}  // namespace vx::effects
