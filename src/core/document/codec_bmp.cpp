// Windows bitmaps (every depth, RLE4/RLE8, bit fields, both row orders) and the icon and cursor
// files that hold them. Our own reader: every offset and count is checked against the buffer.
#include <algorithm>
#include <bit>

#include "codec_common.h"

namespace vx::document::codec {
namespace {

// One colour field of a pixel, given by its bit mask, which is taken to be contiguous. get()
// shifts the field down and scales it to 0..255 with rounding: mask 0x03E0 has shift 5 and 5 bits,
// so a field value of 16 gives (16 * 255 + 15) / 31 = 132.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m >> shift);
        // A 10-bit field at bit 20 becomes 8 bits at bit 22. The limit also keeps 1u << bits in
        // get() below the width of the type.
        if (bits > 8) {  // keep the top 8 bits of wide fields
            shift += bits - 8;
            bits = 8;
        }
    }
    uint8_t get(uint32_t px) const {
        // An absent field has no bits, so maxV would be 0 and the division below would fail.
        if (!mask) return 0;
        const uint32_t v = (px >> shift) & ((1u << bits) - 1);
        const uint32_t maxV = (1u << bits) - 1;
        return uint8_t((v * 255 + maxV / 2) / maxV);
    }
};

// Colours in file order (blue, green, red). count is the number of entries really read, which may
// be less than the depth can address.
struct Palette {
    uint8_t bgr[256][3] = {};
    int count = 0;
};

