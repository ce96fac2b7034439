// vexlane-heif.so: HEIC/HEIF and AVIF through libheif (HEVC and AV1 decoders behind it): the
// primary image, turned and mirrored as the file says, with its ICC profile.
#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/codec_common.h"
#include "module_glue.h"

namespace vx::document::module {
namespace {

struct Context {
    heif_context* c = heif_context_alloc();
    ~Context() { heif_context_free(c); }
};
struct Handle {
    heif_image_handle* h = nullptr;
    ~Handle() {
        if (h) heif_image_handle_release(h);
    }
};
struct Picture {
    heif_image* p = nullptr;
    ~Picture() {
        if (p) heif_image_release(p);
    }
};

void check(const heif_error& e, const char* what) {
    if (e.code != heif_error_Ok) fail(std::string(what) + (e.message && *e.message ? std::string(": ") + e.message : ""));
}

// "ftyp" with a brand of the HEIF family (HEVC stills, AV1 stills, or the generic image brands).
bool looksLikeHeif(const uint8_t* d, size_t n) {
    if (n < 12 || std::memcmp(d + 4, "ftyp", 4) != 0) return false;
    return heif_check_filetype(d, int(std::min<size_t>(n, 64))) != heif_filetype_no;
}

void readHeif(const uint8_t* d, size_t n, Sink& out) {
    if (!looksLikeHeif(d, n)) throw WrongSignature("not a HEIF or AVIF file");
    Context ctx;
    if (!ctx.c) throw std::bad_alloc();
    check(heif_context_read_from_memory_without_copy(ctx.c, d, n, nullptr), "bad HEIF file");
    Handle h;
    check(heif_context_get_primary_image_handle(ctx.c, &h.h), "HEIF file without a picture");
    const int w = heif_image_handle_get_width(h.h), hgt = heif_image_handle_get_height(h.h);
    // Grids of tiles and AV1's flat areas can describe a large picture in few bytes.
    out.checkBudget(w, hgt, n, "HEIF", std::to_string(w) + " x " + std::to_string(hgt) + " picture");
    // A grid of tiles or an overlay gives its canvas a size of its own, which libheif holds only to
    // its limit per side (32768): a few hundred bytes could ask for gigabytes. The canvas may be no
    // longer on either side than the picture's longer side, rounded up to the 64 x 64 blocks codecs
    // code before they crop (libheif holds each coded image to the same limit), and the square of
    // that side must pass the budget.
    const uint64_t side = uint64_t(std::max(w, hgt));
    if (side * side > codec::kFreePixels && side * side / codec::kBudgetPixelsPerByte > n)
        fail("HEIF refused as a decompression bomb: a " + std::to_string(w) + " x " + std::to_string(hgt) +
             " picture in " + std::to_string(n) + " bytes");
    heif_context_set_maximum_image_size_limit(ctx.c, int(std::min<uint64_t>((side + 63) / 64 * 64 + 1, INT32_MAX)));
    const bool alpha = heif_image_handle_has_alpha_channel(h.h) != 0;
    Picture pic;
    check(heif_decode_image(h.h, &pic.p, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr),
          "bad HEIF data");
    const int ow = heif_image_get_width(pic.p, heif_channel_interleaved);
    const int oh = heif_image_get_height(pic.p, heif_channel_interleaved);
    out.checkSize(ow, oh, "HEIF");
    int stride = 0;
    const uint8_t* px = heif_image_get_plane_readonly(pic.p, heif_channel_interleaved, &stride);
    const int bpp = alpha ? 4 : 3;
    if (!px || stride < ow * bpp) fail("bad HEIF data");
    out.start(ow, oh);
    std::vector<uint8_t> bgra(size_t(ow) * 4);
    for (int y = 0; y < oh; ++y) {
        const uint8_t* s = px + size_t(y) * size_t(stride);
        for (int x = 0; x < ow; ++x) {
            uint8_t* o = bgra.data() + size_t(x) * 4;
            o[0] = s[bpp * x + 2];
            o[1] = s[bpp * x + 1];
            o[2] = s[bpp * x];
            o[3] = alpha ? s[bpp * x + 3] : 255;
        }
        out.putRow(y, bgra.data(), 4);
    }
    if (out.wantsIcc()) {
        const heif_color_profile_type t = heif_image_handle_get_color_profile_type(h.h);
        if (t == heif_color_profile_type_prof || t == heif_color_profile_type_rICC) {
            std::vector<uint8_t> icc(heif_image_handle_get_raw_color_profile_size(h.h));
            if (!icc.empty() && heif_image_handle_get_raw_color_profile(h.h, icc.data()).code == heif_error_Ok)
                out.putIcc(icc.data(), icc.size());
        }
    }
}

int read(const uint8_t* d, size_t n, VxPictureSink* sink) {
    return guardedRead(sink, [&](Sink& out) { readHeif(d, n, out); });
}

}  // namespace
}  // namespace vx::document::module

VX_MODULE_EXPORT const VxReaderModule* vx_reader_module(void) {
    static const VxReaderModule table{VX_READER_MODULE_VERSION, vx::document::module::read, nullptr};
    return &table;
}
