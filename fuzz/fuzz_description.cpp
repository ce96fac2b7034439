// A collage template's description file on arbitrary bytes: the photo window it gives stays in
// the range the placing arithmetic is made for, and the photo placed by the covering rule covers
// that window for photos of any proportion, without an overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/decor/template_composition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vx::decor::PhotoWindow w = vx::decor::parseDescription(text);
    constexpr int kMax = 1 << 20;
    if (w.x1 < 1 || w.y1 < 1 || w.x1 > kMax || w.y1 > kMax) std::abort();
    if (w.x0 < -kMax || w.y0 < -kMax || w.x0 > kMax || w.y0 > kMax) std::abort();
    const int photos[][2] = {{1, 1}, {6000, 4000}, {1, 268435456}, {268435456, 1}, {3, 7}};
    for (const auto& p : photos) {
        const vx::document::Rect r = vx::decor::coverPhotoRect(p[0], p[1], w);
        if (r.w < 1 || r.h < 1) std::abort();
        if (r.w < (1 << 30) && r.h < (1 << 30) &&
            (r.x > w.x0 || r.y > w.y0 || r.right() < int64_t(w.x0) + w.x1 || r.bottom() < int64_t(w.y0) + w.y1))
            std::abort();
    }
    return 0;
}
