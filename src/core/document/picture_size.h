#pragma once
// The pixel size a picture file declares, read from its header without decoding: what a caller
// needs to decide whether a picture is worth reading at all (thumbnails of a recent-files list).
#include <cstdint>
#include <optional>
#include <string>

namespace vx::document {

struct PictureSize {
    uint32_t width = 0, height = 0;
    uint64_t pixels() const { return uint64_t(width) * height; }
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

/// The size in the header of the file's first picture, told by the bytes as readImage tells the
/// format: JPEG, PNG, GIF (the screen grown to the first frame), BMP, TIFF (first page),
/// Photoshop, PBM/PGM/PPM, WebP, JPEG XL, placeable WMF (at 72 dots per inch), and camera raw by
/// extension (LibRaw's header). Reads headers only, in a bounded number of small reads (a hostile
/// header cannot make it walk the whole file). None for a missing file, a broken header, and the
/// formats it does not know (ICO, PCX, DCX, Targa, WBMP, JPEG 2000, HEIF/AVIF, video); readImage
/// may still read those, within its own kMaxPixels limit.
std::optional<PictureSize> readImageSize(const std::string& path);

}  // namespace vx::document
