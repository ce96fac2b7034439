#include "picture_size.h"

#include <fcntl.h>
#include <unistd.h>

#include <libraw/libraw.h>

#include <array>
#include <cctype>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "codec_common.h"
#include "codec_extra.h"

#include "core/base/file_util.h"
#include "file_types.h"

namespace vx::document {
namespace {

using codec::be16;
using codec::be32;
using codec::le16;
using codec::le32;

// Random access to a file by position. The number of reads is capped, so a header built to be
// walked (thousands of empty GIF sub-blocks, JPEG segments) costs a bounded few milliseconds.
class Bytes {
public:
    explicit Bytes(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Bytes() {
        if (fd_ >= 0) ::close(fd_);
    }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    bool open() const { return fd_ >= 0; }
    // Up to n bytes at `at`; how many there were.
    size_t readSome(uint64_t at, uint8_t* out, size_t n) const {
        size_t got = 0;
        while (got < n && reads_ < kMaxReads) {
            ++reads_;
            const ssize_t r = ::pread(fd_, out + got, n - got, off_t(at + got));
            if (r <= 0) break;
            got += size_t(r);
        }
        return got;
    }
    // Exactly n bytes at `at`, or false.
    bool read(uint64_t at, uint8_t* out, size_t n) const { return readSome(at, out, n) == n; }

private:
    static constexpr int kMaxReads = 20000;
    int fd_;
    mutable int reads_ = 0;
};


std::optional<PictureSize> sized(uint64_t w, uint64_t h) {
    if (w == 0 || h == 0 || w > UINT32_MAX || h > UINT32_MAX) return std::nullopt;
    return PictureSize{uint32_t(w), uint32_t(h)};
}

std::optional<PictureSize> jpegSize(const Bytes& f) {
    uint64_t at = 2;
    uint8_t m[9];
    // Segments before the frame header: APPn (EXIF up to 64 KB each), tables, comments.
    for (int segments = 0; segments < 4096; ++segments) {
        if (!f.read(at, m, 2) || m[0] != 0xFF) return std::nullopt;
        const uint8_t marker = m[1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
        if (!f.read(at + 2, m, 7)) return std::nullopt;
        const uint32_t length = be16(m);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return length >= 7 ? sized(be16(m + 5), be16(m + 3)) : std::nullopt;
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureSize> gifSize(const Bytes& f) {
    uint8_t h[13];
    if (!f.read(0, h, 13)) return std::nullopt;
    uint64_t w = le16(h + 6), ht = le16(h + 8);
    uint64_t at = 13 + ((h[10] & 0x80) ? 3u << ((h[10] & 7) + 1) : 0u);
    // The reader grows the screen to hold the first frame: look for its descriptor.
    for (int blocks = 0; blocks < 4096; ++blocks) {
        uint8_t b[10];
        if (!f.read(at, b, 1)) return std::nullopt;
        if (b[0] == 0x2C) {
            if (!f.read(at, b, 10)) return std::nullopt;
            w = std::max<uint64_t>(w, uint64_t(le16(b + 1)) + le16(b + 5));
            ht = std::max<uint64_t>(ht, uint64_t(le16(b + 3)) + le16(b + 7));
            return sized(w, ht);
        }
        if (b[0] != 0x21) return std::nullopt;  // the trailer, or junk: no frame
        at += 2;                                // introducer and label, then sub-blocks
        for (int sub = 0;; ++sub) {
            if (sub > 65536 || !f.read(at, b, 1)) return std::nullopt;
            at += 1 + b[0];
            if (b[0] == 0) break;
        }
    }
    return std::nullopt;
}

std::optional<PictureSize> tiffSize(const Bytes& f, bool little) {
    auto u16 = [&](const uint8_t* p) { return little ? le16(p) : be16(p); };
    auto u32 = [&](const uint8_t* p) { return little ? le32(p) : be32(p); };
    uint8_t h[8];
    if (!f.read(0, h, 8)) return std::nullopt;
    const uint64_t ifd = u32(h + 4);
    uint8_t n[2];
    if (!f.read(ifd, n, 2)) return std::nullopt;
    std::vector<uint8_t> entries(size_t(u16(n)) * 12);
    if (!f.read(ifd + 2, entries.data(), entries.size())) return std::nullopt;
    uint64_t w = 0, ht = 0;
    for (size_t i = 0; i < entries.size(); i += 12) {
        const uint8_t* e = entries.data() + i;
        const uint32_t tag = u16(e), type = u16(e + 2);
        const uint64_t v = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;  // SHORT or LONG
        if (tag == 256) w = v;
        if (tag == 257) ht = v;
    }
    return sized(w, ht);
}

std::optional<PictureSize> pnmSize(const Bytes& f) {
    std::array<uint8_t, 512> h{};  // comments in the header are short in practice
    const size_t n = f.readSome(0, h.data(), h.size());
    size_t i = 2;
    uint64_t v[2] = {0, 0};
    for (uint64_t& out : v) {
        for (;;) {  // white space and comment lines
            while (i < n && std::isspace(h[i])) ++i;
            if (i < n && h[i] == '#')
                while (i < n && h[i] != '\n') ++i;
            else break;
        }
        if (i >= n || !std::isdigit(h[i])) return std::nullopt;
        for (; i < n && std::isdigit(h[i]); ++i) {
            out = out * 10 + uint64_t(h[i] - '0');
            if (out > UINT32_MAX) return std::nullopt;
        }
    }
    return sized(v[0], v[1]);
}

std::optional<PictureSize> rawSize(const std::string& path) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS) return std::nullopt;
    const auto& s = raw->imgdata.sizes;
    return sized(std::max(s.raw_width, s.width), std::max(s.raw_height, s.height));
}

// WebP: the canvas of an extended file, or the frame header of a simple lossy or lossless one,
// all within the first 30 bytes.
std::optional<PictureSize> webpSize(const uint8_t* h) {
    if (std::memcmp(h + 12, "VP8X", 4) == 0)
        return sized(1 + (h[24] | h[25] << 8 | h[26] << 16), 1 + (h[27] | h[28] << 8 | h[29] << 16));
    if (std::memcmp(h + 12, "VP8L", 4) == 0) {
        if (h[20] != 0x2F) return std::nullopt;
        const uint32_t bits = le32(h + 21);
        return sized(1 + (bits & 0x3FFF), 1 + ((bits >> 14) & 0x3FFF));
    }
    if (std::memcmp(h + 12, "VP8 ", 4) == 0) {
        if (h[23] != 0x9D || h[24] != 0x01 || h[25] != 0x2A) return std::nullopt;
        return sized(le16(h + 26) & 0x3FFF, le16(h + 28) & 0x3FFF);
    }
    return std::nullopt;
}

// A placeable metafile's frame in pixels at 72 dots per inch, as the reader draws it.
std::optional<PictureSize> wmfSize(const uint8_t* h) {
    const int32_t left = int16_t(le16(h + 6)), top = int16_t(le16(h + 8));
    const int32_t right = int16_t(le16(h + 10)), bottom = int16_t(le16(h + 12));
    const uint32_t inch = le16(h + 14);
    if (inch == 0) return std::nullopt;
    const uint64_t w = uint64_t(std::abs(right - left)) * 72, ht = uint64_t(std::abs(bottom - top)) * 72;
    return sized((w + inch / 2) / inch, (ht + inch / 2) / inch);
}

// JPEG XL: the basic information that opens the code stream, from the first 64 KB.
std::optional<PictureSize> jxlSize(const Bytes& f) {
    std::vector<uint8_t> head(size_t(64) << 10);
    head.resize(f.readSome(0, head.data(), head.size()));
    uint32_t w = 0, h = 0;
    if (!codec::readJxlSize(head.data(), head.size(), w, h)) return std::nullopt;
    return sized(w, h);
}

}  // namespace

std::optional<PictureSize> readImageSize(const std::string& path) {
    const PictureFormat byName = readFormatOf(lowerExtension(path));
    if (byName == PictureFormat::Raw)
        if (auto s = rawSize(path)) return s;
    const Bytes f(path);
    uint8_t h[30] = {};  // zeros past a short file's end: its header fails the checks below
    if (!f.open() || f.readSome(0, h, sizeof h) < 3) return std::nullopt;
    auto is = [&](const char* sig, size_t n) { return std::memcmp(h, sig, n) == 0; };
    if (h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return jpegSize(f);
    if (is("\x89PNG\r\n\x1A\n", 8)) return is("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) ? sized(be32(h + 16), be32(h + 20)) : std::nullopt;
    if (is("GIF87a", 6) || is("GIF89a", 6)) return gifSize(f);
    if (is("II*\0", 4)) return tiffSize(f, true);
    if (is("MM\0*", 4)) return tiffSize(f, false);
    if (is("8BPS", 4)) return sized(be32(h + 18), be32(h + 14));
    if (is("RIFF", 4) && std::memcmp(h + 8, "WEBP", 4) == 0) return webpSize(h);
    if (is("\xD7\xCD\xC6\x9A", 4)) return wmfSize(h);
    if (is("\xFF\x0A", 2) || is("\0\0\0\x0CJXL \r\n\x87\n", 12)) return jxlSize(f);
    if (is("BM", 2)) {
        const uint32_t header = le32(h + 14);  // the header sizes readImage knows BMP by
        if (header == 12) return sized(le16(h + 18), le16(h + 20));
        if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 || header == 124) {
            const int32_t w = int32_t(le32(h + 18)), ht = int32_t(le32(h + 22));  // negative height: top-down rows
            return w > 0 ? sized(uint64_t(w), ht < 0 ? uint64_t(-int64_t(ht)) : uint64_t(ht)) : std::nullopt;
        }
        return std::nullopt;
    }
    // "P1".."P6" is a weak signature: trusted only where the name does not say another format.
    if ((byName == PictureFormat::Pnm || byName == PictureFormat::None) && h[0] == 'P' && h[1] >= '1' && h[1] <= '6' &&
        std::isspace(h[2]))
        return pnmSize(f);
    return std::nullopt;
}

}  // namespace vx::document
