// vexlane-cli: every argument has a range. Values outside it, in op, effect and edit alike, are
// usage errors refused before anything is written; --seed reads the same in every command; the
// parse-only check stops before the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_harness.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += a + " ";
    return s;
}

bool oneLine(const std::string& err) {
    return !err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1 && err.rfind("vexlane-cli: ", 0) == 0;
}

// A command after "IN OUT" (the effect's and the edit's included) and a word its message names.
struct RangeCase {
    const char* name;
    const char* command;  // op, effect or edit
    std::vector<std::string> args;
    const char* named;
    bool thinInput = false;  // a 100000 x 1 picture instead of the 9 x 7 one
};

class OutOfRange : public CliFixture, public ::testing::WithParamInterface<RangeCase> {
protected:
    void SetUp() override { writeInput(9, 7); }
};

TEST_P(OutOfRange, IsAUsageErrorNamingTheArgumentAndWritesNothing) {
    const RangeCase& c = GetParam();
    std::string input = in;
    if (c.thinInput) {
        input = dir + "/thin.png";
        document::writeImage(input, rampImage(100000, 1));
    }
    const std::string out = dir + "/never.png";
    std::vector<std::string> args = {c.command, input, out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = runCli(args);
    EXPECT_EQ(r.code, 2) << joined(args) << "\n" << r.err;
    EXPECT_TRUE(oneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out)) << joined(args);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OutOfRange,
    ::testing::Values(
        // Real arguments: beyond the range and beyond any integer.
        RangeCase{"rotate_huge", "op", {"Rotate", "1e308", "1", "-1"}, "angle"},
        RangeCase{"rotate_past_a_turn", "op", {"Rotate", "360.5", "1", "-1"}, "angle"},
        RangeCase{"rotate_not_a_number", "op", {"Rotate", "nan", "1", "-1"}, "angle"},
        RangeCase{"blur_negative", "op", {"Blur", "-1"}, "radius"},
        // Whole numbers that used to overflow inside the operations.
        RangeCase{"saturation", "op", {"AdjustSaturation", "2147483647"}, "s"},
        RangeCase{"glowing_edges", "op", {"GlowingEdges", "2147483647", "0"}, "saturationOffset"},
        RangeCase{"mosaic_cells", "op", {"Mosaic", "2147483647", "0", "1", "1", "1"}, "N"},
        RangeCase{"mosaic_angle", "op", {"Mosaic", "2000", "1e300", "1", "1", "1"}, "angle"},
        RangeCase{"mosaic_contour", "op", {"Mosaic", "2000", "0", "1", "-2147483648", "1"}, "k"},
        RangeCase{"int_past_64_bits", "op", {"Contrast", "99999999999999999999"}, "k"},
        // Work and memory: lines without end, a canvas of gigabytes.
        RangeCase{"cubism_lines", "op", {"Cubism", "2147483647", "1", "0"}, "n"},
        RangeCase{"inner_shadow_offset", "op", {"AddInnerShadow", "1", "65536", "1", "0,0,0"}, "offX"},
        RangeCase{"enhance_sample_width", "op", {"AutoImageEnhance1", "0", "20", "2", "25"}, "sampleWidth"},
        // Choices that used to do nothing and exit 0.
        RangeCase{"resample_filter", "op", {"Resample", "220", "-1", "99"}, "filter"},
        RangeCase{"resample_unused_filter", "op", {"Resample", "220", "-1", "9"}, "filter"},
        RangeCase{"flip", "op", {"Flip", "99"}, "direction"},
        RangeCase{"combination", "op", {"Combination", "999", "0"}, "k"},
        RangeCase{"filter_preset", "op", {"ApplyFilter", "9"}, "preset"},
        RangeCase{"brightness_preset", "op", {"BrightnessPreset", "12"}, "variant"},
        RangeCase{"mirror", "op", {"MirrorFlip", "8", "0"}, "variant"},
        RangeCase{"night_tint", "op", {"NightTint", "-1"}, "variant"},
        RangeCase{"lithograph", "op", {"Lithograph", "12", "0"}, "variant"},
        RangeCase{"soft_blur_mode", "op", {"SoftBlur", "2", "2", "0"}, "mode"},
        RangeCase{"grain_kind", "op", {"GrainNoise", "45", "3"}, "kind"},
        RangeCase{"pencil_paper", "op", {"PencilDrawing", "0", "50", "0,0,128", "3", "255,255,255"}, "paper"},
        RangeCase{"light_mode", "op", {"LightOverlay", "5", "0", "50", "1", "1"}, "mode"},
        RangeCase{"light_kind", "op", {"LightOverlay", "0", "0", "50", "3", "1"}, "kind"},
        RangeCase{"natural_source", "op", {"NaturalTint", "0", "2", "80"}, "source"},
        RangeCase{"mosaic_shape", "op", {"Mosaic", "2000", "0", "1", "1", "2"}, "shape"},
        RangeCase{"canvas_alignment", "op", {"ImageResize", "30", "20", "3", "1", "255", "-1"}, "halign"},
        RangeCase{"multi_photo", "op", {"MultiPhoto", "13", "33"}, "v"},
        RangeCase{"multi_photo_marker", "op", {"MultiPhoto", "1", "2"}, "marker"},
        // Data picture numbers past the gallery's cells: usage, not a missing file.
        RangeCase{"gradient_picture", "op", {"GradientTint", "14", "1"}, "n"},
        RangeCase{"night_picture", "op", {"NightLight", "18", "1", "1", "80"}, "n"},
        RangeCase{"stars_picture", "op", {"StarsLight", "12", "1", "1", "80"}, "n"},
        // Sizes beyond the pixel limit, known once the picture is read, still before any work.
        RangeCase{"resample_size", "op", {"Resample", "100000", "100000", "1"}, "limit"},
        RangeCase{"canvas_size", "op", {"ImageResize", "100000", "100000", "1", "1", "255", "-1"}, "limit"},
        RangeCase{"soft_shadow_canvas", "op", {"AddSoftShadow", "250", "1000", "1000", "1", "0,0,0", "100"}, "limit",
                  true},
        RangeCase{"inner_shadow_canvas", "op", {"AddInnerShadow", "250", "1000", "1000", "0,0,0"}, "limit", true},
        // The effect's settings and options.
        RangeCase{"setting_above", "effect", {"1", "0", "3", "--set", "SvetBrid=101"}, "SvetBrid"},
        RangeCase{"setting_below", "effect", {"1", "0", "3", "--set", "DarkBrid=39"}, "DarkBrid"},
        RangeCase{"setting_list_item", "effect", {"1", "0", "3", "--set", "SvetMode=5"}, "SvetMode"},
        RangeCase{"setting_check_box", "effect", {"1", "0", "3", "--set", "ColorNat=2"}, "ColorNat"},
        RangeCase{"setting_int_overflow", "effect", {"1", "0", "3", "--set", "MosEl=2147483648"}, "MosEl"},
        RangeCase{"effect_area", "effect", {"0", "0", "3", "--area", "99"}, "--area"},
        RangeCase{"effect_transparency", "effect", {"0", "0", "3", "--transparency", "256"}, "--transparency"},
        RangeCase{"effect_threads", "effect", {"0", "0", "3", "--threads", "0"}, "--threads"},
        RangeCase{"effect_variant", "effect", {"0", "0", "14"}, "variants"},
        // The editor's recipes keep their controls' ranges.
        RangeCase{"edit_brightness", "edit", {"brightness", "101", "0", "0"}, "B"},
        RangeCase{"edit_contrast", "edit", {"brightness", "0", "-101", "0"}, "C"},
        RangeCase{"edit_saturation", "edit", {"brightness", "0", "0", "2147483647"}, "S"},
        RangeCase{"edit_resize_side", "edit", {"resize", "100001", "10", "10"}, "W"},
        RangeCase{"edit_resize_negative", "edit", {"resize", "10", "-1", "10"}, "H"},
        RangeCase{"edit_resize_filter", "edit", {"resize", "10", "10", "1"}, "FILTER"},
        RangeCase{"edit_enhance", "edit", {"auto-enhance", "6"}, "INDEX"},
        RangeCase{"edit_crop_corner", "edit", {"crop", "-1", "0", "5", "5"}, "X0"},
        // A line break inside an argument still gives a one-line message.
        RangeCase{"edit_line_break", "edit", {"crop", "10\n5", "0", "5", "5"}, "X0"},
        RangeCase{"effect_line_break", "effect", {"0", "0", "3", "--set", "Svet\nBrid=5"}, "Svet"},
        RangeCase{"op_line_break", "op", {"Contrast", "1\r\n2"}, "k"}),
    [](const auto& info) { return std::string(info.param.name); });

