#include "library.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"

namespace vx::datagen {

Image fitInto(const Image& img, int box) {
    Image t = img;
    t.dropAlpha();
    if (t.width() >= t.height()) imageops::Resample(t, box, -1, 10);
    else imageops::Resample(t, -1, box, 10);
    return t;
}

void Library::write(const std::string& rel, const Image& img, int jpegQuality) {
    const std::filesystem::path path = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(path.parent_path());
    document::JpegParams jp;
    jp.quality = jpegQuality;
    jp.optimal = true;
    // Masks beside templates end in ".jpeg" and are always JPEG.
    document::writeImage(path.string(), img, jp);
    ++count_;
    if (sheets_) {
        const std::string folder = std::filesystem::path(rel).parent_path().string();
        thumbs_[folder].push_back(fitInto(img, 120));
    }
}

void Library::writeText(const std::string& rel, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(path.parent_path());
    std::string whyNot;
    if (!writeFileAtomically(path.string(), text, &whyNot)) throw std::runtime_error(whyNot);
    ++count_;
}

void Library::writeFullAndSmall(const std::string& kind, int n, const Canvas& full, int smallSide) {
    const Image img = full.toImage();
    write("Data/Full/" + kind + "/" + std::to_string(n) + ".jpg", img);
    const bool sheets = sheets_;
    sheets_ = false;  // one thumbnail per picture on the sheet is enough
    write("Data/Small/" + kind + "/" + std::to_string(n) + ".jpg", fitInto(img, smallSide));
    sheets_ = sheets;
}

void Library::writeInParallel(const std::vector<Job>& jobs) {
    std::vector<Library> parts(jobs.size(), Library(root_, sheets_));
    std::vector<std::exception_ptr> errors(jobs.size());
    std::atomic<size_t> next{0};
    // One loop per pool thread, each taking the next job as it finishes one: a job takes from a few
    // milliseconds to two seconds, so fixed bands of jobs would leave threads idle at the end.
    // forEachRow calls inside a job, made on a pool thread, run serially there.
    forEachRow(threadCount(), [&](int) {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            try {
                jobs[i](parts[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    });
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (errors[i]) std::rethrow_exception(errors[i]);
        count_ += parts[i].count_;
        for (auto& [folder, thumbs] : parts[i].thumbs_) {
            std::vector<Image>& into = thumbs_[folder];
            into.insert(into.end(), std::make_move_iterator(thumbs.begin()), std::make_move_iterator(thumbs.end()));
        }
    }
}

void Library::writeSheets(const std::string& dir) const {
    std::filesystem::create_directories(dir);
    for (const auto& [folder, thumbs] : thumbs_) {
        const int cell = 128, cols = 8;
        const int rows = (int(thumbs.size()) + cols - 1) / cols;
        Image sheet = Image::filled(cols * cell, rows * cell, rgb(236, 236, 236));
        for (size_t i = 0; i < thumbs.size(); ++i) {
            const Image& t = thumbs[i];
            const int ox = int(i % cols) * cell + (cell - t.width()) / 2, oy = int(i / cols) * cell + (cell - t.height()) / 2;
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x) sheet.set(ox + x, oy + y, t.at(x, y));
        }
        std::string name = folder;
        for (char& c : name)
            if (c == '/') c = '_';
        document::writeImage(dir + "/" + name + ".png", sheet);
    }
}

}  // namespace vx::datagen
