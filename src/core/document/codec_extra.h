#pragma once
// Readers built on outside decoding libraries for the formats that arrived after the classic
// ones: metafiles, video first frames, and the still formats of phones and the web. Each takes the
// whole file in memory, refuses bad data with a CodecError and hands back an upright picture.
// All but WebP run in reader modules (codec_modules.cpp), loaded when a file of theirs is first
// read; a missing module is a CodecError that names it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/image.h"

namespace vx::document::codec {

/// `iccOut`, when given, receives the embedded colour profile (empty when none).
Image readWebp(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut);
/// HEIC/HEIF and AVIF: the primary image, its rotation and mirroring applied.
Image readHeif(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut);
Image readJxl(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut);
/// A Windows metafile drawn at 72 dots per inch on white.
Image readWmf(const uint8_t* d, size_t n);
/// The first decodable frame of the first video stream.
Image readVideoFrame(const uint8_t* d, size_t n);
/// The upright size of a JPEG XL picture from its first bytes; false when they do not tell (or
/// the JPEG XL module is missing).
bool readJxlSize(const uint8_t* d, size_t n, uint32_t& width, uint32_t& height);

}  // namespace vx::document::codec
