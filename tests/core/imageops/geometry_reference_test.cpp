// The fast paths (weight tables, fused and vectorised shears) against plain step-by-step versions
// written straight from the rules, pixel by pixel with no tables, on noise pictures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// sameImage names the first differing pixel but is slow on large pictures: compare bytes first.
::testing::AssertionResult sameBytes(const Image& expected, const Image& actual, const std::string& name) {
    if (expected.sameAs(actual)) return ::testing::AssertionSuccess();
    return test::sameImage(expected, actual, name);
}

// A picture as one int per channel, 4 channels (B, G, R, alpha).
struct Plain {
    // Pixels are stored row by row. Channels are int, so the blends can go below 0 or above 255
    // before they are clamped.
    int w = 0, h = 0;
    std::vector<std::array<int, 4>> px;
    std::array<int, 4>& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Plain plainOf(const Image& img) {
    Plain p{img.width(), img.height(), std::vector<std::array<int, 4>>(size_t(img.width()) * size_t(img.height()))};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const Bgr c = img.at(x, y);
            p.at(x, y) = {c.b, c.g, c.r, img.alphaAt(x, y)};
        }
    return p;
}

// The casts to uint8_t would wrap values outside 0..255, so the channels must already be clamped.
// Without alpha, channel 3 is dropped.
Image imageOf(Plain& p, bool alpha) {
    Image img(p.w, p.h);
    if (alpha) img.ensureAlpha();
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const auto& c = p.at(x, y);
            img.set(x, y, Bgr{uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
            if (alpha) img.alphaRow(y)[x] = uint8_t(c[3]);
        }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Three-shear rotation, one buffer per shear, the blend in floating point as written.

std::array<int, 4> blendRef(const std::array<int, 4>& prev, const std::array<int, 4>& cur, int B) {
    // B is the weight of the previous pixel in 4096ths, and the current pixel gets the rest. With
    // prev = 200, cur = 100 and B = 1000: (200000 + 309600 + 2048) / 4096 = 124.9, which rounds to
    // 125. B can be negative, because the callers round the offset to the nearest pixel; the
    // result then lies beyond cur, and the clamp is needed.
    std::array<int, 4> o{};
    for (int c = 0; c < 4; ++c) {
        const long v = Round((prev[c] * B + cur[c] * (4096 - B) + 2048) / 4096.0);
        o[c] = int(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    return o;
}

// Shifts line `in` (n pixels) to start at o inside a line of len pixels; returns len pixels.
std::vector<std::array<int, 4>> shiftLine(const std::vector<std::array<int, 4>>& in, int len, int o, int B,
                                          bool aa, const std::array<int, 4>& bg) {
    std::vector<std::array<int, 4>> out(size_t(len), bg);
    // The first source pixel has no left neighbour, so it is blended with the background.
    std::array<int, 4> prev = bg;
    const int n = int(in.size());
    for (int k = 0; k < n; ++k) {
        const int p = o + k;
        if (p >= 0 && p < len) out[size_t(p)] = aa ? blendRef(prev, in[size_t(k)], B) : in[size_t(k)];
        // Updated even when the pixel falls outside the line: the first visible pixel must blend
        // with its real neighbour, not with the background.
        prev = in[size_t(k)];
    }
    // The last source pixel still owes its share B to the position after it, if that lies inside
    // the line. For B <= 0 nothing spills over, and the background stays.
    if (aa && B > 0 && o + n >= 0 && o + n < len) out[size_t(o + n)] = blendRef(prev, bg, B);
    return out;
}

// Rotates by shearing rows, then columns, then rows again, so the picture goes from W x H through
// W1 x H and W1 x H2 to W2 x H2. Each shear reads the finished buffer of the one before, so the
// order cannot change.
Image rotateRef(const Image& src, double c, bool aa, Bgr background) {
    const bool alpha = src.hasAlpha();
    const std::array<int, 4> bg = {background.b, background.g, background.r, alpha ? 0 : 255};
    Plain in = plainOf(src);
    const int W = in.w, H = in.h;
    const double th = c * std::numbers::pi / 180;
    // t is |tan(th / 2)| and s is |sin(th)|. Both are magnitudes; the sign of the angle only
    // decides from which end the skews below are counted.
    const double t = std::fabs(std::sin(th / 2) / std::cos(th / 2)), s = std::fabs(std::sin(th));
    // g rows are cut at the top and at the bottom, and l columns at each side, because the shears
    // leave empty margins there. For 41 x 23 at 45 degrees, t = 0.414 and s = 0.707 give W1 = 52,
    // g = 8, Hs = 61, l = 12, H2 = 61 - 16 = 45 and W2 = 48.
    const int W1 = int(Round(H * t + W + 1));
    const int g = int(Round((W1 - W) * s));
    const int Hs = int(Round(s * W1 + H + 1));
    const int l = int(Round(t * (Hs - H - g)));
    const int H2 = Hs - 2 * g;
    const int W2 = int(Round(t * H2 + W1 + 1 - 2 * l));

    Plain a{W1, H, std::vector<std::array<int, 4>>(size_t(W1) * H)};
    for (int y = 0; y < H; ++y) {
        const double skew = th > 0 ? t * y : t * (H - y);
        const int o = int(Round(skew));
        // The first shear truncates the weight, while the other two round it. At 45 degrees, row 1
        // has skew 0.41421, so B = Trunc(1696.6) = 1696, where rounding would give 1697.
        const int B = Trunc((skew - o) * 4096);
        std::vector<std::array<int, 4>> line(in.px.begin() + size_t(y) * W, in.px.begin() + size_t(y + 1) * W);
        const auto r = shiftLine(line, W1, o, B, aa, bg);
        for (int x = 0; x < W1; ++x) a.at(x, y) = r[size_t(x)];
    }
    Plain b{W1, H2, std::vector<std::array<int, 4>>(size_t(W1) * H2)};
    for (int x = 0; x < W1; ++x) {
        const double skew = th > 0 ? s * (W1 - x) : s * x;
        // Subtracting g moves the line up past the cut rows, so the offset can be negative;
        // shiftLine then drops the pixels before position 0.
        const int o = int(Round(skew)) - g;
        const int B = int(Round((skew - double(Round(skew))) * 4096));
        std::vector<std::array<int, 4>> col;
        for (int y = 0; y < H; ++y) col.push_back(a.at(x, y));
        const auto r = shiftLine(col, H2, o, B, aa, bg);
        for (int y = 0; y < H2; ++y) b.at(x, y) = r[size_t(y)];
    }
    Plain d{W2, H2, std::vector<std::array<int, 4>>(size_t(W2) * H2)};
    for (int y = 0; y < H2; ++y) {
        const double skew = th > 0 ? t * y : t * (H2 - y);
        const int o = int(Round(skew)) - l;
        const int B = int(Round((skew - double(Round(skew))) * 4096));
        std::vector<std::array<int, 4>> line(b.px.begin() + size_t(y) * W1, b.px.begin() + size_t(y + 1) * W1);
        const auto r = shiftLine(line, W2, o, B, aa, bg);
        for (int x = 0; x < W2; ++x) d.at(x, y) = r[size_t(x)];
    }
    return imageOf(d, alpha);
}

TEST(GeometryReference, ThreeShearMatchesTheStepByStepVersion) {
    for (bool alpha : {false, true}) {
        const Image src = test::noiseImage(41, 23, 99, alpha);
        // Both signs are used, since each takes its own skew formula. At 0.001 degrees the picture
        // still grows from 41 x 23 to 43 x 24 through the + 1 in the size formulas.
        for (double angle : {30.0, -30.0, 12.345, 44.9, -44.9, 45.0, -45.0, 1.0, -0.5, 0.001})
            for (bool aa : {false, true}) {
                Image img = src;
                Rotate(img, angle, aa, rgb(10, 200, 30));
                EXPECT_TRUE(sameBytes(rotateRef(src, angle, aa, rgb(10, 200, 30)), img, "rotate_ref"))
                    << angle << " aa " << aa << " alpha " << alpha;
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Kernel filters 1..8, weights computed afresh for every pixel.

double kernelRef(int f, double t) {
    const double a = std::fabs(t);
    switch (f) {
        case 1:
        case 8: return a < 1 ? 1 - a : 0;
        case 2: return a < 1 ? (2 * a - 3) * (a * a) + 1 : 0;
        case 3: return a < 0.5 ? 0.75 - a * a : (a < 1.5 ? 0.5 * ((a - 1.5) * (a - 1.5)) : 0);
        case 4: return a < 1 ? (a * a * a) / 2 - a * a + 2.0 / 3.0 : (a < 2 ? ((2 - a) * (2 - a) * (2 - a)) / 6 : 0);
        case 5: {
            // The test for 0 avoids 0 / 0 at the centre. Between 1 and 2 this kernel is negative,
            // so a weighted sum can leave 0..255.
            auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); };
            return a < 3 ? sinc(a) * sinc(a / 3) : 0;
        }
        case 6:
            return a < 1 ? (7 * (a * a * a) - 12 * (a * a) + 16.0 / 3.0) / 6
                         : (a < 2 ? (-7.0 / 3.0 * (a * a * a) + 12 * (a * a) - 20 * a + 32.0 / 3.0) / 6 : 0);
        // Only one end is included, so a centre halfway between two pixels takes just one of them:
        // at 2.5, pixel 2 has t = 0.5 and counts, pixel 3 has t = -0.5 and does not.
        case 7: return t > -0.5 && t <= 0.5 ? 1 : 0;
    }
    return 0;
}

// The distance from the centre beyond which kernelRef gives 0. For filter 7 it is wider than
// needed, which only adds zero weights that resampleLine skips.
double supportRef(int f) { return f == 3 ? 1.5 : (f == 4 || f == 6 ? 2 : (f == 5 ? 3 : 1)); }

// One axis: dst values from src values (one channel).
std::vector<int> resampleLine(int f, const std::vector<int>& src, int dst) {
    const int n = int(src.size());
    // Maps the first pixel to the first and the last to the last, e.g. 37 to 80 gives 79 / 36. If
    // either length is 1, that formula would give 0 or divide by 0, so the plain ratio is used.
    const double sc = (n == 1 || dst == 1) ? double(dst) / n : double(dst - 1) / (n - 1);
    const double s = supportRef(f);
    std::vector<int> out(static_cast<size_t>(dst));
    for (int i = 0; i < dst; ++i) {
        const double c = i / sc;
        // When shrinking, the kernel is stretched by 1 / sc so that no source pixel is passed
        // over: 37 to 12 gives sc = 11 / 36 and a radius of 3.27 for support 1.
        const double r = sc >= 1 ? s : s / sc;
        int sum = 0, wsum = 0;
        for (long j = long(std::floor(c - r)); j <= long(std::ceil(c + r)); ++j) {
            const long w = sc >= 1 ? Round(kernelRef(f, c - j) * 256) : Round(kernelRef(f, (c - j) * sc) * 256 * sc);
            if (w == 0) continue;
            // The two ends mirror differently: -1 reads pixel 1, without repeating the edge, while
            // n reads n - 1, the edge itself. On very short lines the mirrored index can still
            // fall outside, e.g. n = 1 and j = 3 give -2, so it is clamped afterwards.
            long m = j < 0 ? -j : j;
            if (m >= n) m = 2L * n - 1 - m;
            m = m < 0 ? 0 : (m > n - 1 ? n - 1 : m);
            sum += int(w) * src[size_t(m)];
            wsum += int(w);
        }
        // Dividing by the sum of the rounded weights, not by 256, keeps flat areas flat. A sum of
        // 0 is replaced to avoid a division by zero.
        out[size_t(i)] = clamp255(sum / (wsum == 0 ? 256 : wsum));
    }
    return out;
}

// Rows come first, then columns. The intermediate values are already whole numbers in 0..255, so
// swapping the passes could change the result.
Image resampleRef(const Image& src, int nw, int nh, int f) {
    const int W = src.width(), H = src.height();
    Image out(nw, nh);
    for (int c = 0; c < 3; ++c) {
        std::vector<std::vector<int>> mid(static_cast<size_t>(H));
        for (int y = 0; y < H; ++y) {
            std::vector<int> row;
            for (int x = 0; x < W; ++x) row.push_back(src.row(y)[3 * x + c]);
            mid[size_t(y)] = resampleLine(f, row, nw);
        }
        for (int x = 0; x < nw; ++x) {
            std::vector<int> col;
            for (int y = 0; y < H; ++y) col.push_back(mid[size_t(y)][size_t(x)]);
            const auto r = resampleLine(f, col, nh);
            for (int y = 0; y < nh; ++y) out.row(y)[3 * x + c] = uint8_t(r[size_t(y)]);
        }
    }
    return out;
}

TEST(GeometryReference, KernelFiltersMatchThePixelByPixelVersion) {
    const Image src = test::noiseImage(37, 29, 5);
    // The unchanged size is not a plain copy for filters 3, 4 and 6: their kernels are nonzero at
    // distance 1 (0.125 for filter 3), so neighbours still mix in.
    const int sizes[][2] = {{37, 29}, {80, 61}, {12, 9}, {5, 50}, {1, 1}, {3, 2}, {37, 1}};
    for (int f = 1; f <= 8; ++f)
        for (auto sz : sizes) {
            Image img = src;
            Resample(img, sz[0], sz[1], f);
            EXPECT_TRUE(sameBytes(resampleRef(src, sz[0], sz[1], f), img, "resample_ref"))
                << "filter " << f << " to " << sz[0] << " x " << sz[1];
        }
    // A one-pixel-high source: the vertical axis has src = dst = 1.
    const Image strip = test::noiseImage(40, 1, 6);
    // The vertical axis goes from 1 row to 3, so sc = 3 / 1 and every index folds back to row 0.
    for (int f = 1; f <= 8; ++f) {
        Image img = strip;
        Resample(img, 17, 3, f);
        EXPECT_TRUE(sameBytes(resampleRef(strip, 17, 3, f), img, "resample_strip")) << "filter " << f;
    }
}

}  // namespace
}  // namespace vx::imageops
