// Every picture reader on arbitrary bytes: the first byte picks the extension (over all readable
// ones), the rest is the file. An ImageIoError is the expected answer to junk; anything else that
// escapes, and every sanitizer report, is a bug. The readers run with the program's own pixel limit:
// the decoding budget refuses a header that claims far more than its few bytes can hold before any
// pixel memory is taken, so a mutated size field costs no more here than it does for a user.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/picture_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> exts = vx::document::readableExtensions();
    if (size < 1) return 0;
    const std::string name = "input." + exts[data[0] % exts.size()];
    try {
        vx::document::PictureMeta meta;
        const vx::Image img = vx::document::readImageFromMemory(name, data + 1, size - 1, &meta);
        // Touch the first and last rows so a short allocation shows up under ASan.
        volatile uint8_t sink = 0;
        if (!img.empty()) {
            sink = sink + img.row(0)[0] + img.row(img.height() - 1)[img.stride() - 1];
            if (img.hasAlpha()) sink = sink + img.alphaRow(img.height() - 1)[img.width() - 1];
        }
        (void)sink;
    } catch (const vx::document::ImageIoError&) {
    }
    return 0;
}
