#pragma once
// The EXIF block of a JPEG (the APP1 payload "Exif\0\0" followed by a TIFF structure): its
// orientation tag and its IFD1 thumbnail. Edited in place, so every other tag survives a save.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/image.h"

namespace vx::document::exif {

/// The orientation tag 1..8 of IFD0; 1 when absent, out of range or the block is malformed.
int orientation(const std::vector<uint8_t>& app1);
/// True when IFD1 points at an embedded JPEG thumbnail that lies inside the block.
bool hasThumbnail(const std::vector<uint8_t>& app1);
/// The block with orientation set to 1 and, when it had a thumbnail and `thumbJpeg` is given, that
/// thumbnail replaced. If the result would not fit one APP1 segment the thumbnail is dropped.
/// nullopt when the block is malformed (the caller then writes no EXIF).
std::optional<std::vector<uint8_t>> rewrite(const std::vector<uint8_t>& app1, const std::vector<uint8_t>* thumbJpeg);

/// Turn a picture stored with EXIF orientation `o` upright (o = 6: rotate 90 degrees clockwise).
Image applyOrientation(const Image& img, int o);

/// The thumbnail picture: resampled with a triangle filter to fit 160 x 160, aspect kept.
Image thumbnailOf(const Image& img);

}  // namespace vx::document::exif
