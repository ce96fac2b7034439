/*
 * Decides whether an open TIFF directory has a sample layout handled here, and converts such a
 * directory to 8-bit BGRA. Both entry points build the same tag summary, and the reader leans on
 * limits that only the test enforces, so isDeepTiff must have accepted the directory before
 * readDeepTiff runs. Data moves in bands: a scanline or a row of tiles is read plane by plane,
 * gathered into whole pixels, scaled to 0..255 and handed on row by row.
 */
#include "codec_tiff_deep.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "codec_common.h"
#include "core/base/arith.h"

namespace vx::document::codec {
namespace {

struct Layout {
    uint16_t bps = 1, spp = 1, format = SAMPLEFORMAT_UINT, photo = PHOTOMETRIC_MINISBLACK,
             planar = PLANARCONFIG_CONTIG;
    int colours = 1;        ///< 1 grey, 3 RGB
    bool alpha = false;     ///< the first extra sample is alpha
    bool associated = false;
    double lo = 0, hi = 1;  ///< floating-point range mapped to 0..255
};

Layout layoutOf(TIFF* t) {
    Layout l;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
    // The photometric tag has no libtiff default, so when it is missing the sample count decides:
    // three or more means RGB, fewer means grey with black at zero.
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photo)) l.photo = l.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    l.colours = l.photo == PHOTOMETRIC_RGB ? 3 : 1;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // Only the first extra sample is considered, and it must be declared as alpha; an extra sample
    // of unspecified type leaves the picture opaque.
    l.alpha = l.spp > l.colours && extraCount > 0 && extraTypes &&
              (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA);
    l.associated = l.alpha && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    if (l.format == SAMPLEFORMAT_IEEEFP) {
        // The stored range when the file names one, else the usual 0..1.
        double v = 0;
        if (TIFFGetField(t, TIFFTAG_SMINSAMPLEVALUE, &v) && std::isfinite(v)) l.lo = v;
        if (TIFFGetField(t, TIFFTAG_SMAXSAMPLEVALUE, &v) && std::isfinite(v)) l.hi = v;
        // Guarantees hi > lo, so scaled() never divides by zero. A file naming only a minimum of 2
        // would give 2..1 and falls back to 0..1.
        if (!(l.hi > l.lo)) l.lo = 0, l.hi = 1;
    }
    return l;
}

// An IEEE half as a double.
double halfToDouble(uint16_t h) {
    const int e = (h >> 10) & 0x1F, m = h & 0x3FF;
    const double s = (h & 0x8000) ? -1.0 : 1.0;
    // Zero and subnormals: no implicit leading bit, and a fixed step of 2^-24.
    if (e == 0) return s * std::ldexp(double(m), -24);
    if (e == 31) return m ? NAN : s * INFINITY;
    // The implicit bit makes m an 11-bit integer, so the exponent drops by the bias 15 plus 10
    // fraction bits. 0x3C00 has e = 15 and m = 0, giving 1024 * 2^-10 = 1.
    return s * std::ldexp(double(m | 0x400), e - 25);
}

