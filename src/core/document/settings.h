#pragma once
// Conf.ini, section "Base": window state and bounds, panel sides, skin settings, the frame
// generator's keep-proportions flag and the first effect page. Read once when the main window is
// created, written once when it has agreed to close.
#include <optional>
#include <string>
#include <string_view>

#include "core/base/ini.h"
#include "core/base/rgb.h"

namespace vx::document {

/// Design size of the main window, centred on the desktop when no custom bounds apply.
inline constexpr int kDesignWidth = 981, kDesignHeight = 744;

struct WindowBounds {
    int left = 0, top = 0, width = kDesignWidth, height = kDesignHeight;
    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

/// The design size centred on a desktop of the given size (left/top negative when the desktop is
/// smaller than the design size; no overflow for any sizes).
WindowBounds designBounds(int desktopWidth, int desktopHeight);

/// The part of a screen a window may take (Qt's available geometry: the screen less its panels).
struct ScreenArea {
    int left = 0, top = 0, width = 0, height = 0;
};

/// Bounds read from Conf.ini made to fit `available`: a width or height larger than the area is
/// cut to the area's, then the window moves the least distance that puts it wholly inside (a
/// window already inside stays where it was). Any int values, no overflow. An area without
/// pixels (no screen) gives the design bounds centred on its corner.
WindowBounds fitToScreen(const WindowBounds& wanted, const ScreenArea& available);

enum class WindowState { Normal, Maximized, Minimized };

/// "Skinable": "Yes" skins on ("Povoleno" checked), "No" skins off ("Zakázané" checked), anything
/// else (or absent) skins on with neither item checked.
enum class SkinSwitch { On, Off, Unset };

struct Settings {
    /// Read: Maximized for "Max", otherwise Normal. Written: Maximized -> "Max" (Left/Top/Width/
    /// Height of the old file kept), Normal -> "Custom" with `bounds`, Minimized -> no Window key
    /// written (the old value stays).
    WindowState window = WindowState::Normal;
    /// Read: the bounds when Window is "Custom" and all four are whole numbers; otherwise none
    /// (the UI centres the design size, designBounds()). Written with "Custom": the window's
    /// normal-state bounds (required then; a missing value writes the design size at 0,0).
    std::optional<WindowBounds> bounds;
    bool viewPanelUnder = true;  ///< "ViewPana": only the integer 1 means under the image
    bool panelLeft = false;      ///< "Panel": "Left" docks the right-hand panel on the left
    bool keepProportions = true; ///< "SaveProp": only "No" unchecks "Zachovat poměr stran"
    SkinSwitch skins = SkinSwitch::Unset;  ///< written "No" when Off, else "Yes"
    int effectPage = 0;          ///< "MyTab": effect category page shown first (0..6)
    std::string skin;            ///< "Skin": skin name, empty = the default look
    /// "Color": written only (the view's background colour at closing), never read back.
    Color color = RGBToColor(rgb(128, 128, 128));

    bool skinsOn() const { return skins != SkinSwitch::Off; }
};

/// Settings from the "Base" section; missing keys give the defaults. Texts compare exactly.
Settings readSettings(const IniFile& ini);
/// Write into `ini` (the old file's contents): section "Base" is rebuilt in the order Window
/// (Left, Top, Width, Height), Color, Skin, ViewPana, Panel, SaveProp, Skinable, MyTab, keeping
/// the old Window and bounds where the window state says so; other keys and sections stay.
void writeSettings(IniFile& ini, const Settings& s);

/// Colour text: the identifier for the standard colours ("clGray", "clSkyBlue", ...), otherwise
/// "$" + 8 upper-case hex digits of 0x00BBGGRR ("$00A0B0C0").
std::string colorToText(Color c);

/// Where a settings file of the program (Conf.ini, Recent.lst) lives. Writing: the program folder
/// when it can be written, else vx::userConfigDir() (created on demand). Reading: the program
/// folder's file, unless the program folder cannot be written and the user folder holds the file
/// (the copy this program wrote there last time is the newer one).
std::string settingsReadPath(std::string_view fileName);
std::string settingsWritePath(std::string_view fileName);

inline constexpr std::string_view kConfFileName = "Conf.ini";

/// Conf.ini from settingsReadPath (missing file: defaults).
Settings loadSettings();
/// Read the current file, writeSettings, save to settingsWritePath. False when it cannot be written.
bool saveSettings(const Settings& s);

}  // namespace vx::document
