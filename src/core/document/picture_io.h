#pragma once
// Picture files: the reader is chosen by the lower-cased extension, the writer likewise.
// Every failure is an ImageIoError whose message names the file and the reason; a failed write
// leaves an existing file intact.
//
// Read: TIFF (first page), GIF (first frame), JPEG, PCX, DCX (first page), BMP/DIB, ICO and CUR
// (largest image), PNG, Targa, PBM/PGM/PPM/PNM/PXM, WBMP, JPEG 2000 (.jp2 file and .j2k/.jpc/.j2c
// code stream), Photoshop (merged composite), camera raw, WMF, the first frame of AVI, MPEG and
// WMV/ASF videos, WebP, HEIC/HEIF, AVIF and JPEG XL. EMF is refused with a message saying so.
// A file whose bytes carry another format's signature (a JPEG saved as .png) is read as what it is.
// An alpha plane comes back only when the file has real transparency.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/base/progress.h"

namespace vx::document {

class ImageIoError : public std::runtime_error {
public:
    ImageIoError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), path_(path), reason_(reason) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_, reason_;
};

/// Pictures above this many pixels are refused before any pixel memory is allocated.
inline constexpr uint64_t kMaxPixels = uint64_t(1) << 28;
/// Files above this size are refused before they are read: the largest picture we take, stored
/// uncompressed at 16 bits in four channels, plus room for its metadata.
inline constexpr uint64_t kMaxFileBytes = kMaxPixels * 8 + (uint64_t(64) << 20);

/// The three parameters of the JPEG dialogs.
struct JpegParams {
    int quality = 90;     ///< 1..100
    int smoothing = 0;    ///< 0..100
    bool optimal = true;  ///< optimal Huffman tables
};

/// What a picture file carried beside its pixels that a later save may keep.
struct PictureMeta {
    std::vector<uint8_t> exif;  ///< EXIF APP1 payload ("Exif\0\0" + TIFF), empty when none
    int orientation = 1;        ///< EXIF orientation as read (already applied to the pixels)
    std::string xmp;            ///< XMP packet, empty when none
    std::vector<uint8_t> iptc;  ///< IPTC-IIM datasets, empty when none
    std::vector<uint8_t> icc;   ///< embedded ICC colour profile, empty when none
};

/// Read a picture. JPEG EXIF orientation is applied, so the result is upright. Pictures above
/// kMaxPixels, files above kMaxFileBytes, anything but a regular file (a folder, a device, a pipe),
/// truncated data, bad checksums and files far too small for the picture they claim (decompression
/// bombs) are refused; `meta` is reset on failure.
Image readImage(const std::string& path, PictureMeta* meta = nullptr);
/// Read a picture for a preview or thumbnail: upright like readImage, at least minWidth x minHeight
/// where the file has that many pixels, but a JPEG may come back reduced to 1/2, 1/4 or 1/8 of its
/// size straight from its coefficients (several times faster than decoding it whole). Other formats
/// come back whole. The caller reduces further to the exact size it shows.
Image readImageScaled(const std::string& path, int minWidth, int minHeight, PictureMeta* meta = nullptr);
/// The bytes of a picture file, with the checks readImage makes before reading (a regular file
/// within kMaxFileBytes); throws ImageIoError naming the path.
void readPictureFile(const std::string& path, std::string& bytes);
/// Read a picture from bytes; `nameForType` supplies the extension (and the name in messages).
Image readImageFromMemory(const std::string& nameForType, const uint8_t* data, size_t size, PictureMeta* meta = nullptr);

/// Write by extension: bmp/dib (24-bit, 32-bit with alpha, 1-bit), jpg/jpeg/jpe/jfif, png (alpha
/// kept, 1-bit as 1-bit), gif (at most 256 colours: exact when the picture has no more, else a
/// median cut; alpha below 128 transparent), tif/tiff (deflate, alpha as an extra sample). A 1-bit
/// picture is black (0,0,0) / white (255,255,255) in every format.
/// With `meta` carrying EXIF, a JPEG keeps it (orientation reset to 1, the IFD1 thumbnail made
/// again from `img` when there was one); other formats ignore `meta`.
void writeImage(const std::string& path, const Image& img, const JpegParams& jpeg = {}, const PictureMeta* meta = nullptr);
/// Encode to bytes in the format `ext` names (no dot, lower case); errors name ".ext".
std::vector<uint8_t> encodeImage(const std::string& ext, const Image& img, const JpegParams& jpeg = {},
                                 const PictureMeta* meta = nullptr);

// The same with a Progress that hears the rows as they are decoded or encoded: JPEG, PNG and TIFF
// report as they go, the other formats once at the end. Reports are sparing (when the percentage
// moves), go only up, end at the total, and never change the picture or a byte of the file.
Image readImage(const std::string& path, PictureMeta* meta, Progress* progress);
Image readImageFromMemory(const std::string& nameForType, const uint8_t* data, size_t size, PictureMeta* meta,
                          Progress* progress);
void writeImage(const std::string& path, const Image& img, const JpegParams& jpeg, const PictureMeta* meta,
                Progress* progress);
std::vector<uint8_t> encodeImage(const std::string& ext, const Image& img, const JpegParams& jpeg,
                                 const PictureMeta* meta, Progress* progress);

bool canReadExtension(const std::string& ext);
bool canWriteExtension(const std::string& ext);
/// Extensions the open dialog lists (lower case, no dot).
std::vector<std::string> readableExtensions();
std::vector<std::string> writableExtensions();

}  // namespace vx::document
