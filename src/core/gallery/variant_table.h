#pragma once
// The gallery's one table: the seven categories in page order, and for every mode its caption,
// slot count (or the settings panel shown instead of the grid), the settings-dialog page, the
// settings each run reads, and the thumbnail and full-size runs of its variants. A mode's
// constants live in its row and nowhere else.
#include <span>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/base/rgb.h"
#include "effect_settings.h"
#include "core/effects/data_library.h"
#include "core/effects/progress.h"

namespace vx::gallery {

inline constexpr int kCategoryCount = 7;

/// What a run is given besides the picture and the variant.
struct RunContext {
    bool thumbnail = false;                  ///< thumbnail run (Data/Small) or full-size run (Data/Full)
    const EffectSettings* settings = nullptr;  ///< never null when a run is called
    effects::Progress* progress = nullptr;   ///< full-size runs only
    Bgr background = rgb(128, 128, 128);     ///< the view's background (quarter turns)
    /// Cubism draws from the generator as the caller seeded it (--seed, tests) instead of
    /// reseeding from the clock.
    bool seeded = false;
};

/// One variant run on `img` in place. A data picture that cannot be read leaves `img` unchanged
/// and comes back as the outcome's message.
using VariantRun = effects::Outcome (*)(Image& img, int variant, const RunContext& ctx);

struct ModeInfo {
    const char* caption;
    int slotCount;         ///< N thumbnail slots; 0 when a settings panel covers the grid
    Panel panel;           ///< the panel shown instead of the grid (Panel::None: the grid)
    int setupPage;         ///< settings dialog page the settings button opens; -1: button disabled
    const char* thumbReads;  ///< controls the thumbnail run reads, space separated
    const char* fullReads;   ///< controls the full-size run reads, space separated
    VariantRun thumbnail;  ///< null for panel modes
    VariantRun full;
};

struct CategoryInfo {
    const char* caption;   ///< the category page caption
    const char* modeList;  ///< object name of the mode list (`ColorModa`, ...)
    const char* grid;      ///< object name of the thumbnail grid (`ColorPR`, ...)
    std::span<const ModeInfo> modes;
};

/// The seven categories in page order ("Barva" first).
std::span<const CategoryInfo> categories();
/// Category k, mode m; null when out of range.
const ModeInfo* findMode(int k, int m);
/// Index of a category or mode by its caption; -1 when there is none.
int categoryIndex(const std::string& caption);
int modeIndex(int k, const std::string& caption);

/// The settings dialog page the settings button opens for category k and mode m, -1 when none.
int settingsPage(int k, int m);
/// The settings button is enabled exactly when the mode has a settings dialog page.
bool settingsButtonEnabled(int k, int m);
/// The names in a ModeInfo reads string.
std::vector<std::string> readsList(const char* reads);

/// Run variant `variant` of mode m of category k as a thumbnail run (ctx.thumbnail set) or a
/// full-size run. A panel mode has no thumbnail run (message) and its full-size run ignores the
/// variant; a variant outside 0..N-1 of a grid mode is refused with a message.
effects::Outcome runVariant(Image& img, int k, int m, int variant, const RunContext& ctx);

}  // namespace vx::gallery
