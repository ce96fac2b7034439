/*
 * Turns the "Base" section of an IniFile into a Settings value and back, and places the window on
 * the screen. Reading replaces unusable values with defaults, while writing merges the new values
 * over the old section and rebuilds the whole file in a fixed key order. loadSettings and
 * saveSettings join this to the path functions, which choose between the program folder and the
 * user's folder.
 */
#include "settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/paths.h"

namespace vx::document {
namespace {

constexpr std::string_view kSection = "Base";

// Lets writeSettings recognise its section and keys however the old file spells their case. The
// casts matter because tolower is undefined for negative char values.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct NamedColor {
    const char* name;
    Color value;  // 0x00BBGGRR
};
constexpr std::array<NamedColor, 20> kNamedColors{{
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},     {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},     {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

// The keys this program writes, in the order it writes them.
constexpr std::array<std::string_view, 12> kOrder{"Window", "Left", "Top", "Width", "Height", "Color",
                                                  "Skin", "ViewPana", "Panel", "SaveProp", "Skinable", "MyTab"};

}  // namespace

// The division truncates toward zero: a 1920 x 1080 desktop gives left 939 / 2 = 469 and top 336 /
// 2 = 168, and a 0 x 0 one gives -490 and -372.
WindowBounds designBounds(int desktopWidth, int desktopHeight) {
    // 64-bit: a desktop width near INT_MIN minus the design width would wrap in int.
    return {int((int64_t(desktopWidth) - kDesignWidth) / 2), int((int64_t(desktopHeight) - kDesignHeight) / 2),
            kDesignWidth, kDesignHeight};
}

WindowBounds fitToScreen(const WindowBounds& wanted, const ScreenArea& available) {
    if (available.width <= 0 || available.height <= 0) {
        // Centring on a 0 x 0 desktop yields offsets of half the design size, so adding the corner
        // centres the window on it: a corner at 100,100 gives -390,-272.
        const WindowBounds d = designBounds(0, 0);
        return {int(std::clamp<int64_t>(int64_t(available.left) + d.left, INT_MIN, INT_MAX)),
                int(std::clamp<int64_t>(int64_t(available.top) + d.top, INT_MIN, INT_MAX)), d.width, d.height};
    }
    // One axis at a time, in 64 bits: the area's far edge and the window's may both pass INT_MAX.
    // The result lies inside the area, so it fits an int again.
    auto fit = [](int start, int size, int areaStart, int areaSize, int& outStart, int& outSize) {
        // The early return above guarantees areaSize is at least 1, which clamp needs for its
        // bounds to be in order. A zero or negative size becomes 1.
        const int64_t n = std::clamp<int64_t>(size, 1, areaSize);
        // Since n never exceeds areaSize, hi is never below lo. For an area from 0 to 1920, a
        // window 981 wide starting at 1500 has hi = 939 and moves there.
        const int64_t lo = areaStart, hi = int64_t(areaStart) + areaSize - n;
        outStart = int(std::clamp<int64_t>(start, lo, hi));
        outSize = int(n);
    };
    WindowBounds b;
    fit(wanted.left, wanted.width, available.left, available.width, b.left, b.width);
    fit(wanted.top, wanted.height, available.top, available.height, b.top, b.height);
    return b;
}

std::string colorToText(Color c) {
    // Clearing the top byte first lets a colour with stray high bits still match a name, and makes
    // the hex form start with "$00".
    c &= 0x00FFFFFF;
    for (const NamedColor& n : kNamedColors)
        if (n.value == c) return n.name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
    return buf;
}

Settings readSettings(const IniFile& ini) {
    Settings s;
    const std::string window = ini.readString(kSection, "Window");
    if (window == "Max") {
        s.window = WindowState::Maximized;
    } else if (window == "Custom") {
        // value() is used here so that a missing key can be told from one that is present; one
        // missing key discards all four bounds.
        const auto l = ini.value(kSection, "Left"), t = ini.value(kSection, "Top");
        const auto w = ini.value(kSection, "Width"), h = ini.value(kSection, "Height");
        std::optional<int> li, ti, wi, hi;
        if (l && t && w && h) {
            li = parseIntLenient(*l);
            ti = parseIntLenient(*t);
            wi = parseIntLenient(*w);
            hi = parseIntLenient(*h);
        }
        // Anything that is not four whole numbers, or an empty window, falls back to the design
        // bounds: the window must start whatever the file says.
        if (li && ti && wi && hi && *wi > 0 && *hi > 0) s.bounds = WindowBounds{*li, *ti, *wi, *hi};
    }
    s.viewPanelUnder = ini.readInteger(kSection, "ViewPana", 1) == 1;
    s.panelLeft = ini.readString(kSection, "Panel") == "Left";
    s.keepProportions = ini.readString(kSection, "SaveProp") != "No";
    // Any other text leaves the Unset default, which skinsOn() counts as on.
    if (const auto sk = ini.value(kSection, "Skinable")) {
        if (*sk == "Yes") s.skins = SkinSwitch::On;
        else if (*sk == "No") s.skins = SkinSwitch::Off;
    }
    // A page index outside the seven category pages would select no page at all.
    const int tab = ini.readInteger(kSection, "MyTab", 0);
    s.effectPage = tab >= 0 && tab <= 6 ? tab : 0;
    s.skin = ini.readString(kSection, "Skin");
    return s;
}

// Fills v, whose indices follow kOrder, then builds a new file from it. Reordering kOrder means
// renumbering the assignments below.
void writeSettings(IniFile& ini, const Settings& s) {
    // New values; an absent entry keeps what the old file had (or nothing).
    std::array<std::optional<std::string>, kOrder.size()> v;
    auto old = [&](std::string_view key) { return ini.value(kSection, key); };
    // Starting from the old values is what preserves them: a minimized window passes both branches
    // below and keeps v[0] to v[4], a maximized one replaces only v[0].
    for (size_t i = 0; i < kOrder.size(); ++i) v[i] = old(kOrder[i]);
    if (s.window == WindowState::Maximized) {
        v[0] = std::string("Max");
    } else if (s.window == WindowState::Normal) {
        const WindowBounds b = s.bounds.value_or(WindowBounds{});
        v[0] = std::string("Custom");
        v[1] = std::to_string(b.left);
        v[2] = std::to_string(b.top);
        v[3] = std::to_string(b.width);
        v[4] = std::to_string(b.height);
    }
    v[5] = colorToText(s.color);
    v[6] = s.skin;
    v[7] = std::to_string(s.viewPanelUnder ? 1 : 0);
    v[8] = std::string(s.panelLeft ? "Left" : "Right");
    v[9] = std::string(s.keepProportions ? "Yes" : "No");
    // Unset is written as "Yes", so the next read returns On.
    v[10] = std::string(s.skinsOn() ? "Yes" : "No");
    v[11] = std::to_string(s.effectPage);

    // Rebuild so the keys stand in the written order; keys and sections we do not know stay.
    IniFile out;
    auto writeBase = [&] {
        for (size_t i = 0; i < kOrder.size(); ++i)
            if (v[i]) out.writeString(kSection, kOrder[i], *v[i]);
        // Unknown keys follow the known ones. Skipping ours without regard to case keeps an old
        // "window" from being written again after "Window".
        for (const std::string& k : ini.keys(kSection)) {
            bool ours = false;
            for (std::string_view o : kOrder) ours = ours || iequal(k, o);
            if (!ours) out.writeString(kSection, k, *ini.value(kSection, k));
        }
    };
    bool baseDone = false;
    for (const std::string& sec : ini.sections()) {
        if (iequal(sec, kSection)) {
            writeBase();
            baseDone = true;
            continue;
        }
        for (const std::string& k : ini.keys(sec)) out.writeString(sec, k, *ini.value(sec, k));
    }
    // A file without the section, such as an empty one, gets it at the end.
    if (!baseDone) writeBase();
    // Replaced only now, because the loops above still read the old contents from ini.
    ini = std::move(out);
}

std::string settingsWritePath(std::string_view fileName) {
    const std::string dir = programDir();
    if (isWritableDir(dir)) return dir + "/" + std::string(fileName);
    const std::string user = userConfigDir();
    std::error_code ec;
    // With the error code, a failed creation does not throw; the path is returned either way.
    std::filesystem::create_directories(user, ec);
    return user + "/" + std::string(fileName);
}

std::string settingsReadPath(std::string_view fileName) {
    const std::string dir = programDir();
    const std::string own = dir + "/" + std::string(fileName);
    // The same test as in settingsWritePath, so a file saved to the user folder is found again.
    // Until one exists there, the program folder's file is read.
    if (!isWritableDir(dir)) {
        const std::string user = userConfigDir() + "/" + std::string(fileName);
        std::error_code ec;
        if (std::filesystem::is_regular_file(user, ec)) return user;
    }
    return own;
}

Settings loadSettings() { return readSettings(IniFile::load(settingsReadPath(kConfFileName))); }

bool saveSettings(const Settings& s) {
    // Loading first gives writeSettings the old entries to carry over. The two paths can differ:
    // with a read-only program folder, the first save reads that folder's file and writes the
    // merged result to the user folder.
    IniFile ini = IniFile::load(settingsReadPath(kConfFileName));
    writeSettings(ini, s);
    return ini.save(settingsWritePath(kConfFileName));
}

}  // namespace vx::document
