#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/base/random.h"
#include "core/document/picture_io.h"
#include "core/effects/drawing_effects.h"
#include "core/effects/effect_registry.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

Image greyRow(std::initializer_list<int> values) {
    Image img(int(values.size()), 1);
    int x = 0;
    for (int v : values) img.set(x++, 0, rgb(v, v, v));
    return img;
}

Bgr meanOf4(const Image& img, int x0, int y0, int x1, int y1) {
    const Bgr p[4] = {img.at(x0, y0), img.at(x0, y1), img.at(x1, y0), img.at(x1, y1)};
    return Bgr{uint8_t((p[0].b + p[1].b + p[2].b + p[3].b) >> 2), uint8_t((p[0].g + p[1].g + p[2].g + p[3].g) >> 2),
               uint8_t((p[0].r + p[1].r + p[2].r + p[3].r) >> 2)};
}

// The non-flat photo of the drawing-effect tables, 6 x 5: red ramps 30 + 38 x, green steps from
// 50 to 170 between rows 1 and 2, blue is (53 x + 31 y) mod 120 + 40, and the pixels (3, 2) and
// (2, 3) are a bright (250, 240, 230). Its Sobel map takes a different value at every inner pixel,
// so the edge alphas below are neither all 0 nor all 255.
Image drawingPhoto() {
    Image img(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) img.set(x, y, rgb(30 + 38 * x, y < 2 ? 50 : 170, (53 * x + 31 * y) % 120 + 40));
    img.set(3, 2, rgb(250, 240, 230));
    img.set(2, 3, rgb(250, 240, 230));
    return img;
}

// A 6 x 5 picture from r, g, b triples, row by row.
Image table6x5(std::initializer_list<int> rgbValues) {
    Image img(6, 5);
    auto v = rgbValues.begin();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x, v += 3) img.set(x, y, rgb(v[0], v[1], v[2]));
    return img;
}

// ---- ColorStep ----

TEST(ColorStep, RoundsToTheStepAndWrapsAbove255) {
    struct Case {
        int s, v, expected;
    };
    for (Case c : {Case{150, 255, 44},  // round(1.7) = 2, 300 wraps to 44
                   Case{150, 74, 0}, Case{150, 76, 150}, Case{20, 250, 240},  // round(12.5) = 12 (even)
                   Case{20, 255, 4}, Case{20, 0, 0}}) {
        Image img = Image::filled(1, 1, rgb(c.v, c.v, c.v));
        ColorStep(img, c.s);
        EXPECT_EQ(img.at(0, 0), rgb(c.expected, c.expected, c.expected)) << "s " << c.s << " v " << c.v;
    }
}

TEST(ColorStep, StepBelowOneLeavesThePicture) {
    const Image photo = noiseImage(4, 3, 1);
    for (int s : {0, -5}) {
        Image img = photo;
        ColorStep(img, s);
        EXPECT_TRUE(sameImage(photo, img));
    }
}

// ---- FishEye and Twist ----

TEST(BilinearRule, WrapAndEdgeRules) {
    const Image row = greyRow({0, 40, 80, 120});
    struct Case {
        float sx;
        int expected;
    };
    for (Case c : {Case{1.5f, 60},    // inside: half of 40 and 80
                   Case{3.25f, 90},   // right neighbour of the last column is 4 - 3 - 1 = 0: 0.75 120 + 0.25 0
                   Case{-0.25f, 30},  // trunc 0, weights from 0 - (-0.25): 0.25 of column 0, 0.75 of column 1
                   Case{-1.5f, 100},  // cell -1 wraps to 4 - 1 - 1 = 2: half of 80 and 120
                   Case{-4.5f, 60},   // cell -4 wraps to 3, paired with 0
                   Case{4.5f, 20}})   // cell 4 wraps to 4 mod 4 = 0
        EXPECT_EQ(bilinearSample(row, c.sx, 0).r, c.expected) << "sx " << c.sx;
    // One row: the lower neighbour of row 0 is 1 - 0 - 1 = 0 itself.
    EXPECT_EQ(bilinearSample(row, 1, 0.5f).r, 40);
    // Rows wrap like columns: column of values 0, 100 sampled at y = 1.5 pairs row 1 with row 0.
    Image col(1, 2);
    col.set(0, 0, rgb(0, 0, 0));
    col.set(0, 1, rgb(100, 100, 100));
    EXPECT_EQ(bilinearSample(col, 0, 1.5f).r, 50);
    EXPECT_EQ(bilinearSample(col, 0, 1.75f).r, 25);
}

TEST(FishEye, CentreOfAnEvenPictureSamplesItself) {
    const Image photo = noiseImage(8, 6, 2);
    Image img = photo;
    FishEye(img, 3);
    EXPECT_EQ(img.at(4, 3), photo.at(4, 3));
}

TEST(FishEye, PixelOnTheRimKeepsItsValue) {
    // b = -2: R = (0.05 (-2) + 0.6) 10 = 5 exactly in single precision; pixel (0, 5) of a 10 x 10
    // picture lies at r = 5 from the centre (5, 5), where 1 - r / R is exactly 0.
    const Image photo = noiseImage(10, 10, 3);
    Image img = photo;
    FishEye(img, -2);
    EXPECT_EQ(img.at(0, 5), photo.at(0, 5));
    EXPECT_EQ(img.at(5, 0), photo.at(5, 0));
}

TEST(FishEye, FarSamplesWrapIntoThePicture) {
    // Near the rim the source lies far outside; every amount must still give a picture.
    for (double b : {-12.0, -2.0, 1.0, 8.0, 13.0}) {
        Image img = noiseImage(31, 17, 4);
        FishEye(img, b);
        EXPECT_EQ(img.width(), 31);
    }
}

TEST(Twist, NarrowPicturesAndIndex16StayUnchanged) {
    // round(10 / 20) = round(0.5) = 0 (even): T = 0.
    for (int w : {1, 5, 10}) {
        const Image photo = noiseImage(w, 7, 5);
        Image img = photo;
        Twist(img, 0);
        EXPECT_TRUE(sameImage(photo, img, "twist_w" + std::to_string(w)));
    }
    const Image wide = noiseImage(40, 9, 6);
    Image img = wide;
    Twist(img, 16);
    EXPECT_TRUE(sameImage(wide, img));
}

