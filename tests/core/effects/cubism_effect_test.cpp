// Cubism: random edge-to-edge cuts, polygons painted with their mean colours.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/effects/cubism.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

bool onSide(Point p, int side, int w, int h) {
    // Each range stops one short of the far corner. In a 40 x 30 picture (0, 0) fits sides 1 and
    // 4, (39, 0) only side 2, (0, 29) only side 3, and (39, 29) no side at all.
    switch (side) {
        case 1: return p.y == 0 && p.x >= 0 && p.x <= w - 2;
        case 2: return p.x == w - 1 && p.y >= 0 && p.y <= h - 2;
        case 3: return p.y == h - 1 && p.x >= 0 && p.x <= w - 2;
        case 4: return p.x == 0 && p.y >= 0 && p.y <= h - 2;
    }
    // A side number outside 1 to 4 fails the caller's assertion.
    return false;
}

TEST(CubismLines, JoinTwoDifferentSidesEachOtherSideEquallyPossible) {
    // The fixed seed makes the drawn lines repeatable. If the 12 pairs are equally likely, 2000
    // lines give about 167 of each, so a pair that stays absent points to the choice of sides, not
    // to bad luck.
    seedRandom(12);
    std::set<std::pair<int, int>> pairs;
    for (const CubismLine& l : CubismLines(40, 30, 2000)) {
        ASSERT_NE(l.side1, l.side2);
        ASSERT_TRUE(onSide(l.p, l.side1, 40, 30)) << l.side1 << ": " << l.p.x << "," << l.p.y;
        ASSERT_TRUE(onSide(l.q, l.side2, 40, 30)) << l.side2 << ": " << l.q.x << "," << l.q.y;
        pairs.insert({l.side1, l.side2});
    }
    EXPECT_EQ(pairs.size(), 12u) << "every ordered pair of different sides occurs";
}

TEST(Cubism, LeavesNoBlackLinesOnAFlatPicture) {
    // Every polygon of a flat picture has its colour; a line pixel left without a region would
    // show black. Many lines on a small picture hit the corners and the first row too.
    const Image flat = Image::filled(40, 30, rgb(230, 180, 20));
    // The mean of equal colours is that colour, so whatever polygons a seed cuts, the picture must
    // come back unchanged.
    for (uint64_t seed = 1; seed <= 30; ++seed)
        for (bool smoothing : {false, true}) {
            Image img = flat;
            Cubism(img, 60, 0, smoothing, seed);
            ASSERT_TRUE(sameImage(flat, img)) << "seed " << seed << " smoothing " << smoothing;
        }
}

TEST(Cubism, ThickLinesStayAsBlackContours) {
    Image img = Image::filled(60, 40, rgb(230, 180, 20));
    Cubism(img, 10, 2, false, uint64_t(5));
    int black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) black += img.at(x, y) == rgb(0, 0, 0);
    // The flat areas keep their yellow mean, so black can only come from the lines; the bound is
    // one full row of 60 pixels.
    EXPECT_GT(black, 60);
}

TEST(Cubism, DifferentSeedsGiveDifferentPicturesTheSameSeedTheSame) {
    const Image src = noiseImage(120, 80, 3);
    Image a = src, b = src, c = src;
    Cubism(a, 50, 0, true, uint64_t(1));
    Cubism(b, 50, 0, true, uint64_t(2));
    Cubism(c, 50, 0, true, uint64_t(1));
    EXPECT_FALSE(sameImage(a, b));
    EXPECT_TRUE(sameImage(a, c));

    // No seed is passed here, so even two runs started straight after each other must differ.
    Image clock1 = src, clock2 = src;  // the gallery's runs: seeded from the clock
    Cubism(clock1, 50, 0, true);
    Cubism(clock2, 50, 0, true);
    EXPECT_FALSE(sameImage(clock1, clock2));
}

TEST(Cubism, FewLinesGiveFewPolygonsManyLinesMany) {
    const auto colours = [](int n) {
        Image img = noiseImage(200, 150, 8);
        Cubism(img, n, 0, false, uint64_t(4));
        std::set<std::tuple<int, int, int>> s;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) s.insert({img.at(x, y).r, img.at(x, y).g, img.at(x, y).b});
        return s.size();
    };
    const size_t few = colours(5), many = colours(400);
    // Five straight cuts make at most 1 + 5 + 10 = 16 pieces, so 40 leaves room for slivers of a
    // few pixels.
    EXPECT_LT(few, 40u);
    EXPECT_GT(many, 10 * few);
}

TEST(Cubism, GivesTheSameBytesOnOneAndManyThreads) {
    const Image src = noiseImage(257, 129, 6);
    // The thread count outlives the test, so it is saved here and put back before the final check.
    const int before = threadCount();
    Image out[2];
    for (int t = 0; t < 2; ++t) {
        // The 129 rows don't divide evenly by 8, so the threads can't all get equal shares.
        setThreadCount(t == 0 ? 1 : 8);
        out[t] = src;
        Cubism(out[t], 100, 0, true, uint64_t(99));
    }
    setThreadCount(before);
    EXPECT_TRUE(sameImage(out[0], out[1]));
}

}  // namespace
}  // namespace vx::effects