// Decode a DIB whose info header starts at `hdr`. `pix` is the offset of the pixel bits, or 0 to
// take them right after the colour table (icons). Output: B,G,R,A rows, top first.
Image decodeDib(const uint8_t* d, size_t n, size_t hdr, size_t pix, bool ico) {
    Reader r(d, n);
    r.seek(hdr);
    const uint32_t hsize = r.u32le();
    if (hsize < 12 || hsize > n - hdr) fail("bad bitmap header size " + std::to_string(hsize));
    // 64 bits wide, so that negating a height of -2^31 further down cannot overflow.
    int64_t w, h;
    int bpp;
    uint32_t comp = 0, clrUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    // The 12-byte header has 16-bit dimensions, no compression field and colour table entries of
    // three bytes instead of four.
    bool core = hsize == 12;
    if (core) {
        w = r.u16le();
        h = int16_t(r.u16le());
        r.skip(2);
        bpp = r.u16le();
    } else {
        if (hsize < 16) fail("bad bitmap header size " + std::to_string(hsize));
        w = int32_t(r.u32le());
        h = int32_t(r.u32le());
        r.skip(2);
        bpp = r.u16le();
        // Each group of fields is read only if the declared header size reaches it; otherwise the
        // zero defaults stand, meaning uncompressed and a full colour table.
        if (hsize >= 20) comp = r.u32le();
        if (hsize >= 36) {
            r.skip(12);
            clrUsed = r.u32le();
        }
        if (hsize >= 52) {
            r.seek(hdr + 40);
            for (int i = 0; i < (hsize >= 56 ? 4 : 3); ++i) masks[i] = r.u32le();
        }
    }
    r.seek(hdr + hsize);
    // A 40-byte header has no room for the masks, so they follow it. Reading them here also moves
    // the reader on to where the colour table or the pixels begin.
    if (!core && hsize == 40 && (comp == 3 || comp == 6))
        for (int i = 0; i < (comp == 6 ? 4 : 3); ++i) masks[i] = r.u32le();
    bool topDown = h < 0;
    if (topDown) h = -h;
    // An icon's stored height counts the colour rows and the AND mask rows together: 64 means a
    // 32-row picture.
    if (ico) h /= 2;
    checkSize(w, h, "BMP");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        fail("unsupported bitmap depth " + std::to_string(bpp));
    if (comp == 1 && bpp != 8) fail("RLE8 bitmap with depth " + std::to_string(bpp));
    if (comp == 2 && bpp != 4) fail("RLE4 bitmap with depth " + std::to_string(bpp));
    if ((comp == 3 || comp == 6) && bpp != 16 && bpp != 32) fail("bit-field bitmap with depth " + std::to_string(bpp));
    if (comp > 3 && comp != 6) fail("unsupported bitmap compression " + std::to_string(comp));

    Palette pal;
    if (bpp <= 8) {
        const size_t entry = core ? 3 : 4;
        // Zero used colours means the full table for the depth, 16 entries at 4 bits. The count is
        // then held to the array's 256 and to the whole entries left in the buffer, so a short
        // table is accepted.
        size_t count = clrUsed ? clrUsed : (size_t(1) << bpp);
        count = std::min<size_t>({count, 256, r.left() / entry});
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = r.take(entry);
            pal.bgr[i][0] = p[0];
            pal.bgr[i][1] = p[1];
            pal.bgr[i][2] = p[2];
        }
        pal.count = int(count);
    }
    // The reader now stands behind the header, any masks and the colour table.
    if (pix == 0) pix = r.pos();
    if (pix > n) fail("pixel data offset beyond the end of the file");
    const uint8_t* src = d + pix;
    const size_t avail = n - pix;
    const int W = int(w), H = int(h);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes of which 15 are used.
    const size_t rowBytes = mulSize((mulSize(size_t(W), size_t(bpp)) + 31) / 32, 4);
    bool useAlpha = false;
    Channel ch[4];
    if (comp == 3 || comp == 6) {
        // Mask and channel order is red, green, blue, alpha, while pixels are written blue first;
        // hence the reversed indices in the pixel loop.
        for (int i = 0; i < 4; ++i) ch[i] = Channel(masks[i]);
        useAlpha = masks[3] != 0;
    } else if (bpp == 16) {
        // 16-bit pixels without masks are 5-5-5, and the top bit is ignored.
        ch[0] = Channel(0x7C00);
        ch[1] = Channel(0x03E0);
        ch[2] = Channel(0x001F);
    } else if (bpp == 32 && masks[3] != 0 && hsize >= 56) {
        // Only alpha comes from a mask here; the colours of uncompressed 32-bit pixels are taken
        // from their fixed byte positions.
        ch[3] = Channel(masks[3]);
    }
    // Icons store their alpha in the fourth byte of 32-bit pixels.
    const bool byteAlpha = bpp == 32 && comp == 0 && ico;

    const bool rle = comp == 1 || comp == 2;
    if (!rle) {
        // The last row may lack its padding: 5 x 2 pixels at 24 bits need 16 + 15 = 31 bytes, not
        // 32.
        const size_t need = addSize(mulSize(rowBytes, size_t(H - 1)), (mulSize(size_t(W), size_t(bpp)) + 7) / 8);
        if (avail < need) fail("truncated bitmap pixel data");
    } else {
        if (avail < 2) fail("truncated bitmap pixel data");
        // Runs give at most 255 pixels for two bytes, but deltas and an early end of bitmap may leave
        // any number of pixels unwritten (transparent) for nothing: those are held to the budget.
        checkBudget(uint64_t(W) * uint64_t(H), avail, "BMP",
                    std::to_string(W) + " x " + std::to_string(H) + " run-length bitmap");
    }
    PictureBuilder pic(W, H);
    if (rle) pic.startTransparent();
    // Converts a row number in file order to one counted from the top.
    auto rowOf = [&](int y) { return topDown ? y : H - 1 - y; };
    auto indexColour = [&](int idx, uint8_t* o) {
        // Pixel data may use an index beyond the entries read; such pixels become black.
        if (idx < pal.count) {
            o[0] = pal.bgr[idx][0];
            o[1] = pal.bgr[idx][1];
            o[2] = pal.bgr[idx][2];
        } else {
            o[0] = o[1] = o[2] = 0;
        }
    };
    bool anyAlpha = false;
    if (!rle) {
        std::vector<uint8_t> line(mulSize(size_t(W), 4));
        for (int y = 0; y < H; ++y) {
            const uint8_t* s = src + size_t(y) * rowBytes;
            for (int x = 0; x < W; ++x) {
                uint8_t* o = line.data() + size_t(x) * 4;
                o[3] = 255;
                switch (bpp) {
                    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. Likewise,
                    // at 4 bits the high nibble comes first.
                    case 1: indexColour((s[x >> 3] >> (7 - (x & 7))) & 1, o); break;
                    case 4: indexColour((s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15, o); break;
                    case 8: indexColour(s[x], o); break;
                    case 24:
                        o[0] = s[3 * x]; o[1] = s[3 * x + 1]; o[2] = s[3 * x + 2];
                        break;
                    case 16:
                    case 32: {
                        const uint32_t px = bpp == 16 ? uint32_t(s[2 * x] | (s[2 * x + 1] << 8))
                                                      : uint32_t(s[4 * x]) | uint32_t(s[4 * x + 1]) << 8 |
                                                            uint32_t(s[4 * x + 2]) << 16 | uint32_t(s[4 * x + 3]) << 24;
                        if (bpp == 32 && comp == 0) {
                            o[0] = s[4 * x]; o[1] = s[4 * x + 1]; o[2] = s[4 * x + 2];
                            o[3] = byteAlpha ? s[4 * x + 3] : (ch[3].mask ? ch[3].get(px) : 255);
                            // Remembers whether any alpha byte of an icon is non-zero. If none is,
                            // the bytes carry no alpha and the AND mask decides below.
                            anyAlpha |= byteAlpha && s[4 * x + 3] != 0;
                        } else {
                            o[0] = ch[2].get(px); o[1] = ch[1].get(px); o[2] = ch[0].get(px);
                            o[3] = useAlpha ? ch[3].get(px) : 255;
                        }
                        break;
                    }
                }
            }
            pic.putBgra(rowOf(y), line.data());
        }
    } else {
        // Run-length codes; pixels a delta or the end of bitmap skips stay transparent. Data that stop
        // before the last row without an end of bitmap are cut short, not a picture with a clear rest.
        auto putIndex = [&](int x, int y, int idx) {
            uint8_t o[3];
            indexColour(idx, o);
            pic.put(x, rowOf(y), o[0], o[1], o[2], 255);
        };
        Reader rl(src, avail);
        int x = 0, y = 0;
        bool ended = false;
        while (y < H && rl.left() >= 2) {
            const uint8_t a = rl.u8(), b = rl.u8();
            if (a > 0) {
                // A 4-bit run alternates between the two nibbles of b: the bytes 05 12 give the
                // indices 1, 2, 1, 2, 1. Pixels beyond the right edge are dropped, not wrapped to
                // the next row.
                for (int k = 0; k < a && x < W; ++k, ++x)
                    putIndex(x, y, comp == 1 ? b : ((k & 1) ? (b & 15) : (b >> 4)));
            } else if (b == 0) {
                x = 0;
                ++y;
            } else if (b == 1) {
                ended = true;
                break;
            } else if (b == 2) {
                // A delta moves the position right and onward in file order without writing; y may
                // pass H, which ends the loop.
                x += rl.u8();
                y += rl.u8();
            } else {
                // Literal pixels, b of them: 5 pixels at 4 bits take 3 bytes. All are consumed
                // even when the row clips them, so the reader stays in step with the codes.
                const size_t bytes = comp == 1 ? b : (size_t(b) + 1) / 2;
                const uint8_t* lit = rl.take(bytes);
                for (int k = 0; k < b && x < W; ++k, ++x)
                    putIndex(x, y, comp == 1 ? lit[k] : ((k & 1) ? (lit[k / 2] & 15) : (lit[k / 2] >> 4)));
                // Literal blocks are padded to an even length; the pad byte may be missing at the
                // very end of the data.
                if (bytes & 1) rl.skip(std::min<size_t>(1, rl.left()));
            }
            // Repeated deltas could otherwise push x ever further past the edge.
            if (x > W) x = W;
        }
        // A missing end-of-bitmap code is forgiven only if the last row was filled or the position
        // has moved beyond it.
        if (!ended && (y < H - 1 || (y == H - 1 && x < W))) fail("truncated bitmap run-length data");
    }
    if (ico) {
        if (byteAlpha && anyAlpha) {
            // The alpha bytes already say everything.
        } else {
            // The alpha bytes were all zero and have been stored as such, so the picture is made
            // opaque before the mask clears pixels. One memset does for the whole plane because
            // its rows are taken to lie back to back.
            if (byteAlpha && pic.image().hasAlpha()) std::memset(pic.alphaRow(0), 255, size_t(W) * size_t(H));
            // AND mask: 1 = transparent, rows padded to 32 bits, bottom-up like the colour bits.
            const size_t maskRow = ((size_t(W) + 31) / 32) * 4;
            const size_t maskOff = addSize(pix, mulSize(rowBytes, size_t(H)));
            // A missing or short mask is not an error; the picture then keeps the alpha it has.
            if (maskOff <= n && n - maskOff >= mulSize(maskRow, size_t(H))) {
                const uint8_t* m = d + maskOff;
                for (int yy = 0; yy < H; ++yy)
                    for (int xx = 0; xx < W; ++xx)
                        if ((m[size_t(yy) * maskRow + (xx >> 3)] >> (7 - (xx & 7))) & 1)
                            pic.alphaRow(rowOf(yy))[xx] = 0;
            }
        }
    }
    return pic.finish();
}

}  // namespace

