// PNG without libpng's row-at-a-time machinery: the whole image data inflate in one libdeflate call
// (several times zlib's speed), or chunk by chunk through ISA-L when split, and are unfiltered
// straight into the picture; the writer filters and deflates bands of rows on all cores (ISA-L by
// default), each band ending on a full flush so that their outputs join into one zlib stream, the
// checksums combined as they would have run over the whole, and each band goes to the file as
// soon as those before it have.
#include "codec_png_fast.h"

#include <isa-l/igzip_lib.h>
#include <stdint.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#ifdef __SSE2__
#include <emmintrin.h>
#include <tmmintrin.h>
#endif
#include <cstring>
#include <memory>

#include "codec_common.h"
#include "core/base/parallel.h"

namespace vx::document::codec {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isType(const uint8_t* p, const char* t) { return std::memcmp(p, t, 4) == 0; }

void putBe32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

uint32_t crcOf(uint32_t crc, const uint8_t* d, size_t n) { return uint32_t(libdeflate_crc32(crc, d, n)); }

inline uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Pixels of three bytes with the first and third swapped (B,G,R <-> R,G,B), from `s` to `d`. `d`
// may lie below `s` in the same buffer (the reader moves rows down this way): every block is read
// before anything at or past its start is written.
#ifdef __SSE2__
[[gnu::target("ssse3")]] void swapRedBlueSsse3(const uint8_t* s, uint8_t* d, size_t pixels) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    const size_t n = pixels * 3;
    size_t i = 0;
    // Five pixels a step; the sixteenth byte stored is rewritten by the next step.
    for (; i + 16 <= n; i += 15) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_shuffle_epi8(v, order));
    }
    for (; i < n; i += 3) {
        const uint8_t first = s[i], second = s[i + 1], third = s[i + 2];
        d[i] = third, d[i + 1] = second, d[i + 2] = first;
    }
}
#endif

void swapRedBlue(const uint8_t* s, uint8_t* d, size_t pixels) {
#ifdef __SSE2__
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) return swapRedBlueSsse3(s, d, pixels);
#endif
    for (size_t x = 0; x < pixels; ++x) {
        const uint8_t first = s[3 * x], second = s[3 * x + 1], third = s[3 * x + 2];
        d[3 * x] = third, d[3 * x + 1] = second, d[3 * x + 2] = first;
    }
}

// ---- writing ----

// One row in PNG order (R,G,B[,A]) from the picture's B,G,R and alpha plane.
void pngOrderRow(const Image& img, int y, bool alpha, uint8_t* d) {
    const uint8_t* s = img.row(y);
    const int w = img.width();
    if (!alpha) return swapRedBlue(s, d, size_t(w));
    const uint8_t* a = img.alphaRow(y);
    for (int x = 0; x < w; ++x) {
        d[4 * x] = s[3 * x + 2];
        d[4 * x + 1] = s[3 * x + 1];
        d[4 * x + 2] = s[3 * x];
        d[4 * x + 3] = a[x];
    }
}

void filterRow(PngFilter f, const uint8_t* cur, const uint8_t* prev, size_t n, size_t bpp, uint8_t* out) {
    switch (f) {
        case PngFilter::None: std::memcpy(out, cur, n); return;
        case PngFilter::Sub:
            for (size_t i = 0; i < bpp; ++i) out[i] = cur[i];
            for (size_t i = bpp; i < n; ++i) out[i] = uint8_t(cur[i] - cur[i - bpp]);
            return;
        case PngFilter::Up:
            for (size_t i = 0; i < n; ++i) out[i] = uint8_t(cur[i] - prev[i]);
            return;
        case PngFilter::Average:
            for (size_t i = 0; i < bpp; ++i) out[i] = uint8_t(cur[i] - (prev[i] >> 1));
            for (size_t i = bpp; i < n; ++i) out[i] = uint8_t(cur[i] - ((cur[i - bpp] + prev[i]) >> 1));
            return;
        case PngFilter::Paeth:
            for (size_t i = 0; i < bpp; ++i) out[i] = uint8_t(cur[i] - prev[i]);
            for (size_t i = bpp; i < n; ++i) out[i] = uint8_t(cur[i] - paeth(cur[i - bpp], prev[i], prev[i - bpp]));
            return;
        case PngFilter::Adaptive: break;
    }
}

