#include <gtest/gtest.h>

#include <cmath>

#include "core/decor/caption_layout.h"

namespace vx::decor {
namespace {

struct BoxCase {
    int w, h;
    CaptionBox box;
};
class NewCaptionBoxCases : public ::testing::TestWithParam<BoxCase> {};
TEST_P(NewCaptionBoxCases, TenthsOfTheLayerRoundedHalfToEven) {
    EXPECT_EQ(newCaptionBox(GetParam().w, GetParam().h), GetParam().box);
}
INSTANTIATE_TEST_SUITE_P(Caption, NewCaptionBoxCases,
                         ::testing::Values(BoxCase{1000, 500, {100, 350, 900, 400}},
                                           // 0.1 * 25 = 2.5 -> 2, 0.9 * 25 = 22.5 -> 22, 0.7 * 15 = 10.5 -> 10
                                           BoxCase{25, 15, {2, 10, 22, 12}},
                                           // 0.1 * 35 = 3.5 -> 4, 0.9 * 35 = 31.5 -> 32, 0.8 * 5 = 4
                                           BoxCase{35, 5, {4, 4, 32, 4}}, BoxCase{1, 1, {0, 1, 1, 1}}));

struct SizeCase {
    int width, size;
};
class NewCaptionFontSizeCases : public ::testing::TestWithParam<SizeCase> {};
TEST_P(NewCaptionFontSizeCases, HundredthOfTheWidthPlus14) {
    EXPECT_EQ(newCaptionFontSize(GetParam().width), GetParam().size);
}
INSTANTIATE_TEST_SUITE_P(Caption, NewCaptionFontSizeCases,
                         ::testing::Values(SizeCase{250, 16}, SizeCase{350, 18}, SizeCase{3000, 44},
                                           SizeCase{1, 14}, SizeCase{149, 15}, SizeCase{151, 16},
                                           // the size control stops at 800
                                           SizeCase{78600, 800}, SizeCase{100000, 800}));

TEST(CaptionCurve, StraightHasNoPoints) { EXPECT_TRUE(captionCurve(CaptionShape::Straight).empty()); }

TEST(CaptionCurve, UpperArcRunsFromLeftOverTopToRight) {
    const auto c = captionCurve(CaptionShape::UpperArc);
    ASSERT_EQ(c.size(), 181u);
    EXPECT_NEAR(c.front().x, 0, 1e-9);
    EXPECT_NEAR(c.front().y, 0.5, 1e-9);
    EXPECT_NEAR(c[90].x, 0.5, 1e-9);
    EXPECT_NEAR(c[90].y, 0, 1e-9);
    EXPECT_NEAR(c.back().x, 1, 1e-9);
    EXPECT_NEAR(c.back().y, 0.5, 1e-9);
    // Every point lies in the upper half, x growing.
    for (size_t i = 1; i < c.size(); ++i) {
        EXPECT_GT(c[i].x, c[i - 1].x);
        EXPECT_LE(c[i].y, 0.5 + 1e-9);
    }
}

TEST(CaptionCurve, LowerArcRunsFromLeftThroughBottomToRight) {
    const auto c = captionCurve(CaptionShape::LowerArc);
    ASSERT_EQ(c.size(), 181u);
    EXPECT_NEAR(c.front().x, 0, 1e-9);
    EXPECT_NEAR(c[90].x, 0.5, 1e-9);
    EXPECT_NEAR(c[90].y, 1, 1e-9);
    EXPECT_NEAR(c.back().x, 1, 1e-9);
    // The lower arc mirrors the upper one about the middle line.
    const auto u = captionCurve(CaptionShape::UpperArc);
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_NEAR(c[i].x, u[i].x, 1e-9);
        EXPECT_NEAR(c[i].y, 1 - u[i].y, 1e-9);
    }
}

TEST(CaptionCurve, CosineIsOnePeriodEndingJustBeyondTheRightEdge) {
    const auto c = captionCurve(CaptionShape::Cosine);
    ASSERT_EQ(c.size(), 361u);
    EXPECT_EQ(c.front().x, 1 / 360.0);
    EXPECT_NEAR(c.front().y, 1, 1e-9);    // theta 360: bottom at the left
    EXPECT_EQ(c[180].x, 181 / 360.0);
    EXPECT_NEAR(c[180].y, 0, 1e-9);       // theta 180: top in the middle
    EXPECT_EQ(c.back().x, 361 / 360.0);
    EXPECT_NEAR(c.back().y, 1, 1e-9);     // theta 0
}

TEST(CaptionMidline, ArcsGrowOrShrinkByTheRise) {
    // Upper arc in 0,0,100,50 with rise 5: the middle line's top lies 5 above the box.
    const auto up = captionMidline(CaptionShape::UpperArc, 0, 0, 100, 50, 5);
    EXPECT_NEAR(up[90].y, -5, 1e-9);
    EXPECT_NEAR(up.front().x, -5, 1e-9);
    const auto low = captionMidline(CaptionShape::LowerArc, 0, 0, 100, 50, 5);
    EXPECT_NEAR(low[90].y, 45, 1e-9);
    EXPECT_NEAR(low.front().x, 5, 1e-9);
    // A box flatter than the rise keeps a thin ellipse instead of folding over.
    const auto flat = captionMidline(CaptionShape::LowerArc, 0, 0, 100, 4, 5);
    EXPECT_GT(flat[90].y, flat.front().y);
    const auto line = captionMidline(CaptionShape::Straight, 10, 40, 80, 0, 6);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0], (CurvePoint{10, 34}));
    EXPECT_EQ(line[1], (CurvePoint{90, 34}));
}

