// TIFF through libtiff on a memory buffer. 8-bit RGB(A) strips are read directly so alpha comes
// back exactly; every other layout goes through libtiff's RGBA reader, a band at a time.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "codec_common.h"
#include "codec_tiff_deep.h"

namespace vx::document::codec {
namespace {

struct Mem {
    const uint8_t* in = nullptr;
    std::vector<uint8_t>* out = nullptr;
    size_t n = 0, pos = 0;
    char message[256] = "";
    int errors = 0;  ///< errors and premature ends libtiff reported
};

size_t sizeOf(const Mem& m) { return m.out ? m.out->size() : m.n; }

tmsize_t readProc(thandle_t h, void* buf, tmsize_t len) {
    auto* m = static_cast<Mem*>(h);
    if (!m->in || len < 0) return 0;
    const size_t k = std::min(size_t(len), m->pos < m->n ? m->n - m->pos : 0);
    std::memcpy(buf, m->in + m->pos, k);
    m->pos += k;
    return tmsize_t(k);
}
tmsize_t writeProc(thandle_t h, void* buf, tmsize_t len) {
    auto* m = static_cast<Mem*>(h);
    if (!m->out || len < 0) return 0;
    const size_t end = m->pos + size_t(len);
    if (end > m->out->size()) m->out->resize(end);
    std::memcpy(m->out->data() + m->pos, buf, size_t(len));
    m->pos = end;
    return len;
}
toff_t seekProc(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<Mem*>(h);
    uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? sizeOf(*m) : 0;
    const uint64_t p = base + off;
    if (p > (uint64_t(1) << 40)) return toff_t(-1);
    m->pos = size_t(p);
    return p;
}
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return sizeOf(*static_cast<Mem*>(h)); }
int mapProc(thandle_t h, void** base, toff_t* size) {
    auto* m = static_cast<Mem*>(h);
    if (!m->in) return 0;
    *base = const_cast<uint8_t*>(m->in);
    *size = m->n;
    return 1;
}
void unmapProc(thandle_t, void*, toff_t) {}

void note(Mem* m, const char* fmt, va_list ap) {
    ++m->errors;
    if (!m->message[0]) std::vsnprintf(m->message, sizeof m->message, fmt, ap);
}
int onError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    note(static_cast<Mem*>(user), fmt, ap);
    return 1;
}
// Warnings are about tags and conventions, except the fax decoder's word for a strip that ends too
// soon: that is data cut short, which we refuse like any other.
int onWarning(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    if (std::strncmp(fmt, "Premature EOF", 13) == 0) note(static_cast<Mem*>(user), fmt, ap);
    return 1;
}

struct TiffHandle {
    TIFF* t = nullptr;
    ~TiffHandle() {
        if (t) TIFFClose(t);
    }
};

TIFF* openTiff(Mem& m, const char* mode) {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &m);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, &m);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(1) << 31);
    TIFF* t = TIFFClientOpenExt("memory", mode, &m, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                unmapProc, opts);
    TIFFOpenOptionsFree(opts);
    return t;
}

[[noreturn]] void tiffFail(const Mem& m, const char* what) {
    fail(std::string(what) + (m.message[0] ? std::string(": ") + m.message : std::string()));
}

}  // namespace

namespace {

// The least number of stored bytes that can give `raw` bytes of samples in `rows` rows, from the
// compression's best ratio; 0 when the method has none we can vouch for.
uint64_t leastStoredBytes(uint16_t compression, uint64_t raw, uint64_t rows) {
    switch (compression) {
        case COMPRESSION_NONE: return raw;
        case COMPRESSION_PACKBITS: return raw / 64;  // two bytes repeat one up to 128 times
        case COMPRESSION_LZW: return raw > 4096 ? (raw - 4096) * 12 / (8 * 4096) : 0;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE: return raw / kDeflateMaxRatio;
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG: return raw / 1024;  // a Huffman-coded block takes a bit or more
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4: return rows / 8;  // a row takes a bit or more
        default: return 0;
    }
}

// Refuse, before any pixel memory is taken, a picture that its strips or tiles cannot hold.
void checkStoredData(TIFF* t, const Mem& m, uint32_t w, uint32_t h, uint16_t spp, uint16_t planar) {
    const bool tiled = TIFFIsTiled(t);
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    uint64_t stored = 0;
    for (uint32_t i = 0; i < pieces; ++i) {
        const uint64_t off = TIFFGetStrileOffset(t, i), count = TIFFGetStrileByteCount(t, i);
        if (off < m.n) stored += std::min<uint64_t>(count, m.n - off);
    }
    const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? spp : 1;
    const uint64_t raw = tiled ? TIFFTileSize64(t) * uint64_t(pieces) : TIFFVStripSize64(t, h) * planes;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    const uint64_t need = leastStoredBytes(compression, raw, uint64_t(h) * planes);
    if (need > 0 || compression == COMPRESSION_NONE)
        requireData(stored, need, "TIFF", w, h);
    else
        checkBudget(uint64_t(w) * h, stored, "TIFF",
                    std::to_string(w) + " x " + std::to_string(h) + " picture in compression " +
                        std::to_string(compression));
}

// libtiff's RGBA reader and associated-alpha files give premultiplied colour; ours is straight.
void unpremultiply(uint8_t* bgra, size_t pixels) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        const int a = bgra[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) bgra[i + c] = uint8_t(std::min(255, (bgra[i + c] * 255 + a / 2) / a));
    }
}

}  // namespace

