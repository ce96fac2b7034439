// vexlane-cli decor mask and decor border: the decoration page's applies on files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli_harness.h"
#include "core/base/paths.h"
#include "core/decor/border.h"
#include "core/decor/mask_apply.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Gives every test an 80 x 60 input, a small black mask, a one-colour texture and an output path
// where nothing has been written yet. TearDown clears the program folder, which is shared by the
// whole process, so that a folder set through --home doesn't reach the next test.
class CliMaskBorderTest : public CliFixture {
protected:
    void SetUp() override {
        writeInput(80, 60);
        mask = dir + "/mask.png";
        document::writeImage(mask, Image::filled(4, 4, rgb(0, 0, 0)));
        texture = dir + "/tex.png";
        document::writeImage(texture, Image::filled(5, 5, rgb(7, 8, 9)));
        out = dir + "/out.png";
    }
    void TearDown() override { setProgramDir(""); }
    std::string mask, texture, out;
};

TEST_F(CliMaskBorderTest, MaskGivesTheHeadlessResult) {
    // The loop number is used both as the MaskProc value and as the MaskEffect, so the two
    // numberings must stay the same. All rounds write to the same output file, and asserting the
    // exit code before reading it keeps a failed run from being compared with the previous round's
    // picture.
    for (int proc = 0; proc < decor::kMaskEffectCount; ++proc) {
        SCOPED_TRACE(proc);
        const CliResult r = runCli({"decor", "mask", in, out, mask, "--set", "MaskProc=" + std::to_string(proc)});
        ASSERT_EQ(r.code, 0) << r.err;
        // The expected picture comes from calling the library directly on the same ramp and mask,
        // so the command must add nothing of its own.
        const Image want = decor::maskedPicture(rampImage(80, 60), Image::filled(4, 4, rgb(0, 0, 0)),
                                                decor::MaskEffect(proc));
        EXPECT_TRUE(sameImage(want, document::readImage(out), "cli_mask"));
    }
}

TEST_F(CliMaskBorderTest, MaskByNameFromTheProgramFoldersMasks) {
    const std::string home = dir + "/home";
    fs::create_directories(home + "/Masks");
    document::writeImage(home + "/Masks/Oval.png", Image::filled(3, 3, rgb(128, 0, 0)));
    // A bare file name, found in the Masks folder under the --home folder. No MaskProc is given,
    // so the result also fixes Simple as the default effect.
    const CliResult r = runCli({"decor", "mask", in, out, "Oval.png", "--home", home});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image want = decor::maskedPicture(rampImage(80, 60), Image::filled(3, 3, rgb(128, 0, 0)), decor::MaskEffect::Simple);
    EXPECT_TRUE(sameImage(want, document::readImage(out), "cli_mask_home"));
}

