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

/// The pixel limit the readers enforce: kMaxPixels, lowered only by the fuzz targets so that
/// they spend their time on parsing rather than on filling legitimately huge pictures.
uint64_t pixelLimit();
void setPixelLimit(uint64_t limit);

/// Refuse sizes that are zero, negative, beyond int or beyond pixelLimit(), before allocating.
void checkSize(int64_t w, int64_t h, const char* format);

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

/// Rows of B,G,R,A pixels (4 bytes each) turned into an Image; the alpha plane is kept only when
/// some pixel is not fully opaque.
Image fromBgra(const uint8_t* bgra, int w, int h, bool bottomUp = false);

/// The picture as 24-bit B,G,R (a 1-bit picture becomes black/white); alpha is kept.
Image toBgr24(const Image& img);

// Readers: each takes the whole file in memory.
/// `exifOut` receives the EXIF APP1 payload, if any; orientation is left to the caller.
Image readJpeg(const uint8_t* d, size_t n, std::vector<uint8_t>* exifOut);
Image readPng(const uint8_t* d, size_t n);
Image readBmp(const uint8_t* d, size_t n);
/// A BMP without its 14-byte file header (as inside ICO/CUR); `icoMask` halves the height and
/// reads the AND mask that follows.
Image readDib(const uint8_t* d, size_t n, bool icoMask);
Image readIco(const uint8_t* d, size_t n);
Image readGif(const uint8_t* d, size_t n);
Image readTiff(const uint8_t* d, size_t n);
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
};
std::vector<uint8_t> writeJpeg(const Image& img, const JpegWriteOptions& o);
std::vector<uint8_t> writePng(const Image& img);
std::vector<uint8_t> writeBmp(const Image& img);
std::vector<uint8_t> writeGif(const Image& img);
std::vector<uint8_t> writeTiff(const Image& img);

}  // namespace vx::document::codec