Image readTiff(const uint8_t* d, size_t n, Progress* progress) {
    if (n < 8 || !((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43))))
        throw WrongSignature("not a TIFF file");
    Mem m;
    m.in = d;
    m.n = n;
    TiffHandle h;
    h.t = openTiff(m, "r");
    if (!h.t) tiffFail(m, "bad TIFF file");
    TIFF* t = h.t;
    uint32_t w = 0, hgt = 0;
    uint16_t spp = 1, bps = 1, photo = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &hgt);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    const bool havePhoto = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
    checkSize(w, hgt, "TIFF");
    checkStoredData(t, m, w, hgt, spp, planar);
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    const bool assoc = extraCount > 0 && extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    const int W = int(w), H = int(hgt);
    // From here on libtiff's complaints are about the pixel data: any of them refuses the picture
    // (a fax strip of noise decodes "successfully" into noise, with errors on the way).
    m.errors = 0;
    m.message[0] = 0;
    auto checkErrors = [&] {
        if (m.errors) tiffFail(m, "bad TIFF data");
    };
    if (isDeepTiff(t)) return readDeepTiff(t, W, H, checkErrors);
    RowReporter reported(progress);
    const bool rgb8Strips =
        havePhoto && photo == PHOTOMETRIC_RGB && bps == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(t);
    if (rgb8Strips && spp == 3 && TIFFScanlineSize(t) == tmsize_t(size_t(W) * 3)) {
        // The common photo layout: scanlines straight into the rows, red and blue swapped in place.
        Image img(W, H);
        for (int y = 0; y < H; ++y) {
            uint8_t* r = img.row(y);
            if (TIFFReadScanline(t, r, uint32_t(y), 0) < 0) tiffFail(m, "bad TIFF data");
            for (int x = 0; x < W; ++x) std::swap(r[3 * x], r[3 * x + 2]);
            reported.rows(y + 1, H);
        }
        checkErrors();
        return img;
    }
    if (rgb8Strips && (spp == 3 || spp == 4)) {
        const tmsize_t line = TIFFScanlineSize(t);
        if (line < tmsize_t(size_t(W) * spp)) tiffFail(m, "bad TIFF scanline size");
        PictureBuilder pic(W, H);
        std::vector<uint8_t> buf(static_cast<size_t>(line)), bgra(size_t(W) * 4);
        for (int y = 0; y < H; ++y) {
            if (TIFFReadScanline(t, buf.data(), uint32_t(y), 0) < 0) tiffFail(m, "bad TIFF data");
            for (int x = 0; x < W; ++x) {
                const uint8_t* s = buf.data() + size_t(x) * spp;
                uint8_t* o = bgra.data() + size_t(x) * 4;
                o[0] = s[2];
                o[1] = s[1];
                o[2] = s[0];
                o[3] = spp == 4 ? s[3] : 255;
            }
            if (assoc) unpremultiply(bgra.data(), size_t(W));
            pic.putBgra(y, bgra.data());
            reported.rows(y + 1, H);
        }
        checkErrors();
        return pic.finish();
    }
    // Every other layout through libtiff's RGBA reader, a band of strips or tiles at a time, stopping
    // at the first damaged one. Bands are read in the file's own orientation and turned upright as
    // they are stored: libtiff flips whatever it is asked for within the band only.
    char emsg[1024] = "";
    if (!TIFFRGBAImageOK(t, emsg)) fail(std::string("unsupported TIFF layout: ") + emsg);
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageBegin(&rgba, t, 1, emsg)) fail(std::string("unsupported TIFF layout: ") + emsg);
    struct End {
        TIFFRGBAImage* r;
        ~End() { TIFFRGBAImageEnd(r); }
    } end{&rgba};
    const uint16_t orientation =
        rgba.orientation >= 1 && rgba.orientation <= 8 ? rgba.orientation : uint16_t(ORIENTATION_TOPLEFT);
    rgba.req_orientation = orientation;
    // What libtiff's whole-picture reader does to reach top-left: it flips but never rotates, so the
    // four transposed orientations are taken as their untransposed counterparts.
    static const bool kFlipV[8] = {false, false, true, true, false, false, true, true};
    static const bool kFlipH[8] = {false, true, true, false, false, true, true, false};
    const bool flipV = kFlipV[orientation - 1], flipH = kFlipH[orientation - 1];
    uint32_t band = 0;
    if (TIFFIsTiled(t)) TIFFGetField(t, TIFFTAG_TILELENGTH, &band);
    else TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::clamp<uint32_t>(band, 1, hgt);
    PictureBuilder pic(W, H);
    std::vector<uint32_t> raster(mulSize(size_t(W), band));
    std::vector<uint8_t> bgra(size_t(W) * 4);
    const bool premultiplied = extraCount > 0 && (assoc || !rgb8Strips);
    for (uint32_t y0 = 0; y0 < hgt; y0 += band) {
        const uint32_t rows = std::min(band, hgt - y0);
        rgba.row_offset = int(y0);
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, raster.data(), w, rows)) tiffFail(m, "bad TIFF data");
        checkErrors();
        for (uint32_t r = 0; r < rows; ++r) {
            // Raster row r is file row y0 + r, which lands at the mirrored row when the file is stored
            // bottom up.
            const uint32_t* s = raster.data() + size_t(r) * W;
            for (int x = 0; x < W; ++x) {
                const uint32_t p = s[flipH ? W - 1 - x : x];
                uint8_t* o = bgra.data() + size_t(x) * 4;
                o[0] = uint8_t(TIFFGetB(p));
                o[1] = uint8_t(TIFFGetG(p));
                o[2] = uint8_t(TIFFGetR(p));
                o[3] = uint8_t(TIFFGetA(p));
            }
            if (premultiplied) unpremultiply(bgra.data(), size_t(W));
            const uint32_t fileRow = y0 + r;
            pic.putBgra(int(flipV ? hgt - 1 - fileRow : fileRow), bgra.data());
        }
        reported.rows(y0 + rows, H);
    }
    return pic.finish();
}

