// The module loader on a small module of the tests' own, copied into scratch folders that
// VEXLANE_MODULE_DIR points at.
#include "core/base/module_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Points VEXLANE_MODULE_DIR at `dir` while alive.
struct ModuleFolder {
    // setenv replaces a value already there, and the destructor removes the variable instead of
    // putting the old one back. The environment belongs to the whole process, so two of these must
    // not be alive at once.
    explicit ModuleFolder(const std::string& dir) { setenv("VEXLANE_MODULE_DIR", dir.c_str(), 1); }
    ~ModuleFolder() { unsetenv("VEXLANE_MODULE_DIR"); }
};

TEST(ModuleLoader, LoadsOnceForAllThreadsAndKeepsTheModule) {
    const std::string dir = test::scratchDir("module_loader_once");
    fs::copy_file(VX_LOADER_PROBE, dir + "/vexlane-probe.so");
    const ModuleFolder folder(dir);
    constexpr int kThreads = 8;
    // Sized before the threads start: thread i writes slot i alone and nothing reallocates, so the
    // results need no lock.
    std::vector<void*> entries(kThreads);
    std::vector<std::string> whys(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { entries[i] = moduleEntry("vexlane-probe.so", "vx_loader_probe", whys[i]); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(entries[0], nullptr) << whys[0];
    for (int i = 1; i < kThreads; ++i) EXPECT_EQ(entries[i], entries[0]) << "thread " << i << ": " << whys[i];
    // The entry comes back as a bare address, so it must be cast to the probe's real signature, no
    // arguments and an int* result, before the call.
    const int* value = reinterpret_cast<int* (*)()>(entries[0])();
    EXPECT_EQ(*value, 42);
    // Loaded once and kept: the file is not looked at again.
    fs::remove(dir + "/vexlane-probe.so");
    std::string why;
    // With the file gone a fresh load from this folder would fail, so the same address must come
    // from the module already held.
    EXPECT_EQ(moduleEntry("vexlane-probe.so", "vx_loader_probe", why), entries[0]) << why;
}

TEST(ModuleLoader, SaysWhyAModuleCannotBeUsed) {
    const std::string dir = test::scratchDir("module_loader_errors");
    // A name of its own, since vexlane-probe.so may still be held by this process from the test
    // above.
    fs::copy_file(VX_LOADER_PROBE, dir + "/vexlane-other.so");
    std::ofstream(dir + "/vexlane-junk.so") << "not a shared object";
    const ModuleFolder folder(dir);
    struct Case {
        const char* file;
        const char* entry;
        std::string why;  ///< how the reason starts
    };
    const Case cases[] = {
        {"vexlane-none.so", "vx_loader_probe", "is missing (looked in " + dir + ")"},
        {"vexlane-junk.so", "vx_loader_probe", "cannot be loaded: "},
        {"vexlane-other.so", "vx_no_such_entry", "at " + dir + "/vexlane-other.so has no entry vx_no_such_entry"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(moduleEntry(c.file, c.entry, why), nullptr) << c.file;
        // rfind with position 0 matches at the start only, which leaves the rest of the message
        // open.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.file << ": " << why;
    }
}

}  // namespace
}  // namespace vx
