/*
 * Offers a fixed table of automatic corrections, tried on small copies and then applied to the
 * document. The table index is the shared key: it picks the thumbnail, the operation and the
 * commit path, with 0 standing for the unchanged picture. applyEnhance computes the pixels with
 * enhancedPicture and hands them to commitEnhance, which alone changes the document.
 */
#include "enhance.h"

#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"

namespace vx::editor {

// Entry 0 must stay the one without an operation, because enhancedPicture and commitEnhance test
// for index 0 and not for a null run.
const std::array<EnhanceVariant, kEnhanceVariantCount> kEnhanceVariants{{
    {"Source Image", nullptr},
    {"Adjust Light", [](Image& img) { imageops::AdjustGainOffset(img); }},
    {"White Balance", [](Image& img) { imageops::WhiteBalance_AutoWhite(img); }},
    {"Equalize Histogram", [](Image& img) { imageops::HistAutoEqualize(img); }},
    {"Complex Enhancement", [](Image& img) { imageops::AutoImageEnhance1(img, 60, 20, 2, 25); }},
    {"Auto Sharpen", [](Image& img) { imageops::WallisFilter(img, 2, 2, false, 50, 10, 50, 50, 50); }},
}};

Image enhanceThumbnailSource(const Image& working) {
    Image t = working;
    if (t.width() >= t.height()) imageops::Resample(t, kEnhanceThumbSide, -1, imageops::kFilterLinear);
    else imageops::Resample(t, -1, kEnhanceThumbSide, imageops::kFilterLinear);
    return t;
}

void runEnhanceVariant(Image& img, int index) {
    if (index < 0 || index >= kEnhanceVariantCount) return;
    if (auto run = kEnhanceVariants[size_t(index)].run) run(img);
}

std::vector<Image> enhanceThumbnails(const Image& working, const std::function<void(int, const Image&)>& filled) {
    // The working image is resampled once and the small result copied into each slot, so every
    // variant starts from the same pixels and not from its neighbour's output.
    std::vector<Image> thumbs(kEnhanceVariantCount, enhanceThumbnailSource(working));
    for (int k = 0; k < kEnhanceVariantCount; ++k) {
        runEnhanceVariant(thumbs[size_t(k)], k);
        if (filled) filled(k, thumbs[size_t(k)]);
    }
    return thumbs;
}

Image enhancedPicture(Image img, int index, const imageops::Selection* scope) {
    if (index <= 0 || index >= kEnhanceVariantCount) return img;
    if (scope) imageops::applyInSelection(img, *scope, [index](Image& part) { runEnhanceVariant(part, index); });
    else runEnhanceVariant(img, index);
    return img;
}

bool applyEnhance(document::Document& doc, int index, const imageops::Selection* scope) {
    if (index < 0 || index >= kEnhanceVariantCount) return false;
    // Index 0 passes an empty Image, which commitEnhance never reads; it still records undo and
    // commits to the base.
    return commitEnhance(doc, index, index == 0 ? Image() : enhancedPicture(doc.workingImage(), index, scope));
}

bool commitEnhance(document::Document& doc, int index, Image enhanced) {
    if (index < 0 || index >= kEnhanceVariantCount) return false;
    doc.beginUndoable(kUndoAutoEnhance);
    if (index != 0) {
        doc.setWorkingImage(std::move(enhanced));
        doc.requestRepaint();
    }
    doc.commitToBase();
    doc.refreshEditorPreviewIfEditing();
    return true;
}

}  // namespace vx::editor
