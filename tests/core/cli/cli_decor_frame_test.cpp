/*
 * Runs the decor frame and decor accent commands in-process on a small generated picture and
 * checks what they leave on disk. The success tests build the expected image or size by calling
 * the decor functions directly with matching settings, then read the written file back and
 * compare. The failure tests check the exit code and that no output file appears, so they rely on
 * the fixture only choosing the output path and never creating it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_harness.h"
#include "core/decor/accent_frame.h"
#include "core/decor/frame_generator.h"

namespace vx::test {
namespace {

class DecorFrameCli : public CliFixture {
protected:
    // writeInput has to come first because it sets dir, which the other two paths are built from.
    void SetUp() override {
        writeInput(100, 80);
        piece = dir + "/piece.bmp";
        document::writeImage(piece, noiseImage(40, 40, 3));
        out = dir + "/out.png";
    }
    std::string piece, out;
};

TEST_F(DecorFrameCli, FramesWithTheControlsGiven) {
    const CliResult r = runCli({"decor", "frame", in, out, piece, "--set", "FWid=10", "--set", "SaveProp=0"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Fields not set here keep the struct's defaults, so the comparison also ties the command's
    // own defaults to them.
    decor::FrameGeneratorSettings s;
    s.thickness = 10;
    s.keepProportions = false;
    const Image expected = decor::generateFrame(document::readImage(in), document::readImage(piece), s);
    const Image got = document::readImage(out);
    EXPECT_EQ(got.width(), 120);
    EXPECT_TRUE(got.sameAs(expected));
}

TEST_F(DecorFrameCli, DefaultsKeepTheProportions) {
    ASSERT_EQ(runCli({"decor", "frame", in, out, piece}).code, 0);
    // 100, 80 and 40 repeat the sizes made in SetUp; 7 and true must match what the command uses
    // when no --set is given.
    const decor::FrameLayout L = decor::frameLayout(100, 80, 40, 7, true);
    EXPECT_EQ(document::readImage(out).width(), L.resultWidth);
    EXPECT_EQ(document::readImage(out).height(), L.resultHeight);
}

TEST_F(DecorFrameCli, AccentWithARadioButton) {
    const CliResult r = runCli({"decor", "accent", in, out, "--set", "AcKind=10", "--set", "AccWidth=50", "--set",
                                "AcBlur=1", "--home", dir});
    ASSERT_EQ(r.code, 0) << r.err;
    // The accent is drawn into the image itself, so expected starts as a copy of the input.
    Image expected = document::readImage(in);
    decor::renderAccentFrame(expected, {.kind = 10, .width = 50, .edge = decor::AccentEdge::Feathered});
    EXPECT_TRUE(document::readImage(out).sameAs(expected));
}

struct BadCase {
    // Also steers the test: missing_input makes the body swap the input path.
    const char* name;
    std::vector<std::string> args;  // after IN OUT (and PIECE for frame)
    bool frame;
    int code;
};

class DecorFrameCliErrors : public DecorFrameCli, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DecorFrameCliErrors, FailsAndWritesNothing) {
    const BadCase& c = GetParam();
    std::vector<std::string> args{"decor", c.frame ? "frame" : "accent", in, out};
    if (c.frame) args.push_back(piece);
    for (const std::string& a : c.args) args.push_back(a == "MISSING" ? dir + "/missing.png" : a);
    // Index 2 is the input path, after "decor" and the frame or accent word.
    if (std::string(c.name) == "missing_input") args[2] = dir + "/missing.png";
    const CliResult r = runCli(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Code 2 is for refused arguments, 1 for a file that can't be read. The suffix keeps the two
// missing_input names distinct, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Cli, DecorFrameCliErrors,
    ::testing::Values(BadCase{"thickness_above", {"--set", "FWid=26"}, true, 2},
                      BadCase{"thickness_zero", {"--set", "FWid=0"}, true, 2},
                      BadCase{"saturation_below", {"--set", "FSat=-101"}, true, 2},
                      BadCase{"hue_text", {"--set", "FHue=ten"}, true, 2},
                      BadCase{"keep_two", {"--set", "SaveProp=2"}, true, 2},
                      BadCase{"unknown_control", {"--set", "AcKind=1"}, true, 2},
                      BadCase{"extra_positional", {"more"}, true, 2},
                      BadCase{"unknown_option", {"--fast"}, true, 2},
                      BadCase{"bad_background", {"--background", "1,2"}, true, 2},
                      BadCase{"missing_input", {}, true, 1},
                      BadCase{"kind_above", {"--set", "AcKind=11"}, false, 2},
                      BadCase{"width_above", {"--set", "AccWidth=101"}, false, 2},
                      BadCase{"radio_zero", {"--set", "AcCont=0"}, false, 2},
                      BadCase{"frame_control_on_accent", {"--set", "FWid=3"}, false, 2},
                      BadCase{"missing_input", {}, false, 1}),
    [](const auto& info) { return std::string(info.param.name) + (info.param.frame ? "_frame" : "_accent"); });

TEST_F(DecorFrameCli, MissingPieceIsAFileErrorNamingIt) {
    const CliResult r = runCli({"decor", "frame", in, out, dir + "/nope.bmp"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nope.bmp"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace vx::test
