#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/base/parallel.h"
#include "core/imageops/filters.h"
#include "core/imageops/filters_band_paths.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

Image greyRow(std::initializer_list<int> values) {
    Image img(int(values.size()), 1);
    int x = 0;
    for (int v : values) img.set(x++, 0, rgb(v, v, v));
    return img;
}

struct RadiusCase {
    double sigma;
    int radius;
    int centre;  // w[100]
};

// The kernel reaches as far as its integer weights are nonzero; weights Round(g 65536 / sum g).
TEST(Blur, KernelRadiusFollowsTheNonzeroWeights) {
    const RadiusCase cases[] = {
        // sigma 1: g(4) = e^-8, 65536 e^-8 / 2.5066 = 8.77 -> 9; g(5) = e^-12.5 gives 0.097 -> 0.
        {1, 4, 26145},  // 65536 / sqrt(2 pi) = 26145.07
        // sigma 5: tap 21 is 65536 e^-8.82 / 12.533 = 0.77 -> 1; tap 22 gives 0.33 -> 0.
        {5, 21, 5229},  // 65536 / 12.533 = 5229.0
        // sigma 50: g(100) = e^-2 = 0.135, still 74 -> nothing truncates the kernel short of 100.
        {50, 100, 547},
        // sigma 0.5: tap 2 is 65536 e^-8 / 1.2533 = 17.5 -> 17, tap 3 is 0.
        {0.5, 2, 51549},
    };
    for (const RadiusCase& c : cases) {
        std::array<int32_t, 201> w{};
        EXPECT_EQ(blurKernel(c.sigma, w), c.radius) << "sigma " << c.sigma;
        EXPECT_EQ(w[100], c.centre) << "sigma " << c.sigma;
        EXPECT_EQ(w[100 - c.radius], w[100 + c.radius]) << "symmetric";
    }
}

TEST(Blur, ZeroOrNegativeRadiusDoesNothing) {
    for (double sigma : {0.0, -1.0, -50.0}) {
        Image img = test::noiseImage(13, 7, 3);
        const Image before = img;
        Blur(img, sigma);
        EXPECT_TRUE(test::sameImage(before, img, "blur_nonpositive"));
    }
}

// A single bright dot spreads by the weights 26145, 15858, 3538, 290, 9 (sigma 1):
// (w 255 + 32768) >> 16 gives 102, 62, 14, 1, 0. The picture is one row high, so the vertical
// pass sums all weights (65535) over the same row: (65535 v + 32768) >> 16 = v for v < 256.
TEST(Blur, DotSpreadsByTheIntegerWeights) {
    Image img = greyRow({0, 0, 0, 0, 255, 0, 0, 0, 0});
    Blur(img, 1);
    EXPECT_TRUE(test::sameImage(greyRow({0, 1, 14, 62, 102, 62, 14, 1, 0}), img, "blur_dot"));
}

TEST(Blur, FlatPictureStaysFlat) {
    // The weights sum to 65535 (sigma 1) or 65539 (sigma 5): off by less than 32768 / 255.
    for (double sigma : {1.0, 5.0, 50.0})
        for (int v : {0, 1, 128, 254, 255}) {
            Image img = Image::filled(9, 5, rgb(v, v, v));
            Blur(img, sigma);
            EXPECT_TRUE(test::sameImage(Image::filled(9, 5, rgb(v, v, v)), img, "blur_flat")) << sigma << " " << v;
        }
}

TEST(Blur, EdgesRepeatAndThePassesAreSeparable) {
    // A vertical edge blurred: every row is the same as the blurred single row.
    Image img(40, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 40; ++x) img.set(x, y, x < 20 ? rgb(0, 40, 200) : rgb(255, 90, 10));
    Image row(40, 1);
    for (int x = 0; x < 40; ++x) row.set(x, 0, img.at(x, 0));
    Blur(img, 2);
    Blur(row, 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(img.at(x, y), row.at(x, 0)) << x << "," << y;
    // Sigma 2 reaches 9 pixels; edge pixels repeat, so the picture's own edges stay at the plateau
    // values while the colour edge in the middle is softened.
    EXPECT_EQ(img.at(0, 0), rgb(0, 40, 200));
    EXPECT_EQ(img.at(39, 5), rgb(255, 90, 10));
    EXPECT_NE(img.at(19, 0), rgb(0, 40, 200));
    EXPECT_NE(img.at(20, 0), rgb(255, 90, 10));
}

// The two passes written out per pixel and channel from the kernel, clamp(x + j) at the edges.
Image naiveBlur(const Image& in, double sigma) {
    std::array<int32_t, 201> w{};
    const int r = blurKernel(sigma, w);
    const int W = in.width(), H = in.height();
    Image mid = in, out = in;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                int acc = 32768;
                for (int j = -r; j <= r; ++j) acc += w[size_t(100 + j)] * in.row(y)[3 * std::clamp(x + j, 0, W - 1) + c];
                mid.row(y)[3 * x + c] = uint8_t(std::min(acc >> 16, 255));
            }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                int acc = 32768;
                for (int j = -r; j <= r; ++j) acc += w[size_t(100 + j)] * mid.row(std::clamp(y + j, 0, H - 1))[3 * x + c];
                out.row(y)[3 * x + c] = uint8_t(std::min(acc >> 16, 255));
            }
    return out;
}