TEST(PlaceAlongCurve, StraightLineAlignments) {
    const std::vector<CurvePoint> line = {{0, 10}, {100, 10}};
    const std::vector<double> adv = {10, 20, 10};
    struct Case {
        CaptionAlign align;
        std::vector<double> xs;
    } cases[] = {{CaptionAlign::Left, {0, 10, 30}},
                 {CaptionAlign::Right, {60, 70, 90}},
                 {CaptionAlign::Centre, {30, 40, 60}},
                 // 60 spare over two gaps: 30 each
                 {CaptionAlign::Justify, {0, 40, 90}}};
    for (const Case& c : cases) {
        const auto p = placeAlongCurve(line, adv, c.align, 4);
        ASSERT_EQ(p.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i].x, c.xs[i], 1e-9) << int(c.align) << " glyph " << i;
            EXPECT_NEAR(p[i].y, 14, 1e-9);   // the baseline lies the rise below the middle line
            EXPECT_NEAR(p[i].angle, 0, 1e-9);
        }
    }
}

TEST(PlaceAlongCurve, TextLongerThanTheLineRunsOnAlongItsEnds) {
    const std::vector<CurvePoint> line = {{0, 0}, {10, 0}};
    const auto p = placeAlongCurve(line, {8, 8, 8}, CaptionAlign::Left, 0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[2].x, 16, 1e-9);
    EXPECT_NEAR(p[2].y, 0, 1e-9);
    // Centred, the overflow is shared by both ends.
    const auto c = placeAlongCurve(line, {8, 8, 8}, CaptionAlign::Centre, 0);
    EXPECT_NEAR(c[0].x, -7, 1e-9);
    // Justify with nothing to spread centres too.
    const auto j = placeAlongCurve(line, {8, 8, 8}, CaptionAlign::Justify, 0);
    EXPECT_NEAR(j[0].x, -7, 1e-9);
}

TEST(PlaceAlongCurve, GlyphsFollowTheArcsDirection) {
    // An upper arc laid into a 200 x 200 box: a glyph at the top runs right, glyphs to the left
    // of it climb (negative angle on screen), glyphs to the right descend.
    const auto mid = captionMidline(CaptionShape::UpperArc, 0, 0, 200, 200, 0);
    const double len = curveLength(mid);
    EXPECT_NEAR(len, M_PI * 100, 0.01);
    const std::vector<double> adv(9, 10.0);
    const auto p = placeAlongCurve(mid, adv, CaptionAlign::Centre, 0);
    ASSERT_EQ(p.size(), 9u);
    for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].angle, p[i - 1].angle);
    EXPECT_LT(p.front().angle, -20);
    EXPECT_GT(p.back().angle, 20);
    // Consecutive glyphs start one advance apart along the arc: their chord is a little shorter.
    for (size_t i = 1; i < p.size(); ++i) {
        const double d = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        EXPECT_LT(d, 10.0 + 1e-9);
        EXPECT_GT(d, 9.9);
    }
}

TEST(PlaceAlongCurve, BaselineLiesToTheRightOfTheRunningDirection) {
    // Running down the screen (x constant, y growing), the glyphs' up points to +x, so the
    // baseline lies the rise toward -x.
    const std::vector<CurvePoint> down = {{50, 0}, {50, 100}};
    const auto p = placeAlongCurve(down, {10}, CaptionAlign::Left, 3);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x, 47, 1e-9);
    EXPECT_NEAR(p[0].y, 0, 1e-9);
    EXPECT_NEAR(p[0].angle, 90, 1e-9);
}

TEST(PlaceAlongCurve, DegenerateInputGivesNothingOrStaysFinite) {
    EXPECT_TRUE(placeAlongCurve({{0, 0}}, {5}, CaptionAlign::Left, 0).empty());
    EXPECT_TRUE(placeAlongCurve({{0, 0}, {1, 0}}, {}, CaptionAlign::Left, 0).empty());
    // A line of repeated points has no direction: the glyphs run right instead of failing.
    const auto p = placeAlongCurve({{3, 3}, {3, 3}, {3, 3}}, {4, 0, 4}, CaptionAlign::Justify, 0);
    ASSERT_EQ(p.size(), 3u);
    for (const auto& g : p) {
        EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.angle));
    }
}

}  // namespace
}  // namespace vx::decor
