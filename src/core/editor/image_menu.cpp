#include "image_menu.h"

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/document/flatten.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"

namespace vx::editor {

using document::Document;

bool imageMenuEnabled(const Document& doc) { return doc.workingImage().width() > 2; }

namespace {

// Runs `op` on the working image (within `scope` when given) and tells the view.
template <class Op>
void processWorking(Document& doc, const imageops::Selection* scope, Op op) {
    Image img = std::move(doc.workingImage());
    if (scope) imageops::applyInSelection(img, *scope, op);
    else op(img);
    doc.setWorkingImage(std::move(img));
    doc.requestRepaint();
}

}  // namespace

void imageMirror(Document& doc) {
    doc.beginUndoable(kUndoMirror);
    processWorking(doc, nullptr, [](Image& img) { imageops::Flip(img, imageops::kFlipHorizontal); });
    doc.refreshEditorPreviewIfEditing();
    doc.commitToBase();
}

void imageFlip(Document& doc) {
    doc.beginUndoable(kUndoFlip);
    processWorking(doc, nullptr, [](Image& img) { imageops::Flip(img, imageops::kFlipVertical); });
    doc.refreshEditorPreviewIfEditing();
    doc.commitToBase();
}

void imageGrayscale(Document& doc, const imageops::Selection* scope) {
    doc.beginUndoable(kUndoGrayscale);
    processWorking(doc, scope, [](Image& img) { imageops::ConvertToGray(img); });
    doc.commitToBase();
    doc.refreshEditorPreviewIfEditing();
}

void imageSharpen(Document& doc, const imageops::Selection* scope) {
    doc.beginUndoable(kUndoSharpen);
    processWorking(doc, scope, [](Image& img) { imageops::Sharpen(img, 10, 4); });
    doc.commitToBase();
}

ShadowRecipe shadowRecipe(int width) {
    const int x = int(Round(width / 70.0));
    return {x, int(Round(x * 0.8))};
}

void flattenOverWhite(Image& img) {
    if (!img.hasAlpha() || !img.is24Bit()) return;
    const int w = img.width();
    forEachRow(img.height(), [&](int y) {
        uint8_t* p = img.row(y);
        const uint8_t* a = img.alphaRow(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p[3 * x + c] = imageops::blendByWeight(255, p[3 * x + c], a[x]);
    });
    img.dropAlpha();
}

namespace {
void softShadow(Image& img) {
    const ShadowRecipe r = shadowRecipe(img.width());
    imageops::AddSoftShadow(img, r.radius, r.offset, r.offset, /*adaptSize=*/true, rgb(0, 0, 0), 100);
}
}  // namespace

void addShadowRecipe(Image& img) {
    softShadow(img);
    flattenOverWhite(img);
}

void imageAddShadow(Document& doc) {
    doc.beginUndoable(kUndoAddShadow);
    document::LayerStack& stack = doc.layers();
    document::Layer& layer = stack.current();
    Image img = std::move(layer.image);
    softShadow(img);
    layer.assign(std::move(img));
    flattenOverWhite(stack.layer(0).image);
    doc.notifyImageChanged();
    doc.requestRepaint();
    doc.requestFit();
    doc.commitToBase();
    doc.refreshEditorPreviewIfEditing();
}

bool prepareResize(Document& doc) {
    document::LayerStack& stack = doc.layers();
    if (stack.count() <= 1) return false;
    // Undo must lead back to the undecorated picture, which is the base copy.
    doc.beginUndoableFromBase(kUndoDecoration);

    if (stack.count() > 2) stack.layer(2).transparency = 255;
    document::flatten(stack);
    doc.notifyLayersChanged();
    doc.notifyImageChanged();
    doc.requestRepaint();
    return true;
}

}  // namespace vx::editor
