// The controls of the settings dialog and the panels: ranges, defaults, clamping, radio groups,
// the comics presets and the pencil panel's enabled states.
#include <gtest/gtest.h>

#include "core/gallery/effect_settings.h"

namespace vx::gallery {
namespace {

// Pins the contract of the settings controls, which are reached by name: a value goes in as a
// number, a colour or text and is read back through the matching getter or the settings field
// behind it. One table of expected ranges drives both the clamping test and the refusing test, so
// a changed range is edited once. The other tests cover choices that affect other controls, such
// as radio groups, the paper choice and the presets. Each test starts from default settings, so
// none depends on another's order.
struct RangeCase {
    const char* name;
    int page;  // -1: a panel control
    int min, max, def;
};

// Both ends are inclusive and the default must lie between them, since the tests write each end
// and expect to read it back unchanged.
const RangeCase kRanges[] = {
    {"SvetMode", 0, 0, 4, 1},      {"SvetBrid", 0, 1, 100, 30},     {"DarkBrid", 1, 40, 100, 80},
    {"DarkAllBrid", 1, 25, 100, 25}, {"ColorBrid", 2, -80, 80, 0},  {"ColorNat", 2, 0, 1, 0},
    {"GradientNat", 3, 0, 1, 0},   {"SpotDark", 4, 40, 150, 110},   {"SpotBrid", 4, 25, 100, 25},
    {"StarsDark", 5, 40, 150, 70}, {"StarsBrid", 5, 25, 100, 25},   {"AtmDark", 6, 0, 150, 0},
    {"BlurVal", -1, 2, 25, 2},     {"DeFoc", -1, 0, 1, 1},          {"NoiseLev", -1, 2, 225, 45},
    {"MosEl", -1, 1, 50, 25},      {"MosCont", -1, 0, 10, 1},       {"MosAA", -1, 0, 1, 1},
    {"CubPos", -1, 5, 400, 200},   {"Pencils", -1, 0, 2, 0},        {"PenDBrid", -1, 2, 95, 50},
    {"WoodBrid", -1, 2, 95, 50},   {"NaDav", -1, 0, 1, 0},          {"ComxBrid", -1, -100, 100, 0},
    {"ComxHue", -1, -100, 100, 2}, {"ComxMono", -1, 0, 1, 0},       {"ComxCont", -1, -100, 100, 2},
    {"ComxObvod", -1, 0, 1, 0},    {"SGlowCont", -1, -200, 200, 2}, {"SGlowSoft", -1, 0, 1, 0},
};

TEST(EffectSettings, RangesDefaultsAndClamping) {
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.name);
        const ControlInfo* info = findControl(c.name);
        // info is dereferenced below, so a missing name has to end the test here; the trace tells
        // which row it was.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->page, c.page);
        EXPECT_EQ(info->min, c.min);
        EXPECT_EQ(info->max, c.max);
        EXPECT_EQ(info->def, c.def);
        EffectSettings s;
        EXPECT_EQ(controlValue(s, c.name), c.def);  // the struct's defaults are the controls'
        // Going out of range still counts as success: SvetBrid set to 1100 reads back 100, and set
        // to -999 reads back 1. Only an unknown name returns false.
        ASSERT_TRUE(setControl(s, c.name, c.max + 1000));
        EXPECT_EQ(controlValue(s, c.name), c.max);
        ASSERT_TRUE(setControl(s, c.name, c.min - 1000));
        EXPECT_EQ(controlValue(s, c.name), c.min);
    }
    EffectSettings s;
    EXPECT_FALSE(setControl(s, "NoSuchControl", 1));
    EXPECT_FALSE(controlValue(s, "NoSuchControl").has_value());
}

TEST(EffectSettings, EveryNumericControlHasAnAccessorAndItsDefault) {
    const EffectSettings s;
    for (const ControlInfo& c : controls()) {
        // Colour and text controls have no integer value to compare. For the rest, a control
        // listed without an accessor yields an empty optional, which never equals its default, so
        // it fails here.
        if (c.kind == ControlKind::Colour || c.kind == ControlKind::Text) continue;
        EXPECT_EQ(controlValue(s, c.name), c.def) << c.name;
    }
}

TEST(EffectSettings, RadioGroupsChooseOneButton) {
    EffectSettings s;
    EXPECT_EQ(s.noise, NoiseKind::White);
    // Choosing one button has to clear the other, so NoiseW reads 0 without being set.
    setControl(s, "NoiseB", 1);
    EXPECT_EQ(s.noise, NoiseKind::Black);
    EXPECT_EQ(controlValue(s, "NoiseW"), 0);
    setControl(s, "NoiseB", 0);  // a radio button is not unchosen on its own
    EXPECT_EQ(s.noise, NoiseKind::Black);
    setControl(s, "MosR", 1);
    EXPECT_EQ(s.mosaic.cells, effects::MosaicSettings::Cells::Diamond);
}

