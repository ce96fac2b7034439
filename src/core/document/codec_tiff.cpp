// TIFF through libtiff on a memory buffer. 8-bit RGB(A) strips are read directly so alpha comes
// back exactly; every other layout goes through libtiff's RGBA reader.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "codec_common.h"

namespace vx::document::codec {
namespace {

struct Mem {
    const uint8_t* in = nullptr;
    std::vector<uint8_t>* out = nullptr;
    size_t n = 0, pos = 0;
    char message[256] = "";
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

int onError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    auto* m = static_cast<Mem*>(user);
    if (!m->message[0]) std::vsnprintf(m->message, sizeof m->message, fmt, ap);
    return 1;
}
int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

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

Image readTiff(const uint8_t* d, size_t n) {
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
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    const bool assoc = extraCount > 0 && extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    const int W = int(w), H = int(hgt);
    if (havePhoto && photo == PHOTOMETRIC_RGB && bps == 8 && spp == 3 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(t) &&
        TIFFScanlineSize(t) == tmsize_t(size_t(W) * 3)) {
        // The common photo layout: scanlines straight into the rows, red and blue swapped in place
        // (no RGBA copy of a 24-megapixel picture on the way).
        Image img(W, H);
        for (int y = 0; y < H; ++y) {
            uint8_t* r = img.row(y);
            if (TIFFReadScanline(t, r, uint32_t(y), 0) < 0) tiffFail(m, "bad TIFF data");
            for (int x = 0; x < W; ++x) std::swap(r[3 * x], r[3 * x + 2]);
        }
        return img;
    }
    std::vector<uint8_t> bgra(mulSize(mulSize(size_t(W), size_t(H)), 4));

    if (havePhoto && photo == PHOTOMETRIC_RGB && bps == 8 && (spp == 3 || spp == 4) && planar == PLANARCONFIG_CONTIG &&
        !TIFFIsTiled(t)) {
        const tmsize_t line = TIFFScanlineSize(t);
        if (line < tmsize_t(size_t(W) * spp)) tiffFail(m, "bad TIFF scanline size");
        std::vector<uint8_t> buf(static_cast<size_t>(line));
        for (int y = 0; y < H; ++y) {
            if (TIFFReadScanline(t, buf.data(), uint32_t(y), 0) < 0) tiffFail(m, "bad TIFF data");
            uint8_t* o = bgra.data() + size_t(y) * W * 4;
            for (int x = 0; x < W; ++x) {
                const uint8_t* s = buf.data() + size_t(x) * spp;
                o[4 * x] = s[2];
                o[4 * x + 1] = s[1];
                o[4 * x + 2] = s[0];
                o[4 * x + 3] = spp == 4 ? s[3] : 255;
            }
        }
    } else {
        char emsg[1024] = "";
        if (!TIFFRGBAImageOK(t, emsg)) fail(std::string("unsupported TIFF layout: ") + emsg);
        auto* raster = reinterpret_cast<uint32_t*>(bgra.data());
        if (!TIFFReadRGBAImageOriented(t, w, hgt, raster, ORIENTATION_TOPLEFT, 0)) tiffFail(m, "bad TIFF data");
        for (size_t i = 0; i < size_t(W) * H; ++i) {
            const uint32_t p = raster[i];
            uint8_t* o = bgra.data() + i * 4;
            o[0] = uint8_t(TIFFGetB(p));
            o[1] = uint8_t(TIFFGetG(p));
            o[2] = uint8_t(TIFFGetR(p));
            o[3] = uint8_t(TIFFGetA(p));
        }
    }
    // libtiff's RGBA reader and associated-alpha files give premultiplied colour; ours is straight.
    const bool premultiplied = extraCount > 0 && (assoc || !(havePhoto && photo == PHOTOMETRIC_RGB && bps == 8 &&
                                                             planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(t)));
    if (premultiplied)
        for (size_t i = 0; i < bgra.size(); i += 4) {
            const int a = bgra[i + 3];
            if (a == 0 || a == 255) continue;
            for (int c = 0; c < 3; ++c) bgra[i + c] = uint8_t(std::min(255, (bgra[i + c] * 255 + a / 2) / a));
        }
    return fromBgra(bgra.data(), W, H);
}

std::vector<uint8_t> writeTiff(const Image& src) {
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
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        std::vector<uint8_t> line(size_t(img.width()) * spp);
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
        }
        if (!TIFFWriteDirectory(t)) tiffFail(m, "TIFF encoder");
    }
    return out;
}

}  // namespace vx::document::codec
