#include "exif_jpeg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/arith.h"

namespace vx::document::exif {
namespace {

constexpr size_t kHeader = 6;               // "Exif\0\0"
constexpr size_t kMaxPayload = 65533 - 2;   // segment length field counts itself

// A view of the TIFF structure inside the APP1 payload; every access is bounds-checked.
struct Tiff {
    const uint8_t* t = nullptr;
    size_t n = 0;
    bool le = true;

    bool ok(size_t off, size_t len) const { return off <= n && len <= n - off; }
    uint32_t u16(size_t off) const { return le ? (t[off] | (t[off + 1] << 8)) : ((t[off] << 8) | t[off + 1]); }
    uint32_t u32(size_t off) const {
        return le ? (uint32_t(t[off]) | uint32_t(t[off + 1]) << 8 | uint32_t(t[off + 2]) << 16 | uint32_t(t[off + 3]) << 24)
                  : (uint32_t(t[off]) << 24 | uint32_t(t[off + 1]) << 16 | uint32_t(t[off + 2]) << 8 | uint32_t(t[off + 3]));
    }
};

std::optional<Tiff> open(const std::vector<uint8_t>& app1) {
    if (app1.size() < kHeader + 8 || std::memcmp(app1.data(), "Exif\0\0", 6) != 0) return std::nullopt;
    Tiff f{app1.data() + kHeader, app1.size() - kHeader, true};
    if (f.t[0] == 'I' && f.t[1] == 'I') f.le = true;
    else if (f.t[0] == 'M' && f.t[1] == 'M') f.le = false;
    else return std::nullopt;
    if (f.u16(2) != 42) return std::nullopt;
    return f;
}

// Offset of the IFD's entry with `tag`, or 0.
size_t findEntry(const Tiff& f, size_t ifd, uint32_t tag) {
    if (!f.ok(ifd, 2)) return 0;
    const uint32_t count = f.u16(ifd);
    if (!f.ok(ifd + 2, size_t(count) * 12)) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + size_t(i) * 12;
        if (f.u16(e) == tag) return e;
    }
    return 0;
}

// Offset of the word holding IFD0's next-IFD link (the IFD1 offset), or 0.
size_t nextLinkOf(const Tiff& f, size_t ifd) {
    if (!f.ok(ifd, 2)) return 0;
    const size_t link = ifd + 2 + size_t(f.u16(ifd)) * 12;
    return f.ok(link, 4) ? link : 0;
}

struct Thumb {
    size_t offEntry = 0, lenEntry = 0;  // entries of tags 0x0201 / 0x0202 in IFD1
    size_t off = 0, len = 0;            // the thumbnail bytes in the TIFF structure
};

std::optional<Thumb> findThumb(const Tiff& f) {
    const size_t link = nextLinkOf(f, f.u32(4));
    if (!link) return std::nullopt;
    const size_t ifd1 = f.u32(link);
    if (ifd1 == 0) return std::nullopt;
    Thumb th;
    th.offEntry = findEntry(f, ifd1, 0x0201);
    th.lenEntry = findEntry(f, ifd1, 0x0202);
    if (!th.offEntry || !th.lenEntry) return std::nullopt;
    auto value = [&](size_t e) { return f.u16(e + 2) == 3 ? f.u16(e + 8) : f.u32(e + 8); };
    th.off = value(th.offEntry);
    th.len = value(th.lenEntry);
    if (th.len == 0 || !f.ok(th.off, th.len)) return std::nullopt;
    return th;
}

void put16(uint8_t* p, uint32_t v, bool le) {
    if (le) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
    else { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
}
void put32(uint8_t* p, uint32_t v, bool le) {
    if (le) { put16(p, v & 0xFFFF, true); put16(p + 2, v >> 16, true); }
    else { put16(p, v >> 16, false); put16(p + 2, v & 0xFFFF, false); }
}
// Store a LONG value in an entry (turning a SHORT entry into a LONG one).
void setLong(uint8_t* t, size_t e, uint32_t v, bool le) {
    put16(t + e + 2, 4, le);
    put32(t + e + 4, 1, le);
    put32(t + e + 8, v, le);
}

}  // namespace

int orientation(const std::vector<uint8_t>& app1) {
    const auto f = open(app1);
    if (!f) return 1;
    const size_t e = findEntry(*f, f->u32(4), 0x0112);
    if (!e || f->u16(e + 2) != 3) return 1;
    const uint32_t o = f->u16(e + 8);
    return o >= 1 && o <= 8 ? int(o) : 1;
}

bool hasThumbnail(const std::vector<uint8_t>& app1) {
    const auto f = open(app1);
    return f && findThumb(*f).has_value();
}

std::optional<std::vector<uint8_t>> rewrite(const std::vector<uint8_t>& app1, const std::vector<uint8_t>* thumbJpeg) {
    auto f0 = open(app1);
    if (!f0) return std::nullopt;
    std::vector<uint8_t> out = app1;
    Tiff f = *f0;
    f.t = out.data() + kHeader;
    uint8_t* t = out.data() + kHeader;
    const size_t ifd0 = f.u32(4);
    if (!f.ok(ifd0, 2)) return std::nullopt;
    if (const size_t e = findEntry(f, ifd0, 0x0112); e && f.u16(e + 2) == 3) put16(t + e + 8, 1, f.le);

    const auto th = findThumb(f);
    if (!th) return out;
    const size_t link = nextLinkOf(f, ifd0);
    auto dropThumb = [&] { put32(t + link, 0, f.le); };
    if (!thumbJpeg || thumbJpeg->empty()) {
        dropThumb();
        return out;
    }
    // The old thumbnail usually ends the block: cut it off; otherwise leave it as dead bytes.
    size_t newOff = f.n;
    if (th->off + th->len == f.n) newOff = th->off;
    if (kHeader + newOff + thumbJpeg->size() > kMaxPayload) {
        dropThumb();
        return out;
    }
    setLong(t, th->offEntry, uint32_t(newOff), f.le);
    setLong(t, th->lenEntry, uint32_t(thumbJpeg->size()), f.le);
    out.resize(kHeader + newOff);
    out.insert(out.end(), thumbJpeg->begin(), thumbJpeg->end());
    return out;
}

Image applyOrientation(const Image& img, int o) {
    if (o <= 1 || o > 8 || img.empty()) return img;
    const int w = img.width(), h = img.height();
    const bool swap = o >= 5;
    const int ow = swap ? h : w, oh = swap ? w : h;
    Image out(ow, oh, img.format());
    const size_t bpp = img.is24Bit() ? 3 : 1;
    if (img.hasAlpha()) out.ensureAlpha();
    // Where source pixel (x, y) lands in the upright picture.
    auto dest = [&](int x, int y, int& dx, int& dy) {
        switch (o) {
            case 2: dx = w - 1 - x; dy = y; break;
            case 3: dx = w - 1 - x; dy = h - 1 - y; break;
            case 4: dx = x; dy = h - 1 - y; break;
            case 5: dx = y; dy = x; break;
            case 6: dx = h - 1 - y; dy = x; break;
            case 7: dx = h - 1 - y; dy = w - 1 - x; break;
            default: dx = y; dy = w - 1 - x; break;  // 8
        }
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < w; ++x) {
            int dx, dy;
            dest(x, y, dx, dy);
            std::memcpy(out.row(dy) + size_t(dx) * bpp, s + size_t(x) * bpp, bpp);
            if (img.hasAlpha()) out.alphaRow(dy)[dx] = img.alphaRow(y)[x];
        }
    }
    return out;
}

