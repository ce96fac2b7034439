#pragma once
// vexlane-cli decor frame / decor accent: the frame generator and the accent frames on files.
//
//   vexlane-cli decor frame IN OUT PIECE [--set FWid=.. --set FSat=.. --set FHue=.. --set SaveProp=0|1
//                                        --set AdShad=0|1] [--home DIR] [--background R,G,B] [--threads N]
//   vexlane-cli decor accent IN OUT [--set AcKind=.. --set AccWidth=.. --set sRadioButton2=1 | AcCont=1 |
//                                   AcBlur=1] [--home DIR] [--background R,G,B] [--threads N]
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// The arguments after "decor frame". Exit 0 on success, 2 on a usage error (unknown option or
/// control, a value out of the control's range), 1 when IN or PIECE cannot be read or OUT cannot
/// be written; nothing is written on failure. With parseOnly nothing is read or written.
int runDecorFrame(const std::vector<std::string>& args, std::ostream& err, bool parseOnly = false);

/// The arguments after "decor accent", with the same exit statuses.
int runDecorAccent(const std::vector<std::string>& args, std::ostream& err, bool parseOnly = false);

}  // namespace vx::cli
