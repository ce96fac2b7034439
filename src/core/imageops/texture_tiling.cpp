#include "texture_tiling.h"

#include <algorithm>
#include <cstring>

#include "colour.h"
#include "core/base/parallel.h"

namespace vx::imageops {

void tileTexture(Image& canvas, const Image& texture) {
    if (texture.empty() || canvas.empty() || !canvas.is24Bit()) return;
    Image converted;
    const Image* tex = &texture;
    if (!texture.is24Bit()) {
        converted = texture;
        ConvertTo24Bit(converted);
        tex = &converted;
    }
    const int tw = tex->width(), th = tex->height(), w = canvas.width();
    // Each canvas row is the texture row y mod th repeated: one memcpy per copy.
    forEachRow(canvas.height(), [&](int y) {
        const uint8_t* src = tex->row(y % th);
        uint8_t* dst = canvas.row(y);
        for (int x = 0; x < w; x += tw) std::memcpy(dst + size_t(x) * 3, src, size_t(std::min(tw, w - x)) * 3);
    });
}

}  // namespace vx::imageops