// --seed takes the same texts in op and in effect: any unsigned 64-bit decimal, nothing else.
TEST_F(CliFixture, SeedMeansTheSameInEveryCommand) {
    writeInput(9, 7);
    struct Case {
        const char* seed;
        bool accepted;
    } const cases[] = {
        {"0", true},          {"7", true},      {"18446744073709551615", true}, {"-1", false},
        {"+1", false},        {" 1", false},    {"1.5", false},                 {"18446744073709551616", false},
        {"", false},          {"0x10", false},  {"1e3", false},
    };
    for (const Case& c : cases) {
        const CliResult op = runCli({"op", in, dir + "/op.png", "AddColorNoise", "40", "--seed", c.seed});
        const CliResult effect = runCli({"effect", in, dir + "/effect.png", "0", "0", "3", "--seed", c.seed});
        EXPECT_EQ(op.code, c.accepted ? 0 : 2) << "op --seed '" << c.seed << "': " << op.err;
        EXPECT_EQ(effect.code, c.accepted ? 0 : 2) << "effect --seed '" << c.seed << "': " << effect.err;
        if (!c.accepted) {
            EXPECT_EQ(op.err, effect.err) << "one message for one mistake";
        }
    }
    // The same seed gives the same noise.
    ASSERT_EQ(runCli({"op", in, dir + "/a.png", "AddColorNoise", "40", "--seed", "18446744073709551615"}).code, 0);
    ASSERT_EQ(runCli({"op", in, dir + "/b.png", "AddColorNoise", "40", "--seed", "18446744073709551615"}).code, 0);
    EXPECT_TRUE(sameImage(document::readImage(dir + "/a.png"), document::readImage(dir + "/b.png")));
}

