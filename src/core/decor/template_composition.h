#pragma once
// Putting the photo into a card, frame or collage template: the three-layer composition shown while
// the user places the photo (white canvas, photo, half-transparent template), the two rules that
// place the photo layer at first, and the apply that merges the layers into the working image.
#include <string>
#include <string_view>

#include "core/document/document.h"
#include "core/document/layer_stack.h"

namespace vx::decor {

/// The photo window of a collage template, in template pixels: left, top, width and height.
struct PhotoWindow {
    int x0 = 55, y0 = 55;  ///< left and top edge
    int x1 = 55, y1 = 55;  ///< width and height (not the right and bottom edge)
    friend bool operator==(const PhotoWindow&, const PhotoWindow&) = default;
};

/// The [Frame] keys x0, y0, x1, y1 of a description file's text; a missing key or one that is not
/// a whole number keeps its default of 55.
PhotoWindow parseDescription(std::string_view text);
/// The same from a file; a missing or unreadable file gives the defaults.
PhotoWindow readDescriptionFile(const std::string& path);

/// Card and frame templates: the photo scaled into 90 % of the template, proportions kept, centred.
/// Halves round to the even neighbour.
document::Rect fitPhotoRect(int photoWidth, int photoHeight, int templateWidth, int templateHeight);
/// Collage templates: the photo covers the window, proportions kept, overflowing it equally on the
/// two sides of its longer direction.
document::Rect coverPhotoRect(int photoWidth, int photoHeight, const PhotoWindow& window);

/// Layer indices of the composition.
inline constexpr int kCanvasLayer = 0, kPhotoLayer = 1, kTemplateLayer = 2;
/// How transparent the template is drawn while the photo is being placed (255 = opaque).
inline constexpr int kTemplatePreviewTransparency = 200;

struct CardTemplateSettings {
    std::string templatePath;  ///< the template picture; its mask is the same name + ".jpeg"
    bool portrait = false;     ///< turn the template (and its mask) by +90 degrees first
};

struct CollageSettings {
    std::string templatePath;  ///< Custom/<name>.jpg; description <name>.INI beside it, mask in Custom/InMask
};

/// Card or frame template preview. The template and its mask are read first: an unreadable one
/// throws document::ImageIoError and leaves the document as it was. Then: unless the template flag
/// is set, base := working image; layer 0 becomes a white canvas of the template's size, layer 1 a
/// copy of the base copy (clipped to the canvas, placed by fitPhotoRect), layer 2 the template with
/// the mask's red channel as alpha (locked, not selectable, transparency 200); the photo layer is
/// current, the Undo and Redo menu items go off and the template flag is set. A mask of another size
/// than its template is scaled to it.
void previewCardTemplate(document::Document& doc, const CardTemplateSettings& s);

/// Collage template preview: the same composition with the collage's mask and the photo placed by
/// coverPhotoRect from the description file. It takes the photo from the base copy as it is, and
/// leaves the history controls and the template flag alone. Unreadable template or mask: as above.
void previewCollage(document::Document& doc, const CollageSettings& s);

/// Moves and sizes the photo layer of a shown composition (what the mouse does in the view).
/// False when no composition is shown.
bool placePhoto(document::Document& doc, const document::Rect& r);

enum class ApplyResult {
    Applied,
    NoTemplate,  ///< no composition was shown: "Please select template"; the picture is unchanged
};

/// The apply of all three kinds: the undo step "Undo Collage" leading back to the base copy (the photo
/// before the template) is recorded first, in every case; then, with a composition shown, the template
/// is made opaque, the layers are flattened into the working image (which gets the template's size),
/// layer 0 is not selectable and the template flag is set.
ApplyResult applyTemplate(document::Document& doc);

/// Throws the composition away: only layer 0, holding the base copy again.
void cancelTemplate(document::Document& doc);

/// The texts the pages show.
inline constexpr const char* kUndoCollage = "Undo Collage";
inline constexpr const char* kSelectTemplateMessage = "Please select template";
inline constexpr const char* kCollageReadyMessage = "Collage is ready";
// Both begin with a Latin "C", as they always have.
inline constexpr const char* kFrameTemplateHint =
    "C помощью мыши поменяйте размер и положение фотографии под рамкой. Далее нажмите кнопку \"Применить\"";
inline constexpr const char* kCardTemplateHint =
    "C помощью мыши поменяйте размер и положение фотографии под открыткой. Далее нажмите кнопку \"Применить\"";
inline constexpr const char* kCollageHint = "You may resize and move a photo inside your collage. After this press Apply";

}  // namespace vx::decor
