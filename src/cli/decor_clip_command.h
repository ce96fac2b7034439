#pragma once
// vexlane-cli decor clip: clip-art layers on a file, placed as the mouse would place them, then
// the clip-art page's "Použít".
//
//   vexlane-cli decor clip IN OUT CLIP[@X,Y[,W,H]][%T] ... [--home DIR] [--background R,G,B] [--threads N]
//
// Each CLIP is a picture file (or a file name in the program folder's Decor), added in order at
// (X, Y) (default 0, 0) with the display size W x H (default its own) and `ClipTR` T (1..255,
// opacity 255 - T; without it the clip is opaque). The flatten covers every clip's extent, so a
// clip beyond the photo's edge enlarges the picture; uncovered area takes the background.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vx::cli {

/// One CLIP argument taken apart.
struct ClipPlacement {
    std::string file;
    int x = 0, y = 0;
    std::optional<int> width, height;  ///< both or neither
    std::optional<int> transparency;   ///< `ClipTR`
};
/// Parses CLIP[@X,Y[,W,H]][%T]: a trailing %T (digits only) and a trailing @... (digits, signs and
/// commas only) are split off; what is left is the file. Throws SceneUsage for a malformed
/// placement or T, sizes below 1 and T outside 1..255.
ClipPlacement parseClipPlacement(const std::string& text);

/// The arguments after "decor clip". Exit 0, 2 on a usage error (no CLIP, a malformed one, a
/// result larger than the readers accept), 1 when IN or a clip cannot be read or OUT cannot be
/// written; nothing is written on failure.
int runDecorClipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        bool parseOnly = false);

}  // namespace vx::cli
