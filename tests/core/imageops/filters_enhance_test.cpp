#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/imageops/filters.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

Image greyPicture(const std::vector<std::vector<int>>& rows) {
    Image img(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int v = rows[size_t(y)][size_t(x)];
            img.set(x, y, rgb(v, v, v));
        }
    return img;
}

// WallisFilter with the arguments of the enhancement dialog.
void dialogWallis(Image& img, bool binarise = false) { WallisFilter(img, 2, 2, binarise, 50, 10, 50, 50, 50); }

// ---- WallisFilter ----

// A flat grey g: the window mean is m = L = g / 255 and the deviation sqrt(0 + 1) = 1, so
// L' = 0.9 m + 0.1 * 0.5 and the byte is Round(0.9 g + 12.75). Small pictures use 21 x 21 windows
// (2 % of the plane is below 21), which every row and every column but the last reach; the last
// column is written last by the unchanged tail of each plane row.
TEST(WallisFilter, FlatGreyMovesTowardsTheMiddleExceptTheLastColumn) {
    const struct {
        int in, out;
    } cases[] = {{0, 13}, {100, 103}, {128, 128}, {255, 242}};  // 12.75, 102.75, 127.95, 242.25
    for (auto c : cases) {
        Image img = Image::filled(6, 4, rgb(c.in, c.in, c.in));
        dialogWallis(img);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const int v = x == 5 ? c.in : c.out;
                EXPECT_EQ(img.at(x, y), rgb(v, v, v)) << c.in << " at " << x << "," << y;
            }
    }
}

// 2 x 1 picture 100 | 200. Plane 32 x 31, S = 30, 21 x 21 window, hw = hh = 11. Only pixel 0 is
// processed (pixel 1 is the last column), last written by plane column 15, whose window covers
// plane columns 4..24: 12 read picture column 0 (L = 100/255), 9 read column 1 (200/255); all rows
// read row 0. m = (12*100 + 9*200) / (21*255) = 0.560224; E[L^2] = 0.351513; sigma =
// sqrt(0.351513 - 0.313851 + 1) = 1.018657; gain = 75 / (50 sigma + 1.50001) = 1.430401;
// offset = 0.9 m + 0.05 = 0.554202; L' = (0.392157 - m) gain + offset = 0.313798 -> Round(80.02) = 80.
TEST(WallisFilter, WindowMeanAndDeviation) {
    Image img = greyPicture({{100, 200}});
    dialogWallis(img);
    EXPECT_EQ(img.at(0, 0), rgb(80, 80, 80));
    EXPECT_EQ(img.at(1, 0), rgb(200, 200, 200));

    // Binarise: L' = 0.31 is not above 0.5: black; the last column is still unchanged.
    img = greyPicture({{100, 200}});
    dialogWallis(img, true);
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(img.at(1, 0), rgb(200, 200, 200));
    img = Image::filled(3, 2, rgb(255, 255, 255));
    dialogWallis(img, true);  // L' = 0.95
    EXPECT_EQ(img.at(0, 0), rgb(255, 255, 255));
}

TEST(WallisFilter, KeepsHueAndSaturation) {
    // A flat colour: only L changes. Pure red (S = 1, L = 0.5) gets L' = 0.9 * 0.5 + 0.05 = 0.5.
    Image img = Image::filled(4, 4, rgb(255, 0, 0));
    dialogWallis(img);
    EXPECT_EQ(img.at(0, 0), rgb(255, 0, 0));
}

TEST(WallisFilter, WindowLargerThanThePlaneLeavesThePicture) {
    // 500 % of the plane: no plane position has the whole window inside.
    Image img = test::noiseImage(8, 6, 4);
    const Image before = img;
    WallisFilter(img, 500, 500, false, 50, 10, 50, 50, 50);
    EXPECT_TRUE(test::sameImage(before, img, "wallis_huge_window"));
}

TEST(WallisFilter, RowsBeyondTheWindowReachKeepTheirPixels) {
    // 60 % of a 70-pixel plane: 41-row windows, hh = 21 > 15: plane rows 0..20 are never
    // processed, so picture rows 0..5 (plane rows 15..20) keep their pixels; row 6 is processed.
    Image img = Image::filled(40, 40, rgb(0, 0, 0));
    WallisFilter(img, 2, 60, false, 50, 10, 50, 50, 50);
    EXPECT_EQ(img.at(10, 5), rgb(0, 0, 0));
    EXPECT_EQ(img.at(10, 6), rgb(13, 13, 13));
}

// ---- AutoImageEnhance1 ----

TEST(AutoImageEnhance1, NarrowPictureIsItsOwnReducedCopy) {
    // 2 x 1 (f = 1): grey 0 and 100. R(p0) = -(s) / (s / 1e6 + s) = -1 / (1 + 1e-6), R(p1) the
    // opposite, so the enhanced values are 0 and 255. Each pixel finds itself as upper and lower
    // candidate: new = el.
    Image img = greyPicture({{0, 100}});
    AutoImageEnhance1(img, 60, 20, 2, 25);
    EXPECT_TRUE(test::sameImage(greyPicture({{0, 255}}), img, "aie_2x1"));
}

// 4 x 2 with sample width 2: f = 2, the reduced copy is 2 x 1 = pixels (0, 0) and (2, 0), grey 0
// and 100, enhanced 0 and 255. g = 2, every pixel has both reduced pixels as candidates:
// new = Round(255 (v - 0) / 100) between them, 255 above 100.
TEST(AutoImageEnhance1, FullSizeInterpolatesBetweenCandidates) {
    Image img = greyPicture({{0, 50, 100, 200}, {10, 30, 150, 250}});
    AutoImageEnhance1(img, 2, 20, 2, 25);
    const Image expected = greyPicture({
        {0, 128, 255, 255},  // 127.5 -> 128 (even)
        {26, 76, 255, 255},  // 25.5 -> 26 (even), 76.5 -> 76 (even)
    });
    EXPECT_TRUE(test::sameImage(expected, img, "aie_4x2"));
}

