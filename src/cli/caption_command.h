#pragma once
// vexlane-cli decor caption: one caption burnt into a picture, as the caption page's "Použít" does.
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// `decor caption IN OUT TEXT [--block] [--box X0,Y0,X1,Y1] [--set Name=Value ...]` (the arguments
/// after "decor caption"). Needs Qt's font engine: a QGuiApplication on the offscreen platform is
/// made for it (only for this command). Exit codes 0, 1 file error, 2 usage.
int runCaptionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool parseOnly = false);

}  // namespace vx::cli
