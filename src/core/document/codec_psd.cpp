// Photoshop documents: the merged composite stored after the layers (raw or PackBits), 8 or
// 16 bits, bitmap, grey, indexed, RGB and CMYK. The layers themselves are not read.
#include <algorithm>

#include "codec_common.h"

namespace vx::document::codec {

Image readPsd(const uint8_t* d, size_t n) {
    Reader r(d, n);
    if (n < 26 || std::memcmp(d, "8BPS", 4) != 0) throw WrongSignature("not a Photoshop file");
    r.skip(4);
    const int version = r.u16be();
    if (version != 1 && version != 2) fail("unsupported Photoshop version " + std::to_string(version));
    const bool big = version == 2;  // large document format: wider lengths
    r.skip(6);
    const int channels = r.u16be();
    const uint32_t h = r.u32be(), w = r.u32be();
    const int depth = r.u16be(), mode = r.u16be();
    if (channels < 1 || channels > 56) fail("bad Photoshop channel count " + std::to_string(channels));
    checkSize(w, h, "Photoshop");
    if (depth != 1 && depth != 8 && depth != 16) fail("unsupported Photoshop depth " + std::to_string(depth));
    if ((depth == 1) != (mode == 0)) fail("unsupported Photoshop bitmap layout");
    const uint32_t cmLen = r.u32be();
    const uint8_t* colourData = r.take(cmLen);
    r.skip(r.u32be());  // image resources
    // Layers and masks (a 64-bit length in the large document format).
    uint64_t layersLen = r.u32be();
    if (big) layersLen = (layersLen << 32) | r.u32be();
    if (layersLen > r.left()) fail("truncated Photoshop file");
    r.skip(size_t(layersLen));
    const int compression = r.u16be();
    if (compression != 0 && compression != 1) fail("unsupported Photoshop compression " + std::to_string(compression));

    int colourChannels;
    switch (mode) {
        case 0: case 1: case 2: case 8: colourChannels = 1; break;
        case 3: colourChannels = 3; break;
        case 4: colourChannels = 4; break;
        default: fail("unsupported Photoshop colour mode " + std::to_string(mode));
    }
    if (mode == 2 && cmLen < 768) fail("indexed Photoshop file without its colour table");
    if (channels < colourChannels) fail("Photoshop file with too few channels");
    // One channel beyond the colour ones is the document's transparency.
    const int used = std::min(channels, colourChannels + (mode == 0 || mode == 2 ? 0 : 1));
    const size_t rowBytes = depth == 1 ? (size_t(w) + 7) / 8 : mulSize(w, size_t(depth / 8));
    const size_t plane = mulSize(rowBytes, h);
    const uint8_t* rawPlanes = nullptr;
    std::vector<size_t> counts;
    if (compression == 0) {
        if (r.left() / plane < size_t(used)) fail("truncated Photoshop image data");
        rawPlanes = r.data() + r.pos();
    } else {
        const size_t rows = mulSize(size_t(channels), h);
        const size_t countBytes = big ? 4 : 2;
        if (r.left() / countBytes < rows) fail("truncated Photoshop image data");
        counts.resize(rows);
        size_t sum = 0;
        for (size_t i = 0; i < rows; ++i) {
            counts[i] = big ? r.u32be() : r.u16be();
            sum = addSize(sum, counts[i]);
        }
        const size_t usedRows = size_t(used) * h;
        size_t usedSum = 0;
        for (size_t i = 0; i < usedRows; ++i) usedSum += counts[i];
        if (usedSum > r.left()) fail("truncated Photoshop image data");
        // PackBits turns two bytes into at most 128, so fewer bytes than that cannot fill the rows.
        if (usedSum < mulSize(plane, size_t(used)) / 64) fail("truncated Photoshop image data");
    }
    // Channel after channel, each row is unpacked into `line` and goes straight into the picture:
    // colour channels into their bytes (CMYK's black then scales the three inks already there), the
    // transparency channel into the alpha plane, where the white matte also comes out of the colour.
    PictureBuilder pic{int(w), int(h)};
    std::vector<uint8_t> packed(compression == 0 ? 0 : rowBytes), samples(w);
    const uint8_t* packedData = compression == 0 ? nullptr : r.data() + r.pos();
    for (int ch = 0; ch < used; ++ch)
        for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* rowData;
            if (compression == 0) {
                rowData = rawPlanes + size_t(ch) * plane + size_t(y) * rowBytes;
            } else {
                const size_t count = counts[size_t(ch) * h + y];
                Reader pr(packedData, count);
                packedData += count;
                uint8_t* o = packed.data();
                size_t k = 0;
                while (k < rowBytes && pr.left()) {
                    const int c = int8_t(pr.u8());
                    if (c >= 0) {
                        const size_t len = std::min(size_t(c) + 1, rowBytes - k);
                        std::memcpy(o + k, pr.take(size_t(c) + 1), len);
                        k += len;
                    } else if (c != -128) {
                        const size_t len = std::min(size_t(1 - c), rowBytes - k);
                        std::memset(o + k, pr.u8(), len);
                        k += len;
                    }
                }
                if (k < rowBytes) fail("truncated Photoshop image data");
                rowData = o;
            }
            for (uint32_t x = 0; x < w; ++x) {
                if (depth == 1) samples[x] = ((rowData[x / 8] >> (7 - (x & 7))) & 1) ? 0 : 255;  // 1 is black
                else samples[x] = depth == 16 ? rowData[2 * x] : rowData[x];                     // high byte of 16 bits
            }
            uint8_t* o = pic.row(int(y));
            if (ch == colourChannels) {
                uint8_t* a = nullptr;
                for (uint32_t x = 0; x < w; ++x) {
                    const int av = samples[x];
                    if (av != 255 && !a) a = pic.alphaRow(int(y));
                    if (a) a[x] = uint8_t(av);
                    if (av != 0 && av != 255)
                        for (int c = 0; c < 3; ++c)
                            o[3 * x + c] =
                                uint8_t(std::clamp((o[3 * x + c] * 255 - 255 * (255 - av) + av / 2) / av, 0, 255));
                }
                continue;
            }
            for (uint32_t x = 0; x < w; ++x, o += 3) {
                const int v = samples[x];
                switch (mode) {
                    case 2:
                        o[2] = colourData[v];
                        o[1] = colourData[256 + v];
                        o[0] = colourData[512 + v];
                        break;
                    case 3:
                    case 4:
                        // Red, green, blue, or the three inks stored as 255 - ink.
                        if (ch < 3) o[2 - ch] = uint8_t(v);
                        else
                            for (int c = 0; c < 3; ++c) o[c] = uint8_t((o[c] * v + 127) / 255);
                        break;
                    default: o[0] = o[1] = o[2] = uint8_t(v);
                }
            }
        }
    return pic.finish();
}

}  // namespace vx::document::codec
