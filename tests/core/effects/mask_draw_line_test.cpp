// BinaryMask and its drawLine, IndexMask and the vector routines.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/base/random.h"
#include "core/effects/binary_mask.h"
#include "core/effects/index_mask.h"
#include "core/effects/vec_math.h"

namespace vx::effects {
namespace {

using Cells = std::set<std::pair<int, int>>;  // (x, y)

// Gathers the contour cells into a set, so the tests compare shapes regardless of drawing order
// and of cells hit twice.
Cells contourCells(const BinaryMask& m) {
    Cells s;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.cell(x, y) == BinaryMask::kContour) s.insert({x, y});
    return s;
}

Cells drawn(int w, int h, int x1, int y1, int x2, int y2, int k) {
    BinaryMask m;
    m.reset(w, h, BinaryMask::kOpen);
    m.drawLine(x1, y1, x2, y2, k, BinaryMask::kContour);
    return contourCells(m);
}

// Both corners are included: rect(9, 9, 11, 11) holds 9 cells.
Cells rect(int x0, int y0, int x1, int y1) {
    Cells s;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) s.insert({x, y});
    return s;
}

TEST(DrawLine, APointWithThickness3IsExactlyThe3x3SquareAroundIt) {
    EXPECT_EQ(drawn(20, 20, 10, 10, 10, 10, 3), rect(9, 9, 11, 11));
}

TEST(DrawLine, EvenThicknessReachesFurtherDownAndRight) {
    // k = 4: c = 1 up/left, f = 2 down/right.
    EXPECT_EQ(drawn(20, 20, 10, 10, 10, 10, 4), rect(9, 9, 12, 12));
}

TEST(DrawLine, FlatThinLineSetsOneCellPerColumn) {
    // t = 1/3: rows Round(x / 3), halves to even never arise here.
    const int rows[10] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    Cells expected;
    for (int x = 0; x < 10; ++x) expected.insert({x, rows[x]});
    EXPECT_EQ(drawn(12, 6, 0, 0, 9, 3, 1), expected);
    EXPECT_EQ(drawn(12, 6, 9, 3, 0, 0, 1), expected) << "the end points in either order";
}

// Here y is the long axis, so the column is Round(y / 3): row 4 gives Round(1.33) = 1, row 5
// Round(1.67) = 2.
TEST(DrawLine, SteepThinLineSetsOneCellPerRow) {
    const int cols[10] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    Cells expected;
    for (int y = 0; y < 10; ++y) expected.insert({cols[y], y});
    EXPECT_EQ(drawn(6, 12, 0, 0, 3, 9, 1), expected);
}

TEST(DrawLine, ThicknessZeroDrawsLikeOne) {
    EXPECT_EQ(drawn(30, 30, 2, 3, 25, 17, 0), drawn(30, 30, 2, 3, 25, 17, 1));
    EXPECT_EQ(drawn(30, 30, 4, 1, 9, 28, 0), drawn(30, 30, 4, 1, 9, 28, 1));
}

// The end points are given bottom first. Columns run from 5 to 5 + f and rows from 2 to 8 + f, so
// the pen adds column 6 and row 9.
TEST(DrawLine, VerticalLineIsOneBandWidenedByThePen) {
    // k = 2: c = 0, f = 1.
    EXPECT_EQ(drawn(20, 20, 5, 8, 5, 2, 2), rect(5, 2, 6, 9));
}

TEST(DrawLine, ThickFlatLineUsesTheRowOfTheColumnCBehind) {
    // (0, 0) to (20, 10), k = 3 (c = f = 1): the walk covers columns 1..19 and column 1 + n uses
    // the row of column n, Round(n / 2) with halves to even.
    const Cells all = drawn(30, 20, 0, 0, 20, 10, 3);
    const auto column = [&](int x) {
        std::set<int> rows;
        for (auto [cx, cy] : all)
            if (cx == x) rows.insert(cy);
        return rows;
    };
    EXPECT_EQ(column(10), (std::set<int>{3, 4, 5})) << "column 10 uses Round(4.5) = 4, not 5";
    EXPECT_EQ(column(12), (std::set<int>{5, 6, 7})) << "column 12 uses Round(5.5) = 6";
    EXPECT_EQ(column(19), (std::set<int>{8, 9, 10, 11})) << "walk (Round 9) and the end's pen square";
    EXPECT_EQ(column(21), (std::set<int>{9, 10, 11})) << "only the pen square";
    EXPECT_EQ(column(1), (std::set<int>{0, 1})) << "pen square rows 0..1 (row -1 dropped), walk rows 0..1";
}

TEST(DrawLine, PartsOutsideTheMaskAreDropped) {
    EXPECT_EQ(drawn(10, 10, -5, 2, 14, 2, 1), rect(0, 2, 9, 2));
    // Even with the pen's reach of 2 the nearest cell is at x = -18, y = -28, so nothing may be
    // set.
    EXPECT_EQ(drawn(10, 10, -50, -40, -20, -30, 5), Cells{});
    EXPECT_EQ(drawn(10, 10, 0, 0, 0, 0, 3), rect(0, 0, 1, 1));
}