TEST(AutoImageEnhance1, FlatChannelIsKept) {
    // A flat channel has R = 0 everywhere; it passes unchanged instead of being stretched to 0.
    // Green 0, 40, ..., 200 along one row: its darkest pixel has the lowest R (all its differences
    // are negative) and the brightest the highest, so green still stretches to 0..255.
    Image img(6, 1);
    for (int x = 0; x < 6; ++x) img.set(x, 0, rgb(200, x * 40, 90));
    AutoImageEnhance1(img, 60, 20, 2, 25);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(img.at(x, 0).r, 200);
        EXPECT_EQ(img.at(x, 0).b, 90);
    }
    EXPECT_EQ(img.at(0, 0).g, 0);
    EXPECT_EQ(img.at(5, 0).g, 255);
}

// The operation written out naively, step by step, for pictures whose width and height are
// multiples of the reduction factor (so the nearest-pixel ratios are exact integers).
Image naiveAutoImageEnhance1(const Image& in, int sw0, int angle, int nb, int sat) {
    const int W = in.width(), H = in.height();
    const double t = std::tan(angle * std::numbers::pi / 180);
    const double limit = sat / 100.0 * t * 255;
    const int f = std::max(int(double(W) / sw0), 1);
    const int sw = std::max(W / f, 1), sh = std::max(H / f, 1);
    auto o = [&](int x, int y, int c) {
        const Bgr p = in.at(x * f, y * f);
        return c == 0 ? p.b : c == 1 ? p.g : p.r;
    };
    auto D = [](int dx, int dy) { return dx == 0 && dy == 0 ? 1000000.0 : std::sqrt(double(dx * dx + dy * dy)); };
    std::vector<float> R(size_t(sw * sh * 3));
    for (int c = 0; c < 3; ++c)
        for (int py = 0; py < sh; ++py)
            for (int px = 0; px < sw; ++px) {
                double sum = 0, maxS = 0, total = 0;
                for (int qy = 0; qy < sh; ++qy)
                    for (int qx = 0; qx < sw; ++qx) {
                        const double s = std::clamp((o(px, py, c) - o(qx, qy, c)) * t, -limit, limit);
                        sum += s / D(px - qx, py - qy);
                        maxS = std::max(maxS, std::fabs(s));
                    }
                for (int qy = 0; qy < sh; ++qy)
                    for (int qx = 0; qx < sw; ++qx) total += maxS / D(px - qx, py - qy);
                R[size_t((c * sh + py) * sw + px)] = float(total == 0 ? sum : sum / total);
            }
    std::vector<int> e(R.size());
    for (int c = 0; c < 3; ++c) {
        const auto first = R.begin() + c * sw * sh, last = first + sw * sh;
        const double lo = *std::min_element(first, last), hi = *std::max_element(first, last);
        for (int i = 0; i < sw * sh; ++i) {
            const size_t k = size_t(c * sw * sh + i);
            e[k] = hi == lo ? o(i % sw, i / sw, c) : clamp255(int(Round(255 / (hi - lo) * (double(R[k]) - lo))));
        }
    }
    Image out = in;
    const double g = double(W) / sw;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const Bgr p = in.at(x, y);
                const int v = c == 0 ? p.b : c == 1 ? p.g : p.r;
                int ou = 255, eu = 255, ol = 0, el = 0, du = INT_MAX, dl = INT_MAX;
                for (int ry = std::max(0, int(y / g) - 1); ry <= std::min(sh - 1, int(y / g) + 1); ++ry)
                    for (int rx = std::max(0, int(x / g) - nb); rx <= std::min(sw - 1, int(x / g) + nb); ++rx) {
                        const int ov = o(rx, ry, c), ev = e[size_t((c * sh + ry) * sw + rx)];
                        if (ov >= v && ov - v < du) du = ov - v, ou = ov, eu = ev;
                        if (ov <= v && v - ov < dl) dl = v - ov, ol = ov, el = ev;
                    }
                const int nv = clamp255(int(Round(double((eu - el) * (v - ol)) / std::max(1, ou - ol) + el)));
                uint8_t* px = out.row(y) + 3 * x;
                px[c] = uint8_t(nv);
            }
    return out;
}

TEST(AutoImageEnhance1, MatchesTheStepByStepDefinition) {
    // Reduction factors 1, 3 and 17 (the last takes the per-cell table path).
    const struct {
        int w, h;
    } sizes[] = {{40, 9}, {180, 60}, {1020, 68}};
    for (auto s : sizes) {
        const Image in = test::noiseImage(s.w, s.h, uint64_t(s.w));
        Image img = in;
        AutoImageEnhance1(img, 60, 20, 2, 25);
        EXPECT_TRUE(test::sameImage(naiveAutoImageEnhance1(in, 60, 20, 2, 25), img, "aie_naive_" + std::to_string(s.w)));
    }
}

TEST(AutoImageEnhance1, LowPictureKeepsOneReducedRow) {
    // 600 x 5: f = 10 but H div f = 0; the reduced copy keeps one row (picture row 0) instead of
    // vanishing.
    const Image in = test::noiseImage(600, 5, 6);
    Image img = in;
    AutoImageEnhance1(img, 60, 20, 2, 25);
    EXPECT_TRUE(test::sameImage(naiveAutoImageEnhance1(in, 60, 20, 2, 25), img, "aie_low"));
}

}  // namespace
}  // namespace vx::imageops
