// Windows metafiles through libwmf: the picture is scanned for its extent, then drawn by libwmf's
// own raster device at 72 dots per inch, which hands the result over as PNG bytes. (The device can
// also give its picture in memory, but it never frees that one again.)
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

int collect(void* context, char* buffer, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    if (length > 0) out->insert(out->end(), buffer, buffer + length);
    return length;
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
    if (!(dev->flags & WMF_GD_SUPPORTS_PNG)) fail("WMF decoder without its PNG output");
    std::vector<uint8_t> png;
    dev->type = wmf_gd_png;
    dev->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;  // through our sink, at the end of the play
    dev->sink.context = &png;
    dev->sink.function = collect;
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
    if (png.empty()) fail("WMF decoder drew nothing");
    Image img = readPng(png.data(), png.size());
    if (img.width() != int(w) || img.height() != int(h)) fail("WMF decoder drew at another size");
    return img;
}

}  // namespace vx::document::codec
