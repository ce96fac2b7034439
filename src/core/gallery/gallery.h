#pragma once
// The effects gallery, headless: rebuilding a category's thumbnails from the working image and
// applying the selected variant at full size on the document, merged with the unchanged picture
// through an effect area or a transparency. The pages call these and draw nothing themselves.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/document/document.h"
#include "effect_settings.h"
#include "core/effects/data_library.h"
#include "core/effects/progress.h"
#include "variant_table.h"

namespace vx::gallery {

/// Items of the effect area list.
enum Area : int {
    kAreaWhole = 0,      ///< "Celý obrázek"
    kAreaTop = 1,        ///< "Horní oblast", Area/Down.jpg
    kAreaBottom = 2,     ///< "Spodní oblast", Area/Up.jpg
    kAreaMiddle = 3,     ///< "Střední oblast", Area/Edges.jpg
    kAreaOval = 4,       ///< "Centrální ovál", Area/VinMax.jpg
    kAreaFrame = 5,      ///< "Ohraničení", the generated frame mask
    kAreaOutlined = 6,   ///< "Okraje s obrysem", the frame mask and a white outline in the effect
};
inline constexpr int kAreaCount = 7;
const char* areaCaption(int area);
/// "Down.jpg", ... for areas 1..4; "" otherwise.
const char* areaMaskFile(int area);

/// The effect area list, the transparency check box and the transparency slider beside it.
struct AreaSettings {
    int area = kAreaWhole;
    bool transparencyChecked = false;
    int transparency = 0;  ///< 0..255
    /// The check box is enabled exactly when the whole picture is chosen.
    bool transparencyCheckEnabled() const { return area == kAreaWhole; }
    /// The slider is enabled when the area is 0 and the check box is checked.
    bool transparencySliderEnabled() const { return area == kAreaWhole && transparencyChecked; }
    /// The transparency merge runs only when the check box is enabled and checked and t != 0.
    bool transparencyActive() const { return transparencySliderEnabled() && transparency != 0; }
};

/// The longer side of the thumbnail source.
inline constexpr int kThumbnailSide = 200;
/// The picture every thumbnail starts from: `Resample` with the linear filter (8) to width 200
/// and proportional height when W >= H, else to height 200 (300 x 600 gives 100 x 200).
Image thumbnailSource(const Image& working);
/// The same reduction done in place on a copy the caller hands over (pictureCopy).
Image thumbnailSource(Image&& working);
/// A copy of a picture made on all cores: on a 24-megapixel photo a plain copy costs about as
/// much as the reduction itself. A rebuild computed on another thread starts from one.
Image pictureCopy(const Image& picture);
/// The guard of every rebuild: a picture at least 6 pixels wide, not the 1 x 1 start-up picture.
bool hasPictureForThumbnails(const document::Document& doc);

/// One thumbnail cell: variant `slot` of mode `mode` of category `category` as a thumbnail run on
/// a copy of `source` (thumbnailSource of the working image). The one formula for every cell,
/// whichever thread computes it and in whatever order. A failed run (a data picture that cannot
/// be read, no such variant) gives the unchanged copy and, in `message`, why.
Image thumbnailCell(const Image& source, int category, int mode, int slot, const EffectSettings& settings,
                    Bgr background, std::string* message = nullptr);

/// The generated frame mask of areas 5 and 6: W x H black with the rectangle (e, e)-(W-e, H-e)
/// white, corners included, clipped to the picture; e = Round(0.07 W) on all four sides.
Image frameMask(int width, int height);
/// e of the frame mask.
int frameMargin(int width);
/// Area 6: the white rectangle (e-v, e-v)-(W-e+v, H-e+v), corners included, drawn into the
/// effect, v = Round(0.05 e), so a white line v wide surrounds the kept centre.
void drawFrameOutline(Image& effect);
/// The area mask for areas 1..6 at width x height (1..4: Area/<file> resampled without filter,
/// 5 and 6: frameMask). A mask picture that cannot be read gives the message and no mask.
effects::Outcome areaMask(int area, int width, int height, Image& mask);

/// The merges through the flattening of the layer stack, the unchanged picture O as layer 1 over
/// the effect E in layer 0: E + ((w (O - E)) >> 8), w the mask's red value or the transparency.
/// `stack` holds the effect as layer 0 and nothing above it; it ends flattened.
void mergeThroughMask(document::LayerStack& stack, const Image& unchanged, const Image& mask);
void mergeWithTransparency(document::LayerStack& stack, const Image& unchanged, int t);

/// One grid: the cells' pictures and the selected cell (-1 none).
struct ThumbGrid {
    std::vector<Image> cells;
    int selected = -1;
    uint64_t rebuilds = 0;  ///< rebuilds begun that build this grid; a cell of an older one is refused
};

/// What the cells of one rebuild are computed from, taken when the rebuild begins: a change of
/// the settings afterwards reaches the next rebuild only.
struct CellPlan {
    int category = 0, mode = 0;
    int slotCount = 0;      ///< cells to compute; 0 when no grid is built (a panel mode, no picture)
    uint64_t rebuild = 0;   ///< the grid's rebuild count when this one began
    EffectSettings settings;
    Bgr background = rgb(128, 128, 128);  ///< the view's background (quarter turns)
};

/// What one apply needs.
struct ApplyRequest {
    int category = 0, mode = 0, variant = 0;
    const EffectSettings* settings = nullptr;  ///< null: the defaults
    AreaSettings area;
    effects::Progress* progress = nullptr;
    bool seeded = false;  ///< see RunContext::seeded
};

/// Apply a variant on the document: revert to the base copy, "Undo Effects", the full-size run,
/// then the area merge (area != 0) or the transparency merge (transparencyActive()). The base copy
/// is left as it is, so a second apply replaces the first.
///
/// When the run cannot be done (a data or mask picture cannot be read, no such variant) the
/// document is left exactly as it was and the failure comes back: the user never gets an
/// unchanged picture recorded as the effect. A run that made its result with a notice (the pencil
/// drawing on texture paper with no texture selected) is applied as usual and the notice comes
/// back for the caller to show.
///
/// A variant that changes the picture's size (a quarter turn of an oblong picture, combination
/// variants 0 and 1) has no pixel-for-pixel counterpart in the unchanged picture, so no merge is
/// done: the effect is the result, at its own size. Quarter turns of square pictures and every
/// other variant keep the size and merge as usual.
effects::Outcome applyVariant(document::Document& doc, const ApplyRequest& req);

/// The full-size run of applyVariant on `picture` itself, in place, without a document: for a
/// request over the whole picture with no transparency it gives the bytes applyVariant leaves in a
/// document whose base copy is `picture` (the command line, which keeps no history, so none of the
/// document's copies). `background` stands for the document's. The area and the transparency of
/// `req` are not looked at. After a failure the picture is not to be used.
effects::Outcome applyVariantInPlace(Image& picture, const ApplyRequest& req, Bgr background);

/// The gallery's state between commands: page, mode lists, grids, settings and area controls.
class Gallery {
public:
    EffectSettings settings;
    AreaSettings area;
    int category = 0;                          ///< the active category page
    std::array<int, kCategoryCount> mode{};    ///< the selected item of each mode list
    std::array<ThumbGrid, kCategoryCount> grids;
    /// Called after each thumbnail run (category, slot), so a page can paint the cells one by one.
    std::function<void(int, int)> cellReady;

