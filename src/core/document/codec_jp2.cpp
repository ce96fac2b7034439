// JPEG 2000 (the .jp2 file format and bare code streams) through OpenJPEG, first in strict mode
// so a truncated code stream is an error rather than a blurred picture.
#include <openjpeg.h>

#include <algorithm>
#include <cstdio>

#include "core/base/arith.h"
#include "codec_common.h"
#include "picture_io.h"

namespace vx::document::codec {
namespace {

// The input cursor for OpenJPEG's callbacks, which keep pos at or below n, together with the first
// error text. An empty message means that none has been reported.
struct MemStream {
    const uint8_t* d;
    size_t n, pos;
    char message[256];
};

OPJ_SIZE_T readFn(void* buf, OPJ_SIZE_T len, void* user) {
    auto* m = static_cast<MemStream*>(user);
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (m->pos >= m->n) return OPJ_SIZE_T(-1);
    const size_t k = std::min(size_t(len), m->n - m->pos);
    std::memcpy(buf, m->d + m->pos, k);
    m->pos += k;
    return k;
}
OPJ_OFF_T skipFn(OPJ_OFF_T off, void* user) {
    auto* m = static_cast<MemStream*>(user);
    // A backward skip may reach the first byte but not go before it.
    if (off < 0) {
        if (size_t(-off) > m->pos) return -1;
        m->pos -= size_t(-off);
        return off;
    }
    // A forward skip stops at the end and reports the distance really moved.
    const size_t k = std::min(size_t(off), m->n - m->pos);
    m->pos += k;
    return OPJ_OFF_T(k);
}
OPJ_BOOL seekFn(OPJ_OFF_T off, void* user) {
    auto* m = static_cast<MemStream*>(user);
    // An offset equal to n is accepted; the next read then reports the end.
    if (off < 0 || size_t(off) > m->n) return OPJ_FALSE;
    m->pos = size_t(off);
    return OPJ_TRUE;
}
void onError(const char* msg, void* user) {
    auto* m = static_cast<MemStream*>(user);
    // Keeps the first error, cut at its first line break, and ignores the ones that follow it.
    if (!m->message[0] && msg) {
        std::snprintf(m->message, sizeof m->message, "%s", msg);
        for (char* p = m->message; *p; ++p)
            if (*p == '\n') *p = 0;
    }
}
void quiet(const char*, void*) {}

int clampTo255(double v) { return clamp255(int(Round(v))); }

// Releases whatever has been created when fail() throws at any step; handles not yet created are
// null and skipped.
struct Handles {
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    ~Handles() {
        if (image) opj_image_destroy(image);
        if (stream) opj_stream_destroy(stream);
        if (codec) opj_destroy_codec(codec);
    }
};

// What the code stream's SIZ marker says, read before OpenJPEG allocates anything for it.
struct SizeMarker {
    bool found = false;
    uint64_t width = 0, height = 0, tiles = 0;
    size_t streamBytes = 0;
};

// Finds the code stream and reads its dimensions without allocating. When found stays false,
// readJp2 skips the early checks and leaves the verdict to OpenJPEG.
SizeMarker readSizeMarker(const uint8_t* d, size_t n, bool jp2) {
    SizeMarker s;
    size_t cs = 0, end = n;
    if (jp2) {
        // Top-level boxes up to the contiguous code stream box.
        size_t p = 0;
        bool found = false;
        while (p + 8 <= n) {
            uint64_t len = be32(d + p);
            size_t head = 8;
            // A box length of 1 means that a 64-bit length follows the type; 0 means that the box
            // runs to the end of the file.
            if (len == 1) {
                if (p + 16 > n) break;
                len = uint64_t(be32(d + p + 8)) << 32 | be32(d + p + 12);
                head = 16;
            } else if (len == 0) {
                len = n - p;
            }
            // An impossible length is taken as reaching the end of the file. This also keeps the
            // walk moving, since p grows by at least 8 each round, and keeps end from falling
            // before cs.
            if (len < head || len > n - p) len = n - p;
            if (std::memcmp(d + p + 4, "jp2c", 4) == 0) {
                cs = p + head;
                end = p + size_t(len);
                found = true;
                break;
            }
            p += size_t(len);
        }
        if (!found) return s;
    }
    const uint8_t* c = d + cs;
    const size_t m = end - cs;
    // The fields below end 40 bytes into the code stream, so the 42 required here cover every
    // read.
    if (m < 4 + 38 || c[0] != 0xFF || c[1] != 0x4F || c[2] != 0xFF || c[3] != 0x51) return s;
    const uint8_t* z = c + 6;  // after SOC, the SIZ marker and its length
    const uint64_t xsiz = be32(z + 2), ysiz = be32(z + 6), xo = be32(z + 10), yo = be32(z + 14);
    const uint64_t xt = be32(z + 18), yt = be32(z + 22), xto = be32(z + 26), yto = be32(z + 30);
    // Guards the unsigned subtractions against wrapping and the tile count against division by
    // zero.
    if (xsiz <= xo || ysiz <= yo || xt == 0 || yt == 0 || xto > xsiz || yto > ysiz) return s;
    s.found = true;
    s.width = xsiz - xo;
    s.height = ysiz - yo;
    // Rounds up on each axis, as a partial tile counts: 1000 x 600 with 256 x 256 tiles from
    // origin 0 gives 4 * 3 = 12.
    s.tiles = ((xsiz - xto + xt - 1) / xt) * ((ysiz - yto + yt - 1) / yt);
    s.streamBytes = m;
    return s;
}

}  // namespace

Image readJp2(const uint8_t* d, size_t n) {
    static const uint8_t jp2Sig[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    static const uint8_t j2kSig[4] = {0xFF, 0x4F, 0xFF, 0x51};
    OPJ_CODEC_FORMAT fmt;
    if (n >= 12 && std::memcmp(d, jp2Sig, 12) == 0) fmt = OPJ_CODEC_JP2;
    else if (n >= 4 && std::memcmp(d, j2kSig, 4) == 0) fmt = OPJ_CODEC_J2K;
    else throw WrongSignature("not a JPEG 2000 file");
    // Every tile has at least one tile-part, which takes 14 bytes of markers; and a code stream can
    // describe a flat picture of any size in a hundred bytes (all its packets empty), so its pixels
    // are held to the budget. Both before OpenJPEG takes memory for the tiles or the picture.
    if (const SizeMarker siz = readSizeMarker(d, n, fmt == OPJ_CODEC_JP2); siz.found) {
        // A stream of 1000 bytes can hold at most 71 tiles. Dividing the bytes avoids a product
        // that could wrap.
        if (siz.tiles > siz.streamBytes / 14)
            fail("truncated JPEG 2000 data (" + std::to_string(siz.streamBytes) + " bytes cannot hold " +
                 std::to_string(siz.tiles) + " tiles)");
        checkBudget(siz.width * siz.height, n, "JPEG 2000",
                    std::to_string(siz.width) + " x " + std::to_string(siz.height) + " picture");
    }
    // Lives on the stack and is declared before the handles, so it outlasts the stream and codec
    // that point to it; hence no free function is given with the user data.
    MemStream ms{d, n, 0, ""};
    Handles h;
    h.codec = opj_create_decompress(fmt);
    if (!h.codec) fail("JPEG 2000 decoder unavailable");
    opj_set_error_handler(h.codec, onError, &ms);
    opj_set_warning_handler(h.codec, quiet, nullptr);
    opj_set_info_handler(h.codec, quiet, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(h.codec, &params)) fail("JPEG 2000 decoder set-up failed");
    opj_decoder_set_strict_mode(h.codec, OPJ_TRUE);
    h.stream = opj_stream_create(64 * 1024, OPJ_TRUE);
    if (!h.stream) fail("out of memory");
    opj_stream_set_user_data(h.stream, &ms, nullptr);
    // Set by hand because a stream with custom callbacks does not know how much data it has.
    opj_stream_set_user_data_length(h.stream, n);
    opj_stream_set_read_function(h.stream, readFn);
    opj_stream_set_skip_function(h.stream, skipFn);
    opj_stream_set_seek_function(h.stream, seekFn);
    // Adds OpenJPEG's own message when onError has caught one. It does not return, as fail()
    // throws.
    auto bad = [&](const char* what) { fail(std::string(what) + (ms.message[0] ? std::string(": ") + ms.message : "")); };
    if (!opj_read_header(h.stream, h.codec, &h.image) || !h.image) bad("bad JPEG 2000 header");
    opj_image_t* im = h.image;
    // The corners are unsigned 32-bit values, so the difference is taken in 64 bits and a reversed
    // pair comes out negative for checkSize to refuse.
    const int64_t w = int64_t(im->x1) - im->x0, hh = int64_t(im->y1) - im->y0;
    checkSize(w, hh, "JPEG 2000");
    if (im->numcomps < 1) fail("JPEG 2000 picture without components");
    // The decoder keeps 4 bytes per sample of every component.
    if (uint64_t(w) * uint64_t(hh) * std::min<uint32_t>(im->numcomps, 4) > kMaxPixels)
        fail("JPEG 2000 picture too large");
    if (im->numcomps > 4) {
        // Colour and alpha only; further components are not decoded at all.
        const OPJ_UINT32 first4[4] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(h.codec, 4, first4, OPJ_FALSE)) bad("JPEG 2000 component selection failed");
    }
    if (!opj_decode(h.codec, h.stream, im) || !opj_end_decompress(h.codec, h.stream)) bad("bad JPEG 2000 data");
    const uint32_t nc = std::min<uint32_t>(im->numcomps, 4);
    // sample() divides by dx and dy and subtracts 1 from w and h, so none of them may be zero.
    for (uint32_t c = 0; c < nc; ++c)
        if (!im->comps[c].data || im->comps[c].w == 0 || im->comps[c].h == 0 || im->comps[c].dx == 0 || im->comps[c].dy == 0)
            fail("bad JPEG 2000 component");
    const int W = int(w), H = int(hh);
    const bool colour = nc >= 3;
    // One component is grey, two are grey and alpha, three are colour, four are colour and alpha;
    // -1 stands for no alpha.
    const int alphaComp = colour ? (nc >= 4 ? 3 : -1) : (nc >= 2 ? 1 : -1);
    // Returns one component at a picture position as 0 to 255. Subsampled components repeat their
    // samples: with dx = 2, x = 5 reads column 2, and positions past the last column or row use
    // the last one.
    auto sample = [&](uint32_t c, int x, int y) -> int {
        const opj_image_comp_t& cp = im->comps[c];
        const uint32_t cx = std::min<uint32_t>(uint32_t(x) / cp.dx, cp.w - 1);
        const uint32_t cy = std::min<uint32_t>(uint32_t(y) / cp.dy, cp.h - 1);
        int64_t v = cp.data[size_t(cy) * cp.w + cx];
        const uint32_t prec = std::clamp<uint32_t>(cp.prec, 1, 31);
        // Signed samples are moved up by half their range, so 8-bit -128..127 becomes 0..255.
        if (cp.sgnd) v += int64_t(1) << (prec - 1);
        v = std::clamp<int64_t>(v, 0, (int64_t(1) << prec) - 1);
        // Deep samples drop their low bits (12-bit 4095 becomes 255); shallow ones are stretched,
        // so 4-bit 8 becomes 8 * 255 / 15 = 136 and 15 reaches full white.
        return prec >= 8 ? int(v >> (prec - 8)) : int(v * 255 / ((int64_t(1) << prec) - 1));
    };
    const bool sycc = im->color_space == OPJ_CLRSPC_SYCC;
    PictureBuilder pic(W, H);
    std::vector<uint8_t> bgra(size_t(W) * 4);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint8_t* o = bgra.data() + size_t(x) * 4;
            if (colour) {
                int r = sample(0, x, y), g = sample(1, x, y), b = sample(2, x, y);
                if (sycc) {
                    // The samples are already scaled to 8 bits, so chroma is centred on 128
                    // whatever the depth in the file.
                    const double Y = r, cb = g - 128.0, cr = b - 128.0;
                    // The sums can leave the byte range and need the clamp: Y 100 with cr 50 gives
                    // 170, but Y 250 would give 320.
                    r = clampTo255(Y + 1.402 * cr);
                    g = clampTo255(Y - 0.344136 * cb - 0.714136 * cr);
                    b = clampTo255(Y + 1.772 * cb);
                }
                o[0] = uint8_t(b);
                o[1] = uint8_t(g);
                o[2] = uint8_t(r);
            } else {
                o[0] = o[1] = o[2] = uint8_t(sample(0, x, y));
            }
            // With no alpha component every pixel is opaque, and putBgra never takes an alpha
            // plane.
            o[3] = alphaComp >= 0 ? uint8_t(sample(uint32_t(alphaComp), x, y)) : 255;
        }
        pic.putBgra(y, bgra.data());
    }
    return pic.finish();
}

}  // namespace vx::document::codec