TEST(Twist, QuarterTurnNearTheCentre) {
    // Rows of one value each (row y = 10 y): 201 x 21, T = 16 round(10.05) = 160, centre (100, 10).
    // The centre samples itself; (101, 10) has theta 0, a = pi/2 - 1/160, so it samples
    // (100 + sin(1/160), 11): row 11 whatever the column weights are.
    Image img(201, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 201; ++x) img.set(x, y, rgb(10 * y, 10 * y, 10 * y));
    Twist(img, 0);
    EXPECT_EQ(img.at(100, 10), rgb(100, 100, 100));
    EXPECT_EQ(img.at(101, 10), rgb(110, 110, 110));
    EXPECT_EQ(img.at(99, 10), rgb(90, 90, 90));  // theta = pi: samples row 9
}

TEST(Geometry, ParallelAndSerialGiveTheSameBytes) {
    const Image photo = noiseImage(257, 129, 7);
    auto run = [&] {
        std::vector<Image> out;
        for (int k = 0; k < 4; ++k) out.push_back(photo);
        FishEye(out[0], 5);
        Twist(out[1], 3);
        ColorStep(out[2], 70);
        MirrorFlip(out[3], 0);
        return out;
    };
    const int saved = threadCount();
    setThreadCount(1);
    const auto serial = run();
    setThreadCount(8);
    const auto parallel = run();
    setThreadCount(saved);
    for (size_t k = 0; k < serial.size(); ++k) EXPECT_TRUE(sameImage(serial[k], parallel[k], "geom" + std::to_string(k)));
}

TEST(Geometry, ExtremeSettingsStayInsideThePicture) {
    const Image photo = noiseImage(12, 9, 20);
    for (int v : {INT_MIN, -1000000, 1000000, INT_MAX}) {
        Image a = photo, b = photo, c = photo;
        Twist(a, v);
        SoftBlur(b, v, 0);
        FishEye(c, double(v));
        EXPECT_EQ(a.width(), 12);
        EXPECT_EQ(b.width(), 12);
        EXPECT_EQ(c.width(), 12);
    }
    // A level of -2 reaches as far as +2: every neighbour is clamped into the picture.
    Image img = photo;
    SoftBlur(img, -20, 0);
    EXPECT_EQ(img.at(0, 0), meanOf4(photo, 0, 0, 11, 8));
}

// ---- presets ----

TEST(BrightnessPreset, CallsTheTableRow) {
    struct Case {
        int variant, b, c, s;
    };
    const Image photo = noiseImage(9, 5, 8);
    for (Case c : {Case{0, 70, 0, 0}, Case{3, 180, 0, 0}, Case{6, 140, -20, 0}, Case{8, 70, 60, 120},
                   Case{11, 70, 100, 20}}) {
        Image img = photo, expected = photo;
        BrightnessPreset(img, c.variant);
        imageops::AdjustBrightnessContrastSaturation(expected, c.b, c.c, c.s);
        EXPECT_TRUE(sameImage(expected, img, "preset" + std::to_string(c.variant)));
    }
    Image img = photo;
    BrightnessPreset(img, 12);
    EXPECT_TRUE(sameImage(photo, img));
}

TEST(NightTint, TintThenTheSecondOperation) {
    Image img = Image::filled(1, 1, rgb(200, 200, 200));
    NightTint(img, 0);
    EXPECT_EQ(img.at(0, 0), rgb(50, 50, 90));
    img = Image::filled(1, 1, rgb(200, 200, 200));
    NightTint(img, 2);
    EXPECT_EQ(img.at(0, 0), rgb(80, 50, 50));

    const Image photo = noiseImage(6, 4, 9);
    struct Case {
        int variant, dr, dg, db, second, amount;  // second: 0 none, 1 Contrast, 2 AdjustSaturation
    };
    for (Case c : {Case{4, -150, -110, -150, 1, 10}, Case{8, -110, -150, -150, 2, 45}, Case{9, -150, -150, -110, 2, 120}}) {
        Image a = photo, e = photo;
        NightTint(a, c.variant);
        imageops::IntensityRGBall(e, c.dr, c.dg, c.db);
        if (c.second == 1) imageops::Contrast(e, c.amount);
        else imageops::AdjustSaturation(e, c.amount);
        EXPECT_TRUE(sameImage(e, a, "night" + std::to_string(c.variant)));
    }
}

// ---- MirrorFlip ----

TEST(MirrorFlip, HalvesOnFiveWide) {
    const Image photo = greyRow({10, 20, 30, 40, 50});
    Image img = photo;
    MirrorFlip(img, 0);  // hw = round(2.5) = 2: columns 2, 3, 4 take 2, 1, 0
    EXPECT_TRUE(sameImage(greyRow({10, 20, 30, 20, 10}), img));
    img = photo;
    MirrorFlip(img, 1);  // columns 0, 1 take 4, 3
    EXPECT_TRUE(sameImage(greyRow({50, 40, 30, 40, 50}), img));
}

TEST(MirrorFlip, UpperPartMirrorsTheLower) {
    Image img(1, 5);
    for (int y = 0; y < 5; ++y) img.set(0, y, rgb(y, y, y));
    MirrorFlip(img, 7);  // hh = 2: rows 0, 1 take rows 4, 3
    const int expected[5] = {4, 3, 2, 3, 4};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(img.at(0, y).r, expected[y]) << "row " << y;
}

