/*
 * Carries out the picture commands: mirror, flip, grayscale, sharpen, shadow, and merging the
 * layers before a resize. Most come as a pair, one function computing pixels on a copy and a
 * commit function that records undo, swaps the result in and updates the base copy. Undo has to be
 * recorded before the swap, or it would hold the new picture. The shadow works on the current
 * layer instead of the working image.
 */
#include "image_menu.h"

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/document/flatten.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"

namespace vx::editor {

using document::Document;

// Only the width counts: the menu is off at 2 pixels and on at 3.
bool imageMenuEnabled(const Document& doc) { return doc.workingImage().width() > 2; }

namespace {

// Runs `op` on the picture (within `scope` when given).
template <class Op>
Image processed(Image img, const imageops::Selection* scope, Op op) {
    if (scope) imageops::applyInSelection(img, *scope, op);
    else op(img);
    return img;
}

// The working image := the computed pixels, and the view told.
void replaceWorking(Document& doc, Image img) {
    doc.setWorkingImage(std::move(img));
    doc.requestRepaint();
}

}  // namespace

// Mirror and flip pass no scope, so they turn the whole picture even while a crop selection
// exists.
Image mirroredPicture(Image img) {
    return processed(std::move(img), nullptr, [](Image& i) { imageops::Flip(i, imageops::kFlipHorizontal); });
}
Image flippedPicture(Image img) {
    return processed(std::move(img), nullptr, [](Image& i) { imageops::Flip(i, imageops::kFlipVertical); });
}
Image grayscalePicture(Image img, const imageops::Selection* scope) {
    return processed(std::move(img), scope, [](Image& i) { imageops::ConvertToGray(i); });
}
Image sharpenedPicture(Image img, const imageops::Selection* scope) {
    return processed(std::move(img), scope, [](Image& i) { imageops::Sharpen(i, 10, 4); });
}

void imageMirror(Document& doc) { commitMirror(doc, mirroredPicture(doc.workingImage())); }
void commitMirror(Document& doc, Image mirrored) {
    doc.beginUndoable(kUndoMirror);
    replaceWorking(doc, std::move(mirrored));
    doc.refreshEditorPreviewIfEditing();
    doc.commitToBase();
}

void imageFlip(Document& doc) { commitFlip(doc, flippedPicture(doc.workingImage())); }
void commitFlip(Document& doc, Image flipped) {
    doc.beginUndoable(kUndoFlip);
    replaceWorking(doc, std::move(flipped));
    doc.refreshEditorPreviewIfEditing();
    doc.commitToBase();
}

void imageGrayscale(Document& doc, const imageops::Selection* scope) {
    commitGrayscale(doc, grayscalePicture(doc.workingImage(), scope));
}
void commitGrayscale(Document& doc, Image gray) {
    doc.beginUndoable(kUndoGrayscale);
    replaceWorking(doc, std::move(gray));
    doc.commitToBase();
    doc.refreshEditorPreviewIfEditing();
}

void imageSharpen(Document& doc, const imageops::Selection* scope) {
    commitSharpen(doc, sharpenedPicture(doc.workingImage(), scope));
}
void commitSharpen(Document& doc, Image sharpened) {
    doc.beginUndoable(kUndoSharpen);
    replaceWorking(doc, std::move(sharpened));
    doc.commitToBase();
}

ShadowRecipe shadowRecipe(int width) {
    // A width of 700 gives radius 10 and offset 8; a width of 30 rounds to 0 for both.
    const int x = int(Round(width / 70.0));
    return {x, int(Round(x * 0.8))};
}

void flattenOverWhite(Image& img) {
    // Without alpha there is nothing to blend, so a second call after dropAlpha leaves the picture
    // alone.
    if (!img.hasAlpha() || !img.is24Bit()) return;
    const int w = img.width();
    forEachRow(img.height(), [&](int y) {
        uint8_t* p = img.row(y);
        const uint8_t* a = img.alphaRow(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p[3 * x + c] = imageops::blendByWeight(255, p[3 * x + c], a[x]);
    });
    // Alpha may go only after all rows are blended, since each row reads its weights from it.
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

// Unlike addShadowRecipe this keeps the alpha, because commitAddShadow flattens only after the
// picture is in its layer.
Image shadowedPicture(Image img) {
    softShadow(img);
    return img;
}

void imageAddShadow(Document& doc) { commitAddShadow(doc, shadowedPicture(doc.layers().current().image)); }

void commitAddShadow(Document& doc, Image shadowed) {
    doc.beginUndoable(kUndoAddShadow);
    document::LayerStack& stack = doc.layers();
    stack.current().assign(std::move(shadowed));
    // Layer 0 is flattened whichever layer received the shadow; a shadowed upper layer keeps its
    // alpha and can still be laid over what is below.
    flattenOverWhite(stack.layer(0).image);
    doc.notifyImageChanged();
    doc.requestRepaint();
    doc.requestFit();
    doc.commitToBase();
    doc.refreshEditorPreviewIfEditing();
}

bool prepareResize(Document& doc) {
    document::LayerStack& stack = doc.layers();
    // A single layer needs no merging: false comes back and no undo step is recorded.
    if (stack.count() <= 1) return false;
    // Undo must lead back to the undecorated picture, which is the base copy.
    doc.beginUndoableFromBase(kUndoDecoration);

    // Layer 2 exists only from a count of 3 on, and its transparency has to be set before flatten
    // merges the stack.
    if (stack.count() > 2) stack.layer(2).transparency = 255;
    document::flatten(stack);
    doc.notifyLayersChanged();
    doc.notifyImageChanged();
    doc.requestRepaint();
    return true;
}

}  // namespace vx::editor
