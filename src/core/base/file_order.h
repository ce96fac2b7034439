#pragma once
// Folder listings in the order a file manager shows them: a raw directory listing has no useful
// order, and picture folders are numbered (2.jpg must come before 10.jpg).
#include <string>
#include <string_view>
#include <vector>

namespace vx {

/// File-manager order of two names (UTF-8): runs of digits compare by their value (2 before 10,
/// 02 beside 2), letters A-Z without regard to case, other bytes as they are; names equal in that
/// sense keep a fixed order by their bytes.
bool fileNameLess(std::string_view a, std::string_view b);

/// The names of the regular files in `folder`, in file-manager order; empty when it cannot be read.
std::vector<std::string> listFiles(const std::string& folder);

}  // namespace vx
