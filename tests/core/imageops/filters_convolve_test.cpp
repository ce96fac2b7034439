#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/parallel.h"
#include "core/imageops/filters.h"
#include "core/imageops/filters_band_paths.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// Grey picture from rows of values (R = G = B, so its grey is the value itself).
Image greyPicture(const std::vector<std::vector<int>>& rows) {
    Image img(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int v = rows[size_t(y)][size_t(x)];
            img.set(x, y, rgb(v, v, v));
        }
    return img;
}

// ---- Sharpen ----

TEST(Sharpen, FlatPictureIsUnchanged) {
    for (int v : {0, 77, 255}) {
        Image img = Image::filled(7, 5, rgb(v, 255 - v, v / 2));
        Sharpen(img, 10, 4);
        EXPECT_TRUE(test::sameImage(Image::filled(7, 5, rgb(v, 255 - v, v / 2)), img, "sharpen_flat"));
    }
}

// 3 x 3 with Sharpen(10, 4): r = 2, so every window is the whole picture and the mean is that of
// the four pixels outside the pixel's own row and column, div 4; f = 1 gives clamp(2c - m).
//   50  50  50
//   50 150  50
//   50  50  59
TEST(Sharpen, MeanLeavesOutOwnRowAndColumn) {
    const Image in = greyPicture({{50, 50, 50}, {50, 150, 50}, {50, 50, 59}});
    Image img = in;
    Sharpen(img, 10, 4);
    const Image expected = greyPicture({
        // (0,0): 150+50+50+59 = 309 div 4 = 77 -> 100 - 77 = 23; (1,0): 50+50+50+59 = 209 -> 52 -> 48;
        // (2,0): 50+150+50+50 = 300 -> 75 -> 25
        {23, 48, 25},
        // (0,1): 209 -> 52 -> 48; (1,1): corners 209 -> 52 -> 300 - 52 = 248; (2,1): 200 -> 50 -> 50
        {48, 248, 50},
        // (0,2): 300 -> 75 -> 25; (1,2): 200 -> 50 -> 50; (2,2): 300 -> 75 -> 118 - 75 = 43
        {25, 50, 43},
    });
    EXPECT_TRUE(test::sameImage(expected, img, "sharpen_3x3"));

    // Intensity 5: f = 0.5 and the result is truncated, not rounded: centre Trunc(98 * 0.5 + 150)
    // = 199; corner (0,0) Trunc(-27 * 0.5 + 50) = Trunc(36.5) = 36.
    img = in;
    Sharpen(img, 5, 4);
    EXPECT_EQ(img.at(1, 1), rgb(199, 199, 199));
    EXPECT_EQ(img.at(0, 0), rgb(36, 36, 36));
}

TEST(Sharpen, SingleColumnHasNoOffAxisPixels) {
    // One column wide: (columns - 1) (rows - 1) = 0 and the sum over no pixels, 0, is the mean:
    // out = clamp(c + (c - 0) f) = 2c for f = 1.
    Image img = greyPicture({{60}, {60}, {200}});
    Sharpen(img, 10, 4);
    EXPECT_TRUE(test::sameImage(greyPicture({{120}, {120}, {255}}), img, "sharpen_column"));
}

// Sharpen written out pixel by pixel, to check the sliding sums on pictures with an interior.
Image naiveSharpen(const Image& in, int intensity, int neighbourhood) {
    const int W = in.width(), H = in.height(), r = neighbourhood / 2;
    const double f = intensity / 10.0;
    Image out = in;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                auto ch = [&](int xx, int yy) { return int(in.row(yy)[3 * xx + c]); };
                int sum = 0;
                const int x0 = std::max(0, x - r), x1 = std::min(W - 1, x + r);
                const int y0 = std::max(0, y - r), y1 = std::min(H - 1, y + r);
                for (int yy = y0; yy <= y1; ++yy)
                    for (int xx = x0; xx <= x1; ++xx)
                        if (xx != x && yy != y) sum += ch(xx, yy);
                const int count = (x1 - x0) * (y1 - y0);
                const int m = count ? sum / count : sum;
                const int cv = ch(x, y);
                out.row(y)[3 * x + c] = uint8_t(std::clamp(int((cv - m) * f + cv), 0, 255));
            }
    return out;
}

