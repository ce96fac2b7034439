// vexlane-cli decor template / collage: the template composition applied to a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_harness.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

constexpr Bgr kFrame = rgb(20, 60, 220);

// A program folder with one frame template (80 x 60) and one collage template (100 x 50), each
// see-through in its left half. Masks are written losslessly whatever their names say.
class CliTemplateTest : public CliFixture {
protected:
    void SetUp() override {
        writeInput(40, 30);
        home = dir + "/home";
        writeTemplate(home + "/TempFrames/F.jpg", home + "/TempFrames/F.jpg.jpeg", 80, 60);
        writeTemplate(home + "/Custom/C.jpg", home + "/Custom/InMask/C.jpg", 100, 50);
        std::ofstream(home + "/Custom/C.INI") << "[Frame]\nx0=10\ny0=5\nx1=30\ny1=40\n";
    }
    void TearDown() override { setProgramDir(""); }
    static void writeTemplate(const std::string& path, const std::string& mask, int w, int h) {
        fs::create_directories(fs::path(path).parent_path());
        fs::create_directories(fs::path(mask).parent_path());
        document::writeImage(path + ".png", Image::filled(w, h, kFrame));
        fs::rename(path + ".png", path);
        Image m = Image::filled(w, h, rgb(255, 255, 255));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) m.set(x, y, rgb(0, 0, 0));
        document::writeImage(mask + ".png", m);
        fs::rename(mask + ".png", mask);
    }
    CliResult decor(std::vector<std::string> args) {
        args.insert(args.begin(), "decor");
        args.insert(args.end(), {"--home", home});
        return runCli(args);
    }
    std::string home;
};

TEST_F(CliTemplateTest, TemplateGivesThePictureOfTheTemplatesSize) {
    const std::string out = dir + "/t.png";
    ASSERT_EQ(decor({"template", in, out, home + "/TempFrames/F.jpg"}).code, 0);
    Image img = document::readImage(out);
    EXPECT_EQ(img.width(), 80);
    EXPECT_EQ(img.height(), 60);
    // 90 % rule: 40 x 30 into 80 x 60 gives 72 x 54 at (4, 3); the left half shows it.
    EXPECT_EQ(img.at(1, 1), rgb(255, 255, 255));  // canvas beside the photo
    EXPECT_EQ(img.at(78, 30), kFrame);            // the opaque half, beside the photo
    ASSERT_EQ(decor({"template", in, out, home + "/TempFrames/F.jpg", "--portrait"}).code, 0);
    img = document::readImage(out);
    EXPECT_EQ(img.width(), 60);
    EXPECT_EQ(img.height(), 80);
}

TEST_F(CliTemplateTest, PlacePutsThePhotoLayer) {
    const std::string out = dir + "/p.png";
    // The photo at its own size in the top-left corner, under the see-through half.
    ASSERT_EQ(decor({"template", in, out, home + "/TempFrames/F.jpg", "--place", "0,0,40,30"}).code, 0);
    const Image img = document::readImage(out);
    EXPECT_EQ(img.at(0, 0), rampImage(40, 30).at(0, 0));
    EXPECT_EQ(img.at(20, 45), rgb(255, 255, 255));  // below the placed photo: the canvas
}

TEST_F(CliTemplateTest, CollageCoversItsWindow) {
    const std::string out = dir + "/c.png";
    const CliResult r = decor({"collage", in, out, home + "/Custom/C.jpg"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image img = document::readImage(out);
    EXPECT_EQ(img.width(), 100);
    EXPECT_EQ(img.height(), 50);
    // Window 30 x 40 at (10, 5): the 4:3 photo becomes 53 x 40 from x = 10 - 12 = -2.
    // It covers rows 5..44: above and below it the see-through half shows the canvas.
    EXPECT_EQ(img.at(20, 2), rgb(255, 255, 255));
    EXPECT_EQ(img.at(20, 47), rgb(255, 255, 255));
    EXPECT_NE(img.at(20, 25), rgb(255, 255, 255));
    EXPECT_EQ(img.at(75, 25), kFrame);
}

TEST_F(CliTemplateTest, MissingCompanionFileIsAFileErrorNamingIt) {
    const std::string out = dir + "/never.png";
    fs::remove(home + "/TempFrames/F.jpg.jpeg");
    CliResult r = decor({"template", in, out, home + "/TempFrames/F.jpg"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("F.jpg.jpeg"), std::string::npos) << r.err;
    fs::remove(home + "/Custom/InMask/C.jpg");
    r = decor({"collage", in, out, home + "/Custom/C.jpg"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("InMask"), std::string::npos) << r.err;
    r = decor({"collage", dir + "/missing.png", out, home + "/Custom/C.jpg"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("missing.png"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(CliTemplateTest, BadRequestsAreUsageErrorsAndWriteNothing) {
    const std::string out = dir + "/never.png";
    const std::string t = home + "/TempFrames/F.jpg";
    const std::vector<std::vector<std::string>> cases = {
        {},                                              // no kind
        {"sparkle", in, out, t},                         // unknown kind
        {"template", in, out},                           // no template
        {"template", in, out, t, "extra"},               // too many words
        {"template", in, out, t, "--place", "1,2,3"},    // three numbers
        {"template", in, out, t, "--place", "1,2,0,4"},  // no width
        {"template", in, out, t, "--place", "a,2,3,4"},
        {"template", in, out, t, "--place"},             // no value
        {"collage", in, out, t, "--portrait"},           // not a collage option
        {"template", in, dir + "/x.unknown", t},         // unwritable format
        {"template", in, out, t, "--background", "1,2"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"decor"};
        args.insert(args.end(), c.begin(), c.end());
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    }
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace vx::test