TEST(EffectSettings, PaperChoiceEnablesTextureButtonOrPaperColour) {
    EffectSettings s;
    EXPECT_FALSE(textureButtonEnabled(s));
    EXPECT_TRUE(paperColourEnabled(s));
    // The two enabled states are not opposites: the default choice allows only the colour, this
    // one only the texture, and PenDSt neither.
    setControl(s, "PenDText", 1);
    EXPECT_TRUE(textureButtonEnabled(s));
    EXPECT_FALSE(paperColourEnabled(s));
    setControl(s, "PenDSt", 1);
    EXPECT_FALSE(textureButtonEnabled(s));
    EXPECT_FALSE(paperColourEnabled(s));
}

TEST(EffectSettings, ComicsPresetSetsTheFiveControls) {
    EffectSettings s;
    setControl(s, "ComixPreset", 4);  // "Barvení": ticks "Barvení", "Jas" 70
    EXPECT_TRUE(s.comics.outline);
    EXPECT_EQ(s.comics.brightness, 70);
    // The preset number records the last choice from the list, so it can differ from what the
    // controls now hold.
    setControl(s, "ComxBrid", 10);  // a slider afterwards leaves the preset list alone
    EXPECT_EQ(s.comicsPreset, 4);
    EXPECT_EQ(s.comics.brightness, 10);
}

TEST(EffectSettings, ColourControlsReadBackWhatWasSet) {
    struct Case {
        const char* name;
        Bgr def, set;
    };
    const Case cases[] = {{"PenCola", rgb(0, 0, 128), rgb(200, 10, 5)}, {"ZalCola", rgb(255, 255, 255), rgb(1, 2, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectSettings s;
        EXPECT_EQ(colourControlValue(s, c.name), c.def);
        ASSERT_TRUE(setColourControl(s, c.name, c.set));
        EXPECT_EQ(colourControlValue(s, c.name), c.set);
    }
    EffectSettings s;
    setColourControl(s, "PenCola", rgb(9, 9, 9));
    EXPECT_EQ(colourControlValue(s, "ZalCola"), rgb(255, 255, 255));  // the two boxes are apart
    // PenDBrid exists but is numeric, so the colour getter treats it like an unknown name.
    EXPECT_FALSE(colourControlValue(s, "PenDBrid").has_value());
    EXPECT_FALSE(colourControlValue(s, "Nothing").has_value());
}

TEST(EffectSettings, TextForms) {
    EffectSettings s;
    // The result is an error message, and an empty one means the text was accepted.
    EXPECT_EQ(setControlText(s, "DarkBrid", "60"), "");
    EXPECT_EQ(s.nightDarkness, 60);
    EXPECT_EQ(setControlText(s, "DarkBrid", "7"), "");  // clamped like the track bar
    EXPECT_EQ(s.nightDarkness, 40);
    EXPECT_EQ(setControlText(s, "PenCola", "10,20,30"), "");
    EXPECT_EQ(s.pencil.pencilColour, rgb(10, 20, 30));
    EXPECT_EQ(setControlText(s, "LoadPText", "/tmp/t.jpg"), "");
    EXPECT_EQ(s.pencil.texture, "/tmp/t.jpg");
    // The whole text must parse; a leading number is not enough.
    EXPECT_NE(setControlText(s, "DarkBrid", "6x"), "");
    EXPECT_NE(setControlText(s, "PenCola", "10,20"), "");
    // A colour channel above 255 is refused, whereas a number outside its range was clamped above.
    EXPECT_NE(setControlText(s, "PenCola", "10,20,300"), "");
    EXPECT_NE(setControlText(s, "Nothing", "1"), "");
    // Still the 40 left by the clamped "7", so the failed calls changed nothing.
    EXPECT_EQ(s.nightDarkness, 40);
}

// The command line refuses what the track bar would clamp: both ends pass, one beyond either end
// is refused with the range in the message and the settings as they were.
TEST(EffectSettings, RefusingOutOfRangeTextKeepsTheSettings) {
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.name);
        EffectSettings s;
        const EffectSettings before = s;
        // For DarkBrid these are 39 and 101, and the message must contain "40 to 100". Without the
        // Refuse argument the same texts would be clamped, as "7" is in TextForms.
        for (int bad : {c.min - 1, c.max + 1}) {
            const std::string why = setControlText(s, c.name, std::to_string(bad), OutOfRange::Refuse);
            EXPECT_NE(why.find(std::to_string(c.min) + " to " + std::to_string(c.max)), std::string::npos) << why;
            EXPECT_EQ(controlValue(s, c.name), controlValue(before, c.name));
        }
        // The same settings object goes on after the refusals, which also shows that a refused
        // text does not block later valid ones.
        for (int good : {c.min, c.max}) {
            EXPECT_EQ(setControlText(s, c.name, std::to_string(good), OutOfRange::Refuse), "");
            EXPECT_EQ(controlValue(s, c.name), good);
        }
    }
}

}  // namespace
}  // namespace vx::gallery
