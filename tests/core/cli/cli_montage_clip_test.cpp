// vexlane-cli montage and decor clip: the montage page's "ANO" and the clip-art page's "Použít" on files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/decor_clip_command.h"
#include "cli/scene_command.h"
#include "cli_harness.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/montage/blend_montage.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// A program folder with an oval mask and `mixCount` montage pictures 1.png ... (read by content, so
// PNG bytes may carry the .jpg names the program looks for).
class CliMontageTest : public CliFixture {
protected:
    // The input is the 60 x 40 ramp picture, and expected() rebuilds the same ramp in memory. The
    // two sizes must change together, or the comparisons below fail.
    void SetUp() override {
        writeInput(60, 40);
        home = dir + "/home";
        fs::create_directories(home + "/Area");
        fs::create_directories(home + "/Data/Mix");
        document::writeImage(home + "/Area/Center.jpg.png", noiseImage(16, 12, 3));
        fs::rename(home + "/Area/Center.jpg.png", home + "/Area/Center.jpg");
    }
    // The program folder is a setting that outlives the fixture object, so it is cleared after
    // each test. Otherwise a later test could look for its files in this test's folder.
    void TearDown() override { setProgramDir(""); }
    void mixPictures(int count) {
        // Size and seed both follow the number: 1.png is 31 x 21, 9.png is 39 x 29. No two
        // pictures are alike, so a command that picks the wrong one fails the image comparison.
        for (int i = 1; i <= count; ++i) document::writeImage(mix(i), noiseImage(30 + i, 20 + i, uint64_t(i)));
    }
    std::string mix(int i) const { return home + "/Data/Mix/" + std::to_string(i) + ".png"; }
    // Calls the montage function directly on the pictures the command reads, so the tests check
    // how the command line picks files and settings, not the blending itself. The mask is passed
    // even when the settings ask for hard edges.
    Image expected(const std::string& picture, const montage::MontageSettings& s) const {
        const Image oval = document::readImage(home + "/Area/Center.jpg");
        return montage::blendMontage(rampImage(60, 40), document::readImage(picture), &oval, s);
    }
    std::string home;
};

TEST_F(CliMontageTest, DefaultsTakeTheChoosersEighthPicture) {
    // Nine pictures put a neighbour on both sides of the eighth, so a choice that is off by one
    // finds a file and shows up as a wrong image.
    mixPictures(9);
    const std::string out = dir + "/out.png";
    const CliResult r = runCli({"montage", in, out, "--home", home});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(sameImage(expected(mix(8), {}), document::readImage(out), "cli_montage_default"));
}