// One sample scaled to 0..255. Integers: v * 255 / max, rounded (no exact halves occur, max being
// odd); negative signed values are black. Floating point: the range lo..hi, clamped, NaN black.
uint8_t scaled(const uint8_t* p, const Layout& l) {
    if (l.format == SAMPLEFORMAT_IEEEFP) {
        double v;
        if (l.bps == 16) {
            uint16_t h;
            // Samples sit at arbitrary byte offsets in the buffer, so they are copied out rather
            // than read through a cast pointer.
            std::memcpy(&h, p, 2);
            v = halfToDouble(h);
        } else if (l.bps == 32) {
            float f;
            std::memcpy(&f, p, 4);
            v = f;
        } else {
            std::memcpy(&v, p, 8);
        }
        if (std::isnan(v)) return 0;
        const double u = (v - l.lo) / (l.hi - l.lo);
        // Infinities are settled by these two tests: minus infinity becomes 0 and plus infinity
        // 255, so the conversion below only sees u strictly between 0 and 1.
        if (!(u > 0)) return 0;
        if (u >= 1) return 255;
        return uint8_t(Round(u * 255));
    }
    // 128 bits are needed because a 64-bit sample times 255 takes up to 72 bits, and 1 << 64 below
    // would not fit either.
    unsigned __int128 v = 0, max = 0;
    const bool isSigned = l.format == SAMPLEFORMAT_INT;
    switch (l.bps) {
        case 8: {
            v = isSigned ? uint64_t(std::max<int8_t>(0, int8_t(*p))) : *p;
            break;
        }
        case 16: {
            uint16_t x;
            std::memcpy(&x, p, 2);
            v = isSigned ? uint64_t(std::max<int16_t>(0, int16_t(x))) : x;
            break;
        }
        case 32: {
            uint32_t x;
            std::memcpy(&x, p, 4);
            v = isSigned ? uint64_t(std::max<int32_t>(0, int32_t(x))) : x;
            break;
        }
        default: {
            uint64_t x;
            std::memcpy(&x, p, 8);
            v = isSigned ? uint64_t(std::max<int64_t>(0, int64_t(x))) : x;
            break;
        }
    }
    // Signed samples use only their positive half. For signed 8 bits max is 127, so 64 gives
    // (16320 + 63) / 127 = 129.
    max = (unsigned __int128)(1) << (isSigned ? l.bps - 1 : l.bps);
    max -= 1;
    return uint8_t((v * 255 + max / 2) / max);
}

}  // namespace

bool isDeepTiff(TIFF* t) {
    const Layout l = layoutOf(t);
    if (l.photo != PHOTOMETRIC_MINISBLACK && l.photo != PHOTOMETRIC_MINISWHITE && l.photo != PHOTOMETRIC_RGB)
        return false;
    // Ensures that every colour sample readDeepTiff addresses lies inside the pixel.
    if (l.spp < l.colours) return false;
    switch (l.format) {
        case SAMPLEFORMAT_IEEEFP: return l.bps == 16 || l.bps == 32 || l.bps == 64;
        case SAMPLEFORMAT_INT: return l.bps == 8 || l.bps == 16 || l.bps == 32 || l.bps == 64;
        // Unsigned 8- and 16-bit samples answer false, as do widths that are not whole bytes,
        // which the byte arithmetic of the reader could not address.
        case SAMPLEFORMAT_UINT: return l.bps == 32 || l.bps == 64;
        default: return false;
    }
}

