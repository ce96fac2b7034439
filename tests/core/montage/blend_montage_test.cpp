/*
 * Checks how a photo is blended over a montage picture, first on images in memory through
 * blendMontage, then on a whole document through applyBlendMontage. Flat colours give expectations
 * worked out by hand, while noise pictures are compared with a second run or with the resampled
 * montage picture. The document tests share a fixture that builds a program folder in a scratch
 * directory, holding the oval mask and nine ready pictures. The thread count and the program
 * folder are shared state, so the code that changes them sets them again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"
#include "core/montage/blend_montage.h"
#include "support/test_support.h"

namespace vx::montage {
namespace {

namespace fs = std::filesystem;

// Soft edges are off unless asked for, because the calls that pass a null mask depend on that. The
// calls that turn them on hand in a mask as well.
MontageSettings settings(BlendMode mode, int strength = 100, int margin = 3, bool soft = false, bool light = true) {
    MontageSettings s;
    s.mode = int(mode);
    s.strength = strength;
    s.marginPercent = margin;
    s.softEdges = soft;
    s.lightSurround = light;
    return s;
}

// What step 5 makes of the montage picture: the same call the montage uses, so the expectations
// below add only the blend on top.
Image resampled(Image m, int w, int h) {
    // Resample changes the picture in place. The parameter is taken by value, so the caller's
    // image stays as it was and can be passed to blendMontage afterwards.
    imageops::Resample(m, w, h, imageops::kFilterBilinear);
    return m;
}

struct MarginCase {
    int width, percent, margin;
};
class MarginCases : public ::testing::TestWithParam<MarginCase> {};
TEST_P(MarginCases, IsTheRoundedShareOfTheWidth) {
    EXPECT_EQ(montageMargin(GetParam().width, GetParam().percent), GetParam().margin);
}
// The share is width * percent / 100. A small width can lose its margin altogether: 1 * 15 / 100 =
// 0.15 gives 0, while 7 * 10 / 100 = 0.7 gives 1.
INSTANTIATE_TEST_SUITE_P(Montage, MarginCases,
                         ::testing::Values(MarginCase{1000, 3, 30}, MarginCase{1000, 0, 0}, MarginCase{1000, 15, 150},
                                           MarginCase{50, 3, 2},     // 1.5 -> 2
                                           MarginCase{250, 1, 2},    // 2.5 -> 2 (halves to even)
                                           MarginCase{350, 1, 4},    // 3.5 -> 4
                                           MarginCase{1, 15, 0}, MarginCase{7, 10, 1}));

struct OffsetCase {
    int channel, strength, offset;
};
class ReliefOffsetCases : public ::testing::TestWithParam<OffsetCase> {};
TEST_P(ReliefOffsetCases, IsRoundedKTimesTheDistanceFrom180) {
    EXPECT_EQ(reliefOffset(GetParam().channel, GetParam().strength), GetParam().offset);
}
// The offset is strength / 100 * (channel - 180), with halves rounded to even. It is not limited
// to a byte: channel 0 at strength 200 gives 2 * -180 = -360. Clamping has to wait until the
// offset is added to a montage channel.
INSTANTIATE_TEST_SUITE_P(Montage, ReliefOffsetCases,
                         ::testing::Values(OffsetCase{180, 200, 0}, OffsetCase{180, 30, 0}, OffsetCase{255, 200, 150},
                                           OffsetCase{255, 100, 75}, OffsetCase{128, 100, -52},
                                           OffsetCase{128, 30, -16},  // -15.6
                                           OffsetCase{192, 100, 12}, OffsetCase{192, 45, 5},  // 5.4
                                           OffsetCase{181, 50, 0},    // 0.5 -> 0
                                           OffsetCase{183, 50, 2},    // 1.5 -> 2
                                           OffsetCase{185, 30, 2},    // 1.5 exactly, though 0.3 has no binary form
                                           OffsetCase{175, 30, -2},   // -1.5 -> -2
                                           OffsetCase{0, 200, -360}));

TEST(Montage, RedOf180LeavesTheMontagePictureUnchanged) {
    // Only red sits on the pivot. Green 17 and blue 240 lie 163 below and 60 above it, so the
    // picture would change if Relief looked at either of them.
    const Image photo = Image::filled(40, 30, rgb(180, 17, 240));
    const Image ground = test::noiseImage(40, 30, 5);
    for (const int strength : {30, 100, 200}) {
        const Image out = blendMontage(photo, ground, nullptr, settings(BlendMode::Relief, strength, 0));
        EXPECT_TRUE(test::sameImage(resampled(ground, 40, 30), out, "relief_180")) << strength;
    }
}

// Strength 200 means k = 2, and (255 - 180) * 2 = 150. Relief takes this one offset from the
// photo's red for all three channels, while ColourRelief works out an offset for each channel from
// the photo's own value there.
TEST(Montage, Red255WithKTwoAdds150ToEveryChannelClamped) {
    const Image photo = Image::filled(8, 6, rgb(255, 0, 0));
    const Image ground = Image::filled(8, 6, rgb(100, 120, 90));
    const Image relief = blendMontage(photo, ground, nullptr, settings(BlendMode::Relief, 200, 0));
    const Image colour = blendMontage(photo, ground, nullptr, settings(BlendMode::ColourRelief, 200, 0));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // 100 + 150 = 250, 120 + 150 = 270 which clamps to 255, and 90 + 150 = 240.
            EXPECT_EQ(relief.at(x, y), rgb(250, 255, 240));
            EXPECT_EQ(colour.at(x, y), rgb(250, 0, 0));  // green and blue 0: 120 - 360 and 90 - 360 clamp at 0
        }
}

// The surround of the framed photo is grey 128 (52 below the pivot) or silver 192 (12 above), so
// the margin of the montage picture darkens or lightens by k times that.
TEST(Montage, ReliefMarginDarkensBy52KOrLightensBy12K) {
    const int w = 100, h = 60, margin = 10;  // MixPole 10 of 100 pixels
    // Grey 180 has offset 0 in the photo area, so the surround is the only thing that can shift
    // the montage picture.
    const Image photo = Image::filled(w, h, rgb(180, 180, 180));
    const Image ground = test::noiseImage(w, h, 11);
    const Image m = resampled(ground, w, h);
    for (const int strength : {30, 150, 200})
        for (const bool light : {false, true}) {
            const Image out = blendMontage(photo, ground, nullptr, settings(BlendMode::Relief, strength, 10, false, light));
            // At strength 30 the silver surround gives 3.6, rounded to 4, and the grey one 15.6,
            // rounded to 16 and then negated. Rounding before negating is harmless because
            // rounding halves to even treats both signs alike.
            const int offset = light ? int(Round(12.0 * strength / 100)) : -int(Round(52.0 * strength / 100));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The margin comes from the width alone and is used on all four sides. Ten
                    // percent of the height would be 6 rows, but 10 rows are expected at the top
                    // and bottom.
                    const bool inside = x >= margin && x < w - margin && y >= margin && y < h - margin;
                    const Bgr a = m.at(x, y);
                    const Bgr want = inside ? a
                                            : Bgr{uint8_t(clamp255(a.b + offset)), uint8_t(clamp255(a.g + offset)),
                                                  uint8_t(clamp255(a.r + offset))};
                    // ASSERT leaves the test at the first wrong pixel, which avoids thousands of
                    // messages from a single mistake.
                    ASSERT_EQ(out.at(x, y), want) << "x " << x << " y " << y << " k " << strength << " light " << light;
                }
        }
}

// Each pair of probes takes the last margin pixel and the first photo pixel on one side. The far
// edges follow from 100 - 30 = 70 and 1000 - 30 = 970, so 69 and 969 still belong to the photo.
TEST(Montage, MarginOf30ForAThousandPixelsOnAllFourSides) {
    const Image photo = Image::filled(1000, 100, rgb(10, 200, 30));
    const Image ground = Image::filled(1000, 100, rgb(240, 20, 220));  // its own size: resampling keeps it
    const Image out = blendMontage(photo, ground, nullptr, settings(BlendMode::Normal, 100, 3));
    const Bgr g = rgb(240, 20, 220), p = rgb(10, 200, 30);
    EXPECT_EQ(out.at(500, 29), g);
    EXPECT_EQ(out.at(500, 30), p);
    EXPECT_EQ(out.at(500, 69), p);
    EXPECT_EQ(out.at(500, 70), g);
    EXPECT_EQ(out.at(29, 50), g);
    EXPECT_EQ(out.at(30, 50), p);
    EXPECT_EQ(out.at(969, 50), p);
    EXPECT_EQ(out.at(970, 50), g);
}

TEST(Montage, MarginZeroLetsThePhotoCoverTheWholeMontagePicture) {
    const Image photo = test::noiseImage(33, 21, 3);
    // The montage picture has another size and must be resampled, yet none of it may show. The
    // comparison is exact, so the photo itself has to come through without any resampling or
    // rounding.
    const Image out = blendMontage(photo, test::noiseImage(70, 50, 4), nullptr, settings(BlendMode::Normal, 100, 0));
    EXPECT_TRUE(test::sameImage(photo, out, "margin_zero"));
}

TEST(Montage, ResultAlwaysHasThePhotosSize) {
    const Image photo = test::noiseImage(64, 40, 8);
    // The montage pictures are a single pixel, a very wide strip and a tall narrow one, so both
    // stretching and strong shrinking are covered.
    for (const Image& ground : {Image::filled(1, 1, rgb(1, 2, 3)), test::noiseImage(3000, 20, 1), test::noiseImage(37, 500, 2)})
        for (int mode = 0; mode < kBlendModeCount; ++mode)
            for (const int margin : {0, 3, 15}) {
                const Image out = blendMontage(photo, ground, nullptr, settings(BlendMode(mode), 100, margin));
                EXPECT_EQ(out.width(), 64);
                EXPECT_EQ(out.height(), 40);
                // Any transparency used while blending must not remain in the result, which is a
                // plain picture without an alpha plane.
                EXPECT_FALSE(out.hasAlpha());
            }
}

// A panorama whose height the margin swallows: the photo has no room, the result stays the photo's
// size and shows the montage picture (the relief modes its surround).
TEST(Montage, MarginThatLeavesNoRoomKeepsThePhotosSize) {
    // 15 percent of 200 is 30, and two margins of 30 need 60 rows where only 20 exist. The photo's
    // red is 0, so a photo pixel that still took part in a relief mode would subtract 180 and turn
    // the result black.
    const Image photo = Image::filled(200, 20, rgb(0, 0, 255));  // margin 30 > half the height
    const Image ground = Image::filled(200, 20, rgb(50, 60, 70));
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        const Image out = blendMontage(photo, ground, nullptr, settings(BlendMode(mode), 100, 15, false, false));
        ASSERT_EQ(out.width(), 200);
        ASSERT_EQ(out.height(), 20);
        // The grey surround gives 50 - 52 = -2, clamped to 0, then 60 - 52 = 8 and 70 - 52 = 18.
        // Both relief modes agree here because grey has the same value in every channel.
        const Bgr want = isReliefMode(BlendMode(mode)) ? rgb(0, 8, 18) : rgb(50, 60, 70);  // - 52 clamped
        EXPECT_EQ(out.at(100, 10), want) << mode;
    }
}

// A 1-bit photo or montage picture takes part as its black-and-white 24-bit form (the flattening
// draws 24-bit layers only, so the photo would otherwise vanish from the result).
TEST(Montage, OneBitPicturesTakePartAsBlackAndWhite) {
    Image bw(12, 8, PixelFormat::Bw1);
    // One pixel in three is set and the pattern shifts by one on each row, so swapped black and
    // white or a misread row would show up as a difference.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) bw.setBit(x, y, (x + y) % 3 == 0);
    Image colour = Image::filled(12, 8, rgb(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            if (bw.bit(x, y)) colour.set(x, y, rgb(255, 255, 255));
    const Image ground = test::noiseImage(12, 8, 3);
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        const MontageSettings s = settings(BlendMode(mode), 100, 0);
        // The 24-bit twin serves as the expectation, first in the role of the photo and then in
        // that of the montage picture, because the two inputs could be converted separately.
        EXPECT_TRUE(test::sameImage(blendMontage(colour, ground, nullptr, s), blendMontage(bw, ground, nullptr, s), "bw_photo"));
        EXPECT_TRUE(test::sameImage(blendMontage(ground, colour, nullptr, s), blendMontage(ground, bw, nullptr, s), "bw_ground"));
    }
}

struct LayerCase {
    BlendMode mode;
    Bgr expected;  // photo rgb(200, 40, 100) over montage rgb(60, 90, 100)
};
class LayerModeCases : public ::testing::TestWithParam<LayerCase> {};
TEST_P(LayerModeCases, BlendThePhotoAboveTheMontagePicture) {
    // With no margin and hard edges the photo covers everything, so any pixel shows the pure
    // effect of the mode.
    const Image out = blendMontage(Image::filled(6, 4, rgb(200, 40, 100)), Image::filled(6, 4, rgb(60, 90, 100)),
                                   nullptr, settings(GetParam().mode, 100, 0));
    EXPECT_EQ(out.at(3, 2), GetParam().expected);
}
// Screen cuts off the fraction: for green 215 * 165 = 35475, div 256 is 138, and 255 - 138 = 117,
// where rounding to nearest would give 116. Darken and Lighten choose for each channel separately,
// so their results mix values from both pictures.
INSTANTIATE_TEST_SUITE_P(Montage, LayerModeCases,
                         ::testing::Values(LayerCase{BlendMode::Normal, rgb(200, 40, 100)},
                                           // 255 - ((255 - a)(255 - b) div 256): 255 - 195*55/256, ...
                                           LayerCase{BlendMode::Screen, rgb(214, 117, 162)},
                                           LayerCase{BlendMode::Darken, rgb(60, 40, 100)},
                                           LayerCase{BlendMode::Lighten, rgb(200, 90, 100)}));

TEST(Montage, SoftEdgesTakeTheOvalMasksRedAsThePhotosAlpha) {
    const Image photo = Image::filled(20, 10, rgb(200, 10, 10));
    const Image ground = Image::filled(20, 10, rgb(10, 10, 200));
    // Masks of the photo's size, which resampling leaves exactly as they are.
    const Image black = Image::filled(20, 10, rgb(0, 255, 255));  // only red counts
    // Full red with no green or blue must still count as opaque. A mask read by its brightness
    // would make the photo partly transparent and fail here.
    const Image white = Image::filled(20, 10, rgb(255, 0, 0));
    // Fully transparent: only the montage picture shows; fully opaque: the photo.
    EXPECT_EQ(blendMontage(photo, ground, &black, settings(BlendMode::Normal, 100, 0, true)).at(10, 5), rgb(10, 10, 200));
    EXPECT_EQ(blendMontage(photo, ground, &white, settings(BlendMode::Normal, 100, 0, true)).at(10, 5), rgb(200, 10, 10));
    // Unchecked, the mask is ignored.
    EXPECT_EQ(blendMontage(photo, ground, &black, settings(BlendMode::Normal, 100, 0, false)).at(10, 5), rgb(200, 10, 10));
    // Relief modes: a transparent photo leaves the silver surround, +12 on every channel.
    EXPECT_EQ(blendMontage(photo, ground, &black, settings(BlendMode::Relief, 100, 0, true, true)).at(10, 5),
              rgb(22, 22, 212));
}

// A real photo: a cat, over a ramp, with an oval mask painted here.
TEST(Montage, EveryModeOnARealPhotoDiffersFromTheOthers) {
    const Image photo = document::readImage(test::fixturesDir() + "/chelsea_48.png");
    const Image ground = test::rampImage(90, 70);
    Image oval(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies between the middle pixels of the 64 x 48 mask, with half axes of 32
            // and 24, so d is 1 on the oval that touches the mask's sides.
            const double u = (x - 31.5) / 32, v = (y - 23.5) / 24, d = u * u + v * v;
            // The mask is solid up to d = 0.2 and falls to 0 at d = 1.2. Near the centre the value
            // is about 306, so it must be clamped before it is narrowed to a byte, where it would
            // wrap to 50.
            const int r = clamp255(int(Round(255 * (1.2 - d))));
            oval.set(x, y, rgb(uint8_t(r), uint8_t(r), uint8_t(r)));
        }
    std::vector<Image> out;
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        // Only the mode is changed. The default settings have soft edges on, so the oval mask
        // takes part in every result.
        MontageSettings s;
        s.mode = mode;
        out.push_back(blendMontage(photo, ground, &oval, s));
        ASSERT_EQ(out.back().width(), photo.width());
        ASSERT_EQ(out.back().height(), photo.height());
    }
    for (int a = 0; a < kBlendModeCount; ++a)
        for (int b = a + 1; b < kBlendModeCount; ++b)
            EXPECT_FALSE(out[size_t(a)].sameAs(out[size_t(b)])) << blendModeCaption(a) << " vs " << blendModeCaption(b);
}

TEST(Montage, OneThreadAndManyGiveTheSameBytes) {
    // 129 rows do not divide evenly among four threads. The montage picture and the mask differ in
    // size from the photo, so their resampling is part of the comparison too.
    const Image photo = test::noiseImage(257, 129, 21);
    const Image ground = test::noiseImage(300, 200, 22);
    const Image oval = test::noiseImage(50, 40, 23);
    const int threads = threadCount();
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        MontageSettings s;
        s.mode = mode;
        setThreadCount(1);
        const Image serial = blendMontage(photo, ground, &oval, s);
        // At least four threads are asked for, so the work can be split even where the usual count
        // is one.
        setThreadCount(std::max(4, threads));
        const Image parallel = blendMontage(photo, ground, &oval, s);
        // EXPECT lets the loop carry on to the line that restores the thread count. An ASSERT here
        // would return early and leave the changed count to later tests.
        EXPECT_TRUE(test::sameImage(serial, parallel, "montage_threads")) << mode;
    }
    setThreadCount(threads);
}

// Keeps each progress report in the order it arrives and counts the finishing calls, so that a
// test can look at the whole sequence after the run.
struct RecordingProgress : effects::Progress {
    std::vector<std::pair<int, int>> reports;
    int finishedCalls = 0;
    void rows(int done, int total) override { reports.emplace_back(done, total); }
    void finished() override { ++finishedCalls; }
};

TEST(Montage, ProgressReachesItsEndAndFinishesOnce) {
    RecordingProgress p;
    blendMontage(test::noiseImage(30, 100, 1), test::noiseImage(30, 100, 2), nullptr, settings(BlendMode::ColourRelief), &p);
    ASSERT_FALSE(p.reports.empty());
    // The relief path counts the photo's rows, and the photo is 100 high. The loop below demands
    // strictly rising counts, so a repeated report fails as well.
    EXPECT_EQ(p.reports.back(), std::make_pair(100, 100));
    for (size_t i = 1; i < p.reports.size(); ++i) EXPECT_GT(p.reports[i].first, p.reports[i - 1].first);
    EXPECT_EQ(p.finishedCalls, 1);
    RecordingProgress layer;
    blendMontage(test::noiseImage(30, 100, 1), test::noiseImage(30, 100, 2), nullptr, settings(BlendMode::Screen), &layer);
    ASSERT_FALSE(layer.reports.empty());
    EXPECT_EQ(layer.reports.back().first, layer.reports.back().second);  // the bar ends full
    EXPECT_EQ(layer.finishedCalls, 1);
}

struct ControlCase {
    const char* name;
    const char* value;
    bool ok;
};
class MontageControlCases : public ::testing::TestWithParam<ControlCase> {};
TEST_P(MontageControlCases, AcceptOnlyValuesInTheControlsRange) {
    MontageSettings s;
    // The returned text is the reason for a refusal, and it is empty when the value was accepted.
    const std::string why = setMontageControl(s, GetParam().name, GetParam().value);
    EXPECT_EQ(why.empty(), GetParam().ok) << why;
    // A refused value must leave the settings untouched, so they are compared with a fresh set of
    // defaults.
    if (!GetParam().ok) {
        const MontageSettings d;
        EXPECT_EQ(s.mode, d.mode);
        EXPECT_EQ(s.strength, d.strength);
        EXPECT_EQ(s.marginPercent, d.marginPercent);
    }
}
// The values lie at the ends of the ranges and one step outside, such as 30 and 29 or 200 and 201
// for MixOp. "1e2" would be 100 and within range, but only plain whole numbers are accepted as
// text.
INSTANTIATE_TEST_SUITE_P(Montage, MontageControlCases,
                         ::testing::Values(ControlCase{"MixMethod", "5", true}, ControlCase{"MixMethod", "6", false},
                                           ControlCase{"MixOp", "30", true}, ControlCase{"MixOp", "29", false},
                                           ControlCase{"MixOp", "200", true}, ControlCase{"MixOp", "201", false},
                                           ControlCase{"MixPole", "15", true}, ControlCase{"MixPole", "-1", false},
                                           ControlCase{"MixBlur", "0", true}, ControlCase{"MixLa", "2", false},
                                           ControlCase{"MixOp", "1e2", false}, ControlCase{"MixOp", "", false},
                                           ControlCase{"MixFoo", "1", false}));

TEST(Montage, ControlsListTheDefaultsOfTheSettings) {
    const MontageSettings d;
    for (const MontageControl& c : montageControls()) {
        // A control points at either an int or a bool member of the settings. A null intField
        // means that boolField is the one to read.
        const int v = c.intField ? d.*c.intField : int(d.*c.boolField);
        EXPECT_EQ(v, c.def) << c.name;
        EXPECT_LE(c.min, c.def);
        EXPECT_GE(c.max, c.def);
    }
    EXPECT_STREQ(blendModeCaption(0), "Nalepování povrchu");
    EXPECT_STREQ(blendModeCaption(5), "Světlé splývání");
    EXPECT_STREQ(blendModeCaption(6), "");
}

// ---- the apply on a document, with a program folder of its own ----

class MontageApply : public ::testing::Test {
protected:
    // The program folder must be set before any ready picture or the mask is looked up, since both
    // paths start from it. The mask is plain white, so with soft edges the photo stays fully
    // opaque.
    void SetUp() override {
        home = test::scratchDir(std::string("montage_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        setProgramDir(home);
        fs::create_directories(home + "/Area");
        fs::create_directories(home + "/Data/Mix");
        document::writeImage(home + "/Area/Center.png", Image::filled(8, 6, rgb(255, 255, 255)));
        fs::rename(home + "/Area/Center.png", home + "/Area/Center.jpg");  // read by content
        // Red runs from 20 to 180 in steps of 20, which makes each picture distinct. There is no
        // 7.jpg among them, so the fallback path is only compared as text and not opened.
        for (int i = 1; i <= 9; ++i)
            document::writeImage(home + "/Data/Mix/" + std::to_string(i) + ".png",
                                 Image::filled(10, 10, rgb(uint8_t(20 * i), 50, 60)));
        photo = test::noiseImage(50, 40, 9);
        doc.setWorkingImage(photo);
        // The montage starts from the base copy. Without this commit the base would not hold the
        // photo that the tests expect.
        doc.commitToBase();
    }
    void TearDown() override { setProgramDir(""); }
    std::string home;
    Image photo;
    document::Document doc;
};

TEST_F(MontageApply, ReadyPictureIsTheChoosersCellOrSevenJpgWithoutOne) {
    // Cells count from 0 and the file names from 1, so cell 7 stands for 8.png. The -1 returned
    // for 7 is a cell that readyMontagePicture answers with its fallback, as it does for 40, which
    // is past the end.
    EXPECT_EQ(initialChooserCell(8), 7);
    EXPECT_EQ(initialChooserCell(7), -1);
    EXPECT_EQ(fs::path(readyMontagePicture(7)).filename(), "8.png");
    EXPECT_EQ(readyMontagePicture(-1), programPath("Data/Mix/7.jpg"));
    EXPECT_EQ(readyMontagePicture(40), programPath("Data/Mix/7.jpg"));
}

TEST_F(MontageApply, SecondRunReplacesTheFirstAndUndoGivesThePhoto) {
    const std::string picture = readyMontagePicture(2);
    MontageSettings first;
    first.mode = 2;
    ASSERT_TRUE(applyBlendMontage(doc, first, picture).applied);
    MontageSettings second;
    second.mode = 0;
    second.marginPercent = 10;
    ASSERT_TRUE(applyBlendMontage(doc, second, picture).applied);
    const Image picImg = document::readImage(picture);
    const Image oval = document::readImage(programPath(kOvalMaskFile));
    // The expectation blends the untouched photo with the second settings only. If the second run
    // had built on the first result, the two would differ.
    EXPECT_TRUE(test::sameImage(blendMontage(photo, picImg, &oval, second), doc.workingImage(), "montage_twice"));
    EXPECT_TRUE(doc.baseCopy().sameAs(photo));
    // The undo copy must hold the photo and not the first montage, so a single undo takes back
    // both runs.
    EXPECT_TRUE(doc.undoCopy().sameAs(photo));
    EXPECT_EQ(doc.history().undoCaption, kUndoCaption);
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(MontageApply, MissingFileGivesTheMessageAndKeepsThePhoto) {
    // An extra layer of the user's shows that a failed run neither removes existing layers nor
    // leaves some of its own behind.
    document::Layer extra(Image::filled(3, 3, rgb(1, 1, 1)));
    doc.layers().add(extra);
    MontageSettings s;
    s.readyPicture = false;
    const MontageOutcome o = applyBlendMontage(doc, s, home + "/nowhere.jpg");
    EXPECT_FALSE(o.applied);
    EXPECT_EQ(o.message, kMissingPictureMessage);
    // For a missing picture the message alone is reported. A file name is given when the file
    // exists but cannot be read.
    EXPECT_TRUE(o.file.empty());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    EXPECT_EQ(doc.layers().count(), 1);
    // The undo step is recorded all the same and holds the unchanged photo.
    EXPECT_EQ(doc.history().undoCaption, kUndoCaption);
    EXPECT_TRUE(doc.undoCopy().sameAs(photo));
    // A folder is no picture file either.
    EXPECT_EQ(applyBlendMontage(doc, s, home + "/Data").message, kMissingPictureMessage);
}

TEST_F(MontageApply, UnreadablePictureNamesTheFile) {
    // The stream below lives in a block of its own, so the text is written out and the file closed
    // before the montage tries to read it.
    const std::string bad = home + "/Data/Mix/bad.jpg";
    { std::ofstream(bad) << "not a picture"; }
    const MontageOutcome o = applyBlendMontage(doc, MontageSettings{}, bad);
    EXPECT_FALSE(o.applied);
    EXPECT_EQ(o.file, bad);
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    // The oval mask is read only when soft edges need it.
    fs::remove(home + "/Area/Center.jpg");
    // The default settings need the mask, which has just been removed, so this fails although the
    // picture is good. The same picture succeeds below once soft edges are off.
    EXPECT_FALSE(applyBlendMontage(doc, MontageSettings{}, readyMontagePicture(0)).applied);
    MontageSettings hard;
    hard.softEdges = false;
    EXPECT_TRUE(applyBlendMontage(doc, hard, readyMontagePicture(0)).applied);
}

TEST_F(MontageApply, StartsFromTheBaseCopyNotFromWhatIsShown) {
    // The shown picture is black while the base still holds the noise photo. With no margin and
    // hard edges, mode 2 gives back its source unchanged, so the result tells which of the two was
    // used.
    doc.setWorkingImage(Image::filled(50, 40, rgb(0, 0, 0)));  // not committed
    MontageSettings s;
    s.mode = 2;
    s.marginPercent = 0;
    s.softEdges = false;
    ASSERT_TRUE(applyBlendMontage(doc, s, readyMontagePicture(0)).applied);
    EXPECT_TRUE(test::sameImage(photo, doc.workingImage(), "montage_from_base"));
}

}  // namespace
}  // namespace vx::montage
