/*
 * Keeps the dialog's two side fields in step and turns its settings into a resize of the document.
 * activateResize takes the starting size and ratio from layer 0, and the setters then limit an
 * edited side and derive the other from it. applyResize checks the size, computes the pixels and
 * hands them to commitResize; a caller may instead run resizedPicture on its own copy and call
 * commitResize afterwards.
 */
#include "resize.h"

#include <algorithm>
#include <cstdint>

#include "core/base/arith.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"

namespace vx::editor {

int resizeFilterNumber(int item) {
    return item >= 0 && item < kResizeFilterCount ? kResizeFilters[size_t(item)].filter : -1;
}

void activateResize(ResizeSettings& s, const document::Document& doc) {
    const Image& pic = doc.layers().layer(0).image;
    s.width = pic.width();
    s.height = pic.height();
    s.ratio = pic.height() > 0 ? double(pic.width()) / pic.height() : 0;
}

namespace {
// The inner clamp comes before rounding, so a huge quotient from a tiny ratio still fits the
// integer that Round returns.
int limitSide(double v) {
    return int(std::clamp(Round(std::clamp(v, -1e9, 1e9)), long(kResizeMinSide), long(kResizeMaxSide)));
}
}  // namespace

// Ratio 0 stands for a picture without height; the guard avoids dividing by it. With ratio 1.5,
// width 300 gives height 200.
int linkedHeight(int width, double ratio) { return ratio != 0 ? limitSide(width / ratio) : 0; }
int linkedWidth(int height, double ratio) { return limitSide(height * ratio); }

// The height is derived from the limited width. If the height then hits its own limit, the width
// is not pulled back: ratio 0.5 and width 80000 give 100000, not 160000.
void setResizeWidth(ResizeSettings& s, int width) {
    s.width = std::clamp(width, kResizeMinSide, kResizeMaxSide);
    if (s.ratio != 0 && s.keepRatio) s.height = linkedHeight(s.width, s.ratio);
}

void setResizeHeight(ResizeSettings& s, int height) {
    s.height = std::clamp(height, kResizeMinSide, kResizeMaxSide);
    if (s.ratio != 0 && s.keepRatio) s.width = linkedWidth(s.height, s.ratio);
}

std::optional<ResizeResult> resizeRefusal(const Image& pic, const ResizeSettings& s) {
    const int filter = resizeFilterNumber(s.filterItem);
    // 0 keeps the side; the spin range has no negatives.
    const int reqW = std::max(s.width, 0), reqH = std::max(s.height, 0);
    // A side of 0 is replaced by the picture's own side, so the pixel count is that of the real
    // result. The product is taken in 64 bits because 100000 x 100000 does not fit in 32.
    const int w = reqW == 0 ? pic.width() : reqW;
    const int h = reqH == 0 ? pic.height() : reqH;
    if (filter >= 0 && uint64_t(w) * uint64_t(h) > document::kMaxPixels) {
        return ResizeResult{false, pic.width(), pic.height(),
                            "The new size " + std::to_string(w) + " x " + std::to_string(h) + " is too large."};
    }
    return std::nullopt;
}

Image resizedPicture(Image picture, const ResizeSettings& s) {
    const int filter = resizeFilterNumber(s.filterItem);
    if (filter >= 0 && !resizeRefusal(picture, s))
        imageops::Resample(picture, std::max(s.width, 0), std::max(s.height, 0), filter);
    return picture;
}

ResizeResult applyResize(document::Document& doc, const ResizeSettings& s) {
    if (auto refused = resizeRefusal(doc.workingImage(), s)) return *refused;
    // Without a filter an empty image is passed, since commitResize does not look at it then.
    return commitResize(doc, s, resizeFilterNumber(s.filterItem) >= 0 ? resizedPicture(doc.workingImage(), s) : Image());
}

ResizeResult commitResize(document::Document& doc, const ResizeSettings& s, Image resized) {
    // Checked again for callers that come here directly, and before beginUndoable, so a refusal
    // leaves no undo step behind.
    if (auto refused = resizeRefusal(doc.workingImage(), s)) return *refused;
    doc.beginUndoable(kUndoResize);
    if (resizeFilterNumber(s.filterItem) >= 0) {
        doc.setWorkingImage(std::move(resized));
        doc.requestRepaint();
    }
    doc.requestFit();
    doc.commitToBase();
    doc.refreshEditorPreviewIfEditing();
    return {true, doc.workingImage().width(), doc.workingImage().height(), {}};
}

}  // namespace vx::editor
