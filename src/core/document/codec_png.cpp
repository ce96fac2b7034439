// PNG through libpng; libpng's errors longjmp back into the function that owns the png_struct.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "codec_common.h"
#include "codec_png_fast.h"

namespace vx::document::codec {
namespace {

// What the libpng callbacks share with the function that started them, passed both as the error
// pointer and as the I/O pointer. Reading uses `d`, `n` and `pos`, writing only `out`. The texts
// are fixed arrays, so an error can be noted without allocating just before the jump, and they are
// still readable once the png_struct is destroyed.
struct PngIo {
    const uint8_t* d = nullptr;
    size_t n = 0, pos = 0;
    std::vector<uint8_t>* out = nullptr;
    char message[200] = "";
    char refusal[300] = "";  ///< our own reason to stop, said instead of libpng's
};

// libpng requires that this does not return. The jump lands at the setjmp of readPngWithLibpng or
// writePng and skips the destructors of the frames between, so those frames must hold nothing that
// needs one.
void onError(png_structp png, png_const_charp msg) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", msg ? msg : "unknown error");
    png_longjmp(png, 1);
}
// Warnings are dropped; without a handler libpng would print them to stderr.
void onWarning(png_structp, png_const_charp) {}

void readFn(png_structp png, png_bytep dst, size_t len) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // `pos` stays at or below `n`, so the subtraction cannot wrap, where pos + len could. With n =
    // 100 and pos = 90, a request for 12 bytes exceeds the 10 left and stops the read.
    if (len > io->n - io->pos) png_error(png, "truncated file");
    std::memcpy(dst, io->d + io->pos, len);
    io->pos += len;
}
void writeFn(png_structp png, png_bytep src, size_t len) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    io->out->insert(io->out->end(), src, src + len);
}
// Nothing is buffered, so nothing is flushed. It still has to be passed: given null, libpng may
// use its own flush, which takes the I/O pointer for a FILE.
void flushFn(png_structp) {}

}  // namespace

namespace {

// The decoding itself; libpng may longjmp out of here, so what it fills lives in the caller, which
// owns the setjmp.
void decodeRows(png_structp png, png_infop info, PngIo* io, std::optional<PictureBuilder>* pic,
                std::vector<uint8_t>* line, RowReporter* rows) {
    png_set_read_fn(png, io, readFn);
    // The caller has compared the signature and set `pos` to 8; this count must agree with that.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth, colour, interlace;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    try {
        checkSize(w, h, "PNG");
        // Every pixel's bits pass through deflate, which gives at most 1032 bytes for one.
        const uint64_t bits = uint64_t(w) * h * uint64_t(png_get_channels(png, info)) * uint64_t(depth);
        // Counted in the file's own channels and depth, before the conversions below. 1000 x 1000
        // RGBA at 8 bits is 4000000 bytes, which at 1032 to one asks for 3875 bytes of file.
        requireData(io->n, (bits + 7) / 8 / kDeflateMaxRatio, "PNG", w, h);
    } catch (const CodecError& e) {
        std::snprintf(io->refusal, sizeof io->refusal, "%s", e.what());
    }
    // Raised only after the catch block has ended: a jump out of the handler would leave the
    // caught exception unreleased.
    if (io->refusal[0]) png_error(png, "refused");
    png_set_expand(png);  // palette -> RGB, grey below 8 bits -> 8, tRNS -> alpha
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Adds an opaque fourth byte where the file has no alpha. With the steps above, each colour
    // type arrives as B,G,R,A, four bytes a pixel.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // 7 passes for an interlaced file, otherwise 1. It must be asked before png_read_update_info,
    // which settles the row layout checked next.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    bool noMemory = false;
    try {
        pic->emplace(int(w), int(h));
        line->resize(size_t(w) * 4);
    } catch (const std::bad_alloc&) {
        // Only noted here, for the same reason as the refusal above: png_error has to be called
        // outside the handler.
        noMemory = true;
    }
    if (noMemory) png_error(png, "out of memory");
    // Rows go straight into the picture. An interlaced pass fills only its own columns of a row, so
    // just those are taken from the buffer.
    uint8_t* buf = line->data();
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) {
            // With interlace handling on, libpng wants h calls in each pass, also for rows that
            // the pass does not touch; those are skipped only after the call.
            png_read_row(png, buf, nullptr);
            // Progress counts rows over all passes: with h = 100 and 7 passes, row 9 of pass 2
            // reports 210 of 700.
            rows->rows(int64_t(pass) * h + y + 1, int64_t(passes) * h);
            if (passes == 1) {
                (*pic)->putBgra(int(y), buf);
                continue;
            }
            if (!PNG_ROW_IN_INTERLACE_PASS(y, pass)) continue;
            // Pass 0 takes columns 0, 8, 16 and so on; pass 5 starts at column 1 with a step of 2.
            const png_uint_32 step = png_uint_32(1) << PNG_PASS_COL_SHIFT(pass);
            for (png_uint_32 x = PNG_PASS_START_COL(pass); x < w; x += step)
                (*pic)->putBgra(int(y), buf + size_t(x) * 4, int(x), 1);
        }
    // Reads on to the end chunk, so a file cut after its last row still fails.
    png_read_end(png, nullptr);
}

}  // namespace

