// Conf.ini of up to 1 MB on arbitrary bytes, through the loader the main window calls
// (loadSettings reads the program folder's file). What it reads must be what the same text
// parsed in memory gives, lie in the ranges the window relies on, and survive a save: writing the
// settings into the file's text and reading them back writes the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "core/base/ini.h"
#include "core/base/paths.h"
#include "core/document/settings.h"

namespace {

using vx::document::Settings;

bool same(const Settings& a, const Settings& b) {
    return a.window == b.window && a.bounds == b.bounds && a.viewPanelUnder == b.viewPanelUnder &&
           a.panelLeft == b.panelLeft && a.keepProportions == b.keepProportions && a.skins == b.skins &&
           a.effectPage == b.effectPage && a.skin == b.skin;
}

// The text a save writes for these settings over `text`.
std::string saved(std::string_view text, const Settings& s) {
    vx::IniFile ini = vx::IniFile::parse(text);
    vx::document::writeSettings(ini, s);
    return ini.toText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A program folder of our own, so the loader finds the file written here.
    static const std::string dir = [] {
        char tmpl[] = "/tmp/vx-fuzz-settings-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made) std::abort();
        vx::setProgramDir(made);
        return std::string(made);
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream f(dir + "/Conf.ini", std::ios::binary | std::ios::trunc);
        f.write(text.data(), std::streamsize(text.size()));
        if (!f) std::abort();
    }
    const Settings s = vx::document::loadSettings();
    if (!same(s, vx::document::readSettings(vx::IniFile::parse(text)))) std::abort();
    if (s.effectPage < 0 || s.effectPage > 6) std::abort();
    if (s.bounds && (s.bounds->width <= 0 || s.bounds->height <= 0)) std::abort();

    const std::string once = saved(text, s);
    const std::string twice = saved(once, vx::document::readSettings(vx::IniFile::parse(once)));
    if (once != twice) std::abort();
    return 0;
}
