#pragma once
// vexlane-cli: operations and conversions on picture files, for scripts and batch work.
#include <iosfwd>
#include <vector>
#include <string>

namespace vx::cli {

/// Exit codes of the runner.
enum Exit : int { kOk = 0, kFileError = 1, kUsage = 2 };

/// Run with the arguments after the program name. Messages go to `err`, listings to `out`.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Parse and check a command line exactly as run() does, stopping where run() would read its
/// first picture: nothing is read, written or computed (listings such as `ops` still print).
/// kOk when run() would go on to the files, kUsage with the message on `err` otherwise. Options
/// that set process-wide state (--seed, --threads, --home) still set it.
int checkArguments(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx::cli