// Takes a bitmap without a file header: the info header is at offset 0 and the pixels follow the
// colour table.
Image readDib(const uint8_t* d, size_t n, bool icoMask) { return decodeDib(d, n, 0, 0, icoMask); }

Image readBmp(const uint8_t* d, size_t n) {
    if (n < 2 || d[0] != 'B' || d[1] != 'M') throw WrongSignature("not a BMP file");
    Reader r(d, n);
    r.skip(10);
    const uint32_t off = r.u32le();
    if (off >= n) fail("pixel data offset beyond the end of the file");
    // The info header follows the 14-byte file header. A stored pixel offset of 0 is passed on as
    // "right after the colour table".
    return decodeDib(d, n, 14, off == 0 ? 0 : off, false);
}

// Decodes one image of the file: the one with the largest area and, among equals, the greatest
// depth. On a full tie the earlier entry wins.
Image readIco(const uint8_t* d, size_t n) {
    Reader r(d, n);
    if (n < 6 || r.u16le() != 0) throw WrongSignature("not an icon file");
    const uint16_t type = r.u16le();
    if (type != 1 && type != 2) throw WrongSignature("not an icon file");
    const uint16_t count = r.u16le();
    if (count == 0) fail("icon file with no images");
    int best = -1;
    uint64_t bestArea = 0;
    int bestBpp = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = r.take(16);
        // The size fields are single bytes, in which 0 stands for 256.
        const uint64_t w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        // In cursor files these two bytes hold a hotspot coordinate, not a depth, so they must not
        // influence the choice.
        const int bpp = type == 1 ? (e[6] | (e[7] << 8)) : 0;
        if (w * h > bestArea || (w * h == bestArea && bpp > bestBpp)) {
            best = i;
            bestArea = w * h;
            bestBpp = bpp;
        }
    }
    Reader er(d, n);
    // The directory starts at byte 6 with 16 bytes per entry, and size and offset are at 8 within
    // an entry: for entry 1 that is 6 + 16 + 8 = 30.
    er.seek(6 + size_t(best) * 16 + 8);
    const uint32_t size = er.u32le(), off = er.u32le();
    // Compared by subtraction, since off + size could wrap in 32 bits.
    if (off >= n || size > n - off) fail("icon image beyond the end of the file");
    const uint8_t* img = d + off;
    // An entry may hold a complete PNG file instead of a bitmap.
    if (size >= 8 && img[0] == 0x89 && img[1] == 'P' && img[2] == 'N' && img[3] == 'G') return readPng(img, size);
    return readDib(img, size, true);
}