uint64_t signedSum(const uint8_t* d, size_t n) {
    uint64_t s = 0;
    for (size_t i = 0; i < n; ++i) s += uint64_t(std::abs(int(int8_t(d[i]))));
    return s;
}

// The filtered rows [y0, y1) (filter byte, then the row), each row's filter either the one asked
// for or, for Adaptive, the one with the smallest sum of absolute differences, handed to
// `take(bytes, size, lastOfBand)` `pieceRows` rows at a time through the buffers in `scratch`.
struct FilterScratch {
    std::vector<uint8_t> prev, cur, trial, piece;
};

template <class Take>
void filterBand(const Image& img, bool alpha, PngFilter filter, int y0, int y1, int pieceRows, FilterScratch& fs,
                Take&& take) {
    const size_t bpp = alpha ? 4 : 3, n = size_t(img.width()) * bpp;
    fs.prev.assign(n, 0);
    fs.cur.resize(n);
    fs.trial.resize(filter == PngFilter::Adaptive ? n : 0);
    if (fs.piece.size() < size_t(std::min(pieceRows, y1 - y0)) * (n + 1)) fs.piece.resize(size_t(pieceRows) * (n + 1));
    if (y0 > 0) pngOrderRow(img, y0 - 1, alpha, fs.prev.data());
    for (int p0 = y0; p0 < y1; p0 += pieceRows) {
        const int p1 = std::min(y1, p0 + pieceRows);
        uint8_t* o = fs.piece.data();
        for (int y = p0; y < p1; ++y, o += n + 1) {
            pngOrderRow(img, y, alpha, fs.cur.data());
            PngFilter f = filter;
            if (filter == PngFilter::Adaptive) {
                uint64_t best = UINT64_MAX;
                for (int k = 0; k < 5; ++k) {
                    filterRow(PngFilter(k), fs.cur.data(), fs.prev.data(), n, bpp, fs.trial.data());
                    if (const uint64_t sum = signedSum(fs.trial.data(), n); sum < best) {
                        best = sum;
                        f = PngFilter(k);
                        std::memcpy(o + 1, fs.trial.data(), n);
                    }
                }
            } else {
                filterRow(f, fs.cur.data(), fs.prev.data(), n, bpp, o + 1);
            }
            o[0] = uint8_t(f);
            std::swap(fs.prev, fs.cur);
        }
        take(fs.piece.data(), size_t(p1 - p0) * (n + 1), p1 == y1);
    }
}

// Raw deflate of one band, fed a piece at a time, into `out`. All but the last band end on a full
// flush (an empty stored block, byte aligned, not final), so the next band's blocks, made without
// this band's history, may follow directly; the last ends the stream.
class BandDeflater {
public:
    virtual ~BandDeflater() = default;
    virtual void begin() = 0;
    virtual void feed(const uint8_t* d, size_t n, bool bandEnd, bool streamEnd, std::vector<uint8_t>& out) = 0;
    /// Bytes written at the start of `out` since begin().
    virtual size_t total() const = 0;

protected:
    // Room at the end of `out` for a piece that may not compress: stored blocks add 5 bytes for each 64 KB.
    static uint8_t* roomFor(std::vector<uint8_t>& out, size_t used, size_t n, size_t& room) {
        room = n + n / 8192 + 1024;
        if (out.size() < used + room) out.resize(std::max(used + room, out.size() + out.size() / 2));
        room = out.size() - used;
        return out.data() + used;
    }
};