// The ends of a range are inside it: the command runs, or fails only for what it then meets.
TEST_F(CliFixture, TheEndsOfARangeAreAccepted) {
    writeInput(9, 7);
    const std::string empty = dir + "/home";  // a program folder without data pictures
    fs::create_directories(empty);
    setProgramDir(empty);
    struct Case {
        std::vector<std::string> args;  // after IN OUT
        int code;
        const char* named;  // in the message, for a failure
    } const cases[] = {
        {{"op", "Rotate", "-360", "1", "-1"}, 0, ""},
        {{"op", "Rotate", "360", "0", "10,20,30"}, 0, ""},
        {{"op", "AdjustSaturation", "1000"}, 0, ""},
        {{"op", "Cubism", "1000", "20", "1", "--seed", "1"}, 0, ""},
        {{"op", "Resample", "1", "100000", "0"}, 0, ""},
        // The last Gradients picture: an empty program folder lacks the file, the number is good.
        {{"op", "GradientTint", "13", "1"}, 1, "Gradients/13.jpg"},
        {{"effect", "0", "0", "3", "--set", "SvetBrid=100", "--set", "DarkBrid=40", "--seed", "0"}, 0, ""},
        {{"edit", "brightness", "-100", "100", "100"}, 0, ""},
        {{"edit", "resize", "1", "100000", "0"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.args[0], in, dir + "/out.png"};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, c.code) << joined(args) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
    setProgramDir("");
}

// The parse-only check: a good command line passes without touching a file (the input does not
// even exist), a bad one is the usage error run() would give.
TEST_F(CliFixture, CheckingArgumentsReadsAndWritesNothing) {
    writeInput(9, 7);
    const std::string missing = dir + "/missing.png", out = dir + "/out.png";
    struct Case {
        std::vector<std::string> args;
        int code;
    } const cases[] = {
        {{"op", missing, out, "Rotate", "30", "1", "-1"}, 0},
        {{"op", missing, out, "Rotate", "361", "1", "-1"}, 2},
        {{"convert", missing, out, "--quality", "50"}, 0},
        {{"convert", missing, dir + "/out.pcx"}, 2},
        {{"effect", missing, out, "0", "0", "3", "--seed", "1"}, 0},
        {{"effect", missing, out, "0", "0", "99"}, 2},
        {{"edit", missing, out, "brightness", "1", "2", "3"}, 0},
        {{"edit", missing, out, "brightness", "1", "2"}, 2},
        {{"frobnicate"}, 2},
    };
    for (const Case& c : cases) {
        std::ostringstream o, e;
        EXPECT_EQ(cli::checkArguments(c.args, o, e), c.code) << joined(c.args) << e.str();
        EXPECT_EQ(e.str().empty(), c.code == 0) << e.str();
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace vx::test