TEST(Blur, MatchesThePerPixelDefinition) {
    // Widths whose rows are not a multiple of the 16-byte vector steps, and radii from one tap to
    // the whole kernel.
    const struct {
        int w, h;
        double sigma;
    } cases[] = {{37, 11, 1}, {5, 40, 5}, {64, 3, 2.5}, {300, 7, 50}, {9, 9, 0.01}, {1, 1, 3}, {17, 2, 0.3}};
    for (auto c : cases) {
        const Image in = test::noiseImage(c.w, c.h, uint64_t(c.w * 31 + c.h));
        Image img = in;
        Blur(img, c.sigma);
        EXPECT_TRUE(test::sameImage(naiveBlur(in, c.sigma), img, "blur_naive")) << c.w << "x" << c.h << " " << c.sigma;
    }
}

TEST(Blur, AnyThreadCountMatchesThePerPixelDefinition) {
    // One thread runs both passes together over a ring of rows in place; several run one band
    // per thread the same way, or pass the whole picture horizontally into an intermediate one
    // when the kernel reaches across bands: the same sums either way. Heights that no thread count
    // divides, pictures shorter than the ring, one pixel high or wide, and an alpha plane that must
    // stay as it is.
    const int saved = threadCount();
    const struct {
        int w, h;
        double sigma;
    } cases[] = {{1, 1, 5},     {1, 50, 5},  {50, 1, 5},     {33, 7, 5},   {61, 130, 5},
                 {200, 45, 2.5}, {40, 300, 50}, {7, 9, 0.3}, {23, 197, 1}, {30, 331, 5}};
    for (auto c : cases)
        for (bool alpha : {false, true}) {
            const Image in = test::noiseImage(c.w, c.h, uint64_t(c.w * 17 + c.h), alpha);
            const Image want = naiveBlur(in, c.sigma);
            for (int threads : {1, 2, 3, 6, 7, 16}) {
                setThreadCount(threads);
                Image img = in;
                Blur(img, c.sigma);
                EXPECT_TRUE(test::sameImage(want, img, "blur_threads"))
                    << c.w << "x" << c.h << " sigma " << c.sigma << " alpha " << alpha << " threads " << threads;
            }
        }
    setThreadCount(saved);
}

// Every way of cutting the rows into bands against the per-pixel definition: heights no band
// count divides, bands of one row, more bands than rows, kernels reaching from within a band to
// several bands beyond it (the zones of neighbouring boundaries then overlap), and the whole
// intermediate picture (0 bands). At one thread the bands run one after the other: top band
// first, a band that passed a row above it from the picture rather than taking it from the zones
// would read its neighbour's output; bottom band first, the same for the rows below.
TEST(Blur, EveryBandCutMatchesThePerPixelDefinition) {
    const struct {
        int w, h;
        double sigma;  // radius
    } cases[] = {
        {23, 37, 1},    // 4, against bands of 5 to 18 rows
        {17, 61, 5},    // 21: beyond bands of 8 and 20 rows
        {40, 130, 2},   // 9
        {9, 250, 50},   // 100
        {12, 5, 5},     // 21, taller than the picture
        {1, 40, 3},     // one column
        {30, 1, 5},     // one row
        {16, 64, 0.3},  // 1
    };
    const int saved = threadCount();
    for (auto c : cases) {
        const Image in = test::noiseImage(c.w, c.h, uint64_t(c.w * 3 + c.h));
        const Image want = naiveBlur(in, c.sigma);
        for (int threads : {1, 3})
            for (int bands : {0, 1, 2, 3, 7, 16, 64})
                for (auto order : {detail::BandOrder::TopFirst, detail::BandOrder::BottomFirst}) {
                    setThreadCount(threads);
                    Image img = in;
                    detail::BlurInBands(img, c.sigma, bands, order);
                    EXPECT_TRUE(test::sameImage(want, img, "blur_bands"))
                        << c.w << "x" << c.h << " sigma " << c.sigma << " bands " << bands << " threads " << threads
                        << (order == detail::BandOrder::TopFirst ? " top" : " bottom") << " first";
                }
    }
    setThreadCount(saved);
}

TEST(Blur, PlaneBlurMatchesTheImageBlurChannel) {
    Image img = test::noiseImage(40, 30, 11);
    std::vector<uint8_t> green(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) green[size_t(y * 40 + x)] = img.at(x, y).g;
    Blur(img, 3);
    blurPlane(green.data(), 40, 30, 40, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(green[size_t(y * 40 + x)], img.at(x, y).g) << x << "," << y;
}

TEST(Blur, PlaneBlurInBandsLeavesTheRowPaddingAlone) {
    // A plane whose rows are 43 bytes apart for 40 pixels, tall enough for one band per thread:
    // the blurred pixels equal the image blur's channel at every thread count, and the three
    // bytes after each row are never written.
    constexpr int W = 40, H = 200, kStride = 43;
    const Image img = test::noiseImage(W, H, 29);
    const int saved = threadCount();
    for (double sigma : {1.0, 3.0})
        for (int threads : {1, 2, 3, 7}) {
            setThreadCount(threads);
            Image blurred = img;
            Blur(blurred, sigma);
            std::vector<uint8_t> plane(size_t(kStride) * H, 0xA5);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) plane[size_t(y * kStride + x)] = img.at(x, y).r;
            blurPlane(plane.data(), W, H, kStride, sigma);
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(plane[size_t(y * kStride + x)], blurred.at(x, y).r)
                        << x << "," << y << " sigma " << sigma << " threads " << threads;
                for (int x = W; x < kStride; ++x)
                    ASSERT_EQ(plane[size_t(y * kStride + x)], 0xA5) << "padding " << x << "," << y;
            }
        }
    setThreadCount(saved);
}

TEST(Blur, OtherFormatsAreLeftAlone) {
    Image bw(4, 4, PixelFormat::Bw1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) bw.setBit(x, y, (x + y) & 1);
    const Image before = bw;
    Blur(bw, 3);
    EXPECT_TRUE(before.sameAs(bw));
}

}  // namespace
}  // namespace vx::imageops
