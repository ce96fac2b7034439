#pragma once
// The automatic enhancement dialog `AutoEnhanceDialog`, headless: the six variants, their
// 200-pixel thumbnails and the apply of the chosen one on the document.
#include <array>
#include <functional>
#include <vector>

#include "core/base/image.h"
#include "core/document/document.h"
#include "core/imageops/selection.h"

namespace vx::editor {

inline constexpr const char* kEnhanceTitle = "Autom. zlepšení obrázku";
inline constexpr const char* kEnhanceBusyTitle = "Идёт обработка...";      ///< while the thumbnails fill
inline constexpr const char* kEnhanceDoneTitle = "Auto Image Enhancement";  ///< once they are done
inline constexpr const char* kEnhanceApplyCaption = "ANO";
inline constexpr const char* kEnhanceCloseCaption = "Zavřít";
inline constexpr const char* kUndoAutoEnhance = "Undo Auto Enhance";

/// One variant: its caption under the thumbnail and its operation (none for the source image).
struct EnhanceVariant {
    const char* caption;
    void (*run)(Image&);
};
inline constexpr int kEnhanceVariantCount = 6;
/// In thumbnail order: none, AdjustGainOffset, WhiteBalance_AutoWhite, HistAutoEqualize,
/// AutoImageEnhance1(60, 20, 2, 25), WallisFilter(2, 2, off, 50, 10, 50, 50, 50).
extern const std::array<EnhanceVariant, kEnhanceVariantCount> kEnhanceVariants;

/// Thumbnail size (the longer side).
inline constexpr int kEnhanceThumbSide = 200;

/// Thumbnail 0: the working image resampled with filter 8 to 200 wide (height in proportion) when
/// it is at least as wide as high, else to 200 high.
Image enhanceThumbnailSource(const Image& working);

/// Variant `index` on `img` (index 0 and indices outside the table: nothing).
void runEnhanceVariant(Image& img, int index);

/// The six thumbnails in order, each a copy of thumbnail 0 with its variant. `filled` is called with
/// the index and the thumbnail after each one, so the dialog can show them one after another.
std::vector<Image> enhanceThumbnails(const Image& working,
                                     const std::function<void(int, const Image&)>& filled = {});

/// "ANO" (or a double click on a thumbnail): "Undo Auto Enhance" (also for the source image), the
/// variant on the working image, confined to `scope` when one is given, commit to the base copy,
/// the editor preview refresh in the editor mode. No such variant (no thumbnail selected):
/// nothing happens and false comes back.
bool applyEnhance(document::Document& doc, int index, const imageops::Selection* scope = nullptr);
/// The variant's pixels on a copy of the working image (confined to `scope` when given), apart from
/// the document steps, so a worker thread can compute them.
Image enhancedPicture(Image img, int index, const imageops::Selection* scope = nullptr);
/// applyEnhance with the pixels computed beforehand by enhancedPicture.
bool commitEnhance(document::Document& doc, int index, Image enhanced);

}  // namespace vx::editor
