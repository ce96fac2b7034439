/*
 * Pins the lookups that lead from a position in the processing choice or the effects menu, or from
 * a mode, to the mode or page to open. The lookups go by index, so a moved entry shows up here as
 * a wrong mode or page number. A position out of range has to answer with nullopt or -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/modes.h"

namespace vx::app {
namespace {

TEST(ProcessingChoice, CellsChooseTheirModesAndEnhancementKeepsTheMode) {
    const std::optional<Mode> expected[] = {Mode::Edit,           std::nullopt,     Mode::Effects,
                                            Mode::FrameTemplates, Mode::FrameGenerator, Mode::CardTemplates,
                                            Mode::Borders,        Mode::CollageTemplates, Mode::Masks,
                                            Mode::Accents,        Mode::ClipArt,    Mode::Captions};
    // Fatal on purpose: both lists are paired by index and the captions are indexed again below,
    // which needs equal lengths.
    ASSERT_EQ(choiceCaptions().size(), std::size(expected));
    for (int cell = 0; cell < int(std::size(expected)); ++cell) EXPECT_EQ(modeForChoiceCell(cell), expected[cell]) << cell;
    EXPECT_EQ(modeForChoiceCell(kAutoEnhanceChoiceCell), std::nullopt);
    EXPECT_EQ(std::string(choiceCaptions()[kAutoEnhanceChoiceCell]), "Автом. улучшение");
    EXPECT_EQ(modeForChoiceCell(-1), std::nullopt);
    EXPECT_EQ(modeForChoiceCell(12), std::nullopt);
}

TEST(EffectsMenu, BasicGoesToItsOwnPageNotToLighting) {
    // Menu order: Základní, Barva, Osvětlení, Geometrické, Umělecký, Celek, Příroda.
    const int pages[] = {3, 0, 1, 2, 5, 4, 6};
    // Item 0 opens page 3, so items 1 to 3 move down to pages 0 to 2; items 4 and 5 swap, and item
    // 6 keeps its number.
    for (int item = 0; item < kEffectCategoryCount; ++item) EXPECT_EQ(effectCategoryForMenuItem(item), pages[item]);
    EXPECT_EQ(effectCategoryForMenuItem(7), -1);
}

TEST(DecorationPages, ModesUpToTheFrameGeneratorSelectTheirPage) {
    EXPECT_EQ(decorationPageForMode(Mode::Browse), 0);
    EXPECT_EQ(decorationPageForMode(Mode::CardTemplates), 3);
    EXPECT_EQ(decorationPageForMode(Mode::FrameGenerator), 5);
    // These modes have no page, and nullopt keeps that apart from page 0, which Browse gets.
    for (Mode m : {Mode::Accents, Mode::Masks, Mode::ClipArt, Mode::Captions})
        EXPECT_EQ(decorationPageForMode(m), std::nullopt) << static_cast<int>(m);
    EXPECT_EQ(std::string(decorationPageHint(2)), "Please select a mask and press OK");
    EXPECT_EQ(std::string(decorationPageHint(0)), "");
    EXPECT_EQ(std::string(decorationPageHint(6)), "");
    EXPECT_TRUE(showsCardPanel(Mode::CardTemplates) && showsCardPanel(Mode::FrameTemplates));
    EXPECT_FALSE(showsCardPanel(Mode::FrameGenerator));
}

}  // namespace
}  // namespace vx::app
