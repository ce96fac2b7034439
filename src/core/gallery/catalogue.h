#pragma once
// The effect catalogue dialog ("Seznam efektů") as data: eight picture buttons in two rows of
// four and what each one opens.
#include <span>

namespace vx::gallery {

enum class CatalogueTarget { EffectsCategory, Montage, Close };

struct CatalogueButton {
    int row, column;     ///< 1-based, as laid out
    const char* caption;
    CatalogueTarget target;
    int category;        ///< the "Efekty" category for EffectsCategory, else -1
};

/// The eight picture buttons in layout order, then "Zavřít".
std::span<const CatalogueButton> catalogueButtons();

/// What a category button does on the main window: show page 2 ("Efekty") of `MegaTab` and the
/// category page `category`, commit to the base copy, rebuild the current category. "Montáž"
/// shows page 3 and commits; no gallery is rebuilt.
inline constexpr int kEffectsModePage = 2;
inline constexpr int kMontageModePage = 3;

}  // namespace vx::gallery
