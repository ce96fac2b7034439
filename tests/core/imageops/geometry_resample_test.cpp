#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// sameImage names the first differing pixel but is slow on large pictures: compare bytes first.
::testing::AssertionResult sameBytes(const Image& expected, const Image& actual, const std::string& name) {
    if (expected.sameAs(actual)) return ::testing::AssertionSuccess();
    return test::sameImage(expected, actual, name);
}

// A w x h picture of grey values given row by row (all three channels equal).
Image greyImage(int w, int h, const std::vector<int>& v) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int g = v[size_t(y * w + x)];
            img.set(x, y, rgb(g, g, g));
        }
    return img;
}

std::vector<int> greys(const Image& img) {
    std::vector<int> v;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Bgr p = img.at(x, y);
            EXPECT_TRUE(p.r == p.g && p.g == p.b) << "pixel " << x << "," << y << " is not grey";
            v.push_back(p.r);
        }
    return v;
}

// ---------------------------------------------------------------------------------------------
// Size rules.

struct SizeCase {
    const char* name;
    int w, h, reqW, reqH, filter, outW, outH;
};

class ResampleSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResampleSize, FollowsTheSizeRules) {
    const SizeCase& c = GetParam();
    Image img = Image::filled(c.w, c.h, rgb(10, 20, 30));
    Resample(img, c.reqW, c.reqH, c.filter);
    EXPECT_EQ(img.width(), c.outW);
    EXPECT_EQ(img.height(), c.outH);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, ResampleSize,
    ::testing::Values(
        SizeCase{"preview_width_220", 1000, 600, 220, -1, 8, 220, 132},  // 220 * 600 div 1000 = 132
        SizeCase{"height_200_bilinear", 600, 1000, -1, 200, 10, 120, 200},  // 200 * 600 div 1000 = 120
        SizeCase{"proportional_height_truncates", 1000, 601, 220, -1, 0, 220, 132},  // 132.22 -> 132
        SizeCase{"zero_keeps_width", 1000, 600, 0, 300, 0, 1000, 300},
        SizeCase{"zero_keeps_height", 1000, 600, 300, 0, 0, 300, 600},
        SizeCase{"negative_counts_as_absolute", 1000, 600, -300, 150, 0, 300, 150},
        SizeCase{"negative_height_absolute", 1000, 600, 300, -150, 0, 300, 150},
        SizeCase{"both_negative_nothing", 1000, 600, -1, -1, 8, 1000, 600},
        SizeCase{"both_negative_other", 1000, 600, -5, -7, 0, 1000, 600},
        SizeCase{"proportional_below_one_is_one", 1000, 600, 1, -1, 0, 1, 1},  // 1 * 600 div 1000 = 0 -> 1
        SizeCase{"width_from_requested_height", 300, 200, -1, 50, 0, 75, 50},  // 50 * 300 div 200 = 75
        SizeCase{"one_by_one_kernel_nothing", 1, 1, 5, 5, 8, 1, 1},         // both sides below 2
        SizeCase{"one_by_one_nearest_grows", 1, 1, 5, 4, 0, 5, 4},
        SizeCase{"one_by_one_area_grows", 1, 1, 3, 2, 10, 3, 2},
        SizeCase{"single_row_kernel_runs", 4, 1, 2, 1, 2, 2, 1},  // one side of 4 suffices
        SizeCase{"unknown_filter_nothing", 10, 10, 5, 5, 9, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pixel values, derived by hand from the filter definitions.

struct PixelCase {
    const char* name;
    int w, h;
    std::vector<int> in;
    int outW, outH, filter;
    std::vector<int> out;
};

class ResamplePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ResamplePixels, MatchHandDerivation) {
    const int saved = threadCount();
    const PixelCase& c = GetParam();
    for (int threads : {1, 4}) {
        setThreadCount(threads);
        Image img = greyImage(c.w, c.h, c.in);
        Resample(img, c.outW, c.outH, c.filter);
        ASSERT_EQ(img.width(), c.outW);
        ASSERT_EQ(img.height(), c.outH);
        EXPECT_EQ(greys(img), c.out) << "threads " << threads;
    }
    setThreadCount(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, ResamplePixels,
    ::testing::Values(
        // Nearest: x * (2 / 5) = 0, 0.4, 0.8, 1.2, 1.6 -> source 0, 0, 0, 1, 1.
        PixelCase{"nearest_enlarge", 2, 1, {10, 20}, 5, 1, 0, {10, 10, 10, 20, 20}},
        // Nearest: x * 1.5 = 0, 1.5 -> source 0, 1 (Trunc, not Round).
        PixelCase{"nearest_reduce", 3, 1, {10, 20, 30}, 2, 1, 0, {10, 20}},
        // Nearest along y: y * (3 / 2) = 0, 1.5 -> rows 0, 1.
        PixelCase{"nearest_rows", 1, 3, {10, 20, 30}, 1, 2, 0, {10, 20}},
        // Triangle 2 -> 3: sc = 2; i = 1 has c = 0.5, weights Round(0.5 * 256) = 128 for j = 0, 1:
        // (128 * 10 + 128 * 21) div 256 = 3968 div 256 = 15.
        PixelCase{"triangle_enlarge", 2, 1, {10, 21}, 3, 1, 1, {10, 15, 21}},
        // Linear (8) is the triangle under another number.
        PixelCase{"linear_enlarge", 2, 1, {10, 21}, 3, 1, 8, {10, 15, 21}},
        // Triangle 5 -> 2: sc = 1 / 4, r = 4, w = Round((1 - |c - j| / 4) * 64) = 64, 48, 32, 16.
        // i = 0 (c = 0): j = -3..3 mirrored to 3, 2, 1, 0, 1, 2, 3:
        //   (16*120 + 32*80 + 48*40 + 64*0 + 48*40 + 32*80 + 16*120) div 256 = 12800 div 256 = 50.
        // i = 1 (c = 4): j = 1..7, j = 5, 6, 7 mirrored to 2*5-1-j = 4, 3, 2:
        //   (16*40 + 32*80 + 48*120 + 64*160 + 48*160 + 32*120 + 16*80) div 256 = 32000 div 256 = 125.
        PixelCase{"triangle_reduce_mirrors", 5, 1, {0, 40, 80, 120, 160}, 2, 1, 1, {50, 125}},
        // Bell at the same size still blurs: k(0) = 0.75 -> 192, k(1) = 0.5 * 0.25 -> 32.
        // i = 0: j = -1 mirrors to 1: (32*100 + 192*0 + 32*100) div 256 = 25.
        // i = 2: j = 3 mirrors to 2*3-1-3 = 2: (32*100 + 192*200 + 32*200) div 256 = 48000 div 256 = 187.
        PixelCase{"bell_same_size", 3, 1, {0, 100, 200}, 3, 1, 3, {25, 100, 187}},
        // Box 2 -> 3 (sc = 2): i = 1 has c = 0.5; t = 0.5 for j = 0 is inside (-0.5, 0.5], t = -0.5
        // for j = 1 is not, so the middle pixel copies the left one.
        PixelCase{"box_half_open", 2, 1, {10, 20}, 3, 1, 7, {10, 10, 20}},
        // Triangle 2 x 2 -> 3 x 3: rows first (10, 15, 21 and 30, 35, 41; (30+41)*128 div 256 = 35),
        // then columns: (10+30)*128 div 256 = 20, (15+35) -> 25, (21+41) -> 31.
        PixelCase{"triangle_both_axes", 2, 2, {10, 21, 30, 41}, 3, 3, 1,
                  {10, 15, 21, 20, 25, 31, 30, 35, 41}},
        // B-Spline 2 -> 3 (sc = 2, s = 2): k(0) = 2/3 -> 171, k(0.5) = 0.479 -> 123, k(1) = 1/6 -> 43,
        // k(1.5) = 0.0208 -> 5. i = 0: j = -1, 0, 1 -> pixels 1, 0, 1: 8600 div 257 = 33.
        // i = 1 (c = 0.5): j = -1, 0, 1, 2 -> pixels 1, 0, 1, 1 (2 mirrors to 2*2-1-2 = 1):
        // (5 + 123 + 5) * 100 div 256 = 51. i = 2: j = 0, 1, 2 -> 0, 1, 1: (171 + 43) * 100 div 257 = 83.
        PixelCase{"bspline_enlarge", 2, 1, {0, 100}, 3, 1, 4, {33, 51, 83}},
        // Mitchell 2 -> 3: k(0) = 0.889 -> 228, k(0.5) = 0.535 -> 137, k(1) = 0.0556 -> 14,
        // k(1.5) = -0.0347 -> -9. i = 0: 2 * 14 * 100 div 256 = 10; i = 1: (137 - 9 - 9) * 100 div 256
        // = 46; i = 2: (228 + 14) * 100 div 256 = 94.
        PixelCase{"mitchell_enlarge", 2, 1, {0, 100}, 3, 1, 6, {10, 46, 94}},
        // Lanczos3 2 -> 3: k(0.5) = 0.608 -> 156, k(1.5) = -0.135 -> -35, k(2.5) = 0.0243 -> 6, k(1) and
        // k(2) round to 0. i = 1 (c = 0.5), j = -2..3 -> pixels 1, 1, 0, 1, 1, 0 by mirroring:
        // pixel 1 carries 6 - 35 + 156 - 35 = 92 of the sum 254: 9200 div 254 = 36.
        PixelCase{"lanczos_enlarge", 2, 1, {0, 100}, 3, 1, 5, {0, 36, 100}},
        // Hermite 2 -> 3: k(0.5) = (1 - 3) * 0.25 + 1 = 0.5 -> 128 each: 3968 div 256 = 15.
        PixelCase{"hermite_enlarge", 2, 1, {10, 21}, 3, 1, 2, {10, 15, 21}},
        // Filter 10, no interpolation (gx = 2, gy = 1): (10 + 11) / 2 = 10.5 -> Trunc 10.
        PixelCase{"area_average_truncates", 2, 1, {10, 11}, 1, 1, 10, {10}},
        // Filter 10, gx = gy = 2: plain 2 x 2 means (10+20+50+60)/4 = 35, (30+40+70+80)/4 = 55.
        PixelCase{"area_average_2x2", 4, 2, {10, 20, 30, 40, 50, 60, 70, 80}, 2, 1, 10, {35, 55}},
        // Filter 10, gx = 1.5: segments [0,1] s0, [1,1.5] s1 | [1.5,2] s1, [2,3] s2:
        // (30 + 0.5*60) / 1.5 = 40, (0.5*60 + 90) / 1.5 = 80.
        PixelCase{"area_split_pixel", 3, 1, {30, 60, 90}, 2, 1, 10, {40, 80}},
        // Filter 10 along x only (gx = 0.5): segments end at 0.5 (f = 0.5) or on the pixel's own
        // boundary (f = 1, the next pixel): 0.5*10 + 0.5*21 = 15.5 -> 15; then 21, 21 (past the
        // end is the last pixel), 21.
        PixelCase{"bilinear_enlarge_x", 2, 1, {10, 21}, 4, 1, 10, {15, 21, 21, 21}},
        // Filter 11 along x only, weights for f = 0.5: u = 1.5 -> -0.125, a = 0.5 -> 0.625,
        // b = 0.5 -> 0.625, v = 1.5 -> -0.125; f = 1 gives the next pixel.
        //  d0: -0.125*0 + 0.625*0 + 0.625*0 - 0.125*100 = -12.5 -> clamp 0
        //  d2: 0 + 0 + 62.5 - 12.5 = 50
        //  d4: -0.125*0 + 62.5 + 62.5 - 0.125*100 (x + 2 past the end = last) = 112.5 -> 112
        //  d6: 100 everywhere -> 100
        PixelCase{"bicubic_enlarge_x", 4, 1, {0, 0, 100, 100}, 8, 1, 11, {0, 0, 50, 100, 112, 100, 100, 100}},
        // Same with 255: d2 = 159.375 - 31.875 = 127.5 -> 127, d4 = 318.75 - 31.875 = 286.875 -> 255.
        PixelCase{"bicubic_clamps", 4, 1, {0, 0, 255, 255}, 8, 1, 11, {0, 0, 127, 255, 255, 255, 255, 255}},
        // Filter 10 along y only (gy = 0.5) of a 1-wide column: as the x case, transposed.
        PixelCase{"bilinear_enlarge_y", 1, 2, {10, 21}, 1, 4, 10, {15, 21, 21, 21}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both axes interpolate (gx = gy = 0.5) on 4 x 2: rows (0, 0, 100, 100) and (0, 0, 0, 3).
// At destination (4, 0): x segment in source pixel 2 with fx = 0.5, y segment in row 0 with fy = 0.5.
TEST(Resample, BicubicBothAxesTruncatesEachRowFirst) {
    Image img = greyImage(4, 2, {0, 0, 100, 100, 0, 0, 0, 3});
    Resample(img, 8, 4, kFilterBicubic);
    // Rows -1 (= row 0), 0, 1, 2 (= row 1) along x: 112.5 -> 112, 112, and for (0, 0, 0, 3):
    // -0.125*0 + 0.625*0 + 0.625*3 - 0.125*3 = 1.5 -> 1, 1. Along y:
    // -0.125*112 + 0.625*112 + 0.625*1 - 0.125*1 = 56.5 -> 56 (57 without the cut).
    EXPECT_EQ(img.at(4, 0), rgb(56, 56, 56));
}

TEST(Resample, BilinearBothAxes) {
    Image img = greyImage(4, 2, {0, 0, 100, 100, 0, 0, 0, 3});
    Resample(img, 8, 4, kFilterBilinear);
    // Along x at fx = 0.5: row 0 -> 100, row 1 -> 1.5 (not cut); along y: 50 + 0.75 = 50.75 -> 50.
    EXPECT_EQ(img.at(4, 0), rgb(50, 50, 50));
    // (0, 0): row 0 at fx = 0.5 between pixels 0 and 1 -> 0, row 1 -> 0: 0.
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0));
    // (7, 3): x and y segments both end on the last pixel's boundary, f = 1 -> last pixel: 3.
    EXPECT_EQ(img.at(7, 3), rgb(3, 3, 3));
}

TEST(Resample, ChannelsStayApart) {
    Image img(2, 1);
    img.set(0, 0, rgb(200, 10, 0));
    img.set(1, 0, rgb(100, 30, 255));
    for (int f : {1, 10}) {
        Image t = img;
        Resample(t, 3, 1, f);
        // Middle: Triangle halves with div, (200+100)/2 = 150, (10+30)/2 = 20, 255*128 div 256 = 127.
        // Filter 10 at gx = 2/3 is an area mean over pixel 0 (length 2/3, f = 2/3 is mixed) --
        // only the triangle numbers are checked here; filter 10 just must not swap channels.
        if (f == 1) {
            EXPECT_EQ(t.at(1, 0), rgb(150, 20, 127));
        }
        EXPECT_EQ(t.at(2, 0), rgb(100, 30, 255)) << "filter " << f;
    }
}

// ---------------------------------------------------------------------------------------------
// Alpha.

TEST(Resample, TransparentColourBecomesGreyAndAlphaIsResampled) {
    Image img(2, 1);
    img.set(0, 0, rgb(200, 0, 0));
    img.set(1, 0, rgb(100, 100, 100));
    img.ensureAlpha();
    img.alphaRow(0)[0] = 0;
    img.alphaRow(0)[1] = 255;
    Resample(img, 3, 1, kFilterTriangle);
    ASSERT_TRUE(img.hasAlpha());
    // Pixel 0 is transparent, so its colour is 128 first: middle (128*128 + 128*100) div 256 = 114.
    EXPECT_EQ(img.at(0, 0), rgb(128, 128, 128));
    EXPECT_EQ(img.at(1, 0), rgb(114, 114, 114));
    // Alpha by the same filter: 0, (0 + 128*255) div 256 = 127, 255.
    EXPECT_EQ(img.alphaRow(0)[0], 0);
    EXPECT_EQ(img.alphaRow(0)[1], 127);
    EXPECT_EQ(img.alphaRow(0)[2], 255);
}

TEST(Resample, NearestCarriesAlphaWithThePixel) {
    Image img(3, 1);
    img.set(0, 0, rgb(1, 2, 3));
    img.set(1, 0, rgb(4, 5, 6));
    img.set(2, 0, rgb(7, 8, 9));
    img.ensureAlpha();
    img.alphaRow(0)[0] = 10;
    img.alphaRow(0)[1] = 0;
    img.alphaRow(0)[2] = 30;
    Resample(img, 2, 1, kFilterNearest);  // sources 0 and Trunc(1.5) = 1
    EXPECT_EQ(img.at(0, 0), rgb(1, 2, 3));
    EXPECT_EQ(img.at(1, 0), rgb(128, 128, 128));  // alpha 0: grey
    EXPECT_EQ(img.alphaRow(0)[0], 10);
    EXPECT_EQ(img.alphaRow(0)[1], 0);
}

TEST(Resample, AreaFilterResamplesAlphaToo) {
    Image img = greyImage(2, 1, {10, 11});
    img.ensureAlpha();
    img.alphaRow(0)[0] = 100;
    img.alphaRow(0)[1] = 201;
    Resample(img, 1, 1, kFilterBilinear);
    EXPECT_EQ(img.at(0, 0), rgb(10, 10, 10));
    EXPECT_EQ(img.alphaRow(0)[0], 150);  // (100 + 201) / 2 = 150.5 -> 150
}

// ---------------------------------------------------------------------------------------------

TEST(Resample, OneBitPicturesAreLeftAlone) {
    Image img(4, 4, PixelFormat::Bw1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) img.setBit(x, y, (x + y) & 1);
    const Image before = img;
    Resample(img, 2, 2, kFilterLinear);
    EXPECT_TRUE(img.sameAs(before));
}

TEST(Resample, EveryFilterSameBytesOnOneAndManyThreads) {
    const int saved = threadCount();
    const Image src = test::noiseImage(600, 450, 77, /*withAlpha=*/true);
    const int filters[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
    const int sizes[][2] = {{100, 50}, {600, 300}, {300, 60}};
    for (int f : filters)
        for (auto sz : sizes) {
            setThreadCount(1);
            Image serial = src;
            Resample(serial, sz[0], sz[1], f);
            setThreadCount(8);
            Image parallel = src;
            Resample(parallel, sz[0], sz[1], f);
            EXPECT_TRUE(sameBytes(serial, parallel, "resample_threads")) << "filter " << f;
            EXPECT_TRUE(serial.hasAlpha());
        }
    setThreadCount(saved);
}

}  // namespace
}  // namespace vx::imageops
