// vexlane-wmf.so: Windows metafiles through libwmf: the picture is scanned for its extent, then
// drawn by libwmf's own raster device at 72 dots per inch, which hands the result over as PNG bytes
// for the program to read. (The device can also give its picture in memory, but it never frees
// that one again.)
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <climits>
#include <cmath>
#include <string>

#include "module_glue.h"

namespace vx::document::module {
namespace {

struct Api {
    wmfAPI* a = nullptr;
    ~Api() {
        if (a) wmf_api_destroy(a);
    }
};

int collect(void* context, char* buffer, int length) {
    if (length > 0) static_cast<Sink*>(context)->putBytes(reinterpret_cast<const uint8_t*>(buffer), size_t(length));
    return length;
}

void check(const wmfAPI* a, const char* what) {
    if (a->err != wmf_E_None) fail(std::string(what) + " (libwmf error " + std::to_string(int(a->err)) + ")");
}

// The program has looked at the header and the size already.
void readWmf(const uint8_t* d, size_t n, Sink& out) {
    if (n > size_t(INT32_MAX)) fail("WMF file too large");
    wmfAPI_Options opts{};
    opts.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    Api api;
    if (wmf_api_create(&api.a, flags, &opts) != wmf_E_None || !api.a) fail("WMF decoder");
    wmf_gd_t* dev = WMF_GD_GetData(api.a);
    if (!(dev->flags & WMF_GD_SUPPORTS_PNG)) fail("WMF decoder without its PNG output");
    dev->type = wmf_gd_png;
    dev->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;  // through our sink, at the end of the play
    dev->sink.context = &out;
    dev->sink.function = collect;
    // libwmf only reads through the pointer, whatever its type says.
    if (wmf_mem_open(api.a, const_cast<uint8_t*>(d), long(n)) != wmf_E_None) fail("bad WMF file");
    wmfD_Rect box{};
    if (wmf_scan(api.a, 0, &box) != wmf_E_None) check(api.a, "bad WMF data");
    check(api.a, "bad WMF data");
    unsigned int w = 0, h = 0;
    if (wmf_display_size(api.a, &w, &h, 72, 72) != wmf_E_None) check(api.a, "bad WMF header");
    // A vector picture claims its size for nothing: hold it to the budget.
    out.checkBudget(w, h, n, "WMF", std::to_string(w) + " x " + std::to_string(h) + " drawing");
    dev->bbox = box;
    dev->width = w;
    dev->height = h;
    if (wmf_play(api.a, 0, &box) != wmf_E_None) check(api.a, "bad WMF data");
    check(api.a, "bad WMF data");
}

int read(const uint8_t* d, size_t n, VxPictureSink* sink) {
    return guardedRead(sink, [&](Sink& out) { readWmf(d, n, out); });
}

}  // namespace
}  // namespace vx::document::module

VX_MODULE_EXPORT const VxReaderModule* vx_reader_module(void) {
    static const VxReaderModule table{VX_READER_MODULE_VERSION, vx::document::module::read, nullptr};
    return &table;
}
