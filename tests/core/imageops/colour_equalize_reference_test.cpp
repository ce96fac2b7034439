// HistAutoEqualize against a plain per-pixel walk of its definition: odd sizes, one-pixel-wide
// and one-pixel-high pictures, an alpha plane, one and many threads. The operation works in place
// on rolling row copies and vectorised row stages; every byte must equal the walk's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/parallel.h"
#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// The definition, pixel by pixel: the luma histogram gives each level a range [lo, hi] of output
// levels; a pixel whose 3 x 3 mean (edges repeat, integer division by 9 per channel) has a luma
// inside its level's range becomes that mean, otherwise its channels go through lo or hi.
Image referenceEqualize(const Image& src) {
    const int w = src.width(), h = src.height();
    std::array<double, 256> hist{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bgr p = src.at(x, y);
            hist[size_t(greyOf(p.r, p.g, p.b))] += 1;
        }
    const double q = double(w) * double(h) / 256;
    int lo[256], hi[256];
    double a = 0;
    long long i = 0;
    for (int k = 0; k < 256; ++k) {
        lo[k] = int(std::min<long long>(i, 255));
        a = a + hist[size_t(k)];
        while (a > q) {
            a = a - q;
            ++i;
        }
        hi[k] = int(std::min<long long>(i, 255));
    }
    Image out = src;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Bgr n = src.at(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                    sum[0] += n.b, sum[1] += n.g, sum[2] += n.r;
                }
            const int nb = sum[0] / 9, ng = sum[1] / 9, nr = sum[2] / 9;
            const Bgr p = src.at(x, y);
            const int Y = greyOf(p.r, p.g, p.b), Yn = greyOf(nr, ng, nb);
            const int* t = nullptr;
            if (lo[Y] == hi[Y] || Yn < lo[Y]) t = lo;
            else if (Yn > hi[Y]) t = hi;
            out.set(x, y, t ? rgb(t[p.r], t[p.g], t[p.b]) : rgb(nr, ng, nb));
        }
    return out;
}

// Noise squeezed into a few levels, so flat levels (lo == hi), means inside the range and means
// on both sides of it all occur.
Image bandedNoise(int w, int h, uint64_t seed, bool alpha) {
    Image img = test::noiseImage(w, h, seed, alpha);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = img.row(y);
        for (size_t i = 0; i < img.stride(); ++i) p[i] = uint8_t(60 + (p[i] >> 3) * ((y & 1) ? 6 : 3));
    }
    return img;
}

TEST(HistAutoEqualize, MatchesThePerPixelDefinitionOnOddSizesAndThreads) {
    const int saved = threadCount();
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {37, 23}, {301, 77}, {640, 1201}};
    for (const auto s : sizes)
        for (bool alpha : {false, true})
            for (int banded = 0; banded < 2; ++banded) {
                const uint64_t seed = uint64_t(s.w * 131 + s.h);
                const Image src = banded ? bandedNoise(s.w, s.h, seed, alpha) : test::noiseImage(s.w, s.h, seed, alpha);
                const Image want = referenceEqualize(src);
                for (int threads : {1, 7}) {
                    setThreadCount(threads);
                    Image img = src;
                    HistAutoEqualize(img);
                    EXPECT_TRUE(test::sameImage(want, img, "equalize_reference"))
                        << s.w << "x" << s.h << " alpha " << alpha << " banded " << banded << " threads " << threads;
                }
            }
    setThreadCount(saved);
}

}  // namespace
}  // namespace vx::imageops