TEST(MirrorFlip, TurnsAndFlipsAreTheGeometryOperations) {
    const Image photo = noiseImage(7, 4, 10);
    struct Case {
        int variant;
        void (*op)(Image&);
    };
    const Case cases[] = {
        {2, [](Image& i) { imageops::Rotate(i, 180, true, rgb(128, 128, 128)); }},
        {3, [](Image& i) { imageops::Flip(i, imageops::kFlipVertical); }},
        {4, [](Image& i) { imageops::Flip(i, imageops::kFlipHorizontal); }},
        {5, [](Image& i) { imageops::Rotate(i, 90, true, rgb(128, 128, 128)); }},
        {6, [](Image& i) { imageops::Rotate(i, -90, true, rgb(128, 128, 128)); }},
    };
    for (const Case& c : cases) {
        Image a = photo, e = photo;
        MirrorFlip(a, c.variant);
        c.op(e);
        EXPECT_TRUE(sameImage(e, a, "mirror" + std::to_string(c.variant)));
    }
    Image a = photo;
    MirrorFlip(a, 5);
    EXPECT_EQ(a.width(), 4);  // the former right column on top
    EXPECT_EQ(a.at(0, 0), photo.at(6, 0));
}

// ---- SoftBlur ----

TEST(SoftBlur, SoftLensSamplePoints) {
    const Image photo = noiseImage(10, 10, 11);
    Image img = photo;
    SoftBlur(img, 2, 0);
    // (0, 0): up 0, down 2, left 0, right 2, all still unprocessed when (0, 0) is written.
    EXPECT_EQ(img.at(0, 0), meanOf4(photo, 0, 0, 2, 2));
    // (9, 9): down = 10 - 9 = 1, right = 1: (7, 7), (7, 1), (1, 7), (1, 1), all written before
    // (9, 9) and never again, so their final values are the ones it read.
    EXPECT_EQ(img.at(9, 9), meanOf4(img, 1, 1, 7, 7));
    // (5, 1): up = 1 (1 - 2 < 0), down 3, left 3, right 7: (3, 1) is already written, (7, 1) not.
    const Bgr p31 = img.at(3, 1), p33 = photo.at(3, 3), p71 = photo.at(7, 1), p73 = photo.at(7, 3);
    EXPECT_EQ(img.at(5, 1).r, (p31.r + p33.r + p71.r + p73.r) >> 2);
}

TEST(SoftBlur, LevelNotSmallerThanThePictureStaysInside) {
    const Image photo = noiseImage(10, 10, 12);
    Image img = photo;
    SoftBlur(img, 10, 0);  // down and right of row/column 0 would be 10: clamped to 9
    EXPECT_EQ(img.at(0, 0), meanOf4(photo, 0, 0, 9, 9));
    Image big = noiseImage(3, 2, 13);
    SoftBlur(big, 50, 0);
    EXPECT_EQ(big.width(), 3);
}

TEST(SoftBlur, LevelZeroAndGaussianMode) {
    const Image photo = noiseImage(30, 12, 14);
    Image img = photo;
    SoftBlur(img, 0, 0);
    EXPECT_TRUE(sameImage(photo, img));
    Image e = photo;
    imageops::Blur(e, 30 / 300.0 * 20);
    img = photo;
    SoftBlur(img, 20, 1);
    EXPECT_TRUE(sameImage(e, img));
}

// ---- GrainNoise ----

TEST(GrainNoise, WhiteOnlyBrightensBlackIsCentred) {
    struct Case {
        int kind, lo, hi;
        bool mono;
    };
    // L = 50 on 100: white 125..174 (k + 25), black 75..124 (k - 25), colour per channel 75..124.
    for (Case c : {Case{0, 125, 174, true}, Case{1, 75, 124, true}, Case{2, 75, 124, false}}) {
        seedRandom(3);
        Image img = Image::filled(40, 40, rgb(100, 100, 100));
        GrainNoise(img, 50, c.kind);
        bool anyDiffer = false;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const Bgr p = img.at(x, y);
                for (int v : {int(p.r), int(p.g), int(p.b)}) {
                    ASSERT_GE(v, c.lo) << "kind " << c.kind;
                    ASSERT_LE(v, c.hi) << "kind " << c.kind;
                }
                if (c.mono) {
                    ASSERT_TRUE(p.r == p.g && p.g == p.b);
                }
                anyDiffer |= p.r != p.g || p.g != p.b;
            }
        EXPECT_EQ(anyDiffer, !c.mono) << "kind " << c.kind;
    }
}

// ---- Lithograph ----

TEST(Lithograph, Variant7InkAndThreshold100) {
    Image img = greyRow({99, 100, 0});
    Lithograph(img, 7);
    // Grey 99 < 100: ink (0, 0, 160); grey 100: white over ink, 0 + ((255 255) >> 8) = 254 and
    // 160 + ((255 95) >> 8) = 254.
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 160));
    EXPECT_EQ(img.at(1, 0), rgb(254, 254, 254));
    EXPECT_EQ(img.at(2, 0), rgb(0, 0, 160));
    EXPECT_EQ(lithographInk(4), rgb(0, 0, 255));
    EXPECT_EQ(lithographInk(5), rgb(37, 164, 19));
    EXPECT_EQ(lithographInk(6), rgb(255, 100, 26));
}

TEST(Lithograph, AllWhitePrintIsOpaqueWhite) {
    // Every alpha 255: the white layer is opaque and puts 255 itself.
    Image img = Image::filled(3, 2, rgb(200, 200, 200));
    Lithograph(img, 7);
    EXPECT_TRUE(sameImage(Image::filled(3, 2, rgb(255, 255, 255)), img));
}

TEST(Lithograph, BlackAndWhiteFamiliesAndTheirColours) {
    // Thresholds 110 .. 140 for variants 8 .. 11.
    for (int a = 8; a <= 11; ++a) {
        const int e = 10 * a + 30;
        Image img = greyRow({e - 1, e});
        Lithograph(img, a);
        EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0)) << a;
        EXPECT_EQ(img.at(1, 0), rgb(255, 255, 255)) << a;
    }
    // Variants 1..3 colourise with hue 65, 170, 240 (a' = a, 2a, 2a).
    const Image photo = noiseImage(8, 8, 15);
    struct Case {
        int variant, hue;
    };
    for (Case c : {Case{1, 65}, Case{2, 170}, Case{3, 240}}) {
        Image a = photo, e = photo;
        Lithograph(a, c.variant);
        imageops::ConvertToBWThreshold(e, -1);
        imageops::ConvertTo24Bit(e);
        imageops::Colorize(e, c.hue, 50, 50);
        EXPECT_TRUE(sameImage(e, a, "litho" + std::to_string(c.variant)));
    }
}

