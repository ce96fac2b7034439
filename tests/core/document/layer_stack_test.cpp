/*
 * Exercises the order of a layer stack and its current index as layers are added, moved and
 * removed, and the rectangle arithmetic at the ends of the int range. The order tests give each
 * layer an x that encodes its starting index, edit the stack, then read the x values back as a
 * list of small numbers. Further tests cover clearing a layer and resetting its settings. The
 * rectangle checks run from tables whose case names become part of the test names. The last test
 * brings both together by composing a region around a layer placed near INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/document/flatten.h"
#include "core/document/layer_stack.h"

namespace vx::document {
namespace {

// A stack whose layers are told apart by their x position: layer i sits at x = 10 * i.
LayerStack numbered(int n) {
    LayerStack s;
    // Starts at 1 because a new stack already holds its background layer at x = 0. `numbered(3)`
    // therefore has layers at 0, 10 and 20, and the last one added is current.
    for (int i = 1; i < n; ++i) s.add(Layer(Image::filled(1, 1, rgb(i, i, i)), 10 * i, 0));
    return s;
}

std::vector<int> order(const LayerStack& s) {
    std::vector<int> r;
    for (const Layer& l : s.layers()) r.push_back(l.x / 10);
    return r;
}

TEST(LayerStack, StartsAsOneBackgroundPixel) {
    LayerStack s;
    ASSERT_EQ(s.count(), 1);
    EXPECT_EQ(s.picture().width(), 1);
    EXPECT_EQ(s.picture().at(0, 0), kDefaultBackground);
    EXPECT_EQ(s.currentIndex(), 0);
}

TEST(LayerStack, AddMakesTheNewLayerCurrent) {
    LayerStack s = numbered(3);
    EXPECT_EQ(s.currentIndex(), 2);
    // `insert` returns the index where the layer landed. The x of 90 makes it show up as 9 in the
    // order.
    EXPECT_EQ(s.insert(1, Layer(Image::filled(1, 1, rgb(0, 0, 0)), 90, 0)), 1);
    EXPECT_EQ(order(s), (std::vector<int>{0, 9, 1, 2}));
    EXPECT_EQ(s.currentIndex(), 1);
}

TEST(LayerStack, RemoveHandsCurrentToTheLayerTakingItsIndex) {
    LayerStack s = numbered(4);
    s.setCurrentIndex(1);
    EXPECT_TRUE(s.remove(1));
    EXPECT_EQ(order(s), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(s.currentIndex(), 1);  // layer 2 took index 1
    // Current is index 1 here, so taking away index 2 above it leaves the current index alone.
    EXPECT_TRUE(s.remove(2));        // the last and current one
    EXPECT_EQ(s.currentIndex(), 1);
    LayerStack t = numbered(4);
    t.setCurrentIndex(3);
    EXPECT_TRUE(t.remove(1));  // below the current: current follows its layer
    EXPECT_EQ(t.currentIndex(), 2);
    EXPECT_EQ(t.current().x, 30);
    // The background layer cannot be removed, and index 5 is past the three layers left. Both are
    // reported by the return value.
    EXPECT_FALSE(t.remove(0));
    EXPECT_FALSE(t.remove(5));
}

TEST(LayerStack, MoveKeepsTheCurrentLayer) {
    LayerStack s = numbered(4);
    s.setCurrentIndex(2);
    // The arguments are from and to. Layer 3 drops to index 1 and pushes the current layer from
    // index 2 to 3, yet current still names the layer at x = 20.
    EXPECT_TRUE(s.move(3, 1));
    EXPECT_EQ(order(s), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(s.current().x, 20);
    // Now the moved layer is the current one itself, and current goes with it to index 1.
    EXPECT_TRUE(s.move(3, 1));
    EXPECT_EQ(order(s), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(s.current().x, 20);
    EXPECT_FALSE(s.move(0, 2));
}

TEST(LayerStack, RemoveAbove0AndClear) {
    LayerStack s = numbered(3);
    s.setBackground(rgb(1, 2, 3));
    s.layer(0).assign(Image::filled(3, 2, rgb(9, 9, 9)));
    // Gives layer 0 an alpha plane, so that the later check shows `clearLayer` dropping it while
    // the 3 x 2 size stays.
    s.layer(0).image.ensureAlpha(7);
    s.removeAbove0();
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.currentIndex(), 0);
    s.clearLayer(0);
    EXPECT_FALSE(s.picture().hasAlpha());
    EXPECT_EQ(s.picture().width(), 3);
    EXPECT_EQ(s.picture().at(2, 1), rgb(1, 2, 3));
}

TEST(LayerStack, ResetSettingsKeepsThePicture) {
    Layer l(Image::filled(4, 3, rgb(5, 5, 5)), 7, 8);
    // The image is 4 wide, so a width of 40 makes the layer scaled. Resetting takes the size from
    // the image again and moves the layer back to (0, 0).
    l.width = 40;
    l.transparency = 3;
    l.op = BlendOp::Screen;
    l.visible = l.selectable = false;
    l.locked = l.clippedToCanvas = true;
    EXPECT_TRUE(l.isScaled());
    l.resetSettings();
    EXPECT_EQ(l.rect(), (Rect{0, 0, 4, 3}));
    EXPECT_EQ(l.transparency, 255);
    EXPECT_EQ(l.op, BlendOp::Normal);
    EXPECT_TRUE(l.visible && l.selectable);
    EXPECT_FALSE(l.locked || l.clippedToCanvas || l.isScaled());
    EXPECT_EQ(l.image.at(3, 2), rgb(5, 5, 5));
}

// Edges of rectangles at the ends of the int range: a layer can be dragged or placed anywhere.
struct EdgeCase {
    const char* name;
    Rect r;
    // Held in 64 bits because an edge can lie past INT_MAX: x = INT_MAX - 1 with width 4 ends at
    // INT_MAX + 3.
    int64_t right, bottom;
};
class RectEdges : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(RectEdges, AreExactPastTheIntRange) {
    EXPECT_EQ(GetParam().r.right(), GetParam().right);
    EXPECT_EQ(GetParam().r.bottom(), GetParam().bottom);
}
INSTANTIATE_TEST_SUITE_P(
    LayerStack, RectEdges,
    ::testing::Values(EdgeCase{"small", Rect{2, 3, 4, 5}, 6, 8}, EdgeCase{"negative", Rect{-5, -7, 2, 3}, -3, -4},
                      EdgeCase{"near_int_max", Rect{INT_MAX - 1, INT_MAX - 2, 4, 5}, int64_t(INT_MAX) + 3,
                               int64_t(INT_MAX) + 3},
                      EdgeCase{"int_max_by_int_max", Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 2 * int64_t(INT_MAX),
                               2 * int64_t(INT_MAX)},
                      EdgeCase{"from_int_min", Rect{INT_MIN, INT_MIN, INT_MAX, 1}, -1, int64_t(INT_MIN) + 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct PairCase {
    const char* name;
    Rect a, b, united, overlap;
};
class RectPairs : public ::testing::TestWithParam<PairCase> {};
// `unite` is checked both ways round, so it must not depend on the order of its arguments.
TEST_P(RectPairs, UniteAndIntersect) {
    const PairCase& c = GetParam();
    EXPECT_EQ(unite(c.a, c.b), c.united);
    EXPECT_EQ(unite(c.b, c.a), c.united);
    EXPECT_EQ(intersect(c.a, c.b), c.overlap);
}
// An empty overlap keeps the larger left and top edge but has zero width and height, even when the
// rows do meet. For "both_ends_of_the_range" the true union is 2^32 + 4 wide, which an int cannot
// hold, so the expected width stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    LayerStack, RectPairs,
    ::testing::Values(
        PairCase{"overlapping", Rect{0, 0, 4, 3}, Rect{2, 1, 4, 4}, Rect{0, 0, 6, 5}, Rect{2, 1, 2, 2}},
        PairCase{"apart", Rect{0, 0, 2, 2}, Rect{5, 5, 1, 1}, Rect{0, 0, 6, 6}, Rect{5, 5, 0, 0}},
        // The far layer's right edge used to wrap to a negative number: no overlap, a negative width.
        PairCase{"near_int_max", Rect{INT_MAX - 3, 0, 3, 1}, Rect{INT_MAX - 1, 0, 4, 1}, Rect{INT_MAX - 3, 0, 6, 1},
                 Rect{INT_MAX - 1, 0, 1, 1}},
        PairCase{"both_ends_of_the_range", Rect{INT_MIN, 0, 10, 1}, Rect{INT_MAX - 5, 0, 10, 1},
                 Rect{INT_MIN, 0, INT_MAX, 1}, Rect{INT_MAX - 5, 0, 0, 0}},
        PairCase{"empty_is_ignored", Rect{INT_MAX, INT_MAX, 0, 0}, Rect{1, 2, 3, 4}, Rect{1, 2, 3, 4},
                 Rect{INT_MAX, INT_MAX, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerStack, LayerNearIntMaxIsDrawnWhereItIs) {
    LayerStack s;
    s.setBackground(rgb(128, 128, 128));
    s.add(Layer(Image::filled(4, 1, rgb(255, 0, 0)), INT_MAX - 1, 0));
    Image out;
    // The region covers columns INT_MAX - 3 to INT_MAX - 1 and the layer starts at the last of
    // them. Only the third pixel is red, and the others show the background colour.
    composeRegion(s, Rect{INT_MAX - 3, 0, 3, 1}, out, Rows::Serial);
    ASSERT_EQ(out.width(), 3);
    EXPECT_EQ(out.at(0, 0), rgb(128, 128, 128));
    EXPECT_EQ(out.at(1, 0), rgb(128, 128, 128));
    EXPECT_EQ(out.at(2, 0), rgb(255, 0, 0));
}

}  // namespace
}  // namespace vx::document