std::vector<uint8_t> writeTiff(const Image& src, const std::vector<uint8_t>* icc, Progress* progress) {
    // Only the 1-bit form needs a converted copy; a 24-bit picture is read as it is.
    Image converted;
    if (!src.is24Bit()) converted = toBgr24(src);
    const Image& img = src.is24Bit() ? src : converted;
    std::vector<uint8_t> out;
    // Room for the whole uncompressed file, so the encoder never moves it while it grows.
    out.reserve(size_t(img.width()) * img.height() * (img.hasAlpha() ? 4 : 3) + 65536);
    Mem m;
    m.out = &out;
    {
        TiffHandle h;
        h.t = openTiff(m, "w");
        if (!h.t) tiffFail(m, "TIFF encoder");
        TIFF* t = h.t;
        const bool alpha = img.hasAlpha();
        const uint16_t spp = alpha ? 4 : 3;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // Uncompressed, as most editors save TIFF by default: a 24-megapixel picture is written in
        // milliseconds, where deflate took two seconds.
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        if (alpha) {
            const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (icc && !icc->empty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(icc->size()), icc->data());
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        std::vector<uint8_t> line(size_t(img.width()) * spp);
        RowReporter reported(progress);
        for (int y = 0; y < img.height(); ++y) {
            const uint8_t* s = img.row(y);
            uint8_t* o = line.data();
            if (alpha) {
                const uint8_t* a = img.alphaRow(y);
                for (int x = 0; x < img.width(); ++x) {
                    o[4 * x] = s[3 * x + 2];
                    o[4 * x + 1] = s[3 * x + 1];
                    o[4 * x + 2] = s[3 * x];
                    o[4 * x + 3] = a[x];
                }
            } else {
                for (int x = 0; x < img.width(); ++x) {
                    o[3 * x] = s[3 * x + 2];
                    o[3 * x + 1] = s[3 * x + 1];
                    o[3 * x + 2] = s[3 * x];
                }
            }
            if (TIFFWriteScanline(t, line.data(), uint32_t(y), 0) < 0) tiffFail(m, "TIFF encoder");
            reported.rows(y + 1, img.height());
        }
        if (!TIFFWriteDirectory(t)) tiffFail(m, "TIFF encoder");
    }
    return out;
}

}  // namespace vx::document::codec
