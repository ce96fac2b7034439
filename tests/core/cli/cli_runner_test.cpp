// vexlane-cli: exit codes, one-line messages, nothing written on failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/base/file_util.h"
#include "cli/cli.h"
#include "cli_harness.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

using Result = CliResult;
Result run(const std::vector<std::string>& args) { return runCli(args); }

// Exactly one line on stderr, starting with "vexlane-cli: ".
::testing::AssertionResult oneLineMessage(const Result& r) {
    // The emptiness test comes first because back() needs a character. The first line break must
    // also be the last character: "vexlane-cli: x\n" has 15 characters and its break at index 14.
    // rfind with position 0 matches at the start alone.
    if (r.err.empty() || r.err.back() != '\n' || r.err.find('\n') != r.err.size() - 1 || r.err.rfind("vexlane-cli: ", 0) != 0)
        return ::testing::AssertionFailure() << "stderr is not one message line: '" << r.err << "'";
    return ::testing::AssertionSuccess();
}

class CliTest : public CliFixture {
protected:
    void SetUp() override { writeInput(9, 7); }
};

TEST_F(CliTest, ConvertWritesTheFormatOfTheExtension) {
    const std::string out = dir + "/out.bmp";
    const Result r = run({"convert", in, out});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    // BMP keeps the pixels exactly, so the whole picture can be compared. The JPEG below is lossy,
    // so its width is checked instead.
    EXPECT_TRUE(sameImage(rampImage(9, 7), document::readImage(out)));
    const Result j = run({"convert", in, dir + "/out.jpg", "--quality", "40", "--smoothing", "10", "--optimal"});
    EXPECT_EQ(j.code, 0) << j.err;
    EXPECT_EQ(document::readImage(dir + "/out.jpg").width(), 9);
}

TEST_F(CliTest, UsageErrorsExitTwoAndWriteNothing) {
    const std::string out = dir + "/never.png";
    // Rows go from an empty command line to bad option values. The names that could be written are
    // never.png and never.pcx, both looked for after the loop.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"convert"},
        {"convert", in},
        {"convert", in, out, "extra"},
        {"convert", in, out, "--quality"},
        {"convert", in, out, "--quality", "0"},
        {"convert", in, out, "--quality", "101"},
        {"convert", in, out, "--quality", "abc"},
        {"convert", in, out, "--smoothing", "-1"},
        {"convert", in, out, "--bogus"},
        {"convert", in, dir + "/never.pcx"},
        {"op"},
        {"op", in, out},
        {"op", in, out, "NoSuchOperation"},
        {"op", in, out, "NoSuchOperation", "--seed"},
        {"op", in, out, "NoSuchOperation", "--seed", "abc"},
        {"op", in, out, "NoSuchOperation", "--seed", "-1"},
        {"op", in, out, "NoSuchOperation", "--seed", "1.5"},
        {"op", in, out, "NoSuchOperation", "--seed", "18446744073709551616"},
        {"op", in, out, "NoSuchOperation", "--background", "1,2"},
        {"op", in, out, "NoSuchOperation", "--background", "-1"},
        {"op", in, out, "NoSuchOperation", "--threads", "0"},
        {"op", in, out, "NoSuchOperation", "--what"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << line;
        EXPECT_TRUE(oneLineMessage(r)) << line;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir + "/never.pcx"));
    // A valid seed is accepted: the failure is then the unknown operation.
    const Result r = run({"op", in, out, "NoSuchOperation", "--seed", "18446744073709551615"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("NoSuchOperation"), std::string::npos) << r.err;
}

TEST_F(CliTest, FileErrorsExitOneNameTheFileAndKeepTheOldOutput) {
    const std::string out = dir + "/old.png";
    // A 2 x 2 picture, unlike the 9 x 7 input, so that a conversion which did replace it would
    // change the bytes.
    document::writeImage(out, rampImage(2, 2));
    std::string before;
    ASSERT_TRUE(readFileBytes(out, before));
    // The name promises a picture but the content is text, so this file opens and then fails in
    // decoding, unlike the missing one.
    ASSERT_TRUE(writeFileAtomically(dir + "/text.png", "not a picture"));
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The first two rows fail on reading and aim at the old output. The third has a good input and
    // fails on writing, because its folder does not exist.
    const Case cases[] = {
        {{"convert", dir + "/missing.png", out}, "missing.png"},
        {{"convert", dir + "/text.png", out}, "text.png"},
        {{"convert", in, dir + "/no/such/folder.png"}, "folder.png"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 1) << c.named;
        EXPECT_TRUE(oneLineMessage(r)) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
    std::string after;
    ASSERT_TRUE(readFileBytes(out, after));
    // Compares bytes, not pixels, so even a rewrite with the same image in another encoding would
    // be noticed.
    EXPECT_EQ(before, after);
    // The failed write must not create the absent folders on its way.
    EXPECT_FALSE(fs::exists(dir + "/no"));
}

TEST_F(CliTest, HelpAndOperationList) {
    const Result h = run({"--help"});
    EXPECT_EQ(h.code, 0);
    EXPECT_NE(h.out.find("vexlane-cli convert"), std::string::npos);
    const Result l = run({"ops"});
    EXPECT_EQ(l.code, 0);
    size_t lines = 0;
    for (char c : l.out) lines += c == '\n';
    // At least one line per operation; more are allowed, so the list may carry other lines too.
    EXPECT_GE(lines, imageops::imageOps().size()) << "every image operation is listed";
}

// The operation path, with whichever operation the registry holds first.
TEST_F(CliTest, OperationPathWithArgumentCountChecked) {
    const auto ops = imageops::imageOps();
    if (ops.empty()) GTEST_SKIP() << "no image operations registered yet";
    const imageops::OpInfo* op = ops.front();
    std::vector<std::string> args = {"op", in, dir + "/op.png", op->name};
    // Builds a valid command from the registry's own description, using the defaults, so the test
    // needs no change when another operation comes first.
    for (const auto& arg : op->args) {
        switch (arg.kind) {
            // The default is cut to a whole number before printing, because to_string on a real
            // value would give "40.000000" where an integer such as "40" is wanted.
            case imageops::ArgKind::Int: args.push_back(std::to_string(long(arg.def))); break;
            case imageops::ArgKind::Real: args.push_back(std::to_string(arg.def)); break;
            case imageops::ArgKind::Bool: args.push_back(arg.def != 0 ? "1" : "0"); break;
            // Colours get a fixed value in the R,G,B text form instead of the default.
            case imageops::ArgKind::Colour: args.push_back("10,20,30"); break;
        }
    }
    args.insert(args.end(), {"--seed", "7"});
    const Result ok = run(args);
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(fs::exists(dir + "/op.png"));
    // Items 0 to 3 are "op", the input, the output and the operation name, so index 4 is the first
    // operation argument. Inserting there, ahead of --seed, raises the argument count by one and
    // leaves the options intact.
    args.insert(args.begin() + 4, "1");  // one argument too many
    const Result bad = run(args);
    // The same line without the extra argument has just succeeded, so the count is what makes this
    // one a usage error.
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(oneLineMessage(bad));
}

}  // namespace
}  // namespace vx::test
