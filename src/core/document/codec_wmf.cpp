// Windows metafiles through libwmf: the picture is scanned for its extent, then drawn by libwmf's
// own raster device at 72 dots per inch.
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <cmath>
#include <string>

#include "codec_common.h"
#include "codec_extra.h"

namespace vx::document::codec {
namespace {

struct Api {
    wmfAPI* a = nullptr;
    ~Api() {
        if (a) wmf_api_destroy(a);
    }
};

// A placeable header (its key 9AC6CDD7) or a bare metafile header: type 1 (memory) or 2 (disk),
// nine words long, version 0x0100 or 0x0300.
bool looksLikeWmf(const uint8_t* d, size_t n) {
    if (n >= 4 && le32(d) == 0x9AC6CDD7) return true;
    return n >= 18 && (le16(d) == 1 || le16(d) == 2) && le16(d + 2) == 9 &&
           (le16(d + 4) == 0x0100 || le16(d + 4) == 0x0300);
}

void check(const wmfAPI* a, const char* what) {
    if (a->err != wmf_E_None) fail(std::string(what) + " (libwmf error " + std::to_string(int(a->err)) + ")");
}

}  // namespace

Image readWmf(const uint8_t* d, size_t n) {
    if (!looksLikeWmf(d, n)) throw WrongSignature("not a Windows metafile");
    if (n > size_t(INT32_MAX)) fail("WMF file too large");
    wmfAPI_Options opts{};
    opts.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    Api api;
    if (wmf_api_create(&api.a, flags, &opts) != wmf_E_None || !api.a) fail("WMF decoder");
    wmf_gd_t* dev = WMF_GD_GetData(api.a);
    dev->type = wmf_gd_image;
    // libwmf only reads through the pointer, whatever its type says.
    if (wmf_mem_open(api.a, const_cast<uint8_t*>(d), long(n)) != wmf_E_None) fail("bad WMF file");
    wmfD_Rect box{};
    if (wmf_scan(api.a, 0, &box) != wmf_E_None) check(api.a, "bad WMF data");
    check(api.a, "bad WMF data");
    unsigned int w = 0, h = 0;
    if (wmf_display_size(api.a, &w, &h, 72, 72) != wmf_E_None) check(api.a, "bad WMF header");
    checkSize(w, h, "WMF");
    // A vector picture claims its size for nothing: hold it to the budget.
    checkBudget(uint64_t(w) * h, n, "WMF", std::to_string(w) + " x " + std::to_string(h) + " drawing");
    dev->bbox = box;
    dev->width = w;
    dev->height = h;
    if (wmf_play(api.a, 0, &box) != wmf_E_None) check(api.a, "bad WMF data");
    check(api.a, "bad WMF data");
    const int* px = dev->gd_image ? wmf_gd_image_pixels(dev->gd_image) : nullptr;
    if (!px) fail("WMF decoder drew nothing");
    // gd's true-colour pixel: 7 bits of transparency (0 opaque, 127 clear), then red, green, blue.
    PictureBuilder pic{int(w), int(h)};
    std::vector<uint8_t> bgra(size_t(w) * 4);
    for (unsigned y = 0; y < h; ++y) {
        const int* s = px + size_t(y) * w;
        for (unsigned x = 0; x < w; ++x) {
            const uint32_t p = uint32_t(s[x]);
            const uint32_t clear = (p >> 24) & 0x7F;
            uint8_t* o = bgra.data() + size_t(x) * 4;
            o[0] = uint8_t(p);
            o[1] = uint8_t(p >> 8);
            o[2] = uint8_t(p >> 16);
            o[3] = uint8_t(255 - (clear * 255 + 63) / 127);
        }
        pic.putBgra(int(y), bgra.data());
    }
    return pic.finish();
}

}  // namespace vx::document::codec
