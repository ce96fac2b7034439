#pragma once
// Runs vexlane-cli in-process and keeps what it printed; a scratch folder with an input picture.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::test {

struct CliResult {
    int code;
    std::string out, err;
};

inline CliResult runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::run(args, out, err);
    return {code, out.str(), err.str()};
}

/// A fresh scratch folder per test with `in` = a ramp picture of the given size as PNG.
class CliFixture : public ::testing::Test {
protected:
    void writeInput(int w, int h) {
        dir = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        in = dir + "/in.png";
        document::writeImage(in, rampImage(w, h));
    }
    std::string dir, in;
};

}  // namespace vx::test
