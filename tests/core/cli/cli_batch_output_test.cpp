// vexlane-cli effect IN... -o DIR: the output folder gets new files only. A name the run would
// write that already exists (an unrelated picture, a link, an earlier run's result) stops the
// run before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "core/base/file_util.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// A picture the program reads but cannot write, so its output gets the .png extension.
void writePpm(const std::string& path) {
    std::string bytes = "P6\n3 2\n255\n";
    for (int i = 0; i < 6; ++i) bytes += {char(40 * i), char(100), char(250 - 30 * i)};
    ASSERT_TRUE(writeFileAtomically(path, bytes));
}

std::string bytesOf(const std::string& path) {
    std::string s;
    return readFileBytes(path, s) ? s : "<unreadable>";
}

struct Planted {
    const char* name;
    // What stands in the way before the run, relative to the scratch folder; empty: nothing.
    const char* blocker;
    enum Kind { None, File, Link, Folder } kind;
    std::vector<std::string> inputs;  // relative to the scratch folder
    const char* outDir;
    int code;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class BatchOutput : public CliFixture, public ::testing::WithParamInterface<Planted> {};

TEST_P(BatchOutput, WritesOnlyNewFiles) {
    const Planted& c = GetParam();
    dir = scratchDir(std::string("cli_batch_") + c.name);
    fs::create_directories(dir + "/d");
    fs::create_directories(dir + "/out");
    writePpm(dir + "/d/q.ppm");
    writePpm(dir + "/d/r.ppm");
    const std::string unrelated = "an unrelated file the user keeps";
    const std::string blocker = c.blocker ? dir + "/" + c.blocker : std::string();
    switch (c.kind) {
        case Planted::None: break;
        case Planted::File: ASSERT_TRUE(writeFileAtomically(blocker, unrelated)); break;
        case Planted::Link: ASSERT_EQ(::symlink("nowhere.png", blocker.c_str()), 0); break;
        case Planted::Folder: fs::create_directories(blocker); break;
    }

    std::vector<std::string> args = {"effect"};
    for (const std::string& in : c.inputs) args.push_back(dir + "/" + in);
    args.insert(args.end(), {"-o", dir + "/" + c.outDir, "0", "0", "3"});
    const CliResult r = runCli(args);
    EXPECT_EQ(r.code, c.code) << r.err;

    // Each input's output name, in the output folder, with .png for the unwritable .ppm.
    std::vector<std::string> outputs;
    for (const std::string& in : c.inputs) outputs.push_back(dir + "/" + c.outDir + "/" + fs::path(in).stem().string() + ".png");
    if (c.code == 0) {
        for (const std::string& o : outputs) EXPECT_EQ(document::readImage(o).width(), 3) << o;
        return;
    }
    EXPECT_NE(r.err.find(blocker), std::string::npos) << "names the file: " << r.err;
    switch (c.kind) {
        case Planted::None: break;
        case Planted::File: EXPECT_EQ(bytesOf(blocker), unrelated); break;
        case Planted::Link:
            EXPECT_TRUE(fs::is_symlink(blocker));
            EXPECT_FALSE(fs::exists(dir + "/" + c.outDir + "/nowhere.png"));
            break;
        case Planted::Folder: EXPECT_TRUE(fs::is_directory(blocker)); break;
    }
    for (const std::string& o : outputs) {
        if (o != blocker) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(o))) << "nothing is written: " << o;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BatchOutput,
    ::testing::Values(
        Planted{"new_folder", nullptr, Planted::None, {"d/q.ppm", "d/r.ppm"}, "new", 0},
        Planted{"empty_folder", nullptr, Planted::None, {"d/q.ppm", "d/r.ppm"}, "out", 0},
        // vexlane-cli effect d/q.ppm -o d: q.png beside q.ppm is not the run's to replace.
        Planted{"unrelated_beside_the_input", "d/q.png", Planted::File, {"d/q.ppm"}, "d", 1},
        Planted{"unrelated_second_output", "out/r.png", Planted::File, {"d/q.ppm", "d/r.ppm"}, "out", 1},
        Planted{"dangling_link", "out/q.png", Planted::Link, {"d/q.ppm", "d/r.ppm"}, "out", 1},
        Planted{"folder_of_that_name", "out/q.png", Planted::Folder, {"d/q.ppm"}, "out", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchOutputRerun, AnEarlierRunsResultsAreNotReplaced) {
    const std::string dir = scratchDir("cli_batch_rerun");
    writePpm(dir + "/q.ppm");
    const std::vector<std::string> args = {"effect", dir + "/q.ppm", "-o", dir + "/out", "0", "0", "3"};
    const CliResult first = runCli(args);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string made = bytesOf(dir + "/out/q.png");
    const CliResult second = runCli(args);
    EXPECT_EQ(second.code, 1) << second.err;
    EXPECT_NE(second.err.find(dir + "/out/q.png"), std::string::npos) << second.err;
    EXPECT_EQ(bytesOf(dir + "/out/q.png"), made);
}

TEST(BatchOutputSingle, OneFileCommandStillReplacesItsOutput) {
    // IN OUT names its output itself: writing it is what was asked.
    const std::string dir = scratchDir("cli_single_replace");
    writePpm(dir + "/q.ppm");
    ASSERT_TRUE(writeFileAtomically(dir + "/q.png", "old"));
    const CliResult r = runCli({"effect", dir + "/q.ppm", dir + "/q.png", "0", "0", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(document::readImage(dir + "/q.png").width(), 3);
}

}  // namespace
}  // namespace vx::test
