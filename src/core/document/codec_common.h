#pragma once
// Shared pieces of the picture codecs: the decode error, size checks done before any pixel memory
// is taken, and a reader that never walks past the end of its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/base/progress.h"
#include "picture_io.h"

namespace vx::document::codec {

/// A decoder or encoder failure; the dispatcher turns it into an ImageIoError naming the file.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bytes do not start like the format the extension names (the dispatcher then sniffs).
class WrongSignature : public CodecError {
public:
    using CodecError::CodecError;
};

[[noreturn]] inline void fail(const std::string& reason) { throw CodecError(reason); }

/// Refuse sizes that are zero, negative, beyond int or beyond kMaxPixels, before allocating.
void checkSize(int64_t w, int64_t h, const char* format);

// The decoding budget. A header is cheap to write and a picture is expensive to hold, so before any
// pixel memory is taken each reader checks that the file can carry the picture it claims:
//  - where the compression has a best possible ratio (deflate, LZW, PackBits, run lengths, JPEG's
//    bit per block), fewer bytes than that ratio allows mean the data end early: requireData();
//  - where the format lets a file claim pixels it does not store (a GIF screen around a small frame,
//    the skips of a run-length bitmap, JPEG 2000 and arithmetic-coded JPEG, which can describe a flat
//    picture in next to nothing), the claim is held to a budget instead: checkBudget().

/// Pictures up to this many pixels (2048 x 2048) pass the budget whatever their file size: at 4
/// bytes a pixel they cost at most 16 MB and some milliseconds to fill.
inline constexpr uint64_t kFreePixels = uint64_t(1) << 22;
/// Beyond kFreePixels a file may claim at most this many unstored pixels per byte it has. Even a
/// blank 24-megapixel JPEG 2000 photo (about a kilobyte) is treated as what it is, a picture that
/// costs 96 MB for nothing; anything real is hundreds of times below the limit.
inline constexpr uint64_t kBudgetPixelsPerByte = 1024;

/// Largest output of `bytes` of LZW codes (GIF, TIFF): while codes are w bits wide the table holds
/// fewer than 2^w strings, none longer than that, so never more than 4096 symbols per 12 bits.
inline uint64_t lzwMaxOutput(uint64_t bytes) { return (bytes * 8 * 4096 + 11) / 12 + 4096; }
/// Deflate's best: a 258-byte match coded in two bits.
inline constexpr uint64_t kDeflateMaxRatio = 1032;

/// Refuse, as data that end early, a w x h picture whose `needBytes` of data (the least its
/// compression can do) are not all among the `haveBytes` the file holds.
void requireData(uint64_t haveBytes, uint64_t needBytes, const char* format, int64_t w, int64_t h);

/// Refuse `pixels` that the file claims without storing them (`what` says which: "16384 x 16384
/// screen around a 1 x 1 frame") when they are above kFreePixels and above kBudgetPixelsPerByte
/// times the `fileBytes` that carry them.
void checkBudget(uint64_t pixels, uint64_t fileBytes, const char* format, const std::string& what);

/// A picture filled in its final form as the rows arrive: 24-bit pixels, and an alpha plane that
/// appears only when some pixel is not fully opaque (no B,G,R,A copy of the whole picture).
class PictureBuilder {
public:
    PictureBuilder(int w, int h) : img_(w, h) {}
    int width() const { return img_.width(); }
    int height() const { return img_.height(); }
    Image& image() { return img_; }
    uint8_t* row(int y) { return img_.row(y); }
    /// Every pixel black and fully transparent, for formats that may leave pixels unwritten.
    void startTransparent();
    /// The alpha row, taking the plane (opaque) if there is none yet.
    uint8_t* alphaRow(int y) {
        img_.ensureAlpha(255);
        return img_.alphaRow(y);
    }
    /// `count` B,G,R,A pixels into row y from column x0.
    void putBgra(int y, const uint8_t* bgra, int x0, int count);
    void putBgra(int y, const uint8_t* bgra) { putBgra(y, bgra, 0, img_.width()); }
    void put(int x, int y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
        uint8_t* o = img_.row(y) + size_t(x) * 3;
        o[0] = b, o[1] = g, o[2] = r;
        if (a != 255 || img_.hasAlpha()) alphaRow(y)[x] = a;
    }
    /// The picture; an alpha plane that ended up all opaque is dropped.
    Image finish();

private:
    Image img_;
};

/// Whole numbers stored in bytes, big-endian and little-endian.
inline uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
inline uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

/// a * b with an error instead of a wrap.
inline size_t mulSize(size_t a, size_t b) {
    if (a != 0 && b > SIZE_MAX / a) fail("size computation overflows");
    return a * b;
}
inline size_t addSize(size_t a, size_t b) {
    if (b > SIZE_MAX - a) fail("size computation overflows");
    return a + b;
}

/// Bounded little/big-endian reader over a byte span; reading past the end is a "truncated" error.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    size_t size() const { return n_; }
    size_t pos() const { return p_; }
    size_t left() const { return n_ - p_; }
    const uint8_t* data() const { return d_; }
    void seek(size_t p) {
        if (p > n_) fail("truncated file (offset beyond the end)");
        p_ = p;
    }
    void skip(size_t k) {
        if (k > left()) fail("truncated file");
        p_ += k;
    }
    const uint8_t* take(size_t k) {
        if (k > left()) fail("truncated file");
        const uint8_t* r = d_ + p_;
        p_ += k;
        return r;
    }
    uint8_t u8() { return *take(1); }
    uint16_t u16le() {
        const uint8_t* p = take(2);
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t u32le() {
        const uint8_t* p = take(4);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    uint16_t u16be() {
        const uint8_t* p = take(2);
        return uint16_t((p[0] << 8) | p[1]);
    }
    uint32_t u32be() {
        const uint8_t* p = take(4);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

/// Little-endian appenders for the writers.
inline void put16le(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void put32le(std::vector<uint8_t>& v, uint32_t x) {
    put16le(v, x & 0xFFFF);
    put16le(v, x >> 16);
}

/// The picture as 24-bit B,G,R (a 1-bit picture becomes black/white); alpha is kept.
Image toBgr24(const Image& img);

// Readers: each takes the whole file in memory.
/// `exifOut` receives the EXIF APP1 payload, if any; orientation is left to the caller.
Image readJpeg(const uint8_t* d, size_t n, std::vector<uint8_t>* exifOut);
/// The same, reduced in the DCT domain by 1/2, 1/4 or 1/8 where the result still has at least
/// minWidth x minHeight upright pixels (the EXIF orientation decides which side is which); 0, 0 is
/// readJpeg.
/// `progress`, when given, hears the rows decoded (for a progressive file, the scans read first).
Image readJpegScaled(const uint8_t* d, size_t n, std::vector<uint8_t>* exifOut, int minWidth, int minHeight,
                     Progress* progress = nullptr);
Image readPng(const uint8_t* d, size_t n, Progress* progress = nullptr);
Image readBmp(const uint8_t* d, size_t n);
/// A BMP without its 14-byte file header (as inside ICO/CUR); `icoMask` halves the height and
/// reads the AND mask that follows.
Image readDib(const uint8_t* d, size_t n, bool icoMask);
Image readIco(const uint8_t* d, size_t n);
Image readGif(const uint8_t* d, size_t n);
Image readTiff(const uint8_t* d, size_t n, Progress* progress = nullptr);
Image readPcx(const uint8_t* d, size_t n);
Image readDcx(const uint8_t* d, size_t n);
Image readTga(const uint8_t* d, size_t n);
Image readPnm(const uint8_t* d, size_t n);
Image readWbmp(const uint8_t* d, size_t n);
Image readPsd(const uint8_t* d, size_t n);
Image readJp2(const uint8_t* d, size_t n);
Image readRaw(const uint8_t* d, size_t n);

// Writers: 24-bit (or 1-bit promoted) in, file bytes out.
struct JpegWriteOptions {
    int quality = 90, smoothing = 0;
    bool optimal = true;
    const std::vector<uint8_t>* exif = nullptr;  ///< APP1 payload to store as is
    Progress* progress = nullptr;                ///< hears the rows coded (all passes), when given
};
std::vector<uint8_t> writeJpeg(const Image& img, const JpegWriteOptions& o);
std::vector<uint8_t> writePng(const Image& img, Progress* progress = nullptr);
std::vector<uint8_t> writeBmp(const Image& img);
std::vector<uint8_t> writeGif(const Image& img);
/// `icc`, when given, is stored as the picture's colour profile.
std::vector<uint8_t> writeTiff(const Image& img, const std::vector<uint8_t>* icc = nullptr, Progress* progress = nullptr);

}  // namespace vx::document::codec
