#pragma once
// Optional parts of the program that live in their own shared objects (the readers built on big
// outside libraries, the Qt caption drawing of vexlane-cli), loaded with dlopen the first time
// they are needed, so that a command which never meets such a file never pays for loading them.
#include <string>
#include <vector>

namespace vx {

/// The folders searched for a module, in order: the one VEXLANE_MODULE_DIR names when it is set
/// (and only that one), otherwise the executable's folder, then lib/vexlane beside the folder of
/// an installed executable (bin/../lib/vexlane).
std::vector<std::string> moduleFolders();

/// The address of `entryName` in the module file `fileName` ("vexlane-heif.so") from the first
/// of moduleFolders() that holds it. The module is opened once and stays loaded for the life of
/// the process; any thread may ask. nullptr when no folder has the file, it cannot be loaded
/// (a library it needs is not installed) or it lacks the entry: `why` then says which, in words
/// that fit after "the module vexlane-heif.so ".
void* moduleEntry(const std::string& fileName, const char* entryName, std::string& why);

}  // namespace vx
