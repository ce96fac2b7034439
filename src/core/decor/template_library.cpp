/*
 * Maps each template kind to its data folder, name ending and grid cell size, and turns that into
 * the picture paths a gallery shows. listGallery looks the kind up with gallerySource, resolves
 * the folder through programPath and passes both to listPictures; cardCategories yields the
 * subfolder names that listGallery needs for card templates. The last three functions derive mask
 * and description paths from a template's path by string work alone, without checking that the
 * files exist.
 */
#include "template_library.h"

#include <algorithm>
#include <filesystem>

#include "core/base/file_order.h"
#include "core/base/paths.h"
#include "core/document/file_types.h"

namespace vx::decor {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only; the bytes of UTF-8 letters pass through untouched, so other
// alphabets still compare case-sensitively.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
    // The length test must come first, or the unsigned subtraction would wrap and substr would
    // throw. An empty suffix matches any name.
    return name.size() >= suffix.size() && lower(name.substr(name.size() - suffix.size())) == lower(suffix);
}

bool readableExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    return document::readFormatOf(lower(name.substr(dot + 1))) != document::PictureFormat::None;
}

}  // namespace

GallerySource gallerySource(TemplateKind kind) {
    switch (kind) {
        case TemplateKind::CardTemplate: return {"Cards", ".jpg", 0, 0};
        case TemplateKind::FrameTemplate: return {"TempFrames", ".jpg", 125, 110};
        case TemplateKind::FramePiece: return {"SFrames", ".bmp", 50, 52};
        case TemplateKind::CollageTemplate: return {"Custom", ".jpg", 130, 0};
        case TemplateKind::Mask: return {"Masks", "", 87, 90};
        case TemplateKind::ClipArt: return {"Decor", "", 87, 90};
        case TemplateKind::Texture: return {"Textures", "", 70, 70};
        case TemplateKind::MontagePicture: return {"Data/Mix", "", 90, 80};
    }
    return {"", "", 0, 0};
}

std::vector<std::string> listPictures(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> paths;
    for (const std::string& name : listFiles(folder))
        if (endsWithIgnoringCase(name, suffix) && readableExtension(name)) paths.push_back((fs::path(folder) / name).string());
    return paths;
}

std::vector<std::string> listGallery(TemplateKind kind, const std::string& cardCategory) {
    const GallerySource src = gallerySource(kind);
    std::string folder = programPath(src.folder);
    if (kind == TemplateKind::CardTemplate) {
        // Without a category the folder would be Cards itself rather than one of its subfolders.
        if (cardCategory.empty()) return {};
        folder = (fs::path(folder) / cardCategory).string();
    }
    return listPictures(folder, src.suffix);
}

std::vector<std::string> cardCategories() {
    std::vector<std::string> names;
    // With the error_code overloads a missing Cards folder yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(programPath("Cards")), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return fileNameLess(a, b); });
    return names;
}

// Appended, not replaced: a.jpg gives a.jpg.jpeg, which the ".jpg" suffix does not match, so masks
// stay out of the galleries.
std::string cardMaskPath(const std::string& templatePath) { return templatePath + ".jpeg"; }

std::string collageMaskPath(const std::string& templatePath) {
    return (fs::path(programPath("Custom/InMask")) / fs::path(templatePath).filename()).string();
}

std::string descriptionFilePath(const std::string& templatePath) {
    return fs::path(templatePath).replace_extension(".INI").string();
}

}  // namespace vx::decor
