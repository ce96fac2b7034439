#include <gtest/gtest.h>

#include "core/editor/edit.h"
#include "editor_fixture.h"

namespace vx::editor {
namespace {

struct CropCase {
    int w, h;
    double ratio;
    int x, y, sw, sh;
};

TEST(CropSelection, InitialRectangleFivePercentOfTheWidth) {
    const CropCase cases[] = {
        {1000, 600, -1, 50, 50, 900, 500},   // (50, 50)-(950, 550)
        {1000, 600, 0, 50, 50, 900, 500},
        {600, 1000, -1, 30, 30, 540, 940},   // also vertically from the width
        {100, 100, -1, 5, 5, 90, 90},
        {30, 30, -1, 2, 2, 26, 26},          // Round(1.5) = 2
        {50, 20, -1, 2, 2, 46, 16},          // Round(2.5) = 2, halves to even
        {10, 10, -1, 0, 0, 10, 10},          // Round(0.5) = 0
        {1, 1, -1, 0, 0, 1, 1},
        // Margins that meet: corners put in order, clipped, the whole side when nothing is left.
        {2000, 150, -1, 100, 50, 1800, 50},  // y from 100 to 50 becomes 50..100
        {2000, 200, -1, 100, 0, 1800, 200},  // y 100..100 is empty: whole height
        // A fixed ratio kept from an earlier visit: height Round(ratio * width) ...
        {1000, 600, 0.5, 50, 50, 900, 450},
        // ... and when that passes the bottom, the height stops there and the right edge moves in.
        {1000, 600, 1, 50, 50, 550, 550},
        {1000, 600, 0.618, 50, 50, 890, 550},  // 556 > 550: width Round(550 / 0.618) = 890
    };
    for (const CropCase& c : cases) {
        const imageops::Selection s = initialCropSelection(c.w, c.h, c.ratio);
        EXPECT_EQ(s.x, c.x) << c.w << 'x' << c.h << " r " << c.ratio;
        EXPECT_EQ(s.w, c.sw) << c.w << 'x' << c.h << " r " << c.ratio;
        EXPECT_EQ(s.h, c.sh) << c.w << 'x' << c.h << " r " << c.ratio;
        EXPECT_EQ(s.y, c.y) << c.w << 'x' << c.h;
        EXPECT_TRUE(s.valid());
    }
}

TEST(CropSelection, ProportionIsSetOnEveryChangeAndKeptForTheNextVisit) {
    document::Document doc;
    test::load(doc, Image::filled(1000, 600, rgb(1, 2, 3)));
    EditorState st;
    selectTab(st, doc, kTabCrop);  // "Bezplatný": free
    EXPECT_EQ(st.crop.aspectRatio, -1);
    setProportion(st, 2);
    EXPECT_EQ(st.crop.aspectRatio, 0.618);
    setPortrait(st, true);
    EXPECT_EQ(st.crop.aspectRatio, 1.618);
    EXPECT_EQ(st.crop.selection->h, 500);  // the ratio does not reshape the selection at once
    setProportion(st, -1);                      // no item: nothing changes
    EXPECT_EQ(st.crop.aspectRatio, 1.618);

    setProportion(st, 1);  // square
    selectTab(st, doc, kTabBasic);
    EXPECT_FALSE(st.crop.selection.has_value());
    selectTab(st, doc, kTabCrop);  // the square ratio shapes the new rectangle
    EXPECT_EQ(st.crop.selection->w, 550);
    EXPECT_EQ(st.crop.selection->h, 550);
}

}  // namespace
}  // namespace vx::editor
