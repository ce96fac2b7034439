#pragma once
// The resize dialog `ResizeDialog`, headless: the linked width and height fields, the filter list
// and the resize on the document.
#include <array>
#include <optional>
#include <string>

#include "core/document/document.h"

namespace vx::editor {

inline constexpr const char* kResizeCaption = "Změna velikosti";
inline constexpr const char* kUndoResize = "Undo Resize";
inline constexpr const char* kResizeRatioCaption = "Zachovat proporce";  ///< `Ratio`
inline constexpr const char* kBusyCaption = "Prosím čekejte...";        ///< `Waita`

/// One item of `ResFilter` and the `Resample` filter it selects.
struct ResizeFilterItem {
    const char* caption;
    int filter;
};
inline constexpr int kResizeFilterCount = 7;
inline constexpr std::array<ResizeFilterItem, kResizeFilterCount> kResizeFilters{{
    {"Bilinear", 10},     // area bilinear
    {"Čtyřúhelník", 11},  // area bicubic
    {"Mitchell", 6},
    {"Hermite", 2},
    {"Zvon", 3},          // bell
    {"Křivka", 4},        // B-spline
    {"Rychle", 0},        // nearest pixel
}};
/// The filter number of a `ResFilter` item; -1 for no item.
int resizeFilterNumber(int item);

/// Range of the two spin edits. 0 keeps that side (Resample's rule).
inline constexpr int kResizeMinSide = 0, kResizeMaxSide = 100000;

struct ResizeSettings {  // the dialog's controls; filter and `Ratio` keep their values between openings
    int width = 0, height = 0;  ///< `DW`, `DH`
    int filterItem = 0;         ///< `ResFilter`, -1 none
    bool keepRatio = true;      ///< `Ratio`
    double ratio = 0;           ///< r = W / H of layer 0 at activation
};

/// Activation: `DW`, `DH` := layer 0's size, r := W / H.
void activateResize(ResizeSettings& s, const document::Document& doc);

/// The linked field: Round(width / r) and Round(height * r) (so 800 on a 1600 x 1200 picture gives
/// 600). Computed from the edited field only, so setting the other field never comes back.
int linkedHeight(int width, double ratio);
int linkedWidth(int height, double ratio);

/// The user edited `DW` (or `DH`): the value is limited to the spin range and, with r != 0 and
/// `Ratio` checked, the other field follows once.
void setResizeWidth(ResizeSettings& s, int width);
void setResizeHeight(ResizeSettings& s, int height);

struct ResizeResult {
    bool done = false;   ///< false: refused, the document is as it was
    int width = 0, height = 0;  ///< the working image's size afterwards
    std::string message;        ///< why it was refused
};

/// "ANO": "Undo Resize" (always, even for the same size); Resample(DW, DH, filter) when a filter
/// item is chosen; the fit rule (requested from the view); commit to the base copy; the editor
/// preview refresh in the editor mode. A size of more than document::kMaxPixels pixels is refused
/// before anything changes.
ResizeResult applyResize(document::Document& doc, const ResizeSettings& s);
/// The refusal applyResize would give for `picture`, before anything is computed; nothing when
/// the size is allowed.
std::optional<ResizeResult> resizeRefusal(const Image& picture, const ResizeSettings& s);
/// The resampled pixels of "ANO" on a copy of the working image (the picture unchanged when no
/// filter item is chosen), apart from the document steps, so a worker thread can compute them.
Image resizedPicture(Image picture, const ResizeSettings& s);
/// applyResize with the pixels computed beforehand by resizedPicture.
ResizeResult commitResize(document::Document& doc, const ResizeSettings& s, Image resized);

}  // namespace vx::editor
