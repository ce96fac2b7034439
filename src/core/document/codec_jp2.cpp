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

struct MemStream {
    const uint8_t* d;
    size_t n, pos;
    char message[256];
};

OPJ_SIZE_T readFn(void* buf, OPJ_SIZE_T len, void* user) {
    auto* m = static_cast<MemStream*>(user);
    if (m->pos >= m->n) return OPJ_SIZE_T(-1);
    const size_t k = std::min(size_t(len), m->n - m->pos);
    std::memcpy(buf, m->d + m->pos, k);
    m->pos += k;
    return k;
}
OPJ_OFF_T skipFn(OPJ_OFF_T off, void* user) {
    auto* m = static_cast<MemStream*>(user);
    if (off < 0) {
        if (size_t(-off) > m->pos) return -1;
        m->pos -= size_t(-off);
        return off;
    }
    const size_t k = std::min(size_t(off), m->n - m->pos);
    m->pos += k;
    return OPJ_OFF_T(k);
}
OPJ_BOOL seekFn(OPJ_OFF_T off, void* user) {
    auto* m = static_cast<MemStream*>(user);
    if (off < 0 || size_t(off) > m->n) return OPJ_FALSE;
    m->pos = size_t(off);
    return OPJ_TRUE;
}
void onError(const char* msg, void* user) {
    auto* m = static_cast<MemStream*>(user);
    if (!m->message[0] && msg) {
        std::snprintf(m->message, sizeof m->message, "%s", msg);
        for (char* p = m->message; *p; ++p)
            if (*p == '\n') *p = 0;
    }
}
void quiet(const char*, void*) {}

int clampTo255(double v) { return clamp255(int(Round(v))); }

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

}  // namespace

Image readJp2(const uint8_t* d, size_t n) {
    static const uint8_t jp2Sig[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    static const uint8_t j2kSig[4] = {0xFF, 0x4F, 0xFF, 0x51};
    OPJ_CODEC_FORMAT fmt;
    if (n >= 12 && std::memcmp(d, jp2Sig, 12) == 0) fmt = OPJ_CODEC_JP2;
    else if (n >= 4 && std::memcmp(d, j2kSig, 4) == 0) fmt = OPJ_CODEC_J2K;
    else throw WrongSignature("not a JPEG 2000 file");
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
    opj_stream_set_user_data_length(h.stream, n);
    opj_stream_set_read_function(h.stream, readFn);
    opj_stream_set_skip_function(h.stream, skipFn);
    opj_stream_set_seek_function(h.stream, seekFn);
    auto bad = [&](const char* what) { fail(std::string(what) + (ms.message[0] ? std::string(": ") + ms.message : "")); };
    if (!opj_read_header(h.stream, h.codec, &h.image) || !h.image) bad("bad JPEG 2000 header");
    opj_image_t* im = h.image;
    const int64_t w = int64_t(im->x1) - im->x0, hh = int64_t(im->y1) - im->y0;
    checkSize(w, hh, "JPEG 2000");
    if (im->numcomps < 1) fail("JPEG 2000 picture without components");
    // The decoder keeps 4 bytes per sample of every component.
    if (uint64_t(w) * uint64_t(hh) * std::min<uint32_t>(im->numcomps, 4) > pixelLimit())
        fail("JPEG 2000 picture too large");
    if (im->numcomps > 4) {
        // Colour and alpha only; further components are not decoded at all.
        const OPJ_UINT32 first4[4] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(h.codec, 4, first4, OPJ_FALSE)) bad("JPEG 2000 component selection failed");
    }
    if (!opj_decode(h.codec, h.stream, im) || !opj_end_decompress(h.codec, h.stream)) bad("bad JPEG 2000 data");
    const uint32_t nc = std::min<uint32_t>(im->numcomps, 4);
    for (uint32_t c = 0; c < nc; ++c)
        if (!im->comps[c].data || im->comps[c].w == 0 || im->comps[c].h == 0 || im->comps[c].dx == 0 || im->comps[c].dy == 0)
            fail("bad JPEG 2000 component");
    const int W = int(w), H = int(hh);
    const bool colour = nc >= 3;
    const int alphaComp = colour ? (nc >= 4 ? 3 : -1) : (nc >= 2 ? 1 : -1);
    auto sample = [&](uint32_t c, int x, int y) -> int {
        const opj_image_comp_t& cp = im->comps[c];
        const uint32_t cx = std::min<uint32_t>(uint32_t(x) / cp.dx, cp.w - 1);
        const uint32_t cy = std::min<uint32_t>(uint32_t(y) / cp.dy, cp.h - 1);
        int64_t v = cp.data[size_t(cy) * cp.w + cx];
        const uint32_t prec = std::clamp<uint32_t>(cp.prec, 1, 31);
        if (cp.sgnd) v += int64_t(1) << (prec - 1);
        v = std::clamp<int64_t>(v, 0, (int64_t(1) << prec) - 1);
        return prec >= 8 ? int(v >> (prec - 8)) : int(v * 255 / ((int64_t(1) << prec) - 1));
    };
    const bool sycc = im->color_space == OPJ_CLRSPC_SYCC;
    std::vector<uint8_t> bgra(mulSize(mulSize(size_t(W), size_t(H)), 4));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* o = bgra.data() + (size_t(y) * W + x) * 4;
            if (colour) {
                int r = sample(0, x, y), g = sample(1, x, y), b = sample(2, x, y);
                if (sycc) {
                    const double Y = r, cb = g - 128.0, cr = b - 128.0;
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
            o[3] = alphaComp >= 0 ? uint8_t(sample(uint32_t(alphaComp), x, y)) : 255;
        }
    return fromBgra(bgra.data(), W, H);
}

}  // namespace vx::document::codec