class ZlibBandDeflater final : public BandDeflater {
public:
    explicit ZlibBandDeflater(int level) : level_(level) {}
    ~ZlibBandDeflater() override {
        if (open_) deflateEnd(&z_);
    }
    void begin() override {
        if (open_) {
            deflateReset(&z_);
            return;
        }
        if (deflateInit2(&z_, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
        open_ = true;
    }
    void feed(const uint8_t* d, size_t n, bool bandEnd, bool streamEnd, std::vector<uint8_t>& out) override {
        const int flush = streamEnd ? Z_FINISH : bandEnd ? Z_FULL_FLUSH : Z_NO_FLUSH;
        z_.next_in = const_cast<Bytef*>(d);
        z_.avail_in = uInt(n);
        size_t used = size_t(z_.total_out);
        for (;;) {
            size_t room;
            z_.next_out = roomFor(out, used, n, room);
            z_.avail_out = uInt(room);
            const int rc = deflate(&z_, flush);
            used = size_t(z_.total_out);
            if (rc == Z_STREAM_ERROR) fail("PNG encoder: deflate failed");
            if (streamEnd ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out > 0)) break;
        }
    }

    size_t total() const override { return size_t(z_.total_out); }

private:
    z_stream z_{};
    int level_;
    bool open_ = false;
};

// ISA-L's deflate is several times zlib's fastest level in speed, for files of about the same size.
class IsalBandDeflater final : public BandDeflater {
public:
    explicit IsalBandDeflater(int level) : level_(level) {
        static constexpr uint32_t kLevelBuffer[4] = {ISAL_DEF_LVL0_SMALL, ISAL_DEF_LVL1_SMALL,
                                                     ISAL_DEF_LVL2_SMALL, ISAL_DEF_LVL3_SMALL};
        work_.resize(kLevelBuffer[level]);
    }
    void begin() override {
        *z_ = isal_zstream{};
        isal_deflate_init(z_.get());
        z_->level = uint32_t(level_);
        z_->level_buf = work_.empty() ? nullptr : work_.data();
        z_->level_buf_size = uint32_t(work_.size());
        z_->gzip_flag = IGZIP_DEFLATE;
    }
    void feed(const uint8_t* d, size_t n, bool bandEnd, bool streamEnd, std::vector<uint8_t>& out) override {
        z_->next_in = const_cast<uint8_t*>(d);
        z_->avail_in = uint32_t(n);
        z_->end_of_stream = streamEnd ? 1 : 0;
        z_->flush = bandEnd && !streamEnd ? FULL_FLUSH : NO_FLUSH;
        for (;;) {
            const size_t used = z_->total_out;
            size_t room;
            z_->next_out = roomFor(out, used, n, room);
            z_->avail_out = uint32_t(std::min<size_t>(room, UINT32_MAX));
            if (isal_deflate(z_.get()) != COMP_OK) fail("PNG encoder: deflate failed");
            const bool drained = z_->avail_in == 0 && z_->avail_out > 0;
            if (drained && (!streamEnd || z_->internal_state.state == ZSTATE_END)) break;
        }
    }