// ---- the drawing effects ----

class ScratchHome : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setProgramDir(dir_);
    }
    void TearDown() override { setProgramDir(""); }
    void putGrey(const std::string& relative, int v, int w, int h) {
        const std::filesystem::path p = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(p.parent_path());
        document::writeImage(p.string(), Image::filled(w, h, rgb(v, v, v)), document::JpegParams{100, 0, false});
    }
    // A grey picture of flat 8 x 8 blocks, grid[row][column]. JPEG at quality 100 keeps a flat
    // grey block exactly; the file is read back to make sure.
    ::testing::AssertionResult putBlocks(const std::string& relative,
                                         std::initializer_list<std::initializer_list<int>> grid) {
        const int rows = int(grid.size()), cols = int(grid.begin()->size());
        Image img(8 * cols, 8 * rows);
        int by = 0;
        for (const auto& row : grid) {
            int bx = 0;
            for (int v : row) {
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) img.set(8 * bx + x, 8 * by + y, rgb(v, v, v));
                ++bx;
            }
            ++by;
        }
        const std::filesystem::path p = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(p.parent_path());
        document::writeImage(p.string(), img, document::JpegParams{100, 0, false});
        return sameImage(img, document::readImage(p.string()), "blocks");
    }
    std::string dir_;
};

using PencilDrawingTest = ScratchHome;

TEST_F(PencilDrawingTest, FlatPictureShowsOnlyThePaper) {
    // No edges: the pencil layer's alpha is 0 everywhere and only the paper remains.
    Image img = Image::filled(6, 5, rgb(90, 90, 90));
    PencilSettings s;
    s.paperColour = rgb(250, 240, 200);
    ASSERT_TRUE(PencilDrawing(img, s).ok());
    EXPECT_TRUE(sameImage(Image::filled(6, 5, rgb(250, 240, 200)), img));
}

TEST_F(PencilDrawingTest, TexturePaperWithoutTextureSaysSoAndDrawsOnThePicture) {
    const Image photo = Image::filled(6, 5, rgb(90, 90, 90));
    Image img = photo;
    PencilSettings s;
    s.paper = PencilPaper::Texture;
    const Outcome o = PencilDrawing(img, s);
    EXPECT_EQ(o.message, "Please select texture.");
    EXPECT_TRUE(o.ok());  // a notice: the drawing was made
    EXPECT_TRUE(o.isNotice());
    EXPECT_TRUE(sameImage(photo, img));  // flat: the drawing adds no strokes on the unchanged paper
}

TEST_F(PencilDrawingTest, WithoutTextureThePhotoItselfIsThePaper) {
    // The photo as its own texture, the same size, tiles exactly once: the paper is then the
    // unchanged photo, which is what the drawing without a texture must use.
    const Image photo = drawingPhoto();
    const std::string self = dir_ + "/self.png";
    document::writeImage(self, photo);
    for (int style = 0; style < 3; ++style) {
        PencilSettings s;
        s.style = style;
        s.thickness = 20;
        s.pencilColour = rgb(0, 100, 0);
        s.paper = PencilPaper::Texture;
        Image noTexture = photo;
        const Outcome o = PencilDrawing(noTexture, s);
        EXPECT_TRUE(o.isNotice()) << style;
        s.texture = self;
        Image ownTexture = photo;
        const Outcome withTexture = PencilDrawing(ownTexture, s);
        EXPECT_TRUE(withTexture.ok() && withTexture.message.empty()) << style << ": " << withTexture.message;
        EXPECT_TRUE(sameImage(ownTexture, noTexture, "pencil_no_texture")) << style;
        EXPECT_FALSE(noTexture.sameAs(photo)) << style;  // strokes were drawn
    }
}

TEST_F(PencilDrawingTest, UnreadableTextureIsAFailureAndLeavesThePicture) {
    const std::string text = dir_ + "/not_a_picture.png";
    {
        FILE* f = std::fopen(text.c_str(), "wb");
        std::fputs("plain text", f);
        std::fclose(f);
    }
    for (const std::string& file : {dir_ + "/missing.png", text}) {
        const Image photo = drawingPhoto();
        Image img = photo;
        PencilSettings s;
        s.paper = PencilPaper::Texture;
        s.texture = file;
        const Outcome o = PencilDrawing(img, s);
        EXPECT_FALSE(o.ok()) << file;
        EXPECT_EQ(o.file, file);
        EXPECT_NE(o.message.find(file), std::string::npos) << o.message;
        EXPECT_TRUE(sameImage(photo, img)) << file;
    }
}

TEST_F(PencilDrawingTest, TexturePaperTilesFromTheTopLeft) {
    Image tex(2, 1);
    tex.set(0, 0, rgb(10, 10, 10));
    tex.set(1, 0, rgb(200, 200, 200));
    const std::string path = dir_ + "/tex.png";
    document::writeImage(path, tex);
    Image img = Image::filled(5, 2, rgb(90, 90, 90));
    PencilSettings s;
    s.paper = PencilPaper::Texture;
    s.texture = path;
    ASSERT_TRUE(PencilDrawing(img, s).ok());
    for (int x = 0; x < 5; ++x) EXPECT_EQ(img.at(x, 1).r, x % 2 ? 200 : 10) << x;
}

TEST_F(PencilDrawingTest, HatchingNeedsPencilJpg) {
    const Image photo = noiseImage(6, 5, 16);
    Image img = photo;
    PencilSettings s;
    s.paper = PencilPaper::Hatching;
    const Outcome o = PencilDrawing(img, s);
    EXPECT_FALSE(o.ok());
    EXPECT_NE(o.message.find("Pencil.jpg"), std::string::npos) << o.message;
    EXPECT_TRUE(sameImage(photo, img));

    // With the hatching: flat picture on white, darkened by a 100 hatching at 153:
    // 255 + ((153 (100 - 255)) >> 8) = 255 - 93 = 162.
    putGrey("Data/Pencil.jpg", 100, 3, 3);
    img = Image::filled(6, 5, rgb(90, 90, 90));
    ASSERT_TRUE(PencilDrawing(img, s).ok());
    EXPECT_TRUE(sameImage(Image::filled(6, 5, rgb(162, 162, 162)), img));
}

