#pragma once
// Clip-art layers: pictures from the Decor folder placed on the photo as layers of the main view,
// moved and resized with the mouse, partly transparent on request, then flattened into the
// working image. The flatten covers the union of every layer's extent, so a clip dragged beyond
// the photo's edge enlarges the picture and the uncovered corners take the view's background.
#include <string>

#include "core/base/image.h"
#include "core/document/document.h"

namespace vx::decor {

inline constexpr const char* kClipUndoCaption = "Undo Clip Art";
inline constexpr const char* kClipAddedHint = "You may add more clips. Layers may be moved and resized using mouse.";
inline constexpr const char* kNoClipMessage = "Please select a clip";
inline constexpr const char* kClipAppliedMessage = "Clip Art has been added";
inline constexpr const char* kClipPageHint = "Please select Clip and press Add";
inline constexpr const char* kClipTooLargeMessage =
    "The clips reach too far beyond the photo: the picture would be larger than a picture file may be";

/// `ClipTR` 1..255, default 1: the transparency asked for; the layer's opacity is 255 - value.
inline constexpr int kClipTransparencyMin = 1, kClipTransparencyMax = 255, kClipTransparencyDefault = 1;
/// The opacity (layer transparency, 255 = opaque) for a `ClipTR` value, clamped to the slider's range.
int clipOpacity(int clipTransparency);

/// Add `clip` as a new layer on top: at (x, y) (default 0, 0) in its own pixel size, opaque,
/// selectable and movable; it becomes the current layer. Layer 0, the photo, is made not
/// selectable and locked. Returns the new layer's index.
int addClipLayer(document::Document& doc, Image clip, int x = 0, int y = 0);
/// Read the clip picture `path` (format by content and extension) and add it as above. An
/// unreadable file throws ImageIoError and leaves the document as it was.
int addClip(document::Document& doc, const std::string& path);

/// `ClipTR` changed: the current layer's opacity := 255 - value. Only a clip layer is touched:
/// with no clip the current layer is the photo, which must stay opaque. False when nothing changed.
bool setCurrentClipTransparency(document::Document& doc, int clipTransparency);

/// The Delete key in the clip-art mode: remove the current layer when it is a clip. False when
/// the current layer is the photo.
bool removeCurrentClip(document::Document& doc);

/// What "Použít" did; `message` goes to the first status-bar panel.
struct ClipOutcome {
    bool applied = false;
    std::string message;
};

/// "Použít": the undo step "Undo Clip Art" (its copy holds layer 0, the photo without clips);
/// with no clip layer: kNoClipMessage and nothing else changes; when the union extent would hold
/// more pixels than the picture readers accept (a clip dragged far away), kClipTooLargeMessage
/// and nothing else changes. Otherwise flatten every layer
/// into the working image (union extent, uncovered area in the view's background), layer 0 not
/// selectable and locked, the template flag set, kClipAppliedMessage. The base copy is left as
/// it is (a cancel returns to the picture as it was when the page was entered).
ClipOutcome applyClipArt(document::Document& doc);

/// "Zrušit": drop every clip layer, scroll-only mouse, working image := base copy.
void cancelClipArt(document::Document& doc);

}  // namespace vx::decor
