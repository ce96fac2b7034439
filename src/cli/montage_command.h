#pragma once
// vexlane-cli montage: the blend montage on a file, as the montage page's "ANO" makes it.
//
//   vexlane-cli montage IN OUT [--set Name=Value ...] [--picture FILE | --ready N]
//                      [--home DIR] [--background R,G,B] [--threads N]
//
// --set names MixMethod, MixOp, MixPole, MixBlur, MixLa; --picture FILE takes that file (the
// page's "Ze souboru"); --ready N takes cell N of the montage-picture chooser (default: the cell
// it selects at start-up, or Data/Mix/7.jpg when it selects none).
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// Exit 0 on success, 2 on a usage error, 1 when IN, the montage picture or the oval mask cannot
/// be read or OUT cannot be written; nothing is written on failure. With parseOnly the command
/// line is checked and nothing is read or written.
int runMontageCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool parseOnly = false);

}  // namespace vx::cli
