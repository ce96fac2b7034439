// The effect catalogue's buttons: layout, captions and where each one leads.
#include <gtest/gtest.h>

#include "core/gallery/catalogue.h"
#include "core/gallery/variant_table.h"

namespace vx::gallery {
namespace {

TEST(Catalogue, EightPictureButtonsThenClose) {
    struct Row {
        int row, column;
        const char* caption;
        CatalogueTarget target;
        int category;
    };
    using T = CatalogueTarget;
    const Row expected[] = {
        {1, 1, "Osvětlení", T::EffectsCategory, 1}, {1, 2, "Barva", T::EffectsCategory, 0},
        {1, 3, "Základní", T::EffectsCategory, 3},  {1, 4, "Geometrické", T::EffectsCategory, 2},
        {2, 1, "Celek", T::EffectsCategory, 4},     {2, 2, "Umělecký", T::EffectsCategory, 5},
        {2, 3, "Příroda", T::EffectsCategory, 6},   {2, 4, "Montáž", T::Montage, -1},
        {3, 4, "Zavřít", T::Close, -1},
    };
    const auto buttons = catalogueButtons();
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CatalogueButton& b = buttons[i];
        EXPECT_EQ(b.row, expected[i].row);
        EXPECT_EQ(b.column, expected[i].column);
        EXPECT_STREQ(b.caption, expected[i].caption);
        EXPECT_EQ(b.target, expected[i].target);
        EXPECT_EQ(b.category, expected[i].category);
        // A category button carries its category's caption.
        if (b.target == T::EffectsCategory) {
            EXPECT_EQ(categoryIndex(b.caption), b.category);
        }
    }
}

}  // namespace
}  // namespace vx::gallery