Image readDeepTiff(TIFF* t, int W, int H, const std::function<void()>& checkErrors) {
    const Layout l = layoutOf(t);
    const size_t bytes = l.bps / 8;
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    const int planes = separate ? l.spp : 1;
    const size_t perPlane = separate ? 1 : l.spp;  // samples of a pixel within one plane
    // One band of rows at a time: a strip row, or a row of tiles.
    uint32_t tileW = 0, tileH = 0;
    const bool tiled = TIFFIsTiled(t);
    if (tiled) {
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileW);
        TIFFGetField(t, TIFFTAG_TILELENGTH, &tileH);
        if (tileW == 0 || tileH == 0) fail("bad TIFF tile size");
    }
    // Capped at the picture height, so a huge tile height in the file doesn't enlarge the band
    // buffer.
    const uint32_t band = tiled ? std::min<uint32_t>(tileH, uint32_t(H)) : 1;
    // band rows x W pixels x spp samples, plane-separated samples gathered into pixel order.
    std::vector<uint8_t> rows(mulSize(mulSize(mulSize(band, size_t(W)), l.spp), bytes));
    std::vector<uint8_t> piece;
    if (tiled) piece.resize(static_cast<size_t>(TIFFTileSize(t)));
    else piece.resize(static_cast<size_t>(TIFFScanlineSize(t)));
    if (piece.empty()) fail("bad TIFF layout");
    const size_t pixelBytes = size_t(l.spp) * bytes;
    // The bytes place() takes from one scanline; the checks below keep its copies within what
    // libtiff said it delivers.
    const size_t needLine = mulSize(mulSize(size_t(W), perPlane), bytes);
    if (!tiled && piece.size() < needLine) fail("bad TIFF scanline size");
    if (tiled && piece.size() < mulSize(mulSize(mulSize(tileW, tileH), perPlane), bytes)) fail("bad TIFF tile size");

    PictureBuilder pic(W, H);
    std::vector<uint8_t> bgra(size_t(W) * 4);
    for (uint32_t y0 = 0; y0 < uint32_t(H); y0 += band) {
        // The last band may be short: height 100 with tiles 64 high gives bands of 64 and 36 rows.
        const uint32_t n = std::min<uint32_t>(band, uint32_t(H) - y0);
        for (int plane = 0; plane < planes; ++plane) {
            auto place = [&](const uint8_t* src, uint32_t row, uint32_t x0, uint32_t count) {
                uint8_t* dst = rows.data() + (size_t(row) * W + x0) * pixelBytes;
                if (!separate) {
                    std::memcpy(dst, src, size_t(count) * pixelBytes);
                    return;
                }
                // Spreads one plane over the interleaved pixels. For three 32-bit planes, plane 1
                // writes at offsets 4, 16, 28 and so on.
                for (uint32_t x = 0; x < count; ++x) std::memcpy(dst + x * pixelBytes + plane * bytes, src + x * bytes, bytes);
            };
            if (!tiled) {
                if (TIFFReadScanline(t, piece.data(), y0, uint16_t(plane)) < 0) fail("bad TIFF data");
                place(piece.data(), 0, 0, uint32_t(W));
            } else {
                for (uint32_t x0 = 0; x0 < uint32_t(W); x0 += tileW) {
                    if (TIFFReadTile(t, piece.data(), x0, y0, 0, uint16_t(plane)) < 0) fail("bad TIFF data");
                    // Edge tiles are stored at full size, so the padding is cut off here. Source
                    // rows below still advance by the whole tileW.
                    const uint32_t count = std::min<uint32_t>(tileW, uint32_t(W) - x0);
                    for (uint32_t r = 0; r < n; ++r)
                        place(piece.data() + size_t(r) * tileW * perPlane * bytes, r, x0, count);
                }
            }
            // Called once per plane of a band, before conversion, so a throw keeps damaged samples
            // out of the picture.
            checkErrors();
        }
        for (uint32_t r = 0; r < n; ++r) {
            const uint8_t* s = rows.data() + size_t(r) * W * pixelBytes;
            for (int x = 0; x < W; ++x) {
                const uint8_t* px = s + size_t(x) * pixelBytes;
                uint8_t c[3];
                for (int k = 0; k < 3; ++k) {
                    // Grey pictures repeat sample 0 in all three channels.
                    c[k] = scaled(px + (l.colours == 3 ? k : 0) * bytes, l);
                    if (l.photo == PHOTOMETRIC_MINISWHITE) c[k] = uint8_t(255 - c[k]);
                }
                uint8_t* o = bgra.data() + size_t(x) * 4;
                o[0] = c[2], o[1] = c[1], o[2] = c[0];
                o[3] = l.alpha ? scaled(px + l.colours * bytes, l) : 255;
                // Undoes premultiplication, with rounding: colour 64 at alpha 128 becomes (16320 +
                // 64) / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing; min()
                // catches colours larger than their alpha.
                if (l.associated && o[3] != 0 && o[3] != 255)
                    for (int k = 0; k < 3; ++k) o[k] = uint8_t(std::min(255, (o[k] * 255 + o[3] / 2) / o[3]));
            }
            pic.putBgra(int(y0 + r), bgra.data());
        }
    }
    return pic.finish();
}

}  // namespace vx::document::codec