TEST(DrawLine, APenWiderThanTheMaskFillsItAndLaterLinesStillDraw) {
    BinaryMask m;
    m.reset(12, 9, BinaryMask::kOpen);
    m.drawLine(3, 3, 8, 5, 1000, BinaryMask::kContour);
    EXPECT_EQ(contourCells(m).size(), 108u);
    m.drawLine(0, 0, 11, 0, 1, BinaryMask::kOpen);  // another value is drawn as usual
    // Row 0 was just opened again, so this wide pen has to refill its 12 cells; a drawLine that
    // took the mask for still full would leave 96.
    m.drawLine(0, 0, 11, 8, 1000, BinaryMask::kContour);
    EXPECT_EQ(contourCells(m).size(), 108u);
    // Opens a cell through setCell rather than drawLine, so the next line must notice that change
    // as well.
    m.setCell(4, 4, BinaryMask::kOpen);
    m.drawLine(4, 4, 4, 4, 1, BinaryMask::kContour);
    EXPECT_EQ(m.cell(4, 4), BinaryMask::kContour) << "a cell opened again is drawn again";
}

TEST(BinaryMask, SetCellOutsideDoesNothing) {
    BinaryMask m;
    m.reset(4, 3, BinaryMask::kOpen);
    // One step past the left, right, top and bottom edge. The value 0 is the contour value, as
    // setCell(3, 2, 0) below shows, so a stray write inside the mask would appear in the set.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) m.setCell(x, y, 0);
    EXPECT_EQ(contourCells(m), Cells{});
    m.setCell(3, 2, 0);
    EXPECT_EQ(contourCells(m), (Cells{{3, 2}}));
    m.fill(0);
    EXPECT_EQ(contourCells(m).size(), 12u);
}

TEST(IndexMask, ResetFillsAndCellsAreDirect) {
    IndexMask m;
    m.reset(3, 2, 7);
    EXPECT_EQ(m.cell(2, 1), 7);
    // cell returns a reference into the storage that row(1) points at, so the write is seen
    // through both.
    m.cell(1, 1) = -4;
    EXPECT_EQ(m.row(1)[1], -4);
    m.fill(0);
    EXPECT_EQ(m.cell(1, 1), 0);
}

TEST(VecMath, VecSubIsSecondMinusFirst) { EXPECT_EQ(VecSub({3, 4}, {10, 1}), (Point{7, -3})); }

TEST(VecMath, RotatePointTurnsAboutTheCentreAndRounds) {
    // 45 degrees about (10, 10): d = (10, -10) -> (7.07 + 7.07, 7.07 - 7.07) -> (14, 0).
    EXPECT_EQ(RotatePoint({20, 0}, {10, 10}, 45), (Point{24, 10}));
    // d = (-10, -10) -> (0, -14.14), which rounds to (0, -14) and gives (10, -4).
    EXPECT_EQ(RotatePoint({0, 0}, {10, 10}, 45), (Point{10, -4}));
    EXPECT_EQ(RotatePoint({13, 10}, {10, 10}, 90), (Point{10, 13}));
    EXPECT_EQ(RotatePoint({5, 6}, {1, 2}, 0), (Point{5, 6}));
}

// RotatePoint would carry the offset (10, 0) at 90 degrees to (0, 10); here y comes out negative.
TEST(VecMath, RotateVectorTurnsTheOtherWay) {
    EXPECT_EQ(RotateVector({10, 0}, 90), (Point{0, -10}));
    EXPECT_EQ(RotateVector({10, 0}, 45), (Point{7, -7}));
}

// On a 7 x 5 rectangle sides 1 to 4 are top, right, bottom and left. The accepted ranges stop at 5
// = 7 - 2 and 3 = 5 - 2, so the far corner of a side is not allowed.
TEST(VecMath, RandomEdgePointLiesOnItsSide) {
    seedRandom(3);
    for (int i = 0; i < 200; ++i) {
        Point p;
        RandomEdgePoint(7, 5, 1, p);
        EXPECT_TRUE(p.y == 0 && p.x >= 0 && p.x <= 5);
        RandomEdgePoint(7, 5, 2, p);
        EXPECT_TRUE(p.x == 6 && p.y >= 0 && p.y <= 3);
        RandomEdgePoint(7, 5, 3, p);
        EXPECT_TRUE(p.y == 4 && p.x >= 0 && p.x <= 5);
        RandomEdgePoint(7, 5, 4, p);
        EXPECT_TRUE(p.x == 0 && p.y >= 0 && p.y <= 3);
    }
    // Side 5 does not exist, so p must keep its value, which lies outside the rectangle and could
    // not come from a real side.
    Point p{42, 43};
    RandomEdgePoint(7, 5, 5, p);
    EXPECT_EQ(p, (Point{42, 43}));
}

}  // namespace
}  // namespace vx::effects
