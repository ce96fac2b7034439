/*
 * Translates between modes, grid cells, menu items and panel pages by looking numbers up in
 * constant tables. Each lookup checks its range first and answers an outside number with an empty
 * string, nullopt or -1, so callers may pass unchecked values. The tables are tied together only
 * by position, so a reordered entry must move in its partners too.
 */
#include "core/app/modes.h"

namespace vx::app {

namespace {

constexpr const char* kModeCaptions[kModeCount] = {
    "Zobrazit fotografie", "Úprava",  "Efekty",        "Šablony karet", "Šablony rámečků", "Generátor rámečků",
    "Zvýraznění",          "Šablony koláží", "Masky", "Ohraničení",    "Ornamenty",       "Nápisy"};

// Same cell order as kChoiceModes: cell 5 has the card caption here and mode 3 there.
constexpr const char* kChoiceCaptions[] = {
    "Редактирование", "Автом. улучшение", "Эффекты",          "Шаблоны рамок",
    "Генератор рамок", "Шаблоны открыток", "Границы",          "Шаблоны коллажей",
    "Маски",          "Акцентирование",   "Украшения",        "Надписи"};

// Cell by cell; the automatic-enhancement cell has no mode of its own.
constexpr int kChoiceModes[] = {1, -1, 2, 4, 5, 3, 9, 7, 8, 6, 10, 11};

// Indexed by menu item, giving the page: items 4 and 5 lead to pages 5 and 4.
constexpr int kMenuItemCategory[kEffectCategoryCount] = {3, 0, 1, 2, 5, 4, 6};

// The empty entry for page 0 lets the page number serve as the index.
constexpr const char* kDecorationHints[] = {"",
                                            "Please select a frame and press OK",
                                            "Please select a mask and press OK",
                                            "In order to apply press OK",
                                            "Please select Clip and press Add",
                                            "In order to add the text press Add New Caption"};

}  // namespace

const char* modeCaption(Mode m) {
    const int i = static_cast<int>(m);
    return i >= 0 && i < kModeCount ? kModeCaptions[i] : "";
}

std::optional<Mode> modeForChoiceCell(int cell) {
    // The -1 entry must be caught before the cast, as it is no Mode.
    if (cell < 0 || cell >= int(std::size(kChoiceModes)) || kChoiceModes[cell] < 0) return std::nullopt;
    return static_cast<Mode>(kChoiceModes[cell]);
}

// The span views a static table, so it stays valid throughout the program.
std::span<const char* const> choiceCaptions() { return kChoiceCaptions; }

std::optional<int> decorationPageForMode(Mode m) {
    const int i = static_cast<int>(m);
    if (i < 0 || i > static_cast<int>(Mode::FrameGenerator)) return std::nullopt;
    return i;
}

int effectCategoryForMenuItem(int item) {
    return item >= 0 && item < kEffectCategoryCount ? kMenuItemCategory[item] : -1;
}

const char* decorationPageHint(int page) {
    return page >= kFirstMenuDecorationPage && page <= kLastMenuDecorationPage ? kDecorationHints[page] : "";
}

}  // namespace vx::app
