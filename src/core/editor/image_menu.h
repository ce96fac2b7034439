#pragma once
// The one-click commands of the menu "Obrázek" on the document, each with its undo caption and
// its closing steps in the order the command has them.
#include <array>

#include "core/base/image.h"
#include "core/document/document.h"
#include "core/imageops/selection.h"

namespace vx::editor {

/// Items of "Obrázek" in menu order, with their object names.
struct ImageMenuItem {
    const char* name;
    const char* caption;
};
inline constexpr const char* kImageMenuCaption = "Obrázek";
inline constexpr std::array<ImageMenuItem, 9> kImageMenuItems{{
    {"N30", "Překlopení"},
    {"N39", "Zrcadlově"},  // in "Překlopení"
    {"N41", "Svisle"},     // in "Překlopení"
    {"N37", "Změna velikosti"},
    {"N20", "Autom. zlepšení obrázku"},
    {"N28", "-"},
    {"N29", "Šedá škála"},
    {"N34", "Zaostření"},
    {"N40", "Přidat stín"},
}};

inline constexpr const char* kUndoMirror = "Undo Mirror";
inline constexpr const char* kUndoFlip = "Undo Flip";
inline constexpr const char* kUndoGrayscale = "Undo Grayscale";
inline constexpr const char* kUndoSharpen = "Undo Sharpen";
inline constexpr const char* kUndoAddShadow = "Undo Add Shadow";
/// The Undo caption "Změna velikosti" leaves behind when it flattens a decoration in progress.
inline constexpr const char* kUndoDecoration = "Отменить оформление фотографии";

/// The pixels of the one-click commands, apart from their document steps, so that they can be
/// computed from a copy of the working image on a worker thread. The commands taking an `Image`
/// make the document's steps with pixels computed so; the others compute them first themselves.
Image mirroredPicture(Image img);
Image flippedPicture(Image img);
Image grayscalePicture(Image img, const imageops::Selection* scope = nullptr);
Image sharpenedPicture(Image img, const imageops::Selection* scope = nullptr);
/// The soft shadow of "Přidat stín" on the current layer's picture (not yet flattened over white).
Image shadowedPicture(Image img);

void commitMirror(document::Document& doc, Image mirrored);
void commitFlip(document::Document& doc, Image flipped);
void commitGrayscale(document::Document& doc, Image gray);
void commitSharpen(document::Document& doc, Image sharpened);
/// `shadowed` is shadowedPicture() of the current layer's picture.
void commitAddShadow(document::Document& doc, Image shadowed);

/// Every item is enabled only for a working image wider than 2 pixels.
bool imageMenuEnabled(const document::Document& doc);

/// "Zrcadlově": "Undo Mirror", Flip(0); editor preview refresh (mode 1), then commit.
void imageMirror(document::Document& doc);
/// "Svisle": "Undo Flip", Flip(1); editor preview refresh (mode 1), then commit.
void imageFlip(document::Document& doc);
/// "Šedá škála": "Undo Grayscale", ConvertToGray (confined to `scope` when given); commit, then the
/// editor preview refresh (mode 1).
void imageGrayscale(document::Document& doc, const imageops::Selection* scope = nullptr);
/// "Zaostření": "Undo Sharpen", Sharpen(10, 4) (confined to `scope` when given); commit. It does
/// not refresh the editor preview.
void imageSharpen(document::Document& doc, const imageops::Selection* scope = nullptr);

/// The radius and offset of "Přidat stín" for a picture W wide: x = Round(W / 70), b = Round(0.8 x).
/// 700 gives 10 and 8; below 36 both are 0 (35 / 70 rounds to the even 0).
struct ShadowRecipe {
    int radius = 0, offset = 0;
};
ShadowRecipe shadowRecipe(int width);
/// Alpha over white, pixel = (a p + (255 - a) 255) / 255 rounded to nearest; the alpha plane is
/// dropped. A picture without alpha is left as it is.
void flattenOverWhite(Image& img);
/// The pixels of "Přidat stín": AddSoftShadow(x, b, b, adapt size, black, 100), then flattened
/// over white. The picture grows by max(2b + 5x, 1) both ways (66 for 700 wide; one white column
/// and row for pictures narrower than 36).
void addShadowRecipe(Image& img);
/// "Přidat stín": "Undo Add Shadow", the recipe on the current layer (its display size follows the
/// new pixel size) and layer 0's alpha flattened over white; fit rule; commit; editor preview
/// refresh (mode 1).
void imageAddShadow(document::Document& doc);

/// What "Změna velikosti" does before its dialog opens: with a decoration in progress (more than
/// layer 0), Undo is enabled as "Отменить оформление фотографии" with the undo copy := the base
/// copy (Undo returns to the undecorated picture), layer 2 becomes fully opaque and every layer is
/// merged into layer 0 as shown. With only layer 0 nothing happens. Returns whether it flattened.
bool prepareResize(document::Document& doc);

}  // namespace vx::editor