TEST_F(CliMontageTest, SettingsReadyCellAndPictureFileReachTheMontage) {
    mixPictures(9);
    montage::MontageSettings s;
    s.mode = 3;
    s.marginPercent = 0;
    s.strength = 150;
    s.softEdges = false;
    const std::string out = dir + "/out.png";
    // The options repeat the fields set above in the same order: MixMethod is mode, MixPole is
    // marginPercent, MixOp is strength and MixBlur is softEdges.
    CliResult r = runCli({"montage", in, out, "--home", home, "--set", "MixMethod=3", "--set", "MixPole=0", "--set",
                          "MixOp=150", "--set", "MixBlur=0", "--ready", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    // --ready counts from 0 while the files count from 1, so cell 2 is 3.png.
    EXPECT_TRUE(sameImage(expected(mix(3), s), document::readImage(out), "cli_montage_ready"));

    const std::string own = dir + "/own.png";
    document::writeImage(own, noiseImage(80, 80, 77));
    // Back to the defaults first, so that the strength of 150 and the hard edges of the first run
    // are not expected from the second, which writes over the same output.
    s = {};
    s.mode = 1;
    s.lightSurround = false;
    // No --set stands for this field in the command below: giving --picture must turn it off by
    // itself.
    s.readyPicture = false;
    r = runCli({"montage", in, out, "--home", home, "--picture", own, "--set", "MixMethod=1", "--set", "MixLa=0"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(sameImage(expected(own, s), document::readImage(out), "cli_montage_picture"));
}

TEST_F(CliMontageTest, WithoutAnEighthPictureTheFallbackSevenJpgIsUsed) {
    // Five pictures leave both 8.png and 7.jpg absent, so the first run has to fail, and its
    // message names the fallback, the last file tried.
    mixPictures(5);
    const std::string out = dir + "/out.png";
    CliResult r = runCli({"montage", in, out, "--home", home});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Data/Mix/7.jpg"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    // The copy comes from 2.png, so the second run can match expected(mix(2)) only if it read
    // 7.jpg.
    fs::copy_file(mix(2), home + "/Data/Mix/7.jpg");
    r = runCli({"montage", in, out, "--home", home});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(sameImage(expected(mix(2), {}), document::readImage(out), "cli_montage_fallback"));
}

TEST_F(CliMontageTest, MissingFilesAreFileErrorsNamingThemAndWriteNothing) {
    mixPictures(9);
    const std::string out = dir + "/out.png";
    CliResult r = runCli({"montage", in, out, "--home", home, "--picture", dir + "/absent.jpg"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("absent.jpg"), std::string::npos) << r.err;
    r = runCli({"montage", dir + "/no_input.png", out, "--home", home});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no_input.png"), std::string::npos) << r.err;
    // Removed after the two cases above, so that those fail for the picture and the input they
    // name and not for the mask.
    fs::remove(home + "/Area/Center.jpg");
    r = runCli({"montage", in, out, "--home", home});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Center.jpg"), std::string::npos) << r.err;
    // Has to stand before the last run, which succeeds and creates this file.
    EXPECT_FALSE(fs::exists(out));
    // Hard edges need no mask.
    EXPECT_EQ(runCli({"montage", in, out, "--home", home, "--set", "MixBlur=0"}).code, 0);
}

TEST_F(CliMontageTest, BadCommandLinesAreUsageErrorsAndWriteNothing) {
    mixPictures(9);
    const std::string out = dir + "/out.png";
    // Nine pictures are in place, yet cell 9 is refused as a bad number (code 2) and not as a
    // missing file (code 1), since the cells run from 0 to 8. The other rows cover argument
    // counts, ranges, unknown names, malformed values, --ready combined with --picture, and an
    // unsupported extension.
    const std::vector<std::vector<std::string>> cases = {
        {"montage", in},
        {"montage", in, out, "extra"},
        {"montage", in, out, "--set", "MixOp=20"},
        {"montage", in, out, "--set", "MixMethod=6"},
        {"montage", in, out, "--set", "MixFile=1"},
        {"montage", in, out, "--set", "MixOp"},
        {"montage", in, out, "--ready", "9"},
        {"montage", in, out, "--ready", "-1"},
        {"montage", in, out, "--ready", "two"},
        {"montage", in, out, "--ready", "1", "--picture", in},
        {"montage", in, out, "--sparkle"},
        {"montage", in, out, "--background", "1,2"},
        {"montage", in, dir + "/out.xyz"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--home", home});
        const CliResult r = runCli(a);
        // Two items were appended, so size() - 3 is the last argument of the case itself: for
        // {"montage", in} the full list has four items and index 1 is the input.
        EXPECT_EQ(r.code, 2) << a[a.size() - 3];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

// ---- decor clip ----

class CliClipTest : public CliFixture {
protected:
    // The clips are plain colours of known size, red 20 x 10 and green 8 x 8, so single pixels are
    // enough to tell clip, photo and background apart.
    void SetUp() override {
        writeInput(100, 60);
        red = dir + "/red.png";
        green = dir + "/green.png";
        document::writeImage(red, Image::filled(20, 10, rgb(255, 0, 0)));
        document::writeImage(green, Image::filled(8, 8, rgb(0, 255, 0)));
    }
    void TearDown() override { setProgramDir(""); }
    std::string red, green;
};

TEST_F(CliClipTest, ClipBeyondTheRightEdgeWidensThePictureWithTheBackground) {
    const std::string out = dir + "/out.png";
    // Red starts at x = 90 and is 20 wide, so it ends at 110, ten columns past the 100-wide photo.
    // Its height of 10 fits, so the height stays 60. Green is stretched to 40 x 20 at 5,5 and
    // covers the point (20, 15) checked below.
    const CliResult r = runCli({"decor", "clip", in, out, red + "@90,0", green + "@5,5,40,20%255"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image img = document::readImage(out);
    ASSERT_EQ(img.width(), 110);
    ASSERT_EQ(img.height(), 60);
    const Image photo = rampImage(100, 60);
    EXPECT_EQ(img.at(105, 5), rgb(255, 0, 0));
    EXPECT_EQ(img.at(95, 5), rgb(255, 0, 0));
    // In the added columns but below the ten rows of red, so the default grey background shows.
    EXPECT_EQ(img.at(105, 30), rgb(128, 128, 128));
    EXPECT_EQ(img.at(20, 15), photo.at(20, 15));  // ClipTR 255: the stretched green clip is invisible
    EXPECT_EQ(img.at(50, 50), photo.at(50, 50));

    // A clip that starts left of and above the photo grows the canvas on those sides: 100 + 10
    // wide and 60 + 4 high. The photo moves by the same amounts, so its corner (0, 0) lands on
    // (10, 4).
    ASSERT_EQ(runCli({"decor", "clip", in, out, red + "@-10,-4,10,4", "--background", "0,0,255"}).code, 0);
    const Image left = document::readImage(out);
    ASSERT_EQ(left.width(), 110);
    ASSERT_EQ(left.height(), 64);
    EXPECT_EQ(left.at(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(left.at(5, 30), rgb(0, 0, 255));
    EXPECT_EQ(left.at(10, 4), photo.at(0, 0));
}

TEST_F(CliClipTest, PartialTransparencyAndTheLibrarysClips) {
    const std::string home = dir + "/home";
    fs::create_directories(home + "/Decor");
    fs::copy_file(red, home + "/Decor/Heart.png");
    const std::string out = dir + "/out.png";
    // A bare file name is found in the Decor folder of the program folder. Without a place the
    // clip lies at 0,0 in its own size, so it covers the pixel (3, 3).
    const CliResult r = runCli({"decor", "clip", in, out, "Heart.png%128", "--home", home});
    ASSERT_EQ(r.code, 0) << r.err;
    const Bgr a = rampImage(100, 60).at(3, 3);
    // Transparency 128 leaves a weight of 255 - 128 = 127, and the shift divides by 256, rounding
    // down. A photo channel of 100 becomes 100 - 50 = 50 under a clip value of 0, and 100 + 76 =
    // 176 under 255.
    const Bgr want{uint8_t(a.b + ((127 * (0 - a.b)) >> 8)), uint8_t(a.g + ((127 * (0 - a.g)) >> 8)),
                   uint8_t(a.r + ((127 * (255 - a.r)) >> 8))};
    EXPECT_EQ(document::readImage(out).at(3, 3), want);
}

TEST_F(CliClipTest, FailuresWriteNothing) {
    const std::string out = dir + "/out.png";
    // Code 2 is for what the command line itself shows to be wrong: one or three numbers after
    // '@', a zero width, a transparency of 0 or 256, an empty file name. The two rows with code 1
    // are well formed and fail on a missing file.
    struct Case {
        std::vector<std::string> args;
        int code;
    } const cases[] = {
        {{"decor", "clip", in, out}, 2},
        {{"decor", "clip", in, out, red + "@1"}, 2},
        {{"decor", "clip", in, out, red + "@1,2,3"}, 2},
        {{"decor", "clip", in, out, red + "@1,2,0,5"}, 2},
        {{"decor", "clip", in, out, red + "%0"}, 2},
        {{"decor", "clip", in, out, red + "%256"}, 2},
        {{"decor", "clip", in, out, "@1,2"}, 2},
        {{"decor", "clip", in, out, red, "--sparkle"}, 2},
        {{"decor", "clip", in, dir + "/out.xyz", red}, 2},
        {{"decor", "clip", in, out, red + "@1000000000,1000000000"}, 2},  // a picture nothing could hold
        {{"decor", "sparkle", in, out}, 2},
        {{"decor"}, 2},
        {{"decor", "clip", in, out, dir + "/absent.png"}, 1},
        {{"decor", "clip", dir + "/absent_in.png", out, red}, 1},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_NE(runCli({"decor", "clip", in, out, dir + "/absent.png"}).err.find("absent.png"), std::string::npos);
}

// One placement text and the parts it must split into. The -1 can stand for an absent value
// because no row expects a real width, height or transparency of -1.
struct PlacementCase {
    const char* text;
    const char* file;
    int x, y, w, h, t;  // w, h, t: -1 for none
};
class ClipPlacementCases : public ::testing::TestWithParam<PlacementCase> {};
TEST_P(ClipPlacementCases, SplitFileFromPlaceAndTransparency) {
    const PlacementCase& c = GetParam();
    const cli::ClipPlacement p = cli::parseClipPlacement(c.text);
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.width.value_or(-1), c.w);
    EXPECT_EQ(p.height.value_or(-1), c.h);
    EXPECT_EQ(p.transparency.value_or(-1), c.t);
}
INSTANTIATE_TEST_SUITE_P(Cli, ClipPlacementCases,
                         ::testing::Values(PlacementCase{"a.png", "a.png", 0, 0, -1, -1, -1},
                                           PlacementCase{"a.png@-5,7", "a.png", -5, 7, -1, -1, -1},
                                           PlacementCase{"d/a.png@1,2,30,40%9", "d/a.png", 1, 2, 30, 40, 9},
                                           PlacementCase{"a.png%200", "a.png", 0, 0, -1, -1, 200},
                                           PlacementCase{"me@home.png", "me@home.png", 0, 0, -1, -1, -1},
                                           PlacementCase{"50%.png@3,4", "50%.png", 3, 4, -1, -1, -1}));

}  // namespace
}  // namespace vx::test