TEST_F(CliMaskBorderTest, TextureByNameFromTheProgramFoldersTextures) {
    const std::string home = dir + "/home";
    fs::create_directories(home + "/Textures");
    document::writeImage(home + "/Textures/wood.png", Image::filled(3, 3, rgb(40, 50, 60)));
    const CliResult r = runCli({"decor", "border", in, out, "--home", home, "--texture", "wood.png"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The corner pixel lies in the border, so it shows the texture's colour and not the picture's.
    EXPECT_EQ(document::readImage(out).at(0, 0), rgb(40, 50, 60));
}

TEST_F(CliMaskBorderTest, BorderSettingsReachTheBorder) {
    // Several controls after one --set, and one --set per control, mean the same.
    const CliResult r = runCli({"decor", "border", in, out, "--set", "BRTop=95", "BRBot=5", "BRSO=1,2,3", "--set",
                                "BordCont=1", "--background", "10,20,30"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The same settings as on the command line, set by hand. Left and right stay at their defaults
    // on both sides of the comparison.
    decor::BorderSettings s;
    s.top = 95;
    s.bottom = 5;
    s.colour = rgb(1, 2, 3);
    s.outline = true;
    const Image want = decor::borderedPicture(rampImage(80, 60), s, Image(), rgb(10, 20, 30));
    const Image got = document::readImage(out);
    // The border sizes here fit the picture's width times the setting, divided by 400: 80 x 95 /
    // 400 = 19 at the top and 80 x 5 / 400 = 1 at the bottom. The left and right borders, not set
    // here, add 12 together: 80 + 12 = 92.
    EXPECT_EQ(got.width(), 92);
    EXPECT_EQ(got.height(), 60 + 19 + 1);  // Round(19) top, Round(1) bottom: from the width 80
    EXPECT_TRUE(sameImage(want, got, "cli_border"));
}

TEST_F(CliMaskBorderTest, BorderShadowFlattensOverTheBackground) {
    const CliResult r = runCli({"decor", "border", in, out, "--set", "BorderProc=1", "--set", "BRL=5", "--set", "BRTop=5",
                                "--background", "10,20,30"});
    ASSERT_EQ(r.code, 0) << r.err;
    decor::BorderSettings s;
    // BorderProc=1 on the command line corresponds to effect 1 here. Only the left and top sizes
    // are changed, and the background must be the one passed with --background, since it shows in
    // the result.
    s.effect = 1;
    s.left = s.top = 5;
    EXPECT_TRUE(sameImage(decor::borderedPicture(rampImage(80, 60), s, Image(), rgb(10, 20, 30)),
                          document::readImage(out), "cli_border_shadow"));
}

TEST_F(CliMaskBorderTest, TextureSelectsTheTextureFill) {
    const CliResult r = runCli({"decor", "border", in, out, "--texture", texture});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image got = document::readImage(out);
    // No BRTexture setting is given: naming a texture is enough to fill with it. With default
    // sizes the border is 6 pixels wide at the left and top, so pixel (6, 6) of the result is
    // pixel (0, 0) of the picture.
    EXPECT_EQ(got.at(0, 0), rgb(7, 8, 9));
    EXPECT_EQ(got.at(6, 6), rampImage(80, 60).at(0, 0));
}

TEST_F(CliMaskBorderTest, BadRequestsAreUsageErrorsAndWriteNothing) {
    // BRTop=4 and BRBot=96 lie one step outside the range, whose ends 5 and 95 are accepted in the
    // settings test above. Some entries are valid controls in the wrong place, such as BRTop for a
    // mask, or need a partner, such as BRTexture=1 without a texture.
    const std::vector<std::vector<std::string>> cases = {
        {"decor", "mask", in, out},                                          // no MASK
        {"decor", "mask", in, out, mask, "--set", "MaskProc=3"},             // out of range
        {"decor", "mask", in, out, mask, "--set", "BRTop=30"},               // not a mask control
        {"decor", "mask", in, out, mask, "--texture", texture},              // no texture here
        {"decor", "border", in},                                             // no OUT
        {"decor", "border", in, out, "--set", "BRTop=4"},
        {"decor", "border", in, out, "--set", "BRBot=96"},
        {"decor", "border", in, out, "--set", "BRR=x"},
        {"decor", "border", in, out, "--set", "BRSO=1,2"},
        {"decor", "border", in, out, "--set", "BRSO=-1"},
        {"decor", "border", in, out, "--set", "BorderProc=3"},
        {"decor", "border", in, out, "--set", "BordCont=2"},
        {"decor", "border", in, out, "--set", "BRTexture=1"},                // no texture to fill with
        {"decor", "border", in, out, "--set", "BRSolid=0"},
        {"decor", "border", in, out, "--set", "Sparkle=1"},
        {"decor", "border", in, out, "--background", "300,0,0"},
        {"decor", "border", in, out, "--frobnicate"},
        {"decor", "border", in, dir + "/out.xyz"},                           // unwritable format
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 2) << r.err;
        // The first line break has to be the last character, so the message is one complete line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        // SetUp only chooses this path and writes nothing there, so a file found here would come
        // from a refused run.
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(dir + "/out.xyz"));
    }
}

TEST_F(CliMaskBorderTest, CheckingTheLineReadsAndWritesNothing) {
    std::ostringstream o, e;
    // The mask and the texture need not exist: only the line is checked.
    EXPECT_EQ(cli::checkArguments({"decor", "mask", dir + "/none.png", out, "none.png", "--set", "MaskProc=2"}, o, e), 0);
    // A texture that doesn't exist passes, while BRR=96 in the next check fails with 2, because a
    // range can be judged from the line alone.
    EXPECT_EQ(cli::checkArguments({"decor", "border", in, out, "--texture", "none.png"}, o, e), 0);
    EXPECT_EQ(cli::checkArguments({"decor", "border", in, out, "--set", "BRR=96"}, o, e), 2);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(CliMaskBorderTest, UnreadableFilesAreFileErrorsNamingTheFile) {
    const std::string missing = dir + "/nothing.png";
    // The missing file takes each reading role in turn: the picture, the mask and the texture. The
    // lines are well formed, so the exit code is 1, and the message has to name the file that
    // failed, not just the command.
    const std::vector<std::vector<std::string>> cases = {
        {"decor", "mask", missing, out, mask},
        {"decor", "mask", in, out, missing},
        {"decor", "border", missing, out},
        {"decor", "border", in, out, "--texture", missing},
    };
    for (const auto& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("nothing.png"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // An output that cannot be written is a file error too.
    const CliResult r = runCli({"decor", "border", in, dir + "/no/such/folder/out.png"});
    // The .png ending is a format that can be written, so the line passes the check and the
    // failure comes only from the missing folder. That makes it 1, where the unwritable .xyz
    // ending above gives 2.
    EXPECT_EQ(r.code, 1) << r.err;
}

}  // namespace
}  // namespace vx::test
