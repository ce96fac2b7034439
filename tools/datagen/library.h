#pragma once
// Where generated pictures go: the program folder, plus the thumbnails of the contact sheets.
#include <map>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "canvas.h"

namespace vx::datagen {

class Library {
public:
    Library(std::string root, bool sheets) : root_(std::move(root)), sheets_(sheets) {}

    /// Write a picture under the program folder; the format follows the extension.
    void write(const std::string& rel, const Image& img, int jpegQuality = 92);
    void write(const std::string& rel, const Canvas& c, int jpegQuality = 92) { write(rel, c.toImage(), jpegQuality); }
    /// Write a text file under the program folder.
    void writeText(const std::string& rel, const std::string& text);
    /// Full picture, and its small copy (long side `smallSide`) made with the bilinear filter.
    void writeFullAndSmall(const std::string& kind, int n, const Canvas& full, int smallSide = 200);

    /// Contact sheets (one PNG per folder) into `dir`.
    void writeSheets(const std::string& dir) const;
    int count() const { return count_; }

private:
    std::string root_;
    bool sheets_;
    int count_ = 0;
    std::map<std::string, std::vector<Image>> thumbs_;
};

/// Scale to fit inside box x box with the bilinear area filter.
Image fitInto(const Image& img, int box);

// The generators, one per group of folders.
void makeOverlays(Library& lib);     // Data/Small|Full/<kind>, Wood, Pencil
void makeAreaMasks(Library& lib);    // Area/
void makeMontage(Library& lib);      // Data/Mix
void makeTemplates(Library& lib);    // TempFrames, Cards, Custom
void makePieces(Library& lib);       // SFrames
void makeShapes(Library& lib);       // Masks, Decor
void makeTextures(Library& lib);     // Textures
void makeAppFiles(Library& lib);     // Func, help page

}  // namespace vx::datagen
