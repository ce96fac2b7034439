/*
 * Pins the integer arithmetic and geometry of merging a layer stack into one picture. Single blend
 * formulas are checked first, then the weighting by transparency and alpha, then the extent of the
 * result, scaling, and finally threading and partial regions. The expected numbers depend on
 * rounding down after a shift by 8, so a change of rounding shows up as a difference of one level.
 * The last two groups share busyStack and compare results with each other instead of with fixed
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/parallel.h"
#include "core/document/flatten.h"
#include "support/test_support.h"

namespace vx::document {
namespace {

struct BlendCase {
    const char* name;
    BlendOp op;
    // Here a is the value below, b the value of the layer on top, and x the expected result. The
    // order matters for hard light and colour dodge, which are not symmetric.
    int a, b, x;
};

class BlendValues : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendValues, GiveTheFormulaValue) {
    const BlendCase& c = GetParam();
    EXPECT_EQ(blendValue(c.op, c.a, c.b), c.x);
}

// Hand-derived from the formulas:
//   screen(100, 200) = 255 - ((155 * 55) >> 8) = 255 - (8525 >> 8 = 33) = 222; screen(0, 0) = 255 - 254 = 1
//   hard light b = 127: (127 * 200) >> 7 = 25400 >> 7 = 198; b = 128: 255 - ((127 * 55) >> 7) = 255 - 54 = 201
//   colour dodge b = 254: a * 256 div 1, a = 1 gives 256 -> 255; b = 128, a = 100: 25600 div 127 = 201
INSTANTIATE_TEST_SUITE_P(
    Flatten, BlendValues,
    ::testing::Values(BlendCase{"normal", BlendOp::Normal, 10, 200, 200},
                      BlendCase{"lighten_up", BlendOp::Lighten, 10, 200, 200},
                      BlendCase{"lighten_keeps", BlendOp::Lighten, 200, 10, 200},
                      BlendCase{"darken", BlendOp::Darken, 10, 200, 10},
                      BlendCase{"darken_keeps", BlendOp::Darken, 200, 10, 10},
                      BlendCase{"screen", BlendOp::Screen, 100, 200, 222},
                      BlendCase{"screen_black", BlendOp::Screen, 0, 0, 1},
                      BlendCase{"screen_white", BlendOp::Screen, 255, 3, 255},
                      BlendCase{"hardlight_127", BlendOp::HardLight, 200, 127, 198},
                      BlendCase{"hardlight_128", BlendOp::HardLight, 200, 128, 201},
                      BlendCase{"hardlight_0", BlendOp::HardLight, 200, 0, 0},
                      BlendCase{"hardlight_255", BlendOp::HardLight, 17, 255, 255},
                      BlendCase{"dodge_255", BlendOp::ColorDodge, 0, 255, 255},
                      BlendCase{"dodge_254_zero", BlendOp::ColorDodge, 0, 254, 0},
                      BlendCase{"dodge_254_one", BlendOp::ColorDodge, 1, 254, 255},
                      BlendCase{"dodge_128", BlendOp::ColorDodge, 100, 128, 201},
                      BlendCase{"dodge_0", BlendOp::ColorDodge, 100, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

Layer solid(int w, int h, Bgr c, int x = 0, int y = 0) { return Layer(Image::filled(w, h, c), x, y); }

// One layer-0 pixel of grey `a` under one layer pixel of grey `b`: the flattened grey.
int mixGrey(int a, int b, int transparency, BlendOp op = BlendOp::Normal, int alpha = -1) {
    LayerStack s;
    // A new stack already has a layer 0, so its content is replaced here and the tested layer goes
    // on top.
    s.layer(0).assign(Image::filled(1, 1, rgb(a, a, a)));
    Layer l = solid(1, 1, rgb(b, b, b));
    l.transparency = transparency;
    l.op = op;
    // A negative alpha leaves the layer without an alpha channel, which is a different case from
    // an alpha of 255.
    if (alpha >= 0) l.image.ensureAlpha(static_cast<uint8_t>(alpha));
    s.add(std::move(l));
    const Image out = flattenToImage(s);
    // All inputs are grey, so one channel stands for the three.
    return out.at(0, 0).g;
}

TEST(FlattenMix, TransparencyAndAlphaWeights) {
    EXPECT_EQ(mixGrey(0, 200, 128), 100);  // (128 * 200) >> 8
    // Going through the weight formula would give (255 * 200) >> 8 = 199, so full opacity has to
    // bypass it.
    EXPECT_EQ(mixGrey(0, 200, 255), 200);  // opaque puts X
    EXPECT_EQ(mixGrey(0, 200, 0), 0);
    // >> 8 floors: 100 + ((1 * -100) >> 8) = 100 - 1 = 99 (truncation would leave 100).
    EXPECT_EQ(mixGrey(100, 0, 1), 99);
    EXPECT_EQ(mixGrey(200, 0, 128), 100);  // 200 + (-25600 >> 8)
    // w = min(transparency, alpha): alpha 64 under transparency 200 -> (64 * 200) >> 8 = 50;
    // alpha 250 under transparency 100 -> (100 * 200) >> 8 = 78.
    EXPECT_EQ(mixGrey(0, 200, 200, BlendOp::Normal, 64), 50);
    EXPECT_EQ(mixGrey(0, 200, 100, BlendOp::Normal, 250), 78);
    // Alpha 255 everywhere counts as opaque.
    EXPECT_EQ(mixGrey(0, 200, 255, BlendOp::Normal, 255), 200);
    // Blend and weight together: screen(100, 200) = 222, then 100 + ((128 * 122) >> 8) = 161.
    EXPECT_EQ(mixGrey(100, 200, 128, BlendOp::Screen), 161);
    EXPECT_EQ(mixGrey(200, 127, 255, BlendOp::HardLight), 198);
}

TEST(FlattenMix, WhiteMaskPixelKeepsValueUpToOneLevel) {
    // A layer whose alpha is not 255 everywhere mixes every pixel, the 255 ones too.
    LayerStack s;
    s.layer(0).assign(Image::filled(2, 1, rgb(0, 0, 0)));
    Layer l = solid(2, 1, rgb(200, 200, 200));
    l.image.ensureAlpha(255);
    // One pixel below 255 is enough to take the whole layer off the opaque path, which changes its
    // neighbour as well.
    l.image.alphaRow(0)[1] = 0;
    s.add(std::move(l));
    const Image out = flattenToImage(s);
    EXPECT_EQ(out.at(0, 0), rgb(199, 199, 199));  // (255 * 200) >> 8
    EXPECT_EQ(out.at(1, 0), rgb(0, 0, 0));
}

TEST(FlattenMix, ChannelsMixIndependently) {
    LayerStack s;
    s.layer(0).assign(Image::filled(1, 1, rgb(10, 100, 250)));
    Layer l = solid(1, 1, rgb(200, 50, 0));
    l.op = BlendOp::Lighten;
    s.add(std::move(l));
    // Each channel keeps its own larger value: 200 over 10, 100 over 50, 250 over 0. Choosing one
    // whole pixel would return one of the two input colours instead.
    EXPECT_EQ(flattenToImage(s).at(0, 0), rgb(200, 100, 250));
}

TEST(FlattenExtent, ClippedLayerOnlyInsideLayer0) {
    LayerStack s;
    s.setBackground(rgb(1, 2, 3));
    s.layer(0).assign(Image::filled(2, 1, rgb(10, 10, 10)));
    // Covers x = 1 to 3, while layer 0 ends after x = 1, so just one column of it may remain.
    Layer l = solid(3, 1, rgb(200, 200, 200), 1, 0);
    l.clippedToCanvas = true;
    s.add(std::move(l));
    EXPECT_EQ(s.extent(), (Rect{0, 0, 2, 1}));
    const Image out = flattenToImage(s);
    ASSERT_EQ(out.width(), 2);
    EXPECT_EQ(out.at(0, 0), rgb(10, 10, 10));
    EXPECT_EQ(out.at(1, 0), rgb(200, 200, 200));
}

TEST(FlattenExtent, UnionWithBackgroundAndNegativePositions) {
    LayerStack s;
    s.setBackground(rgb(1, 2, 3));
    s.layer(0).assign(Image::filled(2, 1, rgb(10, 10, 10)));
    s.add(solid(1, 1, rgb(200, 200, 200), 3, 0));
    s.add(solid(1, 1, rgb(50, 60, 70), -1, -1));
    // Horizontally the layers reach from -1 up to the right edge of the one at x = 3, which is 4,
    // giving a width of 5. Vertically they run from -1 to 1, giving 2.
    EXPECT_EQ(s.extent(), (Rect{-1, -1, 5, 2}));
    flatten(s);
    ASSERT_EQ(s.count(), 1);
    const Layer& l0 = s.layer(0);
    // The merged picture moves to the origin, so what was at (0, 0) is now at (1, 1).
    EXPECT_EQ(l0.rect(), (Rect{0, 0, 5, 2}));
    EXPECT_FALSE(l0.image.hasAlpha());
    EXPECT_EQ(s.currentIndex(), 0);
    const Bgr bg = rgb(1, 2, 3), p0 = rgb(10, 10, 10);
    // Cells that no layer covers take the background, including the gap between layer 0 and the
    // pixel on the right.
    const Bgr expect[2][5] = {{rgb(50, 60, 70), bg, bg, bg, bg}, {bg, p0, p0, bg, rgb(200, 200, 200)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(l0.image.at(x, y), expect[y][x]) << x << "," << y;
}

TEST(FlattenExtent, HiddenLayerTakesNoPart) {
    LayerStack s;
    s.layer(0).assign(Image::filled(2, 2, rgb(10, 10, 10)));
    Layer l = solid(4, 4, rgb(200, 200, 200), 1, 1);
    l.visible = false;
    s.add(std::move(l));
    // If it counted, the layer would stretch the extent to 5 by 5, so visibility matters for the
    // size as well as the pixels.
    EXPECT_EQ(s.extent(), (Rect{0, 0, 2, 2}));
    EXPECT_TRUE(test::sameImage(Image::filled(2, 2, rgb(10, 10, 10)), flattenToImage(s)));
}

TEST(FlattenExtent, Layer0WithAlphaShowsBackground) {
    LayerStack s;
    s.setBackground(rgb(0, 0, 0));
    Image p = Image::filled(1, 1, rgb(200, 200, 200));
    p.ensureAlpha(128);
    s.layer(0).assign(std::move(p));
    // Layer 0 is mixed over the background like any other layer: (128 * 200) >> 8 = 100.
    EXPECT_EQ(flattenToImage(s).at(0, 0), rgb(100, 100, 100));
}

TEST(FlattenScale, BilinearOverPixelCentres) {
    // 2 pixels shown over 4: centres at source 0 (clamped), 0.25, 0.75, 1 (clamped):
    // 0, 255 * 64/256 = 63.75 -> 64, 255 * 192/256 = 191.25 -> 191, 255.
    LayerStack s;
    s.layer(0).assign(Image::filled(4, 1, rgb(9, 9, 9)));
    Image src(2, 1);
    src.set(0, 0, rgb(0, 0, 0));
    src.set(1, 0, rgb(255, 255, 255));
    Layer l(std::move(src));
    // The shown width is separate from the image width, and a difference between them is what
    // triggers scaling.
    l.width = 4;
    s.add(std::move(l));
    const Image out = flattenToImage(s);
    const int expect[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.at(x, 0), rgb(expect[x], expect[x], expect[x])) << x;
}

TEST(FlattenScale, SameSizeLayerIsNotResampled) {
    LayerStack s;
    // Noise has no flat areas to hide in, so even a slight shift or smoothing would alter some
    // pixel.
    const Image pic = test::noiseImage(5, 4, 3);
    s.layer(0).assign(Image::filled(7, 6, rgb(0, 0, 0)));
    s.add(Layer(pic, 1, 2));
    const Image out = flattenToImage(s);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(out.at(x + 1, y + 2), pic.at(x, y));
}

// A stack with every blend operation, alpha, transparency, scaling, clipping and offsets.
LayerStack busyStack(int w, int h) {
    LayerStack s;
    s.setBackground(rgb(7, 77, 177));
    s.layer(0).assign(test::noiseImage(w, h, 1));
    const BlendOp ops[] = {BlendOp::Normal, BlendOp::Lighten, BlendOp::Darken,
                           BlendOp::Screen, BlendOp::HardLight, BlendOp::ColorDodge};
    int i = 0;
    for (BlendOp op : ops) {
        // Sizes and offsets vary with i so that the edges do not line up. The first layer starts
        // at (-5, -3), partly outside layer 0.
        Layer l(test::noiseImage(w / 2 + i, h / 3 + i, 10 + i, i % 2 == 0), (i * 13) % w - 5, (i * 7) % h - 3);
        l.op = op;
        // Runs from 255 down to 55, so one layer starts fully opaque and the rest are weighted.
        l.transparency = 255 - 40 * i;
        l.clippedToCanvas = i % 3 == 0;
        // Odd layers are shown at a size other than their image's. At 64 by 48, layer i = 1 has a
        // 33 by 17 image shown as 23 by 25.
        if (i % 2 == 1) {
            l.width = w / 3 + 2 * i;
            l.height = h / 2 + 1;
        }
        s.add(std::move(l));
        ++i;
    }
    return s;
}

TEST(FlattenRows, ParallelAndSerialGiveIdenticalBytes) {
    // 129 rows do not divide evenly by 8 threads, so the uneven split is covered too.
    const LayerStack s = busyStack(257, 129);
    const int saved = threadCount();
    setThreadCount(1);
    const Image one = flattenToImage(s);
    setThreadCount(8);
    const Image many = flattenToImage(s);
    // Runs with the count still at 8, so the serial option itself has to keep the work on one
    // thread.
    const Image serial = flattenToImage(s, Rows::Serial);
    // The thread count is a global setting; later tests should find it as it was.
    setThreadCount(saved);
    EXPECT_TRUE(test::sameImage(one, many, "flatten_threads"));
    EXPECT_TRUE(test::sameImage(one, serial, "flatten_serial"));
}

TEST(FlattenRegion, RegionIsACropOfTheWholeComposite) {
    const LayerStack s = busyStack(64, 48);
    // The extent does not start at zero here: the last layer sits at x = 65 % 64 - 5 = -4 and is
    // not clipped.
    const Rect ext = s.extent();
    const Image whole = flattenToImage(s);
    // The regions are one inside, the exact extent, and one overhanging the top left corner by 4
    // columns and 2 rows.
    for (const Rect r : {Rect{ext.x + 3, ext.y + 5, 20, 11}, Rect{ext.x, ext.y, ext.w, ext.h},
                         Rect{ext.x - 4, ext.y - 2, 10, 6}}) {
        Image part;
        composeRegion(s, r, part);
        ASSERT_EQ(part.width(), r.w);
        ASSERT_EQ(part.height(), r.h);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                // Turns a region pixel into a position in the whole picture. In the third region x
                // = 0 gives wx = -4, which is outside, and x = 4 gives the first real column.
                const int wx = r.x + x - ext.x, wy = r.y + y - ext.y;
                const bool inside = wx >= 0 && wy >= 0 && wx < ext.w && wy < ext.h;
                // Pixels beyond the extent must be filled with the background, not left as they
                // were or read from the edge.
                ASSERT_EQ(part.at(x, y), inside ? whole.at(wx, wy) : s.background()) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace vx::document
