#pragma once
// vexlane-cli decor: the decoration and template applies on a file, for scripts.
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// `decor KIND IN OUT ...` (KIND: template, collage, ...). Exit codes as the rest of the runner:
/// 0, 1 file error (nothing written), 2 usage. With parseOnly only the arguments are checked.
int runDecorCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool parseOnly = false);

}  // namespace vx::cli