Image readPng(const uint8_t* d, size_t n, Progress* progress) {
    if (n < 8 || png_sig_cmp(d, 0, 8) != 0) throw WrongSignature("not a PNG file");
    // An empty result means the fast reader does not take this file, or found it damaged; libpng
    // then starts afresh and words any error. What the fast reader throws, such as a broken limit,
    // passes straight through.
    if (std::optional<Image> fast = readPngFast(d, n, progress)) return std::move(*fast);
    return readPngWithLibpng(d, n, progress);
}

Image readPngWithLibpng(const uint8_t* d, size_t n, Progress* progress) {
    if (n < 8 || png_sig_cmp(d, 0, 8) != 0) throw WrongSignature("not a PNG file");
    // These objects are made before setjmp and belong to this frame, so they outlive a jump out of
    // decodeRows and are destroyed normally when fail throws.
    PngIo io{d, n, 8};
    std::optional<PictureBuilder> pic;
    std::vector<uint8_t> line;
    RowReporter rows(progress);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    if (!png) fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fail("out of memory");
    }
    // Reached a second time, with a nonzero value, after any png_error. The structs are freed
    // before throwing, and our own refusal goes first because libpng's message would then only say
    // "refused".
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (io.refusal[0]) fail(io.refusal);
        fail(std::string("bad PNG data: ") + io.message);
    }
    decodeRows(png, info, &io, &pic, &line, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return pic->finish();
}

void writePng(const Image& img, PngOutput& out, Progress* progress) {
    // Colour or alpha is streamed to `out` by the banded writer; a 1-bit picture is first built
    // whole in memory and appended in one go.
    if (!img.isBW() || img.hasAlpha()) return writePngRgb(img, defaultPngSettings(), out, progress);
    const std::vector<uint8_t> bytes = writePng(img, progress);
    out.append(bytes.data(), bytes.size());
}

std::vector<uint8_t> writePng(const Image& img, Progress* progress) {
    // Colour goes through the banded writer; libpng keeps the 1-bit form.
    if (!img.isBW() || img.hasAlpha()) return writePngRgb(img, defaultPngSettings(), progress);
    std::vector<uint8_t> out;
    std::vector<uint8_t> rowBuf;
    RowReporter rows(progress);
    PngIo io;
    io.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    if (!png) fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        fail("out of memory");
    }
    // Set before the first write call, since any of those may raise an error and needs this frame
    // to land in.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fail(std::string("PNG encoder: ") + io.message);
    }
    png_set_write_fn(png, &io, writeFn, flushFn);
    const int w = img.width(), h = img.height();
    const bool alpha = img.hasAlpha();
    if (img.isBW() && !alpha) {
        // 1-bit pictures stay 1-bit: black 0, white 1.
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Eight pixels a byte, rounded up: a width of 10 takes 2 bytes.
        rowBuf.resize((size_t(w) + 7) / 8);
        for (int y = 0; y < h; ++y) {
            // Bits are only ever set below, so the last row's must be cleared first; this also
            // leaves the unused bits of the final byte at 0.
            std::fill(rowBuf.begin(), rowBuf.end(), 0);
            const uint8_t* s = img.row(y);
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            for (int x = 0; x < w; ++x)
                if (s[x]) rowBuf[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            png_write_row(png, rowBuf.data());
            rows.rows(y + 1, h);
        }
    } else {
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        rowBuf.resize(size_t(w) * (alpha ? 4 : 3));
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = img.row(y);
            uint8_t* d = rowBuf.data();
            for (int x = 0; x < w; ++x) {
                uint8_t b, g, r;
                if (img.is24Bit()) {
                    b = s[3 * x]; g = s[3 * x + 1]; r = s[3 * x + 2];
                } else {
                    b = g = r = s[x] ? 255 : 0;
                }
                *d++ = r; *d++ = g; *d++ = b;
                if (alpha) *d++ = img.alphaRow(y)[x];
            }
            png_write_row(png, rowBuf.data());
            rows.rows(y + 1, h);
        }
    }
    // Writes out the remaining compressed data and the end chunk; destroying the struct only frees
    // memory, so this has to come first.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    rows.complete(h);
    return out;
}

}  // namespace vx::document::codec