    size_t total() const override { return z_->total_out; }

private:
    std::unique_ptr<isal_zstream> z_ = std::make_unique<isal_zstream>();  // large: its history window
    std::vector<uint8_t> work_;                                            // the level's hash tables
    int level_;
};

void appendChunkParts(std::vector<uint8_t>& out, const char type[4], std::initializer_list<std::pair<const uint8_t*, size_t>> parts) {
    size_t len = 0;
    for (auto& p : parts) len += p.second;
    if (len > 0x7FFFFFFFu) fail("PNG encoder: chunk too large");
    putBe32(out, uint32_t(len));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    for (auto& p : parts) out.insert(out.end(), p.first, p.first + p.second);
    putBe32(out, crcOf(0, out.data() + start, out.size() - start));
}

// ---- reading ----

struct ChunkWalk {
    std::vector<std::pair<const uint8_t*, size_t>> idat;
    size_t idatBytes = 0;
};

// Every chunk up to IEND intact, the image data in one run, nothing that changes the pixels (a
// palette or a transparent colour) and no critical chunk we do not know; else libpng decides.
bool walkChunks(const uint8_t* d, size_t n, ChunkWalk& walk) {
    size_t p = 8 + 25;  // signature and IHDR
    bool inData = false, dataDone = false;
    while (p + 12 <= n) {
        const uint32_t len = be32(d + p);
        if (len > 0x7FFFFFFFu || len > n - p - 12) return false;
        const uint8_t* type = d + p + 4;
        if (crcOf(0, type, size_t(len) + 4) != be32(type + 4 + len)) return false;
        const bool idat = isType(type, "IDAT");
        if (idat) {
            if (dataDone) return false;
            inData = true;
            if (len) walk.idat.emplace_back(type + 4, size_t(len));
            walk.idatBytes += len;
        } else {
            if (inData) dataDone = true;
            if (isType(type, "IEND")) return dataDone;
            if (isType(type, "PLTE") || isType(type, "tRNS") || isType(type, "IHDR")) return false;
            if (!(type[0] & 0x20)) return false;  // an unknown critical chunk
        }
        p += size_t(len) + 12;
    }
    return false;
}

#ifdef __SSE2__
// Paeth on whole pixels: the three or four channels of a pixel in 16-bit lanes side by side, the
// predictor chosen per lane without branches (ties to a, then b, as the scalar rule has them).
// Each pixel depends on the one before it, so the loop is as fast as that chain is short: nothing
// else waits on it. A pixel of three is read as four bytes (the fourth the next pixel's first,
// which the lanes ignore) and written back as four, that byte unchanged, except at the row's end;
// the next pixel is read before this one is written, so no read waits on a narrower write.
template <int Bpp>
void unpaethPixels(uint8_t* cur, const uint8_t* prev, size_t n) {
    const size_t pixels = n / Bpp;
    if (pixels == 0) return;
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF);
    auto word = [](const uint8_t* p, bool whole) {
        uint32_t t;
        if (Bpp == 4 || whole) std::memcpy(&t, p, 4);
        else t = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        return t;
    };
    auto lanes = [&](uint32_t t) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t)), zero); };
    auto absolute = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    auto pick = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero, c = zero;  // the pixel to the left, and the one above it
    uint32_t xWord = word(cur, pixels > 1);
    for (size_t k = 0; k < pixels; ++k) {
        const size_t i = k * Bpp;
        const bool last = k + 1 == pixels;
        const __m128i b = lanes(word(prev + i, !last)), x = lanes(xWord);
        // Everything but pb and pc is known before the pixel to the left is.
        const __m128i pa0 = _mm_sub_epi16(b, c), pa = absolute(pa0);
        const __m128i pb0 = _mm_sub_epi16(a, c);
        const __m128i pb = absolute(pb0), pc = absolute(_mm_add_epi16(pa0, pb0));
        const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);  // pc, the latest, last
        const __m128i predictor = pick(_mm_cmpeq_epi16(pa, least), a, pick(_mm_cmpeq_epi16(pb, least), b, c));
        a = _mm_and_si128(_mm_add_epi16(x, predictor), low);
        c = b;
        const uint32_t out = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
        const uint32_t here = xWord;
        if (!last) xWord = word(cur + i + Bpp, k + 2 < pixels);
        if (Bpp == 4) {
            std::memcpy(cur + i, &out, 4);
        } else if (!last) {
            const uint32_t keep = (out & 0x00FFFFFFu) | (here & 0xFF000000u);
            std::memcpy(cur + i, &keep, 4);
        } else {
            cur[i] = uint8_t(out), cur[i + 1] = uint8_t(out >> 8), cur[i + 2] = uint8_t(out >> 16);
        }
    }
}
#endif

