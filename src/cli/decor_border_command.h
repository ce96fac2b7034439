#pragma once
// vexlane-cli decor mask and decor border: the decoration page's apply on picture files, from IN
// as the base copy, with the controls at their defaults unless --set changes them.
//
//   vexlane-cli decor mask IN OUT MASK [--set MaskProc=0|1|2] [--home DIR] [--background R,G,B]
//   vexlane-cli decor border IN OUT [--set BRTop=5..95 BRBot=.. BRR=.. BRL=.. BRSO=R,G,B
//                            BorderProc=0|1|2 BordCont=0|1 BRSolid=1 BRTexture=1]
//                            [--texture FILE] [--home DIR] [--background R,G,B]
//
// One --set may be followed by further Name=Value words naming the command's controls.
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// The arguments after "decor mask". MASK is any readable picture; a name that is no file is
/// looked up in the program folder's Masks. Exit 0, 1 (a file that cannot be read or written:
/// nothing is written) or 2 (usage; nothing is read). parseOnly: check the line only.
int runDecorMaskCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        bool parseOnly = false);

/// The arguments after "decor border". --texture selects the texture fill (`BRTexture`) with that
/// picture (a name that is no file is looked up in the program folder's Textures); `BRTexture=1`
/// without --texture is a usage error. Exit codes as for the mask.
int runDecorBorderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                          bool parseOnly = false);

}  // namespace vx::cli