TEST(Sharpen, MatchesThePixelByPixelDefinition) {
    const struct {
        int intensity, neighbourhood;
    } cases[] = {{10, 4}, {7, 2}, {-5, 6}, {25, 5}, {10, 0}};
    for (auto c : cases) {
        const Image in = test::noiseImage(23, 17, 9);
        Image img = in;
        Sharpen(img, c.intensity, c.neighbourhood);
        EXPECT_TRUE(test::sameImage(naiveSharpen(in, c.intensity, c.neighbourhood), img, "sharpen_naive"))
            << c.intensity << " " << c.neighbourhood;
    }
}

// Every way of cutting the rows into bands against the pixel-by-pixel definition: heights no band
// count divides, bands of one row, more bands than rows, and windows reaching from no row beyond
// a band to many (the zones of neighbouring boundaries then overlap), and the whole copy (0
// bands). At one thread the bands run one after the other: top band first, a band that took a row
// above it from the picture rather than the zones would read its neighbour's output; bottom band
// first, the same for the rows below. At several threads they run side by side.
TEST(Sharpen, EveryBandCutMatchesThePixelByPixelDefinition) {
    const struct {
        int w, h, intensity, neighbourhood;
    } cases[] = {
        {19, 23, 10, 4},   // r 2 against bands of 3 to 11 rows
        {31, 47, 7, 9},    // r 4
        {13, 29, 25, 14},  // r 7: two bands beyond a band of 4 rows
        {8, 41, -5, 30},   // r 15
        {11, 17, 10, 60},  // r 30: every window the whole height
        {21, 9, 10, 1},    // r 0: no zones
        {1, 37, 10, 6},    // one column: no off-axis pixels
        {37, 1, 10, 6},    // one row
    };
    const int saved = threadCount();
    for (auto c : cases) {
        const Image in = test::noiseImage(c.w, c.h, uint64_t(c.w * 7 + c.h));
        const Image want = naiveSharpen(in, c.intensity, c.neighbourhood);
        for (int threads : {1, 3})
            for (int bands : {0, 1, 2, 3, 7, 16, 50})
                for (auto order : {detail::BandOrder::TopFirst, detail::BandOrder::BottomFirst}) {
                    setThreadCount(threads);
                    Image img = in;
                    detail::SharpenInBands(img, c.intensity, c.neighbourhood, bands, order);
                    EXPECT_TRUE(test::sameImage(want, img, "sharpen_bands"))
                        << c.w << "x" << c.h << " neighbourhood " << c.neighbourhood << " bands " << bands
                        << " threads " << threads << (order == detail::BandOrder::TopFirst ? " top" : " bottom")
                        << " first";
                }
    }
    setThreadCount(saved);
}

TEST(Sharpen, AnyThreadCountMatchesThePixelByPixelDefinition) {
    // Sharpen picks one band per thread, or the whole copy when the window reaches across bands;
    // heights that no thread count divides, on pictures with alpha too (the plane stays as it is).
    const struct {
        int w, h, neighbourhood;
    } cases[] = {{29, 53, 4}, {29, 53, 20}, {17, 100, 3}, {40, 61, 200}, {6, 5, 4}};
    const int saved = threadCount();
    for (auto c : cases)
        for (bool alpha : {false, true}) {
            const Image in = test::noiseImage(c.w, c.h, uint64_t(c.h * 5 + c.w), alpha);
            const Image want = naiveSharpen(in, 10, c.neighbourhood);
            for (int threads : {1, 2, 3, 7, 16}) {
                setThreadCount(threads);
                Image img = in;
                Sharpen(img, 10, c.neighbourhood);
                EXPECT_TRUE(test::sameImage(want, img, "sharpen_threads"))
                    << c.w << "x" << c.h << " neighbourhood " << c.neighbourhood << " alpha " << alpha << " threads "
                    << threads;
            }
        }
    setThreadCount(saved);
}

// ---- ApplyFilter ----

TEST(ApplyFilter, BlurOfFlatPictureIsUnchanged) {
    Image img = Image::filled(5, 4, rgb(200, 13, 99));
    ApplyFilter(img, 1);
    EXPECT_TRUE(test::sameImage(Image::filled(5, 4, rgb(200, 13, 99)), img, "applyfilter_flat"));
}

