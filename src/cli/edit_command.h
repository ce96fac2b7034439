#pragma once
// vexlane-cli edit: the editor's apply and the image-menu recipes on a file, for scripts.
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// `edit IN OUT COMMAND [ARG ...]`. Exit codes as the rest of the runner: 0, 1 file error, 2 usage.
/// With parseOnly the arguments are checked and nothing is read or written (0 or 2).
int runEditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool parseOnly = false);

}  // namespace vx::cli
