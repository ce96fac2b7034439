#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
    setThreadCount(1);
    const auto serial = run();
    setThreadCount(8);
    const auto parallel = run();
    setThreadCount(0);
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
    EXPECT_TRUE(sameImage(photo, img));  // flat: the drawing adds no strokes on the unchanged paper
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
