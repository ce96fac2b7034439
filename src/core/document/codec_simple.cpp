// Our own readers for the small uncompressed and run-length formats: PCX and DCX, Targa,
// PBM/PGM/PPM and WBMP. Each checks the sizes it will need against the buffer before allocating.
#include <algorithm>
#include <cctype>

#include "codec_common.h"

namespace vx::document::codec {

// ---------------------------------------------------------------- PCX / DCX

Image readPcx(const uint8_t* d, size_t n) {
    // Besides the signature bytes, this guarantees 128 bytes, so the direct reads below of the
    // header at d[65], d[66] and the palette from d[16] need no checks of their own.
    if (n < 128 || d[0] != 0x0A || d[1] > 5 || d[2] > 1) throw WrongSignature("not a PCX file");
    Reader r(d, n);
    r.seek(3);
    const int bpp = r.u8();
    const int xmin = r.u16le(), ymin = r.u16le(), xmax = r.u16le(), ymax = r.u16le();
    const int planes = d[65];
    // Bytes per line of a single plane. A picture row holds one such stretch per plane, one after
    // another.
    const size_t bpl = size_t(d[66] | (d[67] << 8));
    const bool rle = d[2] == 1;
    // Both corners are inclusive, so xmin 0 and xmax 639 make 640 columns. Reversed corners reach
    // checkSize as zero or a negative number, because the sum is done in signed 64-bit.
    checkSize(int64_t(xmax) - xmin + 1, int64_t(ymax) - ymin + 1, "PCX");
    const int W = xmax - xmin + 1, H = ymax - ymin + 1;
    const bool ok = (planes == 1 && (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8)) ||
                    (bpp == 1 && (planes == 2 || planes == 3 || planes == 4)) || (bpp == 8 && (planes == 3 || planes == 4));
    if (!ok) fail("unsupported PCX layout (" + std::to_string(planes) + " planes of " + std::to_string(bpp) + " bits)");
    // This keeps the per-pixel reads inside their plane. With W = 10 at 1 bit a pixel, a bpl of 1
    // gives 8 bits for 10 pixels and is refused, while 2 is enough.
    if (bpl * 8 < size_t(W) * bpp) fail("PCX line shorter than the picture width");
    const size_t lineBytes = mulSize(bpl, size_t(planes));
    const size_t total = mulSize(lineBytes, size_t(H));
    const size_t avail = n - 128;
    // A run code of two bytes gives at most 63 bytes, so anything shorter is surely truncated.
    if (rle ? avail < total / 32 : avail < total) fail("truncated PCX data");
    const uint8_t* s = d + 128;
    // Where the pixel data end (a 256-colour palette comes after them): one pass over the run codes,
    // which also finds data cut short before any pixel memory is taken.
    size_t dataEnd = total;
    // This pass must consume codes exactly as the drawing loop further down does. That loop reads
    // s[si++] without bounds checks and relies on this one having reached `total` inside the
    // buffer.
    if (rle) {
        size_t o = 0, si = 0;
        while (o < total) {
            if (si >= avail) fail("truncated PCX data");
            const uint8_t c = s[si++];
            size_t count = 1;
            // Two top bits set mean a run: 0xC5 0x20 stands for five bytes of 0x20. Any other byte
            // stands for itself. A run of zero length (0xC0) uses up two bytes and adds nothing,
            // but si still advances, so the loop ends.
            if ((c & 0xC0) == 0xC0) {
                count = c & 0x3F;
                if (si >= avail) fail("truncated PCX data");
                ++si;
            }
            // The last run may claim more than the picture needs; the surplus is dropped.
            o += std::min(count, total - o);
        }
        dataEnd = si;
    }
    // Palette: the 16-colour header one, or 256 colours after a 0x0C byte at the end.
    uint8_t pal[256][3];
    // Sixteen entries are enough for every layout but 8 bits in one plane: 4-bit pixels and four
    // 1-bit planes both give an index of at most 15. The 8-bit case fills all 256 entries next.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) pal[i][c] = d[16 + 3 * i + c];
    if (bpp == 8 && planes == 1) {
        // The marker must also lie at or after the end of the pixel data. Otherwise a pixel that
        // happens to be 0x0C at that distance from the end would turn picture bytes into a
        // palette. Without a palette the index is used as a grey level.
        if (n >= 769 && d[n - 769] == 0x0C && n - 769 >= 128 + dataEnd) {
            for (int i = 0; i < 256; ++i)
                for (int c = 0; c < 3; ++c) pal[i][c] = d[n - 768 + 3 * i + c];
        } else {
            for (int i = 0; i < 256; ++i) pal[i][0] = pal[i][1] = pal[i][2] = uint8_t(i);
        }
    }
    // Line by line into the picture; a run may carry on from one line into the next.
    PictureBuilder pic(W, H);
    std::vector<uint8_t> unpacked(rle ? lineBytes : 0), bgra(size_t(W) * 4);
    // These three live outside the row loop so that a run cut off by the end of one line resumes
    // in the next.
    size_t si = 0, pending = 0;
    uint8_t value = 0;
    for (int y = 0; y < H; ++y) {
        const uint8_t* line = s + size_t(y) * lineBytes;
        if (rle) {
            for (size_t k = 0; k < lineBytes;) {
                if (pending == 0) {
                    value = s[si++];
                    pending = 1;
                    if ((value & 0xC0) == 0xC0) {
                        pending = value & 0x3F;
                        value = s[si++];
                    }
                    // Going back to the loop test checks `pending` again, so a run of zero length
                    // leads to the next code instead of writing anything.
                    continue;
                }
                const size_t run = std::min(pending, lineBytes - k);
                std::memset(unpacked.data() + k, value, run);
                k += run;
                pending -= run;
            }
            line = unpacked.data();
        }
        uint8_t* o = bgra.data();
        for (int x = 0; x < W; ++x, o += 4) {
            o[3] = 255;
            // Direct colour: the row holds all red bytes, then green, then blue, then alpha if
            // there is a fourth plane, each `bpl` apart. The output order is B,G,R,A.
            if (bpp == 8 && planes >= 3) {
                o[2] = line[x];
                o[1] = line[bpl + x];
                o[0] = line[2 * bpl + x];
                if (planes == 4) o[3] = line[3 * bpl + x];
                continue;
            }
            int idx = 0;
            if (planes == 1) {
                // Packed pixels start at the high bits of each byte. At 2 bits, x = 5 is in byte 1
                // with a shift of 6 - 2 * 1 = 4, which is bits 5 and 4.
                if (bpp == 8) idx = line[x];
                else if (bpp == 4) idx = (line[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
                else if (bpp == 2) idx = (line[x / 4] >> (6 - 2 * (x & 3))) & 3;
                else idx = (line[x / 8] >> (7 - (x & 7))) & 1;
            } else {
                // Each plane gives one bit of the index, plane 0 the lowest. Bits 1, 0, 1, 0 from
                // planes 0 to 3 make index 5.
                for (int p = 0; p < planes; ++p) idx |= ((line[size_t(p) * bpl + x / 8] >> (7 - (x & 7))) & 1) << p;
            }
            if (bpp == 1 && planes == 1) {
                o[0] = o[1] = o[2] = idx ? 255 : 0;  // monochrome files: 1 is white
            } else {
                o[0] = pal[idx][2];
                o[1] = pal[idx][1];
                o[2] = pal[idx][0];
            }
        }
        pic.putBgra(y, bgra.data());
    }
    return pic.finish();
}

Image readDcx(const uint8_t* d, size_t n) {
    Reader r(d, n);
    if (n < 8 || r.u32le() != 0x3ADE68B1u) throw WrongSignature("not a DCX file");
    // The page offsets follow the signature, and the picture returned is the one at the first of
    // them. The range check keeps `n - first` at 1 or more.
    const uint32_t first = r.u32le();
    if (first == 0 || first >= n) fail("DCX file without pages");
    try {
        return readPcx(d + first, n - first);
    } catch (const WrongSignature&) {
        // The DCX signature has already matched, so a bad page is reported as a damaged file and
        // not as a wrong signature. Other errors from readPcx pass through unchanged.
        fail("DCX page is not a PCX picture");
    }
}

// ---------------------------------------------------------------- Targa

Image readTga(const uint8_t* d, size_t n) {
    Reader r(d, n);
    if (n < 18) fail("truncated Targa header");
    // Initialisers in one declaration run from left to right, so the order of the names here and
    // below is the byte order of the header and must stay so.
    const int idLen = r.u8(), cmapType = r.u8(), type = r.u8();
    const int cmapFirst = r.u16le(), cmapLen = r.u16le(), cmapBits = r.u8();
    r.skip(4);
    const int w = r.u16le(), h = r.u16le(), depth = r.u8(), desc = r.u8();
    // Bit 3 of the type marks run-length packets and the rest gives the kind of pixel: type 10 is
    // base 2 (true colour) with rle set.
    const int base = type & ~8;
    const bool rle = (type & 8) != 0;
    if (cmapType > 1 || (base != 1 && base != 2 && base != 3) || (type & ~11) != 0) fail("not a Targa file");
    checkSize(w, h, "Targa");
    if (base == 1 && (cmapType != 1 || depth != 8)) fail("bad colour-mapped Targa");
    if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        fail("unsupported Targa depth " + std::to_string(depth));
    if (base == 3 && depth != 8) fail("unsupported Targa grey depth " + std::to_string(depth));
    const int alphaBits = desc & 15;
    r.skip(size_t(idLen));
    // Colour map as B,G,R,A.
    std::vector<uint8_t> cmap;
    // Expands 5-bit channels to 0..255 with rounding: 31 gives 255 and 16 gives (16 * 255 + 15) /
    // 31 = 132. Blue is in the low bits. The top bit becomes alpha if the caller asks for it,
    // otherwise the pixel is opaque.
    auto decode16 = [&](uint32_t v, uint8_t* o, bool attrAlpha) {
        o[0] = uint8_t(((v & 31) * 255 + 15) / 31);
        o[1] = uint8_t((((v >> 5) & 31) * 255 + 15) / 31);
        o[2] = uint8_t((((v >> 10) & 31) * 255 + 15) / 31);
        o[3] = attrAlpha ? ((v & 0x8000) ? 255 : 0) : 255;
    };
    // The map is read even when the pixels are not colour-mapped, since it still stands between
    // the header and the pixel data.
    if (cmapType == 1) {
        const int eb = (cmapBits + 7) / 8;
        if (eb < 2 || eb > 4) fail("bad Targa colour map entry size");
        const uint8_t* p = r.take(size_t(cmapLen) * eb);
        cmap.resize(size_t(cmapLen) * 4);
        for (int i = 0; i < cmapLen; ++i, p += eb) {
            uint8_t* o = cmap.data() + size_t(i) * 4;
            if (eb == 2) decode16(uint32_t(p[0] | (p[1] << 8)), o, false);
            else {
                o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; o[3] = eb == 4 ? p[3] : 255;
            }
        }
    }
    const size_t bytesPP = size_t(depth + 7) / 8;
    const size_t pixels = size_t(w) * size_t(h);
    const size_t avail = r.left();
    // A packet of 1 + bytesPP bytes yields at most 128 pixels, which sets the least size. For 300
    // pixels of 24 bits that is 3 packets of 4 bytes, so 12 bytes, against 900 uncompressed.
    if (rle ? avail < (pixels + 127) / 128 * (1 + bytesPP) : avail < pixels * bytesPP) fail("truncated Targa data");
    // Pixels in file order go straight into the picture; the descriptor says where row 0 and
    // column 0 go.
    PictureBuilder pic(w, h);
    bool alphaAllZero = true;
    const bool topDown = desc & 0x20, rightLeft = desc & 0x10;
    auto putPixel = [&](const uint8_t* p, size_t i) {
        const size_t fy = i / w, fx = i % w;
        // For a 4 x 3 file stored bottom up, pixel 0 lands in row 2 and pixel 5 in row 1, column
        // 1.
        const int y = int(topDown ? fy : h - 1 - fy), x = int(rightLeft ? w - 1 - fx : fx);
        uint8_t o[4];
        if (base == 1) {
            // The map may start at a number other than 0: with cmapFirst 16, pixel value 18 is
            // entry 2. Values outside the map become opaque black.
            const int idx = p[0] - cmapFirst;
            if (idx >= 0 && idx < cmapLen) std::copy_n(cmap.data() + size_t(idx) * 4, 4, o);
            else o[0] = o[1] = o[2] = 0, o[3] = 255;
        } else if (base == 3) {
            o[0] = o[1] = o[2] = p[0];
            o[3] = 255;
        } else if (bytesPP == 2) {
            decode16(uint32_t(p[0] | (p[1] << 8)), o, alphaBits == 1);
        } else {
            o[0] = p[0]; o[1] = p[1]; o[2] = p[2];
            o[3] = bytesPP == 4 ? p[3] : 255;
            if (bytesPP == 4 && p[3]) alphaAllZero = false;
        }
        pic.put(x, y, o[0], o[1], o[2], o[3]);
    };
    size_t i = 0;
    if (!rle) {
        const uint8_t* p = r.take(pixels * bytesPP);
        for (; i < pixels; ++i) putPixel(p + i * bytesPP, i);
    } else {
        while (i < pixels) {
            const uint8_t hdr = r.u8();
            // `i` counts through the whole picture, so a packet may cross row ends. One that runs
            // past the last pixel is cut here.
            const size_t count = std::min<size_t>((hdr & 0x7F) + 1, pixels - i);
            if (hdr & 0x80) {
                const uint8_t* p = r.take(bytesPP);
                for (size_t k = 0; k < count; ++k) putPixel(p, i++);
            } else {
                // The full length of the packet is taken even when `count` was cut.
                const uint8_t* p = r.take(((hdr & 0x7F) + 1) * bytesPP);
                for (size_t k = 0; k < count; ++k) putPixel(p + k * bytesPP, i++);
            }
        }
    }
    // 32-bit files whose alpha bytes are all zero carry no alpha at all.
    if (base == 2 && bytesPP == 4 && alphaAllZero) pic.image().dropAlpha();
    return pic.finish();
}

// ---------------------------------------------------------------- PBM / PGM / PPM

namespace {
// A cursor over the file's text. readPnm starts it after the two signature bytes, and for the
// plain kinds goes on reading samples through it.
struct PnmText {
    const uint8_t* d;
    size_t n, p;
    void skipSpace() {
        while (p < n) {
            if (d[p] == '#') {
                while (p < n && d[p] != '\n' && d[p] != '\r') ++p;
            } else if (std::isspace(d[p])) {
                ++p;
            } else {
                break;
            }
        }
    }
    // The limit is tested after each digit, so the 64-bit value cannot wrap however long the digit
    // string is. A sign is not a digit and is refused.
    uint32_t number(const char* what) {
        skipSpace();
        if (p >= n || !std::isdigit(d[p])) fail(std::string("bad or missing ") + what + " in PNM file");
        uint64_t v = 0;
        while (p < n && std::isdigit(d[p])) {
            v = v * 10 + (d[p++] - '0');
            if (v > 0xFFFFFFFFull) fail(std::string(what) + " too large in PNM file");
        }
        return uint32_t(v);
    }
};
}  // namespace

Image readPnm(const uint8_t* d, size_t n) {
    if (n < 3 || d[0] != 'P' || d[1] < '1' || d[1] > '6') throw WrongSignature("not a PNM file");
    const int kind = d[1] - '0';
    PnmText t{d, n, 2};
    const uint32_t w = t.number("width"), h = t.number("height");
    const bool bits = kind == 1 || kind == 4;
    // Bitmaps have no maximum value in their header, so reading one would swallow the start of the
    // data.
    const uint32_t maxval = bits ? 1 : t.number("maximum value");
    if (maxval < 1 || maxval > 65535) fail("bad PNM maximum value " + std::to_string(maxval));
    checkSize(w, h, "PNM");
    const bool colour = kind == 3 || kind == 6;
    const bool binary = kind >= 4;
    if (binary) {
        // skipSpace must not be used here: samples of value 10 or 32 would pass for whitespace,
        // and 35 for the '#' of a comment.
        if (t.p >= n || !std::isspace(d[t.p])) fail("bad PNM header");
        ++t.p;  // exactly one whitespace byte before the samples
    }
    const size_t samples = mulSize(mulSize(w, h), colour ? 3 : 1);
    const size_t avail = n - t.p;
    const size_t sampleBytes = maxval > 255 ? 2 : 1;
    const size_t rowBits = (size_t(w) + 7) / 8;
    // Packed bitmap rows are padded to whole bytes, so 10 pixels take 2. Plain text takes at least
    // one character per sample, which makes its figure a lower bound.
    const size_t need = kind == 4 ? mulSize(rowBits, h) : binary ? mulSize(samples, sampleBytes) : samples;
    if (avail < need) fail("truncated PNM data");
    Image img(static_cast<int>(w), static_cast<int>(h));
    const uint8_t* s = d + t.p;
    size_t k = 0;
    // Rounds to the nearest level: with a maximum of 15, sample 7 gives (7 * 255 + 7) / 15 = 119.
    auto scale = [&](uint32_t v) -> uint8_t {
        if (v > maxval) fail("PNM sample above the maximum value");
        return uint8_t((uint64_t(v) * 255 + maxval / 2) / maxval);
    };
    auto next = [&]() -> uint32_t {
        // Plain bitmap digits may stand together, as in 0110, so they are taken one character at a
        // time; number() would read them as a single value.
        if (kind == 1) {
            t.skipSpace();
            if (t.p >= n || (d[t.p] != '0' && d[t.p] != '1')) fail("bad PBM data");
            return d[t.p++] == '1';
        }
        if (!binary) return t.number("sample");
        if (sampleBytes == 2) {
            // Two-byte samples have the high byte first.
            const uint32_t v = uint32_t(s[k] << 8 | s[k + 1]);
            k += 2;
            return v;
        }
        return s[k++];
    };
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* o = img.row(int(y));
        for (uint32_t x = 0; x < w; ++x, o += 3) {
            if (kind == 4) {
                const uint8_t v = ((s[size_t(y) * rowBits + x / 8] >> (7 - (x & 7))) & 1) ? 0 : 255;  // 1 is black
                o[0] = o[1] = o[2] = v;
            } else if (kind == 1) {
                o[0] = o[1] = o[2] = next() ? 0 : 255;
            } else if (colour) {
                // Samples come as red, green, blue, and each call moves the cursor on, so these
                // three statements must keep their order.
                o[2] = scale(next());
                o[1] = scale(next());
                o[0] = scale(next());
            } else {
                o[0] = o[1] = o[2] = scale(next());
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------- WBMP

Image readWbmp(const uint8_t* d, size_t n) {
    Reader r(d, n);
    // Numbers of seven bits a byte, high group first, with the top bit set on all but the last
    // byte: 0x81 0x00 is 128. Five bytes give at most 35 bits, which fits the 64-bit value.
    auto mbi = [&]() {
        uint64_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t b = r.u8();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        fail("bad WBMP number");
    };
    if (n < 4) fail("truncated WBMP header");
    if (mbi() != 0) fail("unsupported WBMP type");
    // The mask lets bits 5 and 6 take any value and refuses a header byte with any other bit set.
    if (r.u8() & 0x9F) fail("unsupported WBMP header");
    const uint64_t w = mbi(), h = mbi();
    checkSize(int64_t(w), int64_t(h), "WBMP");
    const size_t rowBytes = (size_t(w) + 7) / 8;
    const uint8_t* s = r.take(mulSize(rowBytes, size_t(h)));
    Image img(static_cast<int>(w), static_cast<int>(h));
    for (size_t y = 0; y < h; ++y) {
        uint8_t* o = img.row(int(y));
        // A set bit is white here, the opposite of PBM.
        for (size_t x = 0; x < w; ++x, o += 3) o[0] = o[1] = o[2] = ((s[y * rowBytes + x / 8] >> (7 - (x & 7))) & 1) ? 255 : 0;
    }
    return img;
}

}  // namespace vx::document::codec
