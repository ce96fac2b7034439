// vexlane-cli's command line on arbitrary arguments: the input's NUL-separated parts are the
// arguments as main() gets them (--home taken out first). Only the parse runs: checkArguments
// stops where a command would read its first picture, so nothing is read, written or computed.
// A command line is good (0) or a usage error (2) with a one-line message; anything else that
// comes out, and every sanitizer report, is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int threads = vx::threadCount();
    std::vector<std::string> args = {"vexlane-cli"};
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    if (size > 0) args.push_back(cur);

    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = vx::takeHomeOption(int(args.size()), argv.data());
    const std::vector<std::string> rest(argv.begin() + 1, argv.begin() + argc);

    std::ostringstream out, err;
    const int code = vx::cli::checkArguments(rest, out, err);
    const std::string e = err.str();
    if (code == vx::cli::kOk) {
        if (!e.empty()) std::abort();
    } else if (code == vx::cli::kUsage) {
        if (e.rfind("vexlane-cli: ", 0) != 0 || e.back() != '\n' || e.find('\n') != e.size() - 1) std::abort();
    } else {
        std::abort();  // the parse alone never meets a file
    }
    // Each input starts from the same process-wide state.
    vx::setProgramDir("");
    vx::setThreadCount(threads);
    return 0;
}