// In place: `cur` holds a filtered row, `prev` the row above already unfiltered (zeros at the top).
bool unfilterRow(uint8_t f, uint8_t* cur, const uint8_t* prev, size_t n, size_t bpp) {
    switch (f) {
        case 0: return true;
        case 1:
            for (size_t i = bpp; i < n; ++i) cur[i] = uint8_t(cur[i] + cur[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) cur[i] = uint8_t(cur[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < bpp; ++i) cur[i] = uint8_t(cur[i] + (prev[i] >> 1));
            for (size_t i = bpp; i < n; ++i) cur[i] = uint8_t(cur[i] + ((cur[i - bpp] + prev[i]) >> 1));
            return true;
        case 4:
#ifdef __SSE2__
            if (bpp == 3) return unpaethPixels<3>(cur, prev, n), true;
            if (bpp == 4) return unpaethPixels<4>(cur, prev, n), true;
#endif
            for (size_t i = 0; i < bpp; ++i) cur[i] = uint8_t(cur[i] + prev[i]);
            for (size_t i = bpp; i < n; ++i) cur[i] = uint8_t(cur[i] + paeth(cur[i - bpp], prev[i], prev[i - bpp]));
            return true;
        default: return false;
    }
}

// Row y is unfiltered where it was inflated, against row y - 1 still in place and in PNG order;
// then row y - 1 moves, as B,G,R, to its place in the picture, 3 w y' bytes from the start. That
// place ends before row y's filtered bytes begin, so nothing is overwritten before it is read.
std::optional<Image> unfilterRgbInPlace(ByteBuffer&& buf, uint32_t w, uint32_t h, RowReporter& rows) {
    const size_t rowBytes = size_t(w) * 3, line = rowBytes + 1;
    uint8_t* base = buf.data();
    const std::vector<uint8_t> zeros(rowBytes, 0);
    auto moveRow = [&](uint32_t y) { swapRedBlue(base + size_t(y) * line + 1, base + size_t(y) * rowBytes, w); };
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = base + size_t(y) * line;
        const uint8_t* prev = y ? row - line + 1 : zeros.data();
        if (!unfilterRow(row[0], row + 1, prev, rowBytes, 3)) return std::nullopt;
        if (y) moveRow(y - 1);
        rows.rows(int64_t(h) + y, int64_t(h) * 2);
    }
    moveRow(h - 1);
    return Image(int(w), int(h), std::move(buf));
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() {
        if (d) libdeflate_free_decompressor(d);
    }
};

// The zlib stream of the image data into exactly `size` bytes, its checksum checked. One chunk is
// inflated by libdeflate in one call where it lies; data split over many chunks (as most writers
// split it) go through ISA-L's inflate chunk by chunk, so they are never first copied together.
// With `produced` (someone watches the progress) ISA-L takes one chunk too, its output given in
// slices of about a 64th of the picture, and `produced` hears the bytes made after each.
bool inflateChunks(const std::vector<std::pair<const uint8_t*, size_t>>& chunks, uint8_t* out, size_t size,
                   const std::function<void(size_t)>& produced = {}) {
    if (chunks.size() == 1 && !produced) {
        Decompressor dec;
        if (!dec.d) throw std::bad_alloc();
        return libdeflate_zlib_decompress(dec.d, chunks[0].first, chunks[0].second, out, size, nullptr) ==
               LIBDEFLATE_SUCCESS;
    }
    if (size > UINT32_MAX) return false;  // more than ISA-L's counters hold
    auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    state->crc_flag = ISAL_ZLIB;
    state->next_out = out;
    const size_t slice = produced ? std::clamp<size_t>(size / 64, size_t(16) << 10, size_t(4) << 20) : size;
    size_t given = 0;  // output bytes handed to ISA-L so far
    auto giveMore = [&] {
        const size_t more = std::min(slice, size - given);
        state->avail_out = uint32_t(more);
        given += more;
    };
    giveMore();
    for (const auto& [p, len] : chunks) {
        state->next_in = const_cast<uint8_t*>(p);
        state->avail_in = uint32_t(len);
        while (state->block_state != ISAL_BLOCK_FINISH) {
            // ISA-L may have taken the chunk's last bytes into its own bit buffer and still owe
            // the rows they make: a full slice gets the next one even when no input is left.
            if (state->avail_out == 0 && given < size) giveMore();
            const uint32_t inBefore = state->avail_in, outBefore = state->avail_out;
            if (const int rc = isal_inflate(state.get()); rc != ISAL_DECOMP_OK && rc != ISAL_END_INPUT) return false;
            if (produced) produced(size_t(state->next_out - out));
            if (state->avail_out == 0 && given < size) continue;
            if (state->avail_in == 0) break;  // this chunk is used up
            // Stuck with input left: the data go on past the picture's bytes.
            if (state->avail_in == inBefore && state->avail_out == outBefore) return false;
        }
        if (state->block_state == ISAL_BLOCK_FINISH) break;
    }
    return state->block_state == ISAL_BLOCK_FINISH && state->avail_out == 0 && given == size;
}

}  // namespace

