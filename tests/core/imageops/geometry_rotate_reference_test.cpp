// The three-shear rotation against a plain reference: three whole-picture passes, one pixel at a
// time, the blend in double with vx::Round. Odd sizes, one-pixel-wide and one-pixel-high pictures,
// an alpha plane, both signs, with and without antialiasing, one and many threads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// A picture of ch interleaved channels.
struct Plane {
    int w = 0, h = 0, ch = 0;
    std::vector<int> v;
    int* px(int x, int y) { return &v[(size_t(y) * size_t(w) + size_t(x)) * size_t(ch)]; }
};

// Position p of a sheared line of n source pixels placed from o: the source pixel there, blended
// with the one before it (the background before the first; after the last, one more pixel that
// blends the last with the background when the weight is not zero).
void shearSample(const std::vector<const int*>& line, int n, int p, int o, int B, bool aa, const int* bg, int ch, int* out) {
    const int j = p - o;
    const int* cur = nullptr;
    const int* prev = bg;
    if (j >= 0 && j < n) {
        cur = line[size_t(j)];
        if (j > 0) prev = line[size_t(j - 1)];
    } else if (aa && j == n && B > 0) {
        cur = bg;
        prev = line[size_t(n - 1)];
    }
    for (int c = 0; c < ch; ++c) {
        if (!cur) out[c] = bg[c];
        else if (!aa) out[c] = cur[c];
        else {
            const double v = Round((double(prev[c]) * B + double(cur[c]) * (4096 - B) + 2048) / 4096);
            out[c] = v < 0 ? 0 : (v > 255 ? 255 : int(v));
        }
    }
}

Image referenceRotate(const Image& src, double angle, bool aa, Bgr background) {
    const int W = src.width(), H = src.height();
    const bool alpha = src.hasAlpha();
    const int ch = alpha ? 4 : 3;
    const int bg[4] = {background.b, background.g, background.r, 0};
    const double theta = angle * std::numbers::pi / 180;
    const double t = std::fabs(std::sin(theta / 2) / std::cos(theta / 2)), s = std::fabs(std::sin(theta));
    const bool positive = theta > 0;
    const int W1 = int(Round(H * t + W + 1));
    const int g = int(Round((W1 - W) * s));
    const int Hs = int(Round(s * W1 + H + 1));
    const int l = int(Round(t * (Hs - H - g)));
    const int H2 = Hs - 2 * g;
    const int W2 = int(Round(t * H2 + W1 + 1 - 2 * l));

    Plane in{W, H, ch, std::vector<int>(size_t(W) * H * ch)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Bgr p = src.at(x, y);
            int* d = in.px(x, y);
            d[0] = p.b, d[1] = p.g, d[2] = p.r;
            if (alpha) d[3] = src.alphaRow(y)[x];
        }
    // Shear 1, rows: offset Round(skew), weight truncated.
    Plane a{W1, H, ch, std::vector<int>(size_t(W1) * H * ch)};
    for (int y = 0; y < H; ++y) {
        const double skew = positive ? t * y : t * (H - y);
        const int o = int(Round(skew));
        const int B = Trunc((skew - o) * 4096);
        std::vector<const int*> line;
        for (int x = 0; x < W; ++x) line.push_back(in.px(x, y));
        for (int p = 0; p < W1; ++p) shearSample(line, W, p, o, B, aa, bg, ch, a.px(p, y));
    }
    // Shear 2, columns: offset Round(skew) - g, weight rounded.
    Plane b{W1, H2, ch, std::vector<int>(size_t(W1) * H2 * ch)};
    for (int x = 0; x < W1; ++x) {
        const double skew = positive ? s * (W1 - x) : s * x;
        const long r = Round(skew);
        const int B = int(Round((skew - double(r)) * 4096));
        std::vector<const int*> line;
        for (int y = 0; y < H; ++y) line.push_back(a.px(x, y));
        for (int p = 0; p < H2; ++p) shearSample(line, H, p, int(r) - g, B, aa, bg, ch, b.px(x, p));
    }
    // Shear 3, rows: offset Round(skew) - l, weight rounded.
    Plane c{W2, H2, ch, std::vector<int>(size_t(W2) * H2 * ch)};
    for (int y = 0; y < H2; ++y) {
        const double skew = positive ? t * y : t * (H2 - y);
        const long r = Round(skew);
        const int B = int(Round((skew - double(r)) * 4096));
        std::vector<const int*> line;
        for (int x = 0; x < W1; ++x) line.push_back(b.px(x, y));
        for (int p = 0; p < W2; ++p) shearSample(line, W1, p, int(r) - l, B, aa, bg, ch, c.px(p, y));
    }
    Image out(W2, H2);
    if (alpha) out.ensureAlpha();
    for (int y = 0; y < H2; ++y)
        for (int x = 0; x < W2; ++x) {
            const int* p = c.px(x, y);
            out.set(x, y, rgb(p[2], p[1], p[0]));
            if (alpha) out.alphaRow(y)[x] = uint8_t(p[3]);
        }
    return out;
}

TEST(Rotate, ShearsMatchThePlainReferenceOnOddSizesAndThreads) {
    const int saved = threadCount();
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 3}, {37, 23}, {301, 77}, {96, 640}};
    for (const auto sz : sizes)
        for (bool alpha : {false, true})
            for (double angle : {30.0, -30.0, 0.5, -44.999, 45.0, 12.345})
                for (bool aa : {false, true}) {
                    const Image src = test::noiseImage(sz.w, sz.h, uint64_t(sz.w * 7 + sz.h), alpha);
                    const Image want = referenceRotate(src, std::trunc(angle * 1000) / 1000, aa, rgb(200, 10, 77));
                    for (int threads : {1, 6}) {
                        setThreadCount(threads);
                        Image img = src;
                        Rotate(img, angle, aa, rgb(200, 10, 77));
                        ASSERT_TRUE(test::sameImage(want, img, "rotate_reference"))
                            << sz.w << "x" << sz.h << " alpha " << alpha << " angle " << angle << " aa " << aa
                            << " threads " << threads;
                    }
                }
    setThreadCount(saved);
}

}  // namespace
}  // namespace vx::imageops
