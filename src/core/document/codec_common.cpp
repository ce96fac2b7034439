/*
 * Holds the limits and pixel helpers that the picture codecs share. The three checks throw
 * CodecError through fail(), so a decoder calls them before it constructs a PictureBuilder, whose
 * constructor takes the pixel memory. Rows then go in through the builder, which adds an alpha
 * plane once a pixel needs one, and finish() moves the picture out, leaving the builder spent. In
 * the other direction toBgr24 gives an encoder one pixel layout to work from.
 */
#include "codec_common.h"

#include <algorithm>

#include "picture_io.h"

namespace vx::document::codec {

void checkSize(int64_t w, int64_t h, const char* format) {
    if (w <= 0 || h <= 0) fail(std::string("invalid ") + format + " picture size " + std::to_string(w) + " x " + std::to_string(h));
    // The order of the tests matters: with both sides at most INT32_MAX the product stays below
    // 2^62 and cannot wrap.
    if (w > INT32_MAX || h > INT32_MAX || uint64_t(w) * uint64_t(h) > kMaxPixels)
        fail(std::string(format) + " picture too large (" + std::to_string(w) + " x " + std::to_string(h) + " pixels)");
}

namespace {
std::string bytesText(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }
}  // namespace

void requireData(uint64_t haveBytes, uint64_t needBytes, const char* format, int64_t w, int64_t h) {
    if (haveBytes >= needBytes) return;
    fail(std::string("truncated ") + format + " data (" + bytesText(haveBytes) + " for a " + std::to_string(w) + " x " +
         std::to_string(h) + " picture that needs at least " + std::to_string(needBytes) + ")");
}

void checkBudget(uint64_t pixels, uint64_t fileBytes, const char* format, const std::string& what) {
    // Dividing avoids the overflow that fileBytes * 1024 could have. It rounds down: 5,000,000
    // pixels give 4882, so 4882 bytes pass and 4881 are refused.
    if (pixels <= kFreePixels || pixels / kBudgetPixelsPerByte <= fileBytes) return;
    fail(std::string(format) + " refused as a decompression bomb: " + what + " from " + bytesText(fileBytes));
}

void PictureBuilder::startTransparent() {
    if (img_.empty()) return;
    std::memset(img_.data(), 0, img_.byteSize());
    img_.ensureAlpha(0);
}

void PictureBuilder::putBgra(int y, const uint8_t* s, int x0, int count) {
    uint8_t* d = img_.row(y) + size_t(x0) * 3;
    bool opaque = true;
    for (int x = 0; x < count; ++x) {
        d[3 * x] = s[4 * x];
        d[3 * x + 1] = s[4 * x + 1];
        d[3 * x + 2] = s[4 * x + 2];
        opaque &= s[4 * x + 3] == 255;
    }
    // Once a plane exists, even 255 must be written, because startTransparent() may have left
    // zeros there.
    if (opaque && !img_.hasAlpha()) return;
    uint8_t* a = alphaRow(y) + x0;
    for (int x = 0; x < count; ++x) a[x] = s[4 * x + 3];
}

Image PictureBuilder::finish() {
    if (img_.hasAlpha() && img_.isOpaque()) img_.dropAlpha();
    return std::move(img_);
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
