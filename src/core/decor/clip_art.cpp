/*
 * Places pictures as layers above the photo in layer 0, adjusts or removes the current one, and
 * finally merges the stack into one image. The functions keep no state of their own: the layers,
 * the current index and the undo step live in the document passed in. Changes are made first and
 * announced to the document afterwards.
 */
#include "core/decor/clip_art.h"

#include <algorithm>
#include <cstdint>

#include "core/document/flatten.h"
#include "core/document/picture_io.h"
#include "core/imageops/colour.h"

namespace vx::decor {

int clipOpacity(int clipTransparency) {
    // A value of 1 gives 254 and 255 gives 0; a value of 0 is clamped to 1 first, so a result of
    // 255 never comes from here.
    return 255 - std::clamp(clipTransparency, kClipTransparencyMin, kClipTransparencyMax);
}

int addClipLayer(document::Document& doc, Image clip, int x, int y) {
    imageops::ConvertTo24Bit(clip);  // the flattening draws 24-bit layers only
    document::LayerStack& layers = doc.layers();
    document::Layer& photo = layers.layer(0);
    photo.selectable = false;
    photo.locked = true;
    const int index = layers.add(document::Layer(std::move(clip), x, y));
    doc.notifyLayersChanged();
    return index;
}

int addClip(document::Document& doc, const std::string& path) {
    return addClipLayer(doc, document::readImage(path));
}

bool setCurrentClipTransparency(document::Document& doc, int clipTransparency) {
    document::LayerStack& layers = doc.layers();
    // Index 0 is the photo; a negative index is turned away by the same test.
    if (layers.currentIndex() < 1) return false;
    document::Layer& clip = layers.current();
    const int opacity = clipOpacity(clipTransparency);
    if (clip.transparency == opacity) return false;
    clip.transparency = opacity;
    doc.requestRepaint();
    return true;
}

bool removeCurrentClip(document::Document& doc) {
    document::LayerStack& layers = doc.layers();
    if (!layers.remove(layers.currentIndex())) return false;
    doc.notifyLayersChanged();
    return true;
}

ClipOutcome applyClipArt(document::Document& doc) {
    doc.beginUndoable(kClipUndoCaption);
    if (doc.layers().count() < 2) return {false, kNoClipMessage};
    // A clip dragged far off would make a picture nothing can hold or save: refuse before allocating.
    const document::Rect extent = doc.layers().extent();
    // The sides are widened before multiplying, because 100000 x 100000 is 10^10 and does not fit
    // in 32 bits.
    if (uint64_t(extent.w) * uint64_t(extent.h) > document::kMaxPixels) return {false, kClipTooLargeMessage};
    document::flatten(doc.layers());
    document::Layer& photo = doc.layers().layer(0);
    photo.selectable = false;
    photo.locked = true;
    doc.setTemplateFlag(true);
    doc.notifyLayersChanged();
    doc.notifyImageChanged();
    doc.requestRepaint();
    return {true, kClipAppliedMessage};
}

void cancelClipArt(document::Document& doc) { doc.cancelPreview(); }

}  // namespace vx::decor
