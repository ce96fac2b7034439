#pragma once
// Where generated pictures go: the program folder, plus the thumbnails of the contact sheets.
#include <functional>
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

    /// One independent piece of the library: it paints its pictures and writes them into `lib`.
    using Job = std::function<void(Library& lib)>;
    /// Run the jobs on the worker threads, one job per thread at a time (its own painting then runs
    /// serially). Every job draws from its own fixed seeds, so the files are the bytes a serial run
    /// writes; the file count and the contact-sheet thumbnails are merged in job order, as a serial
    /// run leaves them. A job's exception is rethrown here once all jobs have finished.
    void writeInParallel(const std::vector<Job>& jobs);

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

using Jobs = std::vector<Library::Job>;

// The generators, one per group of folders. Each adds one job per picture (a job paints from its
// own seed), so all groups' pictures share the threads.
void makeOverlays(Jobs& jobs);     // Data/Small|Full/<kind>, Wood, Pencil
void makeAreaMasks(Jobs& jobs);    // Area/
void makeMontage(Jobs& jobs);      // Data/Mix
void makeTemplates(Jobs& jobs);    // TempFrames, Cards, Custom
void makePieces(Jobs& jobs);       // SFrames
void makeShapes(Jobs& jobs);       // Masks, Decor
void makeTextures(Jobs& jobs);     // Textures
void makeAppFiles(Jobs& jobs);     // Func, help page

}  // namespace vx::datagen
