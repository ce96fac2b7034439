#pragma once
// The working modes of the main window and the tables that lead from one to another: the
// processing-choice grid, the menus "Efekty" and "Dekorace", and the pages of the right-hand panel.
#include <optional>
#include <span>

namespace vx::app {

/// What the user is working on. The numbers are fixed: the decoration pages and the
/// processing-choice grid are laid out by them.
enum class Mode : int {
    Browse = 0,            ///< "Zobrazit fotografie": nothing opened yet
    Edit = 1,              ///< "Úprava": the photo editor
    Effects = 2,           ///< "Efekty"
    CardTemplates = 3,     ///< "Šablony karet"
    FrameTemplates = 4,    ///< "Šablony rámečků"
    FrameGenerator = 5,    ///< "Generátor rámečků"
    Accents = 6,           ///< "Zvýraznění"
    CollageTemplates = 7,  ///< "Šablony koláží"
    Masks = 8,             ///< "Masky"
    Borders = 9,           ///< "Ohraničení"
    ClipArt = 10,          ///< "Ornamenty"
    Captions = 11,         ///< "Nápisy"
};
inline constexpr int kModeCount = 12;

/// The mode's caption (UTF-8), as listed above.
const char* modeCaption(Mode m);

/// The pages of the right-hand panel, in order.
enum class PanelPage : int { Open = 0, Editor = 1, Effects = 2, Montage = 3, Decoration = 4 };
inline constexpr int kPanelPageCount = 5;

/// The four work buttons of the tool bar and of the mode panel, in order.
enum class WorkButton : int { Editor = 0, Effects = 1, Montage = 2, Decoration = 3 };
/// The panel page a work button shows.
constexpr PanelPage pageOf(WorkButton b) { return static_cast<PanelPage>(static_cast<int>(b) + 1); }

/// The processing-choice grid: cell n chooses a mode, except the automatic-enhancement cell, which
/// opens that dialog and keeps the mode. nullopt for that cell and for cells past the table.
std::optional<Mode> modeForChoiceCell(int cell);
inline constexpr int kAutoEnhanceChoiceCell = 1;
/// The captions under the grid's cells (UTF-8), cell by cell.
std::span<const char* const> choiceCaptions();

/// After a mode change the decoration panel shows the page numbered as the mode (modes 0..5);
/// later modes leave the page as it is.
std::optional<int> decorationPageForMode(Mode m);

/// Effect categories are pages 0..6 of the effects panel ("Barva", "Osvětlení", "Geometrické",
/// "Základní", "Celek", "Umělecký", "Příroda"); the menu "Efekty" lists them in another order
/// ("Základní" first). The page the menu's item `item` (0..6) goes to; -1 outside.
int effectCategoryForMenuItem(int item);
inline constexpr int kEffectCategoryCount = 7;

/// The decoration pages of the menu "Dekorace" (1 "Rámečky" ... 5 "Titulky"; page 0 is the frame
/// templates, reached only by a mode) and the hint each writes to the status bar; "" outside 1..5.
const char* decorationPageHint(int page);
inline constexpr int kFirstMenuDecorationPage = 1, kLastMenuDecorationPage = 5;

/// The modes that show the card panel (card and frame templates).
constexpr bool showsCardPanel(Mode m) { return m == Mode::CardTemplates || m == Mode::FrameTemplates; }

}  // namespace vx::app