TEST(ApplyFilter, BlurSpreadsADotIntoANinth) {
    Image img = Image::filled(5, 5, rgb(0, 0, 0));
    img.set(2, 2, rgb(255, 90, 9));
    ApplyFilter(img, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            // 255 div 9 = 28, 90 div 9 = 10, 9 div 9 = 1.
            EXPECT_EQ(img.at(x, y), inside ? rgb(28, 10, 1) : rgb(0, 0, 0)) << x << "," << y;
        }
}

struct PresetCase {
    const char* name;
    int preset;
    std::vector<std::vector<int>> expected;
};

// On the 3 x 3 grey ramp 10 20 30 / 40 50 60 / 70 80 90, neighbours outside repeat the edge.
const PresetCase kPresetCases[] = {
    // Edges (8 neighbours - 8 c): (0,0) sees 10,10,20 / 10,[10],20 / 40,40,50: 200 - 80 = 120;
    // (1,0): 10,20,30 / 10,[20],30 / 40,50,60: 250 - 160 = 90; centre 400 - 400 = 0;
    // (2,2): 50,60,60 / 80,[90],90 / 80,90,90: 600 - 720 = -120, absolute value 120.
    {"edges", 2, {{120, 90, 60}, {30, 0, 30}, {60, 90, 120}}},
    // Emboss (-1 0 1 / -1 1 1 / -1 0 1): (0,0) = (-10 + 20) + (-10 + 10 + 20) + (-40 + 50) = 40;
    // centre = (-10 + 30) + (-40 + 50 + 60) + (-70 + 90) = 110.
    {"emboss", 3, {{40, 80, 60}, {70, 110, 90}, {100, 140, 120}}},
    // None: the centre weight alone, divisor 0 counting as 1.
    {"none", 0, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}},
};

TEST(ApplyFilter, PresetsOnA3x3Ramp) {
    for (const PresetCase& c : kPresetCases) {
        Image img = greyPicture({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
        ApplyFilter(img, c.preset);
        EXPECT_TRUE(test::sameImage(greyPicture(c.expected), img, std::string("preset_") + c.name));
    }
}

TEST(ApplyFilter, EveryPresetMatchesThePerPixelDefinition) {
    const Image in = test::noiseImage(37, 11, 14);
    for (int preset = 0; preset < int(kFilterPresets.size()); ++preset) {
        const FilterPreset& p = kFilterPresets[size_t(preset)];
        Image expected = in;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x)
                for (int c = 0; c < 3; ++c) {
                    int s = 0;
                    for (int j = 0; j < 9; ++j) {
                        const int xx = std::clamp(x + j % 3 - 1, 0, 36), yy = std::clamp(y + j / 3 - 1, 0, 10);
                        s += p.weights[size_t(j)] * in.row(yy)[3 * xx + c];
                    }
                    expected.row(y)[3 * x + c] = uint8_t(std::min(std::abs(s) / std::max(p.divisor, 1), 255));
                }
        Image img = in;
        ApplyFilter(img, preset);
        EXPECT_TRUE(test::sameImage(expected, img, std::string("preset_naive_") + p.name)) << p.name;
    }
}

TEST(ApplyFilter, LowPass2WeighsByPosition) {
    // Low Pass 2 (1 2 1 / 2 4 2 / 1 2 1) / 16 of a 160 dot: centre 640 / 16 = 40, the pixels beside
    // it 320 / 16 = 20, the corners 160 / 16 = 10.
    Image img = greyPicture({{0, 0, 0}, {0, 160, 0}, {0, 0, 0}});
    ApplyFilter(img, 8);
    EXPECT_TRUE(test::sameImage(greyPicture({{10, 20, 10}, {20, 40, 20}, {10, 20, 10}}), img, "lowpass2"));
}

TEST(ApplyFilter, HighPassClampsAt255) {
    // High Pass 2 of a 200 dot on 100: 9 * 200 - 8 * 100 = 1000 -> 255; a neighbour sees
    // 9 * 100 - (7 * 100 + 200) = 0.
    Image img = greyPicture({{100, 100, 100}, {100, 200, 100}, {100, 100, 100}});
    ApplyFilter(img, 5);
    EXPECT_EQ(img.at(1, 1), rgb(255, 255, 255));
    EXPECT_EQ(img.at(0, 1), rgb(0, 0, 0));
}

TEST(ApplyFilter, UnknownPresetLeavesThePicture) {
    for (int preset : {-1, 9, 100}) {
        Image img = test::noiseImage(4, 3, 5);
        const Image before = img;
        ApplyFilter(img, preset);
        EXPECT_TRUE(test::sameImage(before, img, "preset_unknown"));
    }
}

// ---- Sobel ----

TEST(Sobel, FlatPictureIsBlack) {
    Image img = Image::filled(6, 5, rgb(90, 180, 30));
    Sobel(img);
    EXPECT_TRUE(test::sameImage(Image::filled(6, 5, rgb(0, 0, 0)), img, "sobel_flat"));
}

TEST(Sobel, BorderIsAlwaysBlack) {
    Image img = test::noiseImage(9, 7, 21);
    Sobel(img);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(img.at(x, 0), rgb(0, 0, 0));
        EXPECT_EQ(img.at(x, 6), rgb(0, 0, 0));
    }
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(img.at(0, y), rgb(0, 0, 0));
        EXPECT_EQ(img.at(8, y), rgb(0, 0, 0));
    }
}

