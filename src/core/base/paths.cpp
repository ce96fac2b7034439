/*
 * Works out the folders the program reads from and keeps its settings in. The program folder comes
 * from an override, then VEXLANE_HOME, then the executable's own folder, and is decided afresh on
 * each call, so takeHomeOption should run before paths are built.
 */
#include "paths.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace vx {
namespace {

std::mutex gMutex;
std::string gOverride;

std::string exeDir() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return p.parent_path().string();
}

std::string stripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string executableDir() {
    // Resolved once, so the current-directory fallback does not shift if the process changes
    // directory later.
    static const std::string dir = exeDir();
    return dir;
}

std::string programDir() {
    std::lock_guard lk(gMutex);
    if (!gOverride.empty()) return gOverride;
    if (const char* e = std::getenv("VEXLANE_HOME"); e && *e) return stripSlash(e);
    return executableDir();
}

void setProgramDir(const std::string& dir) {
    std::lock_guard lk(gMutex);
    gOverride = dir.empty() ? std::string() : stripSlash(dir);
}

// Accepts Windows-style separators: "\skins\a.ini" becomes "skins/a.ini" under the program folder.
std::string programPath(const std::string& relative) {
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\') c = '/';
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    return programDir() + "/" + rel;
}

// Closes the gaps in argv in place and returns the new count: "prog --home /d a.png" leaves "prog
// a.png" and returns 2. A trailing "--home" without a value stays in the list.
int takeHomeOption(int argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            setProgramDir(argv[++i]);
            continue;
        }
        if (std::strncmp(argv[i], "--home=", 7) == 0) {
            setProgramDir(argv[i] + 7);
            continue;
        }
        argv[out++] = argv[i];
    }
    if (out < argc) argv[out] = nullptr;
    return out;
}

std::string userConfigDir() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/vexlane";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/vexlane";
    return "/tmp/vexlane";
}

// Creating a file in a folder takes both write and search permission.
bool isWritableDir(const std::string& dir) { return !dir.empty() && ::access(dir.c_str(), W_OK | X_OK) == 0; }

}  // namespace vx