TEST_F(PencilDrawingTest, EdgeMapMasksThePencilOnANonFlatPhoto) {
    // The photo's Sobel map inside is 89 110 125 105 / 114 140 108 90 / 61 40 49 19 (mean 34);
    // Contrast(thickness) twice makes it the pencil layer's alpha, which lays the pencil over the
    // paper as paper + ((alpha (pencil - paper)) >> 8). Thickness 50 drives the map to 0 or 255
    // but at (2, 3): 40 -> 34 + 6 (40 - 34) = 70 after the first pass, whose mean is 81, and
    // 81 + 6 (70 - 81) = 15 after the second, so the navy pencil gives 255 + ((15 (0 - 255)) >> 8)
    // = 240 and 255 + ((15 (128 - 255)) >> 8) = 247 there.
    // Thickness 7 (F = 111411, not a whole multiple of 65536, so the quotients are cut toward
    // zero) keeps 181 242 255 227 / 252 255 235 184 / 99 41 65 0. Style 1 ("6 Barev") draws
    // with the photo reduced to 4 colours: (80, 48, 88), (80, 168, 96), (192, 120, 96) and
    // (248, 240, 224). Texture paper is the 3 x 2 texture repeated from the top-left corner;
    // hatching is black on white, darkened by Data/Pencil.jpg at 153 (nearest pixels of a 24 x 16
    // picture of 8 x 8 blocks 60 200 120 / 230 90 160: block columns 0 0 1 1 2 2, rows 0 0 0 1 1),
    // 255 + ((153 (60 - 255)) >> 8) = 138 on white.
    Image tex(3, 2);
    const Bgr texels[6] = {rgb(10, 20, 30), rgb(200, 100, 50), rgb(90, 90, 90),
                           rgb(255, 0, 128), rgb(40, 160, 220), rgb(0, 0, 0)};
    for (int k = 0; k < 6; ++k) tex.set(k % 3, k / 3, texels[k]);
    const std::string texture = dir_ + "/paper.png";
    document::writeImage(texture, tex);
    ASSERT_TRUE(putBlocks("Data/Pencil.jpg", {{60, 200, 120}, {230, 90, 160}}));

    struct Case {
        const char* name;
        PencilSettings s;
        Image expected;
    };
    const Case cases[] = {
        {"defaults", PencilSettings{},
         table6x5({255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                   255, 255, 255, 0, 0, 128, 0, 0, 128, 0, 0, 128, 0, 0, 128, 255, 255, 255,
                   255, 255, 255, 0, 0, 128, 0, 0, 128, 0, 0, 128, 0, 0, 128, 255, 255, 255,
                   255, 255, 255, 0, 0, 128, 240, 240, 247, 0, 0, 128, 255, 255, 255, 255, 255, 255,
                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255})},
        {"thickness7",
         PencilSettings{.thickness = 7, .pencilColour = rgb(200, 30, 60), .paperColour = rgb(250, 240, 200), .texture = {}},
         table6x5({250, 240, 200, 250, 240, 200, 250, 240, 200, 250, 240, 200, 250, 240, 200, 250, 240, 200,
                   250, 240, 200, 214, 91, 101, 202, 41, 67, 200, 30, 60, 205, 53, 75, 250, 240, 200,
                   250, 240, 200, 200, 33, 62, 200, 30, 60, 204, 47, 71, 214, 89, 99, 250, 240, 200,
                   250, 240, 200, 230, 158, 145, 241, 206, 177, 237, 186, 164, 250, 240, 200, 250, 240, 200,
                   250, 240, 200, 250, 240, 200, 250, 240, 200, 250, 240, 200, 250, 240, 200, 250, 240, 200})},
        {"style1", PencilSettings{.style = 1, .thickness = 10, .paperColour = rgb(20, 40, 60), .texture = {}},
         table6x5({20, 40, 60, 20, 40, 60, 20, 40, 60, 20, 40, 60, 20, 40, 60, 20, 40, 60,
                   20, 40, 60, 74, 47, 85, 79, 47, 87, 79, 47, 87, 191, 119, 95, 20, 40, 60,
                   20, 40, 60, 79, 167, 95, 79, 167, 95, 247, 239, 223, 178, 113, 93, 20, 40, 60,
                   20, 40, 60, 48, 100, 76, 52, 68, 83, 36, 76, 70, 20, 40, 60, 20, 40, 60,
                   20, 40, 60, 20, 40, 60, 20, 40, 60, 20, 40, 60, 20, 40, 60, 20, 40, 60})},
        {"texture", PencilSettings{.thickness = 20, .pencilColour = rgb(0, 100, 0), .paper = PencilPaper::Texture,
                                   .texture = texture},
         table6x5({10, 20, 30, 200, 100, 50, 90, 90, 90, 10, 20, 30, 200, 100, 50, 90, 90, 90,
                   255, 0, 128, 0, 100, 0, 0, 99, 0, 0, 99, 0, 0, 100, 0, 0, 0, 0,
                   10, 20, 30, 0, 100, 0, 0, 99, 0, 0, 99, 0, 0, 100, 0, 90, 90, 90,
                   255, 0, 128, 8, 112, 47, 0, 4, 0, 162, 36, 81, 40, 160, 220, 0, 0, 0,
                   10, 20, 30, 200, 100, 50, 90, 90, 90, 10, 20, 30, 200, 100, 50, 90, 90, 90})},
        {"hatching", PencilSettings{.thickness = 30, .paper = PencilPaper::Hatching, .texture = {}},
         table6x5({138, 138, 138, 138, 138, 138, 222, 222, 222, 222, 222, 222, 174, 174, 174, 174, 174, 174,
                   138, 138, 138, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 174, 174, 174,
                   138, 138, 138, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 174, 174, 174,
                   240, 240, 240, 0, 0, 0, 155, 155, 155, 98, 98, 98, 198, 198, 198, 198, 198, 198,
                   240, 240, 240, 240, 240, 240, 156, 156, 156, 156, 156, 156, 198, 198, 198, 198, 198, 198})},
    };
    for (const Case& c : cases) {
        Image img = drawingPhoto();
        const Outcome o = PencilDrawing(img, c.s);
        EXPECT_TRUE(o.ok()) << c.name << ": " << o.message;
        EXPECT_TRUE(sameImage(c.expected, img, std::string("pencil_") + c.name)) << c.name;
    }
}

