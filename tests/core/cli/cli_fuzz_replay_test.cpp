// The command lines of the fuzz_cli_args seeds and of the inputs it once broke us with, checked
// again: each is good or a usage error with a one-line message, never anything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(__FILE__).parent_path() / "../../../fuzz";

// The arguments of one input: its NUL-separated parts, --home taken out as main() does.
std::vector<std::string> argumentsOf(const std::string& bytes) {
    std::vector<std::string> parts = {"vexlane-cli"};
    std::string cur;
    for (char c : bytes) {
        if (c == '\0') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!bytes.empty()) parts.push_back(cur);
    std::vector<char*> argv;
    for (std::string& p : parts) argv.push_back(p.data());
    argv.push_back(nullptr);
    const int argc = takeHomeOption(int(parts.size()), argv.data());
    return std::vector<std::string>(argv.begin() + 1, argv.begin() + argc);
}

TEST(CliFuzzInputs, AreGoodOrAOneLineUsageError) {
    const int threads = threadCount();
    int replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = kFuzzDir / folder / "fuzz_cli_args";
        if (!fs::is_directory(dir)) continue;
        for (const auto& f : fs::directory_iterator(dir)) {
            std::ifstream in(f.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ostringstream out, err;
            const int code = cli::checkArguments(argumentsOf(bytes), out, err);
            const std::string e = err.str();
            SCOPED_TRACE(f.path().filename().string() + ": " + e);
            if (code == cli::kOk) {
                EXPECT_TRUE(e.empty());
            } else {
                EXPECT_EQ(code, cli::kUsage);
                EXPECT_EQ(e.rfind("vexlane-cli: ", 0), 0u);
                EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line";
            }
            setProgramDir("");
            setThreadCount(threads);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "the seeds are found";
}

}  // namespace
}  // namespace vx::test