PngEncodeSettings defaultPngSettings() { return PngEncodeSettings{}; }

void appendPngChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    appendChunkParts(out, type, {{data, size}});
}

namespace {

struct VectorOutput final : PngOutput {
    std::vector<uint8_t>& v;
    explicit VectorOutput(std::vector<uint8_t>& to) : v(to) {}
    void append(const uint8_t* d, size_t n) override { v.insert(v.end(), d, d + n); }
    void overwrite(uint64_t at, const uint8_t* d, size_t n) override { std::memcpy(v.data() + at, d, n); }
};

// What one band leaves for the file: its deflate blocks, and the checksum and length of the
// filtered bytes they hold.
struct PackedBand {
    std::vector<uint8_t> blocks;  ///< the first `size` bytes are the band's
    size_t size = 0;
    uint32_t adler = 1;
    size_t rawBytes = 0;
};

// A worker's state, reused from band to band: the filter's rows and the compressor.
struct BandScratch {
    FilterScratch filter;
    std::unique_ptr<BandDeflater> deflater;
};

}  // namespace

void writePngRgb(const Image& src, const PngEncodeSettings& s, PngOutput& out, Progress* progress) {
    if (!src.is24Bit()) return writePngRgb(toBgr24(src), s, out, progress);
    const int w = src.width(), h = src.height();
    const bool alpha = src.hasAlpha();
    const size_t rowBytes = size_t(w) * (alpha ? 4 : 3) + 1;
    const int bandRows = int(std::clamp<size_t>(s.bandBytes / rowBytes, 1, size_t(h)));
    const int bands = (h + bandRows - 1) / bandRows;
    const bool isal = s.deflater == PngDeflater::Isal;
    const int level = isal ? std::clamp(s.level, 0, 3) : std::clamp(s.level, 1, 9);

    std::vector<uint8_t> head;
    head.insert(head.end(), kSignature, kSignature + 8);
    const uint32_t uw = uint32_t(w), uh = uint32_t(h);
    const uint8_t ihdr[13] = {uint8_t(uw >> 24), uint8_t(uw >> 16), uint8_t(uw >> 8), uint8_t(uw),
                              uint8_t(uh >> 24), uint8_t(uh >> 16), uint8_t(uh >> 8), uint8_t(uh),
                              8, uint8_t(alpha ? 6 : 2), 0, 0, 0};
    appendPngChunk(head, "IHDR", ihdr, sizeof ihdr);
    if (s.extraChunks) head.insert(head.end(), s.extraChunks->begin(), s.extraChunks->end());
    // One IDAT chunk holding the whole stream, so a reader inflates it where it lies without first
    // gathering pieces; its length is written back once the last band is out.
    const uint64_t lengthAt = head.size();
    putBe32(head, 0);
    head.insert(head.end(), {'I', 'D', 'A', 'T'});
    // The zlib header names the level class (FLEVEL); FCHECK makes the pair a multiple of 31.
    const int zlibClass = isal ? level + 1 : level;  // ISA-L's 0..3 are zlib's fastest classes
    const uint8_t flevel = zlibClass == 1 ? 0 : zlibClass < 6 ? 1 : zlibClass == 6 ? 2 : 3;
    const uint8_t zhead[2] = {0x78, uint8_t((flevel << 6) + (31 - (0x78 * 256 + (flevel << 6)) % 31) % 31)};
    head.insert(head.end(), zhead, zhead + 2);
    out.append(head.data(), head.size());
    uint32_t crc = crcOf(0, head.data() + lengthAt + 4, 6);
    uint64_t dataBytes = sizeof zhead;
    uLong sum = 1;

    // Rows are filtered and deflated about 64 KB at a time, so a worker holds little beside its
    // band's output. The pieces, like the bands, follow from the settings alone.
    const int pieceRows = int(std::clamp<size_t>((size_t(64) << 10) / rowBytes, 1, size_t(bandRows)));
    // One slot for every band of a group, made here before any worker starts: the buffers come
    // from this thread's heap, and the slots (their output buffers too) are reused group after
    // group, so the workers allocate nothing unless a band compresses worse than any before it.
    const int group = std::max(1, threadCount());
    const size_t slotCount = size_t(std::min(group, bands));
    std::vector<BandScratch> slots(slotCount);
    std::vector<PackedBand> packed(slotCount);
    const size_t pieceBytes = size_t(pieceRows) * rowBytes;
    for (size_t k = 0; k < slotCount; ++k) {
        if (isal) slots[k].deflater = std::make_unique<IsalBandDeflater>(level);
        else slots[k].deflater = std::make_unique<ZlibBandDeflater>(level);
        slots[k].deflater->begin();
        slots[k].filter.prev.resize(rowBytes);
        slots[k].filter.cur.resize(rowBytes);
        slots[k].filter.trial.resize(s.filter == PngFilter::Adaptive ? rowBytes : 0);
        slots[k].filter.piece.resize(pieceBytes);
        // A photo's band deflates to a quarter of its bytes or less.
        packed[k].blocks.resize(size_t(bandRows) * rowBytes / 4 + pieceBytes + 1024);
    }
    auto packBand = [&](int b, BandScratch& scratch, PackedBand& packed) {
        BandDeflater& deflater = *scratch.deflater;
        deflater.begin();
        const int y0 = b * bandRows, y1 = std::min(h, y0 + bandRows);
        uint32_t adler = 1;
        size_t rawBytes = 0;
        filterBand(src, alpha, s.filter, y0, y1, pieceRows, scratch.filter, [&](const uint8_t* d, size_t n, bool end) {
            adler = uint32_t(libdeflate_adler32(adler, d, n));
            rawBytes += n;
            deflater.feed(d, n, end, end && b == bands - 1, packed.blocks);
        });
        packed.adler = adler;
        packed.rawBytes = rawBytes;
        packed.size = deflater.total();  // the buffer keeps its size for the next band
    };
    // The bands go in groups, one for every thread, each group written out (and reported) before
    // the next starts, so only one group's output is ever held; the bands themselves, and so the
    // bytes, are the same at any thread count.
    RowReporter rows(progress);
    rows.rows(0, h);
    for (int b0 = 0; b0 < bands; b0 += group) {
        const int count = std::min(group, bands - b0);
        forEachRow(count, [&](int k) { packBand(b0 + k, slots[size_t(k)], packed[size_t(k)]); });
        for (int k = 0; k < count; ++k) {
            const PackedBand& p = packed[size_t(k)];
            out.append(p.blocks.data(), p.size);
            crc = crcOf(crc, p.blocks.data(), p.size);
            dataBytes += p.size;
            sum = b0 + k == 0 ? p.adler : adler32_combine(sum, p.adler, z_off_t(p.rawBytes));
        }
        rows.rows(std::min(h, (b0 + count) * bandRows), h);
    }
    std::vector<uint8_t> tail = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
    crc = crcOf(crc, tail.data(), 4);
    dataBytes += 4;
    if (dataBytes > 0x7FFFFFFFu) fail("PNG encoder: picture data too large for one chunk");
    putBe32(tail, crc);
    appendPngChunk(tail, "IEND", nullptr, 0);
    out.append(tail.data(), tail.size());
    const uint8_t length[4] = {uint8_t(dataBytes >> 24), uint8_t(dataBytes >> 16), uint8_t(dataBytes >> 8),
                               uint8_t(dataBytes)};
    out.overwrite(lengthAt, length, 4);
}

