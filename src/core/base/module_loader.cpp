#include "module_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "paths.h"

namespace vx {
namespace {

std::mutex gMutex;
// Entries of the modules loaded so far, by the file's full path. Never unloaded: the pictures
// and text a module made may still point into it, and loading again would cost what we saved.
std::map<std::string, void*>& loaded() {
    static std::map<std::string, void*> entries;
    return entries;
}

}  // namespace

std::vector<std::string> moduleFolders() {
    if (const char* e = std::getenv("VEXLANE_MODULE_DIR"); e && *e) return {e};
    const std::filesystem::path exe = executableDir();
    return {exe.string(), (exe.parent_path() / "lib" / "vexlane").string()};
}

void* moduleEntry(const std::string& fileName, const char* entryName, std::string& why) {
    const std::vector<std::string> folders = moduleFolders();
    std::lock_guard lock(gMutex);
    for (const std::string& folder : folders) {
        const std::string path = (std::filesystem::path(folder) / fileName).string();
        if (auto it = loaded().find(path); it != loaded().end()) return it->second;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // Every symbol bound now: a library that changed under the module is reported here,
        // not as a process that dies in the middle of reading a picture.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* text = dlerror();
            why = "cannot be loaded: " + std::string(text ? text : path);
            return nullptr;
        }
        void* entry = dlsym(handle, entryName);
        if (!entry) {
            why = "at " + path + " has no entry " + entryName;
            dlclose(handle);
            return nullptr;
        }
        loaded().emplace(path, entry);
        return entry;
    }
    why = "is missing (looked in";
    for (size_t i = 0; i < folders.size(); ++i) why += (i ? ", " : " ") + folders[i];
    why += ")";
    return nullptr;
}

}  // namespace vx
