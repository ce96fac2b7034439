/*
 * Checks how settings travel between Conf.ini text and the Settings struct, and how stored window
 * bounds are made usable on a screen. Most tests stay in memory: text is parsed and read, or
 * settings are written over old text and the result is inspected. Bounds are read as they stand
 * and fitted in a separate step, so extreme numbers are tested both in the file and in the
 * fitting. The final test goes through real files and has to set the program folder before saving
 * and loading.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "core/base/file_util.h"
#include "core/base/paths.h"
#include "core/document/settings.h"
#include "support/test_support.h"

namespace vx::document {
namespace {

Settings readText(const std::string& text) { return readSettings(IniFile::parse(text)); }

TEST(ConfIni, MissingKeysGiveDefaults) {
    const Settings s = readText("");
    EXPECT_EQ(s.window, WindowState::Normal);
    EXPECT_FALSE(s.bounds.has_value());
    EXPECT_TRUE(s.viewPanelUnder);
    EXPECT_FALSE(s.panelLeft);
    EXPECT_TRUE(s.keepProportions);
    EXPECT_EQ(s.skins, SkinSwitch::Unset);
    EXPECT_TRUE(s.skinsOn());
    EXPECT_EQ(s.effectPage, 0);
    EXPECT_TRUE(s.skin.empty());
    // The design size is centred: (1920 - 981) / 2 = 469.5, cut to 469, and (1080 - 744) / 2 =
    // 168.
    EXPECT_EQ(designBounds(1920, 1080), (WindowBounds{469, 168, 981, 744}));
}

TEST(ConfIni, ReadingRules) {
    struct Case {
        const char* text;
        bool under, left, keep;
        SkinSwitch skins;
        int tab;
    };
    // Each row sets a few keys and leaves the rest out, so the other columns check that a default
    // is not disturbed. Text values must match exactly, and an unusable value acts like a missing
    // key: MyTab=9 gives 0 while MyTab=4 is kept.
    const Case cases[] = {
        {"[Base]\nViewPana=0\n", false, false, true, SkinSwitch::Unset, 0},
        {"[Base]\nViewPana=7\n", false, false, true, SkinSwitch::Unset, 0},  // only 1 means under
        {"[Base]\nViewPana=1\nPanel=Left\n", true, true, true, SkinSwitch::Unset, 0},
        {"[Base]\nPanel=left\nSaveProp=No\n", true, false, false, SkinSwitch::Unset, 0},  // exact text
        {"[Base]\nSaveProp=no\nSkinable=Yes\n", true, false, true, SkinSwitch::On, 0},
        {"[Base]\nSkinable=No\nMyTab=4\n", true, false, true, SkinSwitch::Off, 4},
        {"[Base]\nSkinable=yes\nMyTab=9\n", true, false, true, SkinSwitch::Unset, 0},
        {"[Other]\nViewPana=0\n", true, false, true, SkinSwitch::Unset, 0},
    };
    for (const Case& c : cases) {
        const Settings s = readText(c.text);
        EXPECT_EQ(s.viewPanelUnder, c.under) << c.text;
        EXPECT_EQ(s.panelLeft, c.left) << c.text;
        EXPECT_EQ(s.keepProportions, c.keep) << c.text;
        EXPECT_EQ(s.skins, c.skins) << c.text;
        EXPECT_EQ(s.effectPage, c.tab) << c.text;
    }
}

TEST(ConfIni, WindowBoundsOnlyWhenCustomAndWhole) {
    // A negative Left is valid, since a window can stand on a screen to the left of the main one.
    Settings s = readText("[Base]\nWindow=Custom\nLeft=-4\nTop=10\nWidth=800\nHeight=600\nSkin=Vista\n");
    EXPECT_EQ(s.window, WindowState::Normal);
    ASSERT_TRUE(s.bounds.has_value());
    EXPECT_EQ(*s.bounds, (WindowBounds{-4, 10, 800, 600}));
    EXPECT_EQ(s.skin, "Vista");
    // Each text breaks one condition: a fraction, a non-number, a missing Height, a zero Width,
    // the wrong case of Custom, and a state other than Custom. One bad field discards the whole
    // rectangle, so no half-read bounds reach the window.
    for (const char* text : {"[Base]\nWindow=Custom\nLeft=1.5\nTop=10\nWidth=800\nHeight=600\n",
                             "[Base]\nWindow=Custom\nLeft=1\nTop=x\nWidth=800\nHeight=600\n",
                             "[Base]\nWindow=Custom\nLeft=1\nTop=1\nWidth=800\n",
                             "[Base]\nWindow=Custom\nLeft=1\nTop=1\nWidth=0\nHeight=600\n",
                             "[Base]\nWindow=custom\nLeft=1\nTop=1\nWidth=800\nHeight=600\n",
                             "[Base]\nWindow=Max\nLeft=1\nTop=1\nWidth=800\nHeight=600\n"})
        EXPECT_FALSE(readText(text).bounds.has_value()) << text;
    EXPECT_EQ(readText("[Base]\nWindow=Max\n").window, WindowState::Maximized);
}

struct FitCase {
    const char* name;
    WindowBounds wanted;
    ScreenArea area;
    WindowBounds fitted;
};
class FitToScreen : public ::testing::TestWithParam<FitCase> {};
// The position has to suit the size after shrinking: a width of 3000 becomes 1920, which leaves x
// = 0 as the one place that fits.
TEST_P(FitToScreen, KeepsTheWindowOnTheAvailableArea) {
    EXPECT_EQ(fitToScreen(GetParam().wanted, GetParam().area), GetParam().fitted);
}
constexpr int kMax = INT_MAX, kMin = INT_MIN;
// A window past an edge moves by just enough: 1500 + 960 passes 1920, so x becomes 1920 - 960 =
// 960. The rows near int's ends need sums wider than int, because kMax - 100 + 1000 does not fit
// in one. An area without size gets the design size centred on its corner, 981 / 2 = 490 to the
// left and 744 / 2 = 372 up; at kMin that would leave int's range, so the corner stays at kMin.
INSTANTIATE_TEST_SUITE_P(
    ConfIni, FitToScreen,
    ::testing::Values(
        FitCase{"inside_stays", {40, 30, 960, 730}, {0, 0, 1920, 1040}, {40, 30, 960, 730}},
        FitCase{"exactly_the_area", {0, 0, 1920, 1040}, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
        FitCase{"past_the_right_edge_moves_left", {1500, 30, 960, 730}, {0, 0, 1920, 1040}, {960, 30, 960, 730}},
        FitCase{"above_the_top_moves_down", {40, -200, 960, 730}, {0, 0, 1920, 1040}, {40, 0, 960, 730}},
        FitCase{"too_wide_shrinks_to_the_area", {10, 10, 3000, 730}, {0, 0, 1920, 1040}, {0, 10, 1920, 730}},
        FitCase{"area_with_panel_offset", {0, 0, 500, 400}, {64, 28, 1856, 1012}, {64, 28, 500, 400}},
        FitCase{"second_screen_at_negative_x", {-1500, 100, 800, 600}, {-1920, 0, 1920, 1080}, {-1500, 100, 800, 600}},
        // What a hand-edited Conf.ini can hold: int's ends, in every field.
        FitCase{"int_max_size", {0, 0, kMax, kMax}, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
        FitCase{"int_max_position", {kMax, kMax, 960, 730}, {0, 0, 1920, 1040}, {960, 310, 960, 730}},
        FitCase{"int_min_position", {kMin, kMin, 960, 730}, {0, 0, 1920, 1040}, {0, 0, 960, 730}},
        FitCase{"everything_at_int_max", {kMax, kMax, kMax, kMax}, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
        FitCase{"area_ending_past_int_max", {kMax, 0, kMax, 10}, {kMax - 100, 0, 1000, 100}, {kMax - 100, 0, 1000, 10}},
        FitCase{"area_at_int_min", {0, 0, 10, 10}, {kMin, kMin, 100, 100}, {kMin + 90, kMin + 90, 10, 10}},
        FitCase{"no_size_gets_one_pixel", {5, 5, 0, -3}, {0, 0, 100, 100}, {5, 5, 1, 1}},
        FitCase{"no_screen_gives_the_design_size", {5, 5, 700, 500}, {100, 100, 0, 0},
                {100 - 490, 100 - 372, kDesignWidth, kDesignHeight}},
        FitCase{"no_screen_at_int_min", {5, 5, 700, 500}, {kMin, kMin, -1, -1}, {kMin, kMin, kDesignWidth, kDesignHeight}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfIni, DesignBoundsDoNotOverflow) {
    // On a screen smaller than the design size the corner is negative: (800 - 981) / 2 = -90.5 is
    // cut towards zero to -90, and (600 - 744) / 2 = -72.
    EXPECT_EQ(designBounds(800, 600), (WindowBounds{-90, -72, 981, 744}));
    // INT_MIN - 981 is outside int, so the expected value is worked out in 64 bits; its half fits
    // in int again.
    EXPECT_EQ(designBounds(INT_MIN, INT_MIN), (WindowBounds{int((int64_t(INT_MIN) - 981) / 2),
                                                             int((int64_t(INT_MIN) - 744) / 2), 981, 744}));
    EXPECT_EQ(designBounds(INT_MAX, INT_MAX), (WindowBounds{(INT_MAX - 981) / 2, (INT_MAX - 744) / 2, 981, 744}));
}

TEST(ConfIni, ExtremeBoundsInTheFileFitTheScreen) {
    const Settings s = readText("[Base]\nWindow=Custom\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\n"
                                "Height=2147483647\n");
    ASSERT_TRUE(s.bounds.has_value());  // whole numbers: read as they are, fitted when applied
    // Both sizes shrink to the full screen, so whatever the position was, 0, 0 is the only corner
    // left.
    EXPECT_EQ(fitToScreen(*s.bounds, ScreenArea{0, 0, 1280, 1024}), (WindowBounds{0, 0, 1280, 1024}));
}

// Writes s over existing file text and returns the outcome, so a test can see which old keys are
// replaced, moved or kept.
std::string written(const std::string& old, const Settings& s) {
    IniFile ini = IniFile::parse(old);
    writeSettings(ini, s);
    return ini.toText();
}

TEST(ConfIni, WritesKeysInOrder) {
    Settings s;
    // With the window state left at its default of Normal, having bounds is what makes the writer
    // put Window=Custom and the four numbers.
    s.bounds = WindowBounds{10, 20, 900, 700};
    s.skin = "Office";
    s.viewPanelUnder = false;
    s.panelLeft = true;
    s.keepProportions = false;
    s.skins = SkinSwitch::Off;
    s.effectPage = 3;
    // Old keys in another order, and a key we do not know, which stays after ours.
    EXPECT_EQ(written("[Base]\nMyTab=1\nExtra=keep\nWindow=Max\n", s),
              "[Base]\r\nWindow=Custom\r\nLeft=10\r\nTop=20\r\nWidth=900\r\nHeight=700\r\nColor=clGray\r\n"
              "Skin=Office\r\nViewPana=0\r\nPanel=Left\r\nSaveProp=No\r\nSkinable=No\r\nMyTab=3\r\nExtra=keep\r\n");
}

TEST(ConfIni, MaximizedKeepsOldBoundsMinimizedKeepsOldWindow) {
    const std::string old = "[Base]\nWindow=Custom\nLeft=1\nTop=2\nWidth=3\nHeight=4\n";
    Settings s;
    s.window = WindowState::Maximized;
    // If these were written, the size to return to after maximizing would be lost; the old 1, 2,
    // 3, 4 must survive.
    s.bounds = WindowBounds{100, 100, 100, 100};  // not written while maximized
    IniFile a = IniFile::parse(written(old, s));
    EXPECT_EQ(a.readString("Base", "Window"), "Max");
    EXPECT_EQ(a.readString("Base", "Left"), "1");
    EXPECT_EQ(a.readString("Base", "Height"), "4");

    // A minimized window leaves even the Window key alone, so the next start does not depend on
    // having closed from the taskbar.
    s.window = WindowState::Minimized;
    IniFile b = IniFile::parse(written(old, s));
    EXPECT_EQ(b.readString("Base", "Window"), "Custom");
    EXPECT_EQ(b.readString("Base", "Width"), "3");
    // With no old text there is nothing to keep, so neither the state nor the bounds appear.
    IniFile c = IniFile::parse(written("", s));
    EXPECT_FALSE(c.hasKey("Base", "Window"));
    EXPECT_FALSE(c.hasKey("Base", "Left"));
    EXPECT_EQ(c.readString("Base", "Skinable"), "Yes");  // skins not switched off
}

TEST(ConfIni, ColourText) {
    // Red sits in the lowest byte and blue in the third, so 0x0000FF is red. A colour without a
    // name becomes $ and eight hex digits, as 0x000001 shows.
    EXPECT_EQ(colorToText(RGBToColor(rgb(128, 128, 128))), "clGray");
    EXPECT_EQ(colorToText(0x000000), "clBlack");
    EXPECT_EQ(colorToText(0x0000FF), "clRed");
    EXPECT_EQ(colorToText(0xF0CAA6), "clSkyBlue");
    EXPECT_EQ(colorToText(0xA4A0A0), "clMedGray");
    EXPECT_EQ(colorToText(RGBToColor(rgb(0xC0, 0xB0, 0xA0))), "$00A0B0C0");  // 00BBGGRR
    EXPECT_EQ(colorToText(0x000001), "$00000001");
}

TEST(ConfIni, SaveAndLoadThroughTheProgramFolder) {
    const std::string dir = test::scratchDir("conf");
    setProgramDir(dir);
    Settings s;
    s.bounds = WindowBounds{5, 6, 700, 500};
    // Letters outside ASCII check that the text encoding survives the trip through the file.
    s.skin = "Škin ü";
    s.effectPage = 6;
    s.skins = SkinSwitch::On;
    ASSERT_TRUE(saveSettings(s));
    EXPECT_EQ(settingsWritePath(kConfFileName), dir + "/Conf.ini");
    // Loading has to come before the program folder is reset, or it would look somewhere other
    // than where the save went.
    const Settings r = loadSettings();
    setProgramDir("");
    EXPECT_EQ(r.bounds, s.bounds);
    EXPECT_EQ(r.skin, s.skin);
    EXPECT_EQ(r.effectPage, 6);
    EXPECT_EQ(r.skins, SkinSwitch::On);
}

}  // namespace
}  // namespace vx::document
