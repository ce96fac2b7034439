#include <gtest/gtest.h>

#include <string>

#include "core/editor/edit.h"

namespace vx::editor {
namespace {

struct AngleCase {
    const char* text;
    int angle;
};

TEST(AngleText, ReadsAnIntegerOrZeroAndLimitsIt) {
    const AngleCase cases[] = {
        {"0", 0},       {"45", 45},     {"-30", -30},  {"+7", 7},       {"  12", 12},   // blanks before, sign
        {"180", 180},   {"181", 180},   {"500", 180},  {"-500", -180},  {"-180", -180},
        {"abc", 0},     {"", 0},        {"-", 0},      {"12a", 0},      {"1.5", 0},     // not integers
        {"12 ", 0},     {"1e3", 0},     {"99999999999", 0},  // past int: not an integer either
    };
    for (const AngleCase& c : cases) EXPECT_EQ(angleFromText(c.text), c.angle) << '"' << c.text << '"';
}

TEST(Proportions, TableGivesHeightOverWidth) {
    struct Row {
        int proportion;
        double landscape, portrait;
    };
    const Row rows[] = {{0, -1, -1},      {1, 1, 1},      {2, 0.618, 1.618}, {3, 0.69, 1.45},
                        {4, 0.667, 1.5},  {5, 0.714, 1.4}, {6, 0.75, 1.34},  {7, 0.5625, 1.78}};
    for (const Row& r : rows) {
        EXPECT_EQ(cropAspectRatio(r.proportion, false), r.landscape) << r.proportion;
        EXPECT_EQ(cropAspectRatio(r.proportion, true), r.portrait) << r.proportion;
    }
    EXPECT_STREQ(kProportions[0].caption, "Bezplatný");
    EXPECT_STREQ(kProportions[5].caption, "Foto 3 x 4");
    EXPECT_STREQ(kProportions[7].caption, "Rozměr obrazovky 16:9");
    EXPECT_FALSE(cropAspectRatio(-1, false).has_value());  // no item chosen
    EXPECT_FALSE(cropAspectRatio(8, true).has_value());
}

TEST(EditControls, SlidersClampToTheirRangeAndFireOnlyOnChange) {
    EditorState st;
    st.preview.build(Image::filled(4, 4, rgb(10, 20, 30)));
    EXPECT_TRUE(setSlider(st, Slider::Hue, 500));
    EXPECT_EQ(st.settings.hue, 180);
    EXPECT_FALSE(setSlider(st, Slider::Hue, 181));  // limits to the value it already has
    EXPECT_TRUE(setSlider(st, Slider::Red, -999));
    EXPECT_EQ(st.settings.red, -250);
    EXPECT_TRUE(setSlider(st, Slider::Contrast, 101));
    EXPECT_EQ(st.settings.contrast, 100);
}

TEST(EditControls, AngleTextAndAngleSliderFollowEachOther) {
    EditorState st;
    st.preview.build(Image::filled(4, 4, rgb(10, 20, 30)));
    // The angle box as the page handles it: the text read by angleFromText moves the slider, and
    // a slider that really moves writes its limited value back into the text.
    auto typeAngle = [&](const std::string& text) {
        st.angleText = text;
        return setSlider(st, Slider::Angle, angleFromText(text));
    };
    EXPECT_TRUE(typeAngle("500"));
    EXPECT_EQ(st.settings.angle, 180);
    EXPECT_EQ(st.angleText, "180");
    EXPECT_TRUE(typeAngle("abc"));
    EXPECT_EQ(st.settings.angle, 0);
    EXPECT_EQ(st.angleText, "0");
    EXPECT_TRUE(setSlider(st, Slider::Angle, 90));  // "90 CW"
    EXPECT_EQ(st.settings.angle, 90);
    EXPECT_EQ(st.angleText, "90");
    EXPECT_TRUE(setSlider(st, Slider::Angle, -90));  // "90 CCW "
    EXPECT_EQ(st.settings.angle, -90);
    EXPECT_EQ(st.angleText, "-90");
    // A text that limits to the value the slider already has leaves it still: nothing is
    // written back.
    EXPECT_TRUE(typeAngle("500"));
    EXPECT_FALSE(typeAngle("400"));
    EXPECT_EQ(st.settings.angle, 180);
    EXPECT_EQ(st.angleText, "400");
}

TEST(EditControls, ResetKeepsProportionAndSelection) {
    EditorState st;
    st.preview.build(Image::filled(4, 4, rgb(10, 20, 30)));
    st.settings.proportion = 3;
    st.settings.portrait = true;
    st.settings.tab = kTabCrop;
    st.crop.selection = imageops::Selection::rect(1, 1, 2, 2);
    st.crop.aspectRatio = 1.45;
    for (int i = 0; i < kSliderCount; ++i) setSlider(st, static_cast<Slider>(i), 7);
    resetSliders(st);
    for (int i = 0; i < kSliderCount; ++i) EXPECT_EQ(sliderValue(st.settings, static_cast<Slider>(i)), 0) << i;
    EXPECT_EQ(st.angleText, "0");
    EXPECT_EQ(st.settings.proportion, 3);
    EXPECT_TRUE(st.settings.portrait);
    ASSERT_TRUE(st.crop.selection.has_value());
    EXPECT_EQ(st.crop.selection->w, 2);
    EXPECT_EQ(st.crop.aspectRatio, 1.45);
}

}  // namespace
}  // namespace vx::editor
