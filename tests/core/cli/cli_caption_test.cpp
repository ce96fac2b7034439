/*
 * Runs the caption command on small pictures and compares the files it writes, pixel by pixel,
 * with the input or with another caption. The fixture supplies the scratch folder and the input
 * path, and writeInput has to come before a run that reads that input. The tests compare pictures
 * with each other and count changed pixels instead of matching stored images, so they don't depend
 * on the exact shape of the letters. Failures are told apart by exit code: 2 for a bad command
 * line, 1 for a file or module that can't be used.
 */
#include "cli_harness.h"

#include <cstdlib>
#include <filesystem>

#include "core/document/picture_io.h"

// The caption command exists only with the Qt layer built (it needs Qt's font engine).
#ifdef VX_HAVE_CAPTIONS

namespace vx::test {
namespace {

using CliCaption = CliFixture;

// Counts the positions where the pixels are not equal. The loops run over the size of a and read b
// at the same places, so b must be at least as large.
int differing(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) ++n;
    return n;
}

TEST_F(CliCaption, DrawsTheTextInTheDefaultBoxOnly) {
    writeInput(300, 200);
    const std::string out = dir + "/out.png";
    const CliResult r = runCli({"decor", "caption", in, out, "Ahoj světe"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image before = document::readImage(in), after = document::readImage(out);
    ASSERT_EQ(after.width(), 300);
    // The box of a 300 x 200 picture starts at x 30, y 140 and ends at y 160.
    int inside = 0, outside = 0;
    // The conditional picks which counter to increment. The accepted area is wider than the box,
    // with 10 rows above and below it and 5 columns to its left, to leave room for strokes that
    // reach past the edge. There is no limit on the right, so a long text does not count as
    // outside.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (!(before.at(x, y) == after.at(x, y))) (y >= 130 && y < 170 && x >= 25 ? inside : outside)++;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(CliCaption, SettingsAndShapesChangeTheResult) {
    writeInput(300, 200);
    const std::string plain = dir + "/plain.png";
    ASSERT_EQ(runCli({"decor", "caption", in, plain, "Привет", "--box", "20,20,280,180"}).code, 0);
    const Image base = document::readImage(plain);
    // Each entry changes a single setting against the same plain caption, so a difference can only
    // come from that setting.
    const std::vector<std::vector<std::string>> variants = {
        {"--set", "FontForma=1"}, {"--set", "FontForma=3"}, {"--set", "FontShad=1"},
        {"--set", "FontColora=0,0,255"}, {"--set", "FontName=1"}, {"--set", "FontPosa=0"},
        {"--set", "FontSize=40"}};
    for (const auto& v : variants) {
        const std::string out = dir + "/v.png";
        std::vector<std::string> args = {"decor", "caption", in, out, "Привет", "--box", "20,20,280,180"};
        args.insert(args.end(), v.begin(), v.end());
        const CliResult r = runCli(args);
        ASSERT_EQ(r.code, 0) << v[1] << ": " << r.err;
        // Asking for more than 20 pixels keeps a few stray ones from passing as an effect. The
        // same v.png is written again on each round, and the exit code is asserted first, so an
        // older result is not compared.
        EXPECT_GT(differing(base, document::readImage(out)), 20) << v[1];
    }
}

TEST_F(CliCaption, BlockTakesLineBreaks) {
    writeInput(300, 200);
    const std::string one = dir + "/one.png", two = dir + "/two.png";
    ASSERT_EQ(runCli({"decor", "caption", in, one, "Řádek", "--block", "--box", "10,10,290,190"}).code, 0);
    // The doubled backslash puts a backslash and the letter n into the argument, two characters as
    // typed in a shell, and the command itself has to turn them into a line break.
    ASSERT_EQ(runCli({"decor", "caption", in, two, "Řádek\\nŘádek", "--block", "--box", "10,10,290,190"}).code, 0);
    const Image src = document::readImage(in);
    // Two lines of the same word should change about twice as many pixels as one. The bound is one
    // and a half times, in whole numbers: if one line changes 201 pixels, two must change more
    // than 301.
    EXPECT_GT(differing(src, document::readImage(two)), differing(src, document::readImage(one)) * 3 / 2);
}

TEST_F(CliCaption, BadArgumentsAreUsageErrorsAndWriteNothing) {
    writeInput(50, 40);
    const std::string out = dir + "/never.png";
    // FontSize 7 and 801, FontForma 4 and the colour part 256 are out of range, while other
    // entries have a missing text, too few numbers, an unknown name or a box whose right edge is
    // left of its left edge.
    const std::vector<std::vector<std::string>> bad = {
        {"decor", "caption", in, out},
        {"decor", "caption", in, out, "x", "--set", "FontSize=7"},
        {"decor", "caption", in, out, "x", "--set", "FontSize=801"},
        {"decor", "caption", in, out, "x", "--set", "FontForma=4"},
        {"decor", "caption", in, out, "x", "--set", "FontColora=1,2"},
        {"decor", "caption", in, out, "x", "--set", "FontColora=1,2,256"},
        {"decor", "caption", in, out, "x", "--set", "FontShad=2"},
        {"decor", "caption", in, out, "x", "--set", "FontKind=No Such Font Family"},
        {"decor", "caption", in, out, "x", "--set", "Nothing=1"},
        {"decor", "caption", in, out, "x", "--box", "10,10,5,20"},
        {"decor", "caption", in, out, "x", "--box", "1,2,3"},
        {"decor", "caption", in, out, "x", "--wobble"},
        {"decor", "caption", in, dir + "/out.xyz", "x"},
    };
    for (const auto& args : bad) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_NE(r.err.find("vexlane-cli:"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(out)) << args.back();
    }
}

// The Qt side of the command is a module: without it the command is a file error naming it, and
// no other command needs it.
TEST_F(CliCaption, MissingModuleIsAFileErrorNamingIt) {
    writeInput(30, 20);
    const std::string out = dir + "/out.png", empty = dir + "/no-modules";
    std::filesystem::create_directory(empty);
    // Set around both runs, so that convert is tried under the same conditions as caption, and
    // removed before the checks so that later tests don't look in the empty folder.
    setenv("VEXLANE_MODULE_DIR", empty.c_str(), 1);
    const CliResult r = runCli({"decor", "caption", in, out, "x"});
    const CliResult convert = runCli({"convert", in, dir + "/converted.png"});
    unsetenv("VEXLANE_MODULE_DIR");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot draw captions: the module vexlane-caption.so is missing (looked in " + empty + ")"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(convert.code, 0) << convert.err;
}

TEST_F(CliCaption, UnreadableInputIsAFileError) {
    writeInput(10, 10);
    const std::string out = dir + "/out.png";
    // The line itself is well formed, so this ends with 1 and not with the 2 of a usage error.
    const CliResult r = runCli({"decor", "caption", dir + "/missing.png", out, "x"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("missing.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

TEST_F(CliCaption, FontKindTakesAFamilyInAnyCase) {
    writeInput(200, 100);
    const std::string a = dir + "/a.png", b = dir + "/b.png", c = dir + "/c.png";
    ASSERT_EQ(runCli({"decor", "caption", in, a, "Font", "--set", "FontKind=DejaVu Sans"}).code, 0);
    ASSERT_EQ(runCli({"decor", "caption", in, b, "Font", "--set", "FontKind=dejavu sans"}).code, 0);
    ASSERT_EQ(runCli({"decor", "caption", in, c, "Font", "--set", "FontKind=DejaVu Serif"}).code, 0);
    const Image ia = document::readImage(a), ib = document::readImage(b), ic = document::readImage(c);
    // Not one pixel may differ, which shows that both spellings led to the same font.
    EXPECT_EQ(differing(ia, ib), 0);
    EXPECT_GT(differing(ia, ic), 20) << "another family draws other letters";
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

TEST_F(CliCaption, CheckingTheArgumentsReadsAndWritesNothing) {
    writeInput(10, 10);
    const std::string out = dir + "/out.png";
    std::ostringstream o, e;
    // The input doesn't exist, yet the answer is 0, because only the form of the line is judged. A
    // setting out of range is still refused with 2 below.
    EXPECT_EQ(cli::checkArguments({"decor", "caption", dir + "/missing.png", out, "x", "--block", "--set",
                                   "FontShad=1"},
                                  o, e),
              0)
        << e.str();
    EXPECT_EQ(cli::checkArguments({"decor", "caption", in, out, "x", "--set", "FontPosa=9"}, o, e), 2);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace vx::test

#endif  // VX_HAVE_CAPTIONS