    /// Whether the settings button is enabled after the last rebuild.
    bool settingsButtonEnabled() const { return settingsButton_; }
    /// The panel shown over grid k, Panel::None when the grid shows.
    Panel panelShown(int k) const;

    // ---- the commands, each in two halves ------------------------------------------------------
    // begin...() is the part on the thread that owns the document: the settings button, the
    // panel, the grid emptied for its new cells, the commit to the base copy, and the plan of the
    // cells still to compute (std::nullopt when the command does nothing). The cells are then
    // computed here (buildCells, the serial commands below) or elsewhere with thumbnailCell, and
    // handed back through storeCell in slot order.

    std::optional<CellPlan> beginRebuildCurrent(document::Document& doc);
    std::optional<CellPlan> beginRebuild(document::Document& doc, int k);
    std::optional<CellPlan> beginChangePage(document::Document& doc, int k);
    std::optional<CellPlan> beginChangeMode(document::Document& doc, int k, int m);
    /// Cell `slot` of the rebuild `plan` began goes into its grid and becomes the selected cell, as
    /// the serial rebuild's frame stands on each cell in turn and ends on slot N-1. Refused (false,
    /// nothing stored) unless it is the next cell of the grid's latest rebuild.
    bool storeCell(const CellPlan& plan, int slot, Image cell);
    /// The cells of `plan` from `working`, computed here (side by side on the row pool, each one
    /// thumbnailCell, so the bytes are those of a run in slot order), then each stored and
    /// reported to cellReady in slot order. Messages of failed thumbnail runs are added to
    /// `messages`.
    void buildCells(const Image& working, const CellPlan& plan, std::vector<std::string>* messages = nullptr);

    // ---- the commands in one go ---------------------------------------------------------------

    /// Rebuild the current category: nothing when the working image is under 6 pixels wide.
    /// Returns false when nothing was rebuilt.
    bool rebuildCurrent(document::Document& doc, std::vector<std::string>* messages = nullptr);
    /// Rebuild category k for its selected mode: the settings button, the panel, the commit to the
    /// base copy, and the grid (the reduced copy made once, N copies, thumbnail runs in slot order,
    /// the last slot selected). The commit comes first so that the cells and every later apply start
    /// from the same picture; nothing between the two changes the working image. Panel modes build
    /// no grid (the old cells stay behind the panel). The width guard applies here too: a 1 x 1
    /// picture has nothing to show in 200-pixel cells.
    /// Messages of thumbnail runs (missing data pictures) are added to `messages`.
    bool rebuild(document::Document& doc, int k, std::vector<std::string>* messages = nullptr);
    /// A category page change: commit to the base copy, then rebuild the current category.
    void changePage(document::Document& doc, int k, std::vector<std::string>* messages = nullptr);
    /// A change of category k's mode list: rebuild category k.
    void changeMode(document::Document& doc, int k, int m, std::vector<std::string>* messages = nullptr);
    /// "ANO" / double-click: apply the selected cell of the active category's grid (panel modes
    /// ignore the selection). With no picture (under 6 pixels wide) nothing is applied, in the
    /// panel modes too: the start-up picture never gets an undo step or the modified flag.
    effects::Outcome apply(document::Document& doc, effects::Progress* progress = nullptr, bool seeded = false);

private:
    bool finishSerially(document::Document& doc, const std::optional<CellPlan>& plan,
                        std::vector<std::string>* messages);

    bool settingsButton_ = false;
};

}  // namespace vx::gallery
