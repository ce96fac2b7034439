#pragma once
// What a photo carries beside its pixels, read and written through Exiv2: EXIF (orientation and
// the thumbnail), XMP, IPTC and the ICC colour profile.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "file_types.h"
#include "picture_io.h"

namespace vx::document::meta {

/// Fill `m` from a JPEG, PNG or TIFF file: XMP and IPTC (JPEG) and the ICC profile. Metadata Exiv2 cannot parse is left out; the
/// pixels are read all the same.
void readFrom(PictureFormat f, const uint8_t* d, size_t n, PictureMeta& m);

/// The EXIF orientation 1..8 of an APP1 payload ("Exif\0\0" + TIFF); 1 when absent or malformed.
int orientationOf(const std::vector<uint8_t>& exifPayload);

/// Store `m` in freshly encoded file bytes. JPEG: EXIF (orientation 1, a new thumbnail made from
/// `img`), XMP (its orientation 1 too), IPTC and the ICC profile; PNG: the ICC profile. TIFF takes
/// its profile from the encoder; other formats are returned as they are.
std::vector<uint8_t> embed(PictureFormat f, std::vector<uint8_t> encoded, const Image& img, const PictureMeta& m);

}  // namespace vx::document::meta