using WoodBurningTest = ScratchHome;

TEST_F(WoodBurningTest, NoCellUsesPicture3) {
    const Image photo = noiseImage(6, 4, 17);
    Image img = photo;
    const Outcome o = WoodBurning(img, WoodSettings{});
    EXPECT_FALSE(o.ok());
    EXPECT_NE(o.message.find("Data/Full/Wood/3.jpg"), std::string::npos) << o.message;
    EXPECT_TRUE(sameImage(photo, img));

    // Flat photo: burn map 255 everywhere, (255 - 185) 50 / 100 = 35 added to the wood's 100.
    putGrey("Data/Full/Wood/3.jpg", 100, 3, 2);
    img = Image::filled(6, 4, rgb(30, 60, 90));
    ASSERT_TRUE(WoodBurning(img, WoodSettings{}).ok());
    EXPECT_TRUE(sameImage(Image::filled(6, 4, rgb(135, 135, 135)), img));

    putGrey("Data/Full/Wood/5.jpg", 200, 3, 2);
    img = Image::filled(6, 4, rgb(30, 60, 90));
    ASSERT_TRUE(WoodBurning(img, WoodSettings{.brightness = 20, .realistic = false, .cell = 5}).ok());
    EXPECT_EQ(img.at(0, 0), rgb(214, 214, 214));  // (255 - 185) 0.2 = 14
}

TEST_F(WoodBurningTest, BurnMapOnANonFlatPhoto) {
    // Burn map E: Sobel (inside 89 110 125 105 / 114 140 108 90 / 61 40 49 19), Negative (mean
    // 219), Contrast(WoodBrid) twice, then the 3 x 3 mean; at 50 it reads 226 198 170 170 198 226 /
    // 198 141 85 85 141 198 / 170 113 28 56 113 198 / 198 170 113 141 170 226 /
    // 226 226 198 226 226 255. Each wood channel gains round((E - 185) WoodBrid / 100), the wood
    // picture taken by nearest pixels: Data/Full/Wood/3.jpg of blocks 100 180 / 140 60 (16 x 16:
    // block columns 0 0 0 1 1 1, rows 0 0 0 1 1), so (0, 0) is 100 + round(20.5) = 120 and (2, 2)
    // 100 + round(-78.5) = 22. Cell 5 is 8 x 24, blocks 90 / 170 / 230 (rows 0 0 1 1 2), burnt at 20
    // and then sharpened with Sharpen(10, 4): 2 c minus the mean of the window's off-axis pixels.
    // At 7 the map stays soft (235 208 180 175 201 230 in the top row), so both Contrast passes
    // and their quotients cut toward zero show in the result.
    ASSERT_TRUE(putBlocks("Data/Full/Wood/3.jpg", {{100, 180}, {140, 60}}));
    ASSERT_TRUE(putBlocks("Data/Full/Wood/5.jpg", {{90}, {170}, {230}}));
    struct Case {
        const char* name;
        WoodSettings s;
        Image expected;
    };
    const Case cases[] = {
        {"defaults", WoodSettings{},
         table6x5({120, 120, 120, 106, 106, 106, 92, 92, 92, 172, 172, 172, 186, 186, 186, 200, 200, 200,
                   106, 106, 106, 78, 78, 78, 50, 50, 50, 130, 130, 130, 158, 158, 158, 186, 186, 186,
                   92, 92, 92, 64, 64, 64, 22, 22, 22, 116, 116, 116, 144, 144, 144, 186, 186, 186,
                   146, 146, 146, 132, 132, 132, 104, 104, 104, 38, 38, 38, 52, 52, 52, 80, 80, 80,
                   160, 160, 160, 160, 160, 160, 146, 146, 146, 80, 80, 80, 80, 80, 80, 95, 95, 95})},
        {"cell5", WoodSettings{.brightness = 20, .realistic = true, .cell = 5},
         table6x5({83, 83, 83, 71, 71, 71, 55, 55, 55, 55, 55, 55, 70, 70, 70, 82, 82, 82,
                   51, 51, 51, 26, 26, 26, 0, 0, 0, 0, 0, 0, 25, 25, 25, 49, 49, 49,
                   194, 194, 194, 171, 171, 171, 142, 142, 142, 150, 150, 150, 174, 174, 174, 203, 203, 203,
                   193, 193, 193, 179, 179, 179, 162, 162, 162, 170, 170, 170, 184, 184, 184, 199, 199, 199,
                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255})},
        {"faint", WoodSettings{.brightness = 7},
         table6x5({104, 104, 104, 102, 102, 102, 100, 100, 100, 179, 179, 179, 181, 181, 181, 183, 183, 183,
                   102, 102, 102, 98, 98, 98, 94, 94, 94, 174, 174, 174, 178, 178, 178, 182, 182, 182,
                   101, 101, 101, 97, 97, 97, 92, 92, 92, 173, 173, 173, 177, 177, 177, 182, 182, 182,
                   142, 142, 142, 140, 140, 140, 138, 138, 138, 59, 59, 59, 61, 61, 61, 64, 64, 64,
                   144, 144, 144, 144, 144, 144, 143, 143, 143, 64, 64, 64, 64, 64, 64, 65, 65, 65})},
    };
    for (const Case& c : cases) {
        Image img = drawingPhoto();
        const Outcome o = WoodBurning(img, c.s);
        EXPECT_TRUE(o.ok()) << c.name << ": " << o.message;
        EXPECT_TRUE(sameImage(c.expected, img, std::string("wood_") + c.name)) << c.name;
    }
}