std::vector<uint8_t> writePngRgb(const Image& src, const PngEncodeSettings& s, Progress* progress) {
    std::vector<uint8_t> bytes;
    // About a quarter of the filtered size is what a photo takes; growing past it copies once.
    bytes.reserve(size_t(src.width()) * size_t(src.height()) * 3 / 4 + 1024);
    VectorOutput out(bytes);
    writePngRgb(src, s, out, progress);
    return bytes;
}

std::optional<Image> readPngFast(const uint8_t* d, size_t n, Progress* progress) {
    if (n < 8 + 25 || std::memcmp(d, kSignature, 8) != 0) return std::nullopt;
    const uint8_t* ih = d + 8;
    if (be32(ih) != 13 || !isType(ih + 4, "IHDR") || crcOf(0, ih + 4, 17) != be32(ih + 21)) return std::nullopt;
    const uint32_t w = be32(ih + 8), h = be32(ih + 12);
    const uint8_t depth = ih[16], colour = ih[17];
    if (depth != 8 || (colour != 2 && colour != 6) || ih[18] != 0 || ih[19] != 0 || ih[20] != 0) return std::nullopt;
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
    ChunkWalk walk;
    if (!walkChunks(d, n, walk) || walk.idat.empty()) return std::nullopt;
    const size_t bpp = colour == 6 ? 4 : 3;
    // The same limits, and the same words, as the libpng path.
    checkSize(w, h, "PNG");
    requireData(n, (uint64_t(w) * h * bpp * 8 + 7) / 8 / kDeflateMaxRatio, "PNG", w, h);

    const size_t rowBytes = size_t(w) * bpp, rawSize = (rowBytes + 1) * h;
    // Inflating counts as the first half of the rows, unfiltering as the second.
    RowReporter rows(progress);
    rows.rows(0, int64_t(h) * 2);
    // RGB becomes the picture in place: its rows (3 w bytes) are shorter than the filtered ones
    // (3 w + 1), so the buffer of the filtered data is the picture's, with h bytes to spare.
    ByteBuffer raw = bpp == 3 ? ByteBuffer(rowBytes * h, h) : ByteBuffer(rawSize);
    std::function<void(size_t)> inflated;
    if (rows.active()) inflated = [&](size_t bytes) { rows.rows(int64_t(uint64_t(h) * bytes / rawSize), int64_t(h) * 2); };
    if (!inflateChunks(walk.idat, raw.data(), rawSize, inflated)) return std::nullopt;
    rows.rows(h, int64_t(h) * 2);
    if (bpp == 3) {
        std::optional<Image> img = unfilterRgbInPlace(std::move(raw), w, h, rows);
        if (img) rows.complete(int64_t(h) * 2);
        return img;
    }

    PictureBuilder pic{int(w), int(h)};
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prev = zeros.data();
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* line = raw.data() + size_t(y) * (rowBytes + 1);
        uint8_t* cur = line + 1;
        if (!unfilterRow(line[0], cur, prev, rowBytes, bpp)) return std::nullopt;
        prev = cur;
        uint8_t* o = pic.row(int(y));
        if (bpp == 3) {
            for (uint32_t x = 0; x < w; ++x) {
                o[3 * x] = cur[3 * x + 2];
                o[3 * x + 1] = cur[3 * x + 1];
                o[3 * x + 2] = cur[3 * x];
            }
            continue;
        }
        uint8_t opaque = 255;
        for (uint32_t x = 0; x < w; ++x) {
            o[3 * x] = cur[4 * x + 2];
            o[3 * x + 1] = cur[4 * x + 1];
            o[3 * x + 2] = cur[4 * x];
            opaque &= cur[4 * x + 3];
        }
        rows.rows(int64_t(h) + y, int64_t(h) * 2);
        if (opaque == 255 && !pic.image().hasAlpha()) continue;
        uint8_t* a = pic.alphaRow(int(y));
        for (uint32_t x = 0; x < w; ++x) a[x] = cur[4 * x + 3];
    }
    rows.complete(int64_t(h) * 2);
    return pic.finish();
}

}  // namespace vx::document::codec