namespace {
// Triangle-filter weights for one axis: output i covers source [i*scale, (i+1)*scale).
struct Taps {
    std::vector<int> first;
    std::vector<std::vector<double>> w;
};
Taps taps(int src, int dst) {
    Taps t;
    const double scale = double(src) / dst;
    const double radius = std::max(1.0, scale);
    for (int i = 0; i < dst; ++i) {
        const double c = (i + 0.5) * scale - 0.5;
        const int lo = std::max(0, int(std::ceil(c - radius)));
        const int hi = std::min(src - 1, int(std::floor(c + radius)));
        std::vector<double> w;
        double sum = 0;
        for (int k = lo; k <= hi; ++k) {
            const double v = std::max(0.0, 1.0 - std::abs(k - c) / radius);
            w.push_back(v);
            sum += v;
        }
        if (sum <= 0) {
            w.assign(1, 1.0);
            sum = 1;
        }
        for (double& v : w) v /= sum;
        t.first.push_back(std::min(lo, src - 1));
        t.w.push_back(std::move(w));
    }
    return t;
}
}  // namespace

Image thumbnailOf(const Image& img) {
    const int w = img.width(), h = img.height();
    int tw = 160, th = 160;
    if (w >= h) th = std::max(1, int(Round(double(h) * 160 / w)));
    else tw = std::max(1, int(Round(double(w) * 160 / h)));
    if (w <= tw && h <= th) {
        tw = w;
        th = h;
    }
    const Taps tx = taps(w, tw), ty = taps(h, th);
    // Horizontal pass into doubles, then vertical; a 160-pixel picture makes this cheap.
    std::vector<double> mid(size_t(tw) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                double acc = 0;
                for (size_t k = 0; k < tx.w[x].size(); ++k) {
                    const int sx = tx.first[x] + int(k);
                    acc += tx.w[x][k] * (img.is24Bit() ? s[3 * sx + c] : (s[sx] ? 255 : 0));
                }
                mid[(size_t(y) * tw + x) * 3 + c] = acc;
            }
    }
    Image out(tw, th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                double acc = 0;
                for (size_t k = 0; k < ty.w[y].size(); ++k)
                    acc += ty.w[y][k] * mid[(size_t(ty.first[y] + int(k)) * tw + x) * 3 + c];
                out.row(y)[3 * x + c] = uint8_t(clamp255(int(Round(acc))));
            }
    return out;
}

}  // namespace vx::document::exif
