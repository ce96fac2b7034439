#pragma once
// The PNG paths that bypass libpng: a reader for the common layouts (8-bit RGB and RGBA, not
// interlaced) that inflates the whole image data in one call, and a writer that compresses bands of
// rows side by side into one zlib stream. Anything the fast reader does not take is left to libpng,
// which also gives every message about damaged files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/image.h"
#include "core/base/progress.h"

namespace vx::document::codec {

/// The five row filters, plus the per-row choice by the smallest sum of absolute differences.
enum class PngFilter : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };

/// The deflate implementation that compresses the bands.
enum class PngDeflater : uint8_t { Zlib, Isal };

struct PngEncodeSettings {
    PngFilter filter = PngFilter::Up;
    PngDeflater deflater = PngDeflater::Isal;
    /// zlib 1..9, ISA-L 0..3. ISA-L's levels 1 and 2 do not always give the same bytes for the
    /// same rows: in a few percent of processes a band comes out a byte or so longer or shorter
    /// (it decodes the same). Level 0 and level 3, like zlib, always give the same bytes.
    int level = 0;
    size_t bandBytes = size_t(1) << 20;  ///< filtered bytes per independently compressed band
    /// Complete chunks (length, type, data, CRC) placed between IHDR and the image data.
    const std::vector<uint8_t>* extraChunks = nullptr;
};

/// The settings writePng uses.
PngEncodeSettings defaultPngSettings();

/// Where the PNG writer puts a file: its bytes in order, then, once at the end, the image data's
/// length written over the four bytes kept for it (the data go out before their length is known).
class PngOutput {
public:
    virtual ~PngOutput() = default;
    virtual void append(const uint8_t* d, size_t n) = 0;
    virtual void overwrite(uint64_t at, const uint8_t* d, size_t n) = 0;
};

/// A 24-bit picture (alpha kept as RGBA) as a PNG file, the image data in one IDAT chunk. The bands
/// are fixed by the settings, not by the thread count, so every thread count gives the same bytes.
/// Only one band for every thread is held at a time: each goes to `out` as soon as the bands
/// before it have. `progress`, when given, hears the rows compressed; it changes no byte.
void writePngRgb(const Image& img, const PngEncodeSettings& s, PngOutput& out, Progress* progress = nullptr);
/// The same file as bytes.
std::vector<uint8_t> writePngRgb(const Image& img, const PngEncodeSettings& s, Progress* progress = nullptr);

/// writePng's file handed to `out` as it is made: colour through writePngRgb's bands, a 1-bit
/// picture (small) made whole by libpng and then handed over.
void writePng(const Image& img, PngOutput& out, Progress* progress = nullptr);

/// The picture when the file is 8-bit RGB or RGBA without interlacing, its chunks intact and its
/// data complete; nullopt hands the file to libpng unchanged. Size limits are checked as libpng's
/// path checks them and refused with the same messages.
/// `progress` hears the inflating as the first half of the rows, the unfiltering as the second.
std::optional<Image> readPngFast(const uint8_t* d, size_t n, Progress* progress = nullptr);

/// The libpng reader, for files the fast one does not take (and for comparing the two).
Image readPngWithLibpng(const uint8_t* d, size_t n, Progress* progress = nullptr);

/// One PNG chunk with its length and CRC, appended to `out`.
void appendPngChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size);

}  // namespace vx::document::codec