struct SobelCase {
    const char* name;
    std::vector<std::vector<int>> grey;
    int centre;
};

const SobelCase kSobelCases[] = {
    // Right column 100: gx = 100 + 200 + 100 = 400, gy = 0: 400 / 4 = 100.
    {"right_column_100", {{0, 0, 100}, {0, 0, 100}, {0, 0, 100}}, 100},
    // Right column 255: gx = 1020, 1020 / 4 = 255 exactly.
    {"right_column_255", {{0, 0, 255}, {0, 0, 255}, {0, 0, 255}}, 255},
    // R, B, BR white: gx = gy = 255 + 510 = 765, sqrt(2) 765 / 4 = 270.4 -> clamped to 255.
    {"corner_clamped", {{0, 0, 0}, {0, 0, 255}, {0, 255, 255}}, 255},
    // Bottom row 30, 60, 90: gy = 30 + 120 + 90 = 240, gx = 90 - 30 = 60:
    // sqrt(57600 + 3600) = 247.4, / 4 = 61.8 -> 61 (truncated).
    {"bottom_ramp", {{0, 0, 0}, {0, 0, 0}, {30, 60, 90}}, 61},
};

TEST(Sobel, CentreOf3x3) {
    for (const SobelCase& c : kSobelCases) {
        Image img = greyPicture(c.grey);
        Sobel(img);
        Image expected = Image::filled(3, 3, rgb(0, 0, 0));
        expected.set(1, 1, rgb(c.centre, c.centre, c.centre));
        EXPECT_TRUE(test::sameImage(expected, img, std::string("sobel_") + c.name));
    }
}

TEST(Sobel, MatchesThePerPixelDefinition) {
    const Image in = test::noiseImage(41, 9, 17);
    Image expected = Image::filled(41, 9, rgb(0, 0, 0));
    auto g = [&](int x, int y) { return greyOf(in.at(x, y)); };
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 40; ++x) {
            const int gx = g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1) - g(x - 1, y - 1) - 2 * g(x - 1, y) - g(x - 1, y + 1);
            const int gy = g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1) - g(x - 1, y - 1) - 2 * g(x, y - 1) - g(x + 1, y - 1);
            const int v = std::min(int(std::sqrt(double(gx * gx + gy * gy)) / 4), 255);
            expected.set(x, y, rgb(v, v, v));
        }
    Image img = in;
    Sobel(img);
    EXPECT_TRUE(test::sameImage(expected, img, "sobel_naive"));
}

TEST(Sobel, UsesTheGreyOfThePixel) {
    // Pure red grey is 53: right column red gives gx = 4 * 53 = 212, value 53.
    Image img = Image::filled(3, 3, rgb(0, 0, 0));
    for (int y = 0; y < 3; ++y) img.set(2, y, rgb(255, 0, 0));
    Sobel(img);
    EXPECT_EQ(img.at(1, 1), rgb(53, 53, 53));
}

}  // namespace
}  // namespace vx::imageops