// Writes one of three layouts: 1 bit with a two-entry table, 24 bits, or 32 bits with masks when
// the picture has alpha. Sizes and offsets are worked out first because the header precedes the
// pixels.
std::vector<uint8_t> writeBmp(const Image& img) {
    const int w = img.width(), h = img.height();
    const bool alpha = img.hasAlpha();
    const bool bw = img.isBW() && !alpha;
    // 1-bit pictures get a black/white colour table; alpha needs the V4 header's alpha mask.
    const int bpp = bw ? 1 : alpha ? 32 : 24;
    const uint32_t infoSize = alpha ? 108 : 40;
    const uint32_t paletteSize = bw ? 8 : 0;
    const size_t rowBytes = ((size_t(w) * bpp + 31) / 32) * 4;
    const size_t imageSize = mulSize(rowBytes, size_t(h));
    const size_t off = 14 + infoSize + paletteSize;
    // The header stores the file size in 32 bits; this check makes the casts below lossless.
    if (addSize(off, imageSize) > UINT32_MAX) fail("picture too large for BMP");
    std::vector<uint8_t> out;
    out.reserve(off + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32le(out, uint32_t(off + imageSize));
    put32le(out, 0);
    put32le(out, uint32_t(off));
    put32le(out, infoSize);
    put32le(out, uint32_t(w));
    put32le(out, uint32_t(h));  // positive: bottom-up rows
    put16le(out, 1);
    put16le(out, uint32_t(bpp));
    // Type 3 (bit fields) tells readers to use the masks written below, including the one for
    // alpha.
    put32le(out, alpha ? 3 : 0);
    put32le(out, uint32_t(imageSize));
    put32le(out, 2835);  // 72 dpi
    put32le(out, 2835);
    put32le(out, bw ? 2 : 0);
    put32le(out, 0);
    if (alpha) {
        put32le(out, 0x00FF0000);
        put32le(out, 0x0000FF00);
        put32le(out, 0x000000FF);
        put32le(out, 0xFF000000);
        put32le(out, 0x73524742);  // 'sRGB'
        // Fills the header up to its declared size: 40 + 16 + 4 + 48 = 108 bytes.
        out.resize(out.size() + 48, 0);  // end points and gamma, unused with sRGB
    }
    if (bw) {
        // Index 0 is black and 1 is white, matching the set bits written for non-zero pixels.
        put32le(out, 0x00000000);
        put32le(out, 0x00FFFFFF);
    }
    std::vector<uint8_t> row(rowBytes);
    for (int y = h - 1; y >= 0; --y) {
        // Black-and-white pixels are ORed in, so bits of the previous row must be gone; this also
        // zeroes the padding.
        std::fill(row.begin(), row.end(), 0);
        const uint8_t* s = img.row(y);
        for (int x = 0; x < w; ++x) {
            if (bw) {
                if (s[x]) row[size_t(x) / 8] |= uint8_t(0x80 >> (x & 7));
                continue;
            }
            uint8_t b, g, r;
            if (img.is24Bit()) {
                b = s[3 * x]; g = s[3 * x + 1]; r = s[3 * x + 2];
            } else {
                // A black-and-white picture with alpha ends up here: its single byte per pixel is
                // spread over three equal colour bytes.
                b = g = r = s[x] ? 255 : 0;
            }
            uint8_t* o = row.data() + size_t(x) * (bpp / 8);
            o[0] = b; o[1] = g; o[2] = r;
            if (alpha) o[3] = img.alphaRow(y)[x];
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace vx::document::codec
