// The variant table: captions, slot counts, panels, the settings-dialog page and the settings
// button, and the constants of the modes whose numbers are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/effects/combination.h"
#include "core/gallery/effect_settings.h"
#include "core/gallery/variant_table.h"
#include "gallery_fixture.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "support/test_support.h"

namespace vx::gallery {
namespace {

using test::sameImage;

// Compares the gallery's table with a hand-written list, then runs chosen variants and matches the
// pictures against direct calls to the image operations. A mode is addressed by numbers, category
// first and then mode, and a row's mode number is its position among the rows of its category in
// kRows, so reordering rows there changes what is checked. The worked-number tests go through run,
// which calls runVariant with default settings and the thumbnail flag under test.
struct ModeRow {
    int category;
    const char* caption;
    int slotCount;
    Panel panel;
};

// Every mode in list order, with the slot counts and panels as the gallery lists them.
const ModeRow kRows[] = {
    {0, "Odstín", 14, Panel::None},
    {0, "Barevnost", 14, Panel::None},
    {0, "Prolínání", 14, Panel::None},
    {0, "Nasycení", 14, Panel::None},
    {0, "Efektový filtr", 14, Panel::None},
    {1, "Noční osvětlení", 18, Panel::None},
    {1, "Standardní osvětlení", 14, Panel::None},
    {1, "Speciální osvětlení", 14, Panel::None},
    {1, "Barevné osvětlení", 14, Panel::None},
    {1, "Bodová světla a záblesky", 14, Panel::None},
    {2, "Rybí oko", 16, Panel::None},
    {2, "Zkroucení", 16, Panel::None},
    {2, "Vlna", 16, Panel::None},
    {3, "Jas", 12, Panel::None},
    {3, "Odchylka bílé", 12, Panel::None},
    {3, "Překlopit a otočit", 8, Panel::None},
    {3, "Efekt rozmazání", 0, Panel::Blur},
    {3, "Zrnitost", 0, Panel::Noise},
    {4, "Mozaika", 0, Panel::Mosaic},
    {4, "Kubismus", 0, Panel::Cubism},
    {4, "Kombinace", 12, Panel::None},
    {4, "Více fotografií", 12, Panel::None},
    {5, "Staré fotografie", 12, Panel::None},
    {5, "Kamenotisk", 12, Panel::None},
    {5, "Efekty textur", 12, Panel::None},
    {5, "Kreslící tužka", 0, Panel::Pencil},
    {5, "Výkon-práce", 0, Panel::Wood},
    {5, "Knižní ilustrace", 0, Panel::Comics},
    {5, "Žhnoucí okraje", 0, Panel::Glow},
    {6, "Měsíc a hvězdy", 12, Panel::None},
    {6, "Déšť a sníh", 12, Panel::None},
    {6, "Blesk a osvětlení", 12, Panel::None},
    {6, "Efekt noci", 12, Panel::None},
};

TEST(VariantTable, CategoriesInPageOrderWithTheirControls) {
    const char* captions[] = {"Barva", "Osvětlení", "Geometrické", "Základní", "Celek", "Umělecký", "Příroda"};
    const char* lists[] = {"ColorModa", "SvetoModa", "GeomModa", "BasaModa", "CompModa", "StyleModa", "NaturModa"};
    const char* grids[] = {"ColorPR", "SvetaPR", "GeomPR", "BasaPR", "CompPR", "StylePR", "NaturPR"};
    // The loop below indexes 0 to 6, so a wrong size has to end the test here.
    ASSERT_EQ(categories().size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_STREQ(categories()[size_t(k)].caption, captions[k]);
        EXPECT_STREQ(categories()[size_t(k)].modeList, lists[k]);
        EXPECT_STREQ(categories()[size_t(k)].grid, grids[k]);
        EXPECT_EQ(categoryIndex(captions[k]), k);
    }
    // An unknown caption gives -1 and does not fall back to a category.
    EXPECT_EQ(categoryIndex("Montáž"), -1);
}

TEST(VariantTable, EveryModeHasItsSlotCountPanelAndRuns) {
    size_t total = 0;
    // Rows seen so far in each category, which is also the next mode number: "Zrnitost" is the
    // fifth row of category 3, so it is looked up as mode 4.
    std::vector<int> position(7, 0);
    for (const ModeRow& r : kRows) {
        const int m = position[size_t(r.category)]++;
        SCOPED_TRACE(r.caption);
        const ModeInfo* mode = findMode(r.category, m);
        // Fatal, because the lines below dereference the pointer.
        ASSERT_NE(mode, nullptr);
        EXPECT_STREQ(mode->caption, r.caption);
        EXPECT_EQ(modeIndex(r.category, r.caption), m);
        EXPECT_EQ(mode->slotCount, r.slotCount);
        EXPECT_EQ(mode->panel, r.panel);
        // A thumbnail function must be present exactly when the mode has slots, while the
        // full-size function is required for panel modes too.
        EXPECT_EQ(mode->thumbnail != nullptr, r.slotCount > 0);
        EXPECT_NE(mode->full, nullptr);
        ++total;
    }
    // The counters now hold 5, 5, 3, 5, 4, 7 and 4 rows, so a mode added to the table without a
    // row in kRows fails here.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(categories()[size_t(k)].modes.size(), size_t(position[size_t(k)]));
    EXPECT_EQ(total, 33u);
    // Both lookups are one past the end: categories stop at 6, and category 2 has modes 0 to 2.
    EXPECT_EQ(findMode(7, 0), nullptr);
    EXPECT_EQ(findMode(2, 3), nullptr);
}

TEST(VariantTable, SetupPageAndSettingsButtonPerCategoryAndMode) {
    struct PageCase {
        int k, m, page;
    };
    const PageCase pages[] = {
        {0, 2, kPageGradient}, {1, 0, kPageDark}, {1, 1, kPageLight}, {1, 2, kPageLight},
        {1, 3, kPageColorLights}, {1, 4, kPageSpot}, {6, 0, kPageStars}, {6, 1, kPageAtmos}, {6, 2, kPageAtmos},
    };
    for (const PageCase& c : pages) EXPECT_EQ(settingsPage(c.k, c.m), c.page) << c.k << "," << c.m;
    EXPECT_STREQ(setupPageCaption(kPageDark), "Tma (noc)");
    // The enabled rule by category: "Barva" only for "Prolínání", "Osvětlení" always, "Příroda"
    // except "Efekt noci", the others never.
    for (int k = 0; k < 7; ++k)
        for (int m = 0; m < int(categories()[size_t(k)].modes.size()); ++m) {
            // Categories 2 to 5 keep this default. Below, mode 2 of category 0 is "Prolínání" and
            // mode 3 of category 6 is "Efekt noci".
            bool expected = false;
            if (k == 0) expected = m == 2;
            if (k == 1) expected = true;
            if (k == 6) expected = m != 3;
            EXPECT_EQ(settingsButtonEnabled(k, m), expected) << k << "," << m;
        }
}

TEST(VariantTable, ReadsNameOnlyExistingControls) {
    for (const CategoryInfo& c : categories())
        for (const ModeInfo& m : c.modes) {
            // The reads strings hold control names separated by spaces, so a misspelt name in the
            // table shows up as a null control.
            for (const std::string& n : readsList(m.thumbReads)) EXPECT_NE(findControl(n), nullptr) << m.caption << " " << n;
            for (const std::string& n : readsList(m.fullReads)) EXPECT_NE(findControl(n), nullptr) << m.caption << " " << n;
        }
    EXPECT_EQ(readsList("DarkBrid DarkAllBrid"), (std::vector<std::string>{"DarkBrid", "DarkAllBrid"}));
}

// ---- worked numbers -------------------------------------------------------------------------

Image run(Image img, int k, int m, int v, bool thumbnail) {
    // The context stores only a pointer to these settings, so they must live until runVariant
    // returns.
    const EffectSettings s;
    RunContext ctx;
    ctx.thumbnail = thumbnail;
    ctx.settings = &s;
    // Non-fatal because a fatal gtest assertion cannot be used in a function that returns a value.
    // After a failure the picture is still returned and the caller's comparison runs.
    EXPECT_TRUE(runVariant(img, k, m, v, ctx).ok());
    return img;
}

TEST(VariantTable, HueModeAngles) {
    // 30 i - 195: variant 6 is -15, variant 7 is 15, variant 13 is 195.
    const Image photo = test::smallPhoto();
    // Variants 0 and 13 are the two ends of the range. No variant gives angle 0, since 30 i = 195
    // would need i = 6.5.
    const std::pair<int, int> cases[] = {{6, -15}, {7, 15}, {13, 195}, {0, -195}};
    for (auto [v, angle] : cases)
        for (bool thumb : {true, false}) {
            Image expected = photo;
            imageops::AdjustTint(expected, angle);
            // If the tint left the photo as it was, a variant that did nothing would pass the
            // comparison below.
            ASSERT_FALSE(expected.sameAs(photo));
            EXPECT_TRUE(sameImage(expected, run(photo, 0, 0, v, thumb), "odstin")) << v;
        }
}

TEST(VariantTable, ColourizeModeVariants0And13) {
    const Image photo = test::smallPhoto();
    const struct {
        int v, hue, sat;
    } cases[] = {{0, -195, 20}, {13, 195, 150}};
    for (auto c : cases) {
        Image expected = photo;
        imageops::Colorize(expected, c.hue, c.sat, 1.5);
        EXPECT_TRUE(sameImage(expected, run(photo, 0, 1, c.v, false), "barevnost")) << c.v;
    }
}

TEST(VariantTable, WaveModeThumbnailAndFullSizeNumbers) {
    // Thumbnail 200 wide, variant 0: amplitude 200 / 10 = 20, wavelength round(166.67) = 167,
    // phase 1. Full size 2000 wide: 2000 / 20 = 100, round(1428.57) = 1429, phase 0.
    const Image thumb = test::noiseImage(200, 40, 5);
    Image expected = thumb;
    // The amplitude and wavelength follow from the picture's width, so the test picture must be
    // exactly 200 wide; 166.67 is 200 / 1.2.
    imageops::Wave(expected, 20, 167, 1, false);
    EXPECT_TRUE(sameImage(expected, run(thumb, 2, 2, 0, true), "vlna_thumb"));

    const Image full = test::noiseImage(2000, 12, 6);
    expected = full;
    // Not the thumbnail's numbers times ten: amplitude 20 would become 200, but full size has its
    // own divisors, 20 and 1.4.
    imageops::Wave(expected, 100, 1429, 0, false);
    EXPECT_TRUE(sameImage(expected, run(full, 2, 2, 0, false), "vlna_full"));
}

TEST(VariantTable, WhiteBalanceGainsAndCombinationFlags) {
    const Image photo = test::smallPhoto();
    Image expected = photo;
    // Gains of variant 11: 1.44, about 1.0333 and about 0.9667. The divisors must stay floating
    // point, because 11 / 30 in integers is 0 and would leave the second gain at 1.4.
    imageops::WhiteBalance_coef(expected, 1.44, 1.4 - 11 / 30.0, 1.7 - 11 / 15.0);
    EXPECT_TRUE(sameImage(expected, run(photo, 3, 1, 11, false), "white_balance"));
    // "Kombinace" passes its thumbnail flag through.
    for (bool thumb : {true, false}) {
        expected = photo;
        effects::Combination(expected, 4, thumb);
        EXPECT_TRUE(sameImage(expected, run(photo, 4, 2, 4, thumb), "combination"));
    }
}

TEST(VariantTable, RefusesWhatDoesNotExist) {
    Image img = test::smallPhoto();
    // The same picture goes through the four refused calls, so the comparison at the end shows
    // that none of them touched a pixel before failing.
    const Image before = img;
    RunContext thumb;
    thumb.thumbnail = true;
    EXPECT_FALSE(runVariant(img, 0, 0, 14, thumb).ok());   // 14 slots: 0..13
    EXPECT_FALSE(runVariant(img, 0, 0, -1, {}).ok());
    EXPECT_FALSE(runVariant(img, 3, 3, 0, thumb).ok());    // "Efekt rozmazání" has no thumbnails
    EXPECT_FALSE(runVariant(img, 9, 0, 0, {}).ok());
    EXPECT_TRUE(sameImage(before, img));
}

}  // namespace
}  // namespace vx::gallery
