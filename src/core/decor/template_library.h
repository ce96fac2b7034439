#pragma once
// Where the ready-made pictures of the montage and decoration pages live and how their galleries
// are listed: one data folder and file pattern per kind, regular files only, readable picture
// types only, in file-manager order (numbers by value), so cell n is always the same file.
#include <string>
#include <vector>

namespace vx::decor {

enum class TemplateKind {
    CardTemplate,     ///< Cards/<category>/*.jpg, mask <file>.jpeg beside it
    FrameTemplate,    ///< TempFrames/*.jpg, mask <file>.jpeg beside it
    FramePiece,       ///< SFrames/*.bmp (frame generator)
    CollageTemplate,  ///< Custom/*.jpg, description <name>.INI, mask Custom/InMask/<file name>
    Mask,             ///< Masks/*.* (any readable)
    ClipArt,          ///< Decor/*.* (any readable)
    Texture,          ///< Textures/*.* (any readable)
    MontagePicture,   ///< Data/Mix/ (any readable)
};

/// A gallery's data folder (relative to the program folder) and the ending its names must have
/// ("" = any readable picture), and the cell size its grid uses (height 0: the grid's default).
struct GallerySource {
    const char* folder;
    const char* suffix;
    int cellWidth, cellHeight;
};
GallerySource gallerySource(TemplateKind kind);

/// Full paths of the files of `folder` whose names end in `suffix` (ignoring case; "" = any) and
/// whose extension is a readable picture type, in file-manager order. Empty for a missing folder.
std::vector<std::string> listPictures(const std::string& folder, const std::string& suffix);

/// The gallery of `kind` from the program folder. Card templates need the category (a subfolder
/// name of Cards); other kinds ignore it.
std::vector<std::string> listGallery(TemplateKind kind, const std::string& cardCategory = {});

/// The card categories: the subfolders of Cards, in file-manager order.
std::vector<std::string> cardCategories();
/// The category page made active at start-up when it exists.
inline constexpr const char* kDefaultCardCategory = "Универсальные";

/// The template mask of a card or frame template: its full file name followed by ".jpeg".
std::string cardMaskPath(const std::string& templatePath);
/// The template mask of a collage template: Custom/InMask/<file name> in the program folder.
std::string collageMaskPath(const std::string& templatePath);
/// The description file of a collage template: its path with the extension replaced by ".INI".
std::string descriptionFilePath(const std::string& templatePath);

}  // namespace vx::decor
