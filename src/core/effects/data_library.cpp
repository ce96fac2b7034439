/*
 * Builds the paths of the numbered effect pictures, lists the wood pictures present on disk and
 * loads a picture in the form the effects take. Paths go through programPath, with separate
 * folders for thumbnail and full size. Failures while loading come back as an Outcome instead of
 * an exception.
 */
#include "data_library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/imageops/colour.h"

namespace vx::effects {

const char* kindFolder(DataKind kind) {
    switch (kind) {
        case DataKind::Gradients: return "Gradients";
        case DataKind::ColorLights: return "ColorLights";
        case DataKind::Night: return "Night";
        case DataKind::Lights: return "Lights";
        case DataKind::SpecLights: return "SpecLights";
        case DataKind::Spot: return "Spot";
        case DataKind::Stars: return "Stars";
        case DataKind::Atmos: return "Atmos";
        case DataKind::FireLight: return "FireLight";
        case DataKind::Ancient: return "Ancient";
        case DataKind::Textures: return "Textures";
        case DataKind::Wood: return "Wood";
    }
    return "";
}

namespace {

std::string sizeFolder(bool thumbnail) { return thumbnail ? "Data/Small/" : "Data/Full/"; }

}  // namespace

// Kind Wood, number 3 and thumbnail give "Data/Small/Wood/3.jpg" under programPath. Whether the
// file exists is not checked here.
std::string DataLibrary::picturePath(DataKind kind, int n, bool thumbnail) {
    return programPath(sizeFolder(thumbnail) + kindFolder(kind) + "/" + std::to_string(n) + ".jpg");
}

std::string DataLibrary::pencilPath() { return programPath("Data/Pencil.jpg"); }

std::vector<WoodPicture> DataLibrary::woodPictures(bool thumbnail) {
    namespace fs = std::filesystem;
    std::vector<WoodPicture> out;
    std::error_code ec;
    const fs::path dir = programPath(sizeFolder(thumbnail) + "Wood");
    // The error_code overloads make a missing or unreadable folder end the loop without an
    // exception, so the list is then empty or holds what was found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        std::string ext = p.extension().string();
        // Lower-casing admits "3.JPG" too. The unsigned char parameter matters because tolower is
        // undefined for negative values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".jpg") continue;
        const std::string stem = p.stem().string();
        int n = 0;
        auto [end2, err] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        // The whole stem has to be a number: "12" passes, while "12a", "-1" and an overflowing
        // number are skipped.
        if (err != std::errc() || end2 != stem.data() + stem.size() || n < 0) continue;
        out.push_back({n, p.string()});
    }
    // Directory order is unspecified; comparing numbers puts 2 before 10, which sorting by name
    // would not.
    std::sort(out.begin(), out.end(), [](const WoodPicture& a, const WoodPicture& b) { return a.number < b.number; });
    return out;
}

// `out` is assigned after reading and conversion have succeeded, so a failed load leaves the
// caller's picture as it was.
Outcome DataLibrary::load(const std::string& path, Image& out) {
    try {
        Image img = document::readImage(path);
        if (img.empty()) return Outcome::unreadable(path, "the picture is empty");
        imageops::ConvertTo24Bit(img);
        img.dropAlpha();
        out = std::move(img);
        return Outcome::done();
    } catch (const document::ImageIoError& e) {
        return Outcome::unreadable(path, e.reason());
    } catch (const std::exception& e) {
        return Outcome::unreadable(path, e.what());
    }
}

}  // namespace vx::effects