TEST(BookIllustration, PresetsSetTheControls) {
    const ComicsSettings grey = comicsPreset(3);  // "Šedá škála"
    EXPECT_TRUE(grey.grey);
    EXPECT_EQ(grey.edgeSaturation, -100);
    EXPECT_EQ(grey.brightness, 80);
    const ComicsSettings tint = comicsPreset(4);  // "Barvení"
    EXPECT_TRUE(tint.outline);
    EXPECT_EQ(tint.brightness, 70);
    const ComicsSettings bright = comicsPreset(2);
    EXPECT_EQ(bright.saturation, -80);
    EXPECT_EQ(bright.edgeSaturation, 80);
    EXPECT_EQ(comicsPreset(0).saturation, 0);
    const ComicsSettings defaults;  // the panel's start values differ from "Standard"
    EXPECT_EQ(defaults.saturation, 2);
    EXPECT_EQ(defaults.edgeSaturation, 2);
}

TEST(BookIllustration, FlatAreasShowTheBrightenedPicture) {
    // A flat picture has no edges: the inverted edge map is 255, the brightened layer opaque.
    for (bool grey : {false, true}) {
        Image img = Image::filled(5, 4, rgb(120, 60, 30));
        BookIllustration(img, ComicsSettings{.brightness = 30, .saturation = 80, .grey = grey});
        Image e = Image::filled(5, 4, rgb(120, 60, 30));
        imageops::AdjustBrightnessContrastSaturation(e, 150, 0, 80);
        if (grey) imageops::ConvertToGray(e);
        EXPECT_TRUE(sameImage(e, img, grey ? "book_grey" : "book"));
    }
}

TEST(BookIllustration, EdgesShowTheUnderlayOnANonFlatPhoto) {
    // Layer 1, AdjustBrightnessContrastSaturation(B, 0, S) of the photo (grey: then ConvertToGray),
    // lies over layer 0 (the photo, AdjustSaturation(C) when |C| > 3, or black with outlines) with
    // the red of the inverted edge map as alpha: Sobel, Negative, Contrast(B) twice, 3 x 3 mean.
    // At B = 120 that map is 226 198 170 170 198 226 / 198 141 85 85 141 198 /
    // 170 102 17 45 113 198 / 198 158 102 130 170 226 / 226 215 187 215 226 255, and the pixel
    // (0, 0) is 30 + ((226 (64 - 30)) >> 8) = 60 in red for the defaults (layer 1 there is
    // (64, 108, 86)). At B = 200 and 190 the (2, 2) of the map is 0: the underlay shows unchanged;
    // at B = 23 the map stays soft (174 117 51 75 132 198 in row 2).
    struct Case {
        const char* name;
        ComicsSettings s;
        Image expected;
    };
    const Case cases[] = {
        {"defaults", ComicsSettings{},
         table6x5({60, 101, 80, 129, 93, 178, 191, 87, 218, 217, 87, 140, 238, 91, 227, 250, 97, 130,
                   56, 94, 137, 112, 80, 196, 148, 68, 79, 180, 68, 153, 222, 80, 69, 247, 91, 181,
                   51, 226, 183, 99, 203, 194, 114, 175, 94, 250, 242, 234, 214, 207, 111, 247, 235, 226,
                   53, 235, 227, 117, 222, 113, 251, 245, 239, 200, 213, 81, 230, 226, 187, 250, 245, 243,
                   58, 245, 87, 133, 241, 191, 197, 232, 226, 237, 241, 163, 246, 245, 241, 254, 254, 145})},
        {"light", ComicsSettings{.brightness = 80, .saturation = -80, .edgeSaturation = 80},
         table6x5({101, 116, 108, 175, 161, 197, 212, 178, 236, 234, 172, 195, 253, 199, 233, 255, 226, 229,
                   109, 126, 144, 158, 138, 217, 168, 90, 99, 212, 99, 171, 255, 144, 135, 255, 198, 217,
                   169, 239, 198, 92, 215, 197, 77, 193, 45, 255, 239, 223, 222, 210, 114, 254, 233, 216,
                   197, 244, 228, 149, 232, 147, 255, 243, 231, 190, 217, 112, 234, 227, 188, 254, 243, 241,
                   186, 250, 191, 201, 242, 213, 193, 232, 220, 228, 238, 203, 247, 245, 237, 255, 254, 254})},
        {"grey", ComicsSettings{.brightness = 80, .saturation = 0, .grey = true, .edgeSaturation = -100},
         table6x5({122, 122, 122, 142, 142, 142, 144, 144, 144, 144, 144, 144, 160, 160, 160, 165, 165, 165,
                   118, 118, 118, 120, 120, 120, 102, 102, 102, 116, 116, 116, 132, 132, 132, 162, 162, 162,
                   186, 186, 186, 172, 172, 172, 142, 142, 142, 243, 243, 243, 202, 202, 202, 238, 238, 238,
                   197, 197, 197, 189, 189, 189, 246, 246, 246, 191, 191, 191, 225, 225, 225, 246, 246, 246,
                   197, 197, 197, 217, 217, 217, 219, 219, 219, 231, 231, 231, 245, 245, 245, 250, 250, 250})},
        {"outline", ComicsSettings{.brightness = 70, .saturation = 0, .edgeSaturation = 0, .outline = true},
         table6x5({75, 126, 100, 150, 110, 197, 169, 94, 169, 169, 94, 150, 197, 110, 197, 225, 126, 164,
                   65, 110, 157, 107, 78, 140, 84, 47, 54, 84, 47, 84, 140, 78, 67, 197, 110, 197,
                   56, 169, 169, 64, 84, 84, 0, 0, 0, 27, 27, 27, 112, 112, 93, 197, 197, 197,
                   65, 197, 197, 107, 140, 104, 84, 84, 84, 112, 112, 65, 169, 169, 169, 225, 225, 225,
                   75, 225, 110, 150, 197, 197, 169, 169, 169, 197, 197, 184, 225, 225, 225, 254, 254, 197})},
        {"dark", ComicsSettings{.brightness = -97, .saturation = 40, .edgeSaturation = -50},
         table6x5({31, 63, 47, 77, 51, 113, 118, 45, 170, 172, 49, 86, 226, 36, 154, 243, 36, 60,
                   28, 58, 87, 72, 50, 136, 106, 56, 62, 141, 56, 110, 201, 53, 45, 234, 37, 103,
                   25, 210, 121, 79, 187, 171, 123, 171, 110, 248, 245, 241, 208, 195, 87, 242, 200, 138,
                   16, 218, 163, 76, 212, 73, 250, 248, 246, 171, 204, 56, 220, 204, 113, 248, 199, 180,
                   18, 240, 39, 65, 228, 112, 114, 214, 182, 180, 224, 79, 229, 211, 153, 254, 215, 42})},
    };
    for (const Case& c : cases) {
        Image img = drawingPhoto();
        BookIllustration(img, c.s);
        EXPECT_TRUE(sameImage(c.expected, img, std::string("book_") + c.name)) << c.name;
    }
}

