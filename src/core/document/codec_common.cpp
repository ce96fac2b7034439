#include "codec_common.h"

#include <algorithm>
#include <atomic>

#include "picture_io.h"

namespace vx::document::codec {

namespace {
std::atomic<uint64_t> gPixelLimit{kMaxPixels};
}

uint64_t pixelLimit() { return gPixelLimit.load(std::memory_order_relaxed); }
void setPixelLimit(uint64_t limit) { gPixelLimit.store(std::min(limit, kMaxPixels), std::memory_order_relaxed); }

void checkSize(int64_t w, int64_t h, const char* format) {
    if (w <= 0 || h <= 0) fail(std::string("invalid ") + format + " picture size " + std::to_string(w) + " x " + std::to_string(h));
    if (w > INT32_MAX || h > INT32_MAX || uint64_t(w) * uint64_t(h) > pixelLimit())
        fail(std::string(format) + " picture too large (" + std::to_string(w) + " x " + std::to_string(h) + " pixels)");
}

Image fromBgra(const uint8_t* bgra, int w, int h, bool bottomUp) {
    Image img(w, h);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = bgra + size_t(bottomUp ? h - 1 - y : y) * size_t(w) * 4;
        uint8_t* d = img.row(y);
        for (int x = 0; x < w; ++x) {
            d[3 * x] = s[4 * x];
            d[3 * x + 1] = s[4 * x + 1];
            d[3 * x + 2] = s[4 * x + 2];
            opaque &= s[4 * x + 3] == 255;
        }
    }
    if (!opaque) {
        img.ensureAlpha();
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = bgra + size_t(bottomUp ? h - 1 - y : y) * size_t(w) * 4;
            uint8_t* a = img.alphaRow(y);
            for (int x = 0; x < w; ++x) a[x] = s[4 * x + 3];
        }
    }
    return img;
}

Image toBgr24(const Image& img) {
    if (img.is24Bit()) return img;
    Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* s = img.row(y);
        uint8_t* d = out.row(y);
        for (int x = 0; x < img.width(); ++x) {
            const uint8_t v = s[x] ? 255 : 0;
            d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
        }
    }
    if (img.hasAlpha()) {
        out.ensureAlpha();
        for (int y = 0; y < img.height(); ++y) std::memcpy(out.alphaRow(y), img.alphaRow(y), size_t(img.width()));
    }
    return out;
}

}  // namespace vx::document::codec