TEST(GlowingEdges, FlatAreasTurnBlack) {
    for (bool soft : {false, true}) {
        Image img = Image::filled(6, 6, rgb(120, 160, 30));
        GlowingEdges(img, GlowSettings{.contrast = 2, .soft = soft});
        EXPECT_TRUE(sameImage(Image::filled(6, 6, rgb(0, 0, 0)), img));
    }
}

TEST(GlowingEdges, EdgesKeepColour) {
    Image img = Image::filled(12, 12, rgb(20, 20, 20));
    for (int y = 0; y < 12; ++y)
        for (int x = 6; x < 12; ++x) img.set(x, y, rgb(220, 40, 40));
    GlowingEdges(img, 2, false);
    EXPECT_EQ(img.at(0, 0), rgb(0, 0, 0));
    EXPECT_GT(img.at(6, 6).r, 0);  // the edge between the halves glows
}

TEST(GlowingEdges, BlackOverTheSaturatedPhotoOnANonFlatPhoto) {
    // Layer 0 is AdjustBrightnessContrastSaturation(30, 0, G + 250) of the photo; a black layer over
    // it takes the red of Negative(Sobel), Contrast 90 as alpha (soft: blurred with radius 5 first):
    // 255 at the border and 0 0 0 0 / 0 0 0 0 / 0 179 89 255 inside, so black covers the border
    // and the edges keep the colours, lower + ((alpha (0 - lower)) >> 8). Without the soft flag the
    // result is then averaged over 3 x 3.
    struct Case {
        const char* name;
        GlowSettings s;
        Image expected;
    };
    const Case cases[] = {
        {"defaults", GlowSettings{},
         table6x5({5, 0, 28, 33, 0, 31, 61, 0, 50, 84, 0, 22, 56, 0, 19, 28, 0, 0,
                   5, 28, 56, 42, 56, 60, 99, 85, 107, 150, 85, 51, 113, 56, 47, 56, 28, 0,
                   5, 56, 56, 51, 93, 68, 126, 140, 116, 177, 111, 59, 131, 75, 47, 56, 28, 0,
                   0, 56, 28, 18, 93, 37, 64, 140, 65, 93, 111, 37, 75, 75, 28, 28, 28, 0,
                   0, 28, 0, 8, 36, 8, 26, 55, 8, 26, 26, 8, 18, 18, 0, 0, 0, 0})},
        {"soft", GlowSettings{.contrast = -100, .soft = true},
         table6x5({1, 4, 2, 4, 1, 9, 9, 0, 15, 15, 0, 4, 14, 0, 11, 13, 0, 0,
                   0, 3, 7, 4, 0, 15, 12, 1, 2, 15, 0, 9, 15, 0, 0, 13, 0, 3,
                   0, 14, 7, 0, 15, 15, 7, 16, 3, 15, 15, 15, 15, 15, 0, 14, 12, 4,
                   0, 14, 12, 1, 15, 1, 15, 15, 15, 14, 15, 0, 14, 14, 2, 13, 10, 8,
                   0, 13, 0, 0, 14, 5, 3, 14, 12, 12, 14, 0, 13, 12, 6, 12, 12, 0})},
    };
    for (const Case& c : cases) {
        Image img = drawingPhoto();
        GlowingEdges(img, c.s);
        EXPECT_TRUE(sameImage(c.expected, img, std::string("glow_") + c.name)) << c.name;
    }
}

using DrawingRegistry = ScratchHome;

TEST_F(DrawingRegistry, EveryRoutineByNameWithItsDefaults) {
    putGrey("Data/Full/Wood/3.jpg", 100, 3, 2);
    putGrey("Data/Pencil.jpg", 100, 3, 2);
    std::vector<std::string> names;
    for (const imageops::OpInfo& op : drawingOps()) {
        names.push_back(op.name);
        for (auto [w, h] : {std::pair{1, 1}, {3, 1}, {1, 3}, {23, 17}}) {
            Image img = noiseImage(w, h, 18);
            std::vector<imageops::ArgValue> args;
            for (const imageops::ArgSpec& a : op.args) args.push_back(imageops::defaultArg(a));
            seedRandom(1);
            op.fn(img, args, imageops::OpContext{});
            EXPECT_FALSE(img.empty()) << op.name;
        }
    }
    for (const char* n : {"ColorStep", "FishEye", "Twist", "BrightnessPreset", "MirrorFlip", "SoftBlur", "GrainNoise",
                          "NightTint", "Lithograph", "PencilDrawing", "WoodBurning", "BookIllustration", "GlowingEdges"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST_F(DrawingRegistry, MissingWoodPictureIsAFileError) {
    for (const imageops::OpInfo& op : drawingOps()) {
        if (std::string(op.name) != "WoodBurning") continue;
        std::vector<imageops::ArgValue> args;
        for (const imageops::ArgSpec& a : op.args) args.push_back(imageops::defaultArg(a));
        Image img = noiseImage(4, 4, 19);
        EXPECT_THROW(op.fn(img, args, imageops::OpContext{}), document::ImageIoError);
    }
}

}  // namespace
}  // namespace vx::effects
