// GIF through giflib: the first frame in, one frame out. Writing reduces the picture to at most
// 256 colours: kept exact when it has no more, otherwise by a deterministic median cut.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "codec_common.h"

namespace vx::document::codec {
namespace {

// The read position is shared: giflib advances it through readFn, and readGif looks at it to find
// the frame's data. It stays at or below n, so n - pos cannot wrap.
struct MemIn {
    const uint8_t* d;
    size_t n, pos;
};

// Hands over what is left when giflib asks for more, so the short count tells it that the data
// ended. A negative length counts as zero.
int readFn(GifFileType* g, GifByteType* dst, int len) {
    auto* m = static_cast<MemIn*>(g->UserData);
    const size_t k = std::min(size_t(len < 0 ? 0 : len), m->n - m->pos);
    std::memcpy(dst, m->d + m->pos, k);
    m->pos += k;
    return int(k);
}

// Appends to the vector passed as user data to EGifOpen, which must therefore outlive the encoder
// handle.
int writeFn(GifFileType* g, const GifByteType* src, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(g->UserData);
    out->insert(out->end(), src, src + len);
    return len;
}

// Closes the handle when an exception leaves the reader or writer halfway. The flag picks the
// matching giflib close call, and code that closes the handle itself must set g to null to prevent
// a second close.
struct GifCloser {
    GifFileType* g = nullptr;
    bool writing = false;
    ~GifCloser() {
        int e = 0;
        if (g) writing ? EGifCloseFile(g, &e) : DGifCloseFile(g, &e);
    }
};

[[noreturn]] void gifFail(const char* what, int code) {
    // giflib returns null for a code it does not know; the message then consists of the context
    // alone.
    const char* s = GifErrorString(code);
    fail(std::string(what) + (s ? std::string(": ") + s : std::string()));
}

}  // namespace

Image readGif(const uint8_t* d, size_t n) {
    // Only "GIF8" is compared, so the 87a and 89a variants both pass.
    if (n < 6 || std::memcmp(d, "GIF8", 4) != 0) throw WrongSignature("not a GIF file");
    MemIn in{d, n, 0};
    int err = 0;
    GifCloser c;
    c.g = DGifOpen(&in, readFn, &err);
    if (!c.g) gifFail("bad GIF header", err);
    GifFileType* g = c.g;
    // Pixel indices run from 0 to 255, so -1 matches none of them.
    int transparent = -1;
    GifRecordType rec;
    do {
        if (DGifGetRecordType(g, &rec) == GIF_ERROR) gifFail("bad GIF data", g->Error);
        if (rec == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* ext;
            if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) gifFail("bad GIF extension", g->Error);
            // ext[0] is the length of the sub-block, so the four bytes must be there before the
            // index in ext[4] is read. Bit 0 of the flags in ext[1] says whether that index
            // counts.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
            // The remaining sub-blocks have to be drained until giflib returns null, or the next
            // record type would be read from the middle of the extension.
            while (ext) {
                if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) gifFail("bad GIF extension", g->Error);
            }
        } else if (rec == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(g) == GIF_ERROR) gifFail("bad GIF image descriptor", g->Error);
            const GifImageDesc& id = g->Image;
            checkSize(id.Width, id.Height, "GIF");
            // A frame's own palette goes before the global one. With neither, map is null and
            // storeRow falls back to black.
            const ColorMapObject* map = id.ColorMap ? id.ColorMap : g->SColorMap;
            // Some writers leave the screen at 0 x 0 or smaller than the frame: grow it to fit.
            const int64_t W64 = std::max<int64_t>(g->SWidth, int64_t(id.Left) + id.Width);
            // Offset plus size is the least that holds the frame: a 0 x 0 screen with a 10 x 10
            // frame at (5, 5) becomes 15 x 15. This keeps every row and column written later
            // inside the picture.
            const int64_t H64 = std::max<int64_t>(g->SHeight, int64_t(id.Top) + id.Height);
            checkSize(W64, H64, "GIF");
            // The frame's LZW data follow in sub-blocks; a 12-bit code stands for at most 4096 pixels,
            // so fewer bytes than the frame needs mean the data end early.
            uint64_t lzwBytes = 0;
            // giflib has already consumed the code-size byte, so in.pos stands on the length of
            // the first sub-block. The walk uses its own p and leaves in.pos for the decoder.
            // Lengths 255, 20, 0 count 275 bytes; a block cut off by the end of the file counts
            // only the bytes present.
            for (size_t p = in.pos; p < n && d[p] != 0; p += size_t(d[p]) + 1)
                lzwBytes += std::min<size_t>(d[p], n - p - 1);
            const uint64_t framePixels = uint64_t(id.Width) * uint64_t(id.Height);
            // For 275 bytes the limit is 755,030 pixels, so an 800 x 600 frame goes on to the
            // decoder and a 1000 x 1000 one is refused.
            if (framePixels > lzwMaxOutput(lzwBytes))
                fail("truncated GIF data (" + std::to_string(lzwBytes) + " bytes of codes for a " +
                     std::to_string(id.Width) + " x " + std::to_string(id.Height) + " frame)");
            // The format defines the screen outside the first frame as background, which costs a file
            // nothing and us as much as any pixel: a 16384 x 16384 screen around a 1 x 1 frame is 1 GB
            // from 35 bytes. Filling it would be legitimate, so it is not refused as damage; it is held
            // to the budget, like every other pixel a file claims without storing it.
            const uint64_t background = uint64_t(W64) * uint64_t(H64) - framePixels;
            checkBudget(background, n, "GIF",
                        std::to_string(W64) + " x " + std::to_string(H64) + " screen around a " +
                            std::to_string(id.Width) + " x " + std::to_string(id.Height) + " frame");
            // Narrowing loses nothing: checkSize has bounded both sides by INT32_MAX.
            const int W = int(W64), H = int(H64);
            // Whatever the first frame does not cover stays transparent, as do the pixels of the
            // transparent index.
            PictureBuilder pic(W, H);
            // A frame that fills the screen and has no transparent index skips this and never
            // takes an alpha plane.
            if (background > 0 || transparent >= 0) pic.startTransparent();
            std::vector<GifPixelType> line(size_t(id.Width));
            std::vector<uint8_t> bgra(size_t(id.Width) * 4);
            // Turns the indices in line into B,G,R,A and stores them at the frame's place on the
            // screen; fy counts from the top of the frame, y from the top of the picture.
            auto storeRow = [&](int fy) {
                const int y = id.Top + fy;
                for (int fx = 0; fx < id.Width; ++fx) {
                    uint8_t* o = bgra.data() + size_t(fx) * 4;
                    const int idx = line[fx];
                    // Tested before the palette, so the transparent index wins even where the
                    // palette has a colour for it.
                    if (idx == transparent) {
                        o[0] = o[1] = o[2] = o[3] = 0;
                    } else if (map && idx < map->ColorCount) {
                        o[0] = map->Colors[idx].Blue;
                        o[1] = map->Colors[idx].Green;
                        o[2] = map->Colors[idx].Red;
                        o[3] = 255;
                    } else {
                        // An index beyond the palette becomes opaque black instead of a read past
                        // the colour table.
                        o[0] = o[1] = o[2] = 0;
                        o[3] = 255;
                    }
                }
                pic.putBgra(y, bgra.data(), id.Left, id.Width);
            };
            if (id.Interlace) {
                // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4,
                // then 2, 6, then 1, 3, 5, 7, 9; each goes straight to its final row, so no
                // reordering is needed afterwards.
                static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
                for (int p = 0; p < 4; ++p)
                    for (int fy = start[p]; fy < id.Height; fy += step[p]) {
                        if (DGifGetLine(g, line.data(), id.Width) == GIF_ERROR) gifFail("bad GIF data", g->Error);
                        storeRow(fy);
                    }
            } else {
                for (int fy = 0; fy < id.Height; ++fy) {
                    if (DGifGetLine(g, line.data(), id.Width) == GIF_ERROR) gifFail("bad GIF data", g->Error);
                    storeRow(fy);
                }
            }
            // The first frame ends the work: later records are not read, and GifCloser releases
            // the decoder.
            return pic.finish();
        }
    } while (rec != TERMINATE_RECORD_TYPE);
    // Reached when the terminator record comes before any image descriptor.
    fail("GIF file with no image");
}

namespace {

// Indices are bytes in row order (y * width + x), which limits bgr to 256 entries. The palette
// builders leave transparent pixels at 0, and writeGif gives them their real index.
struct Palette {
    std::vector<std::array<uint8_t, 3>> bgr;
    std::vector<uint8_t> index;  // per pixel
};

// Median cut over a 5-bit-per-channel histogram: boxes are split at the pixel-weighted median of
// their widest channel, the most populous splittable box first; each palette entry is the mean
// of the pixels in its box. Deterministic: no random seeds, ties broken by box order.
Palette medianCut(const Image& img, const std::vector<bool>& transparent, int maxColours) {
    // Five bits give 32 levels a channel and 32 * 32 * 32 = 32768 bins.
    constexpr int B = 5, S = 1 << B;
    struct Bin {
        // The sums take the full 8-bit values, so the mean colours keep the precision that the bin
        // number drops.
        uint64_t n = 0, b = 0, g = 0, r = 0;
    };
    std::vector<Bin> hist(S * S * S);
    // Red is in the high bits, blue in the low ones, as binAt expects: r 50, g 100, b 200 give
    // levels 6, 12, 25 and bin 6144 + 384 + 25 = 6553.
    auto key = [](const uint8_t* p) { return (size_t(p[2] >> 3) << 10) | (size_t(p[1] >> 3) << 5) | size_t(p[0] >> 3); };
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < img.width(); ++x) {
            // Hidden colours under transparent pixels must not use up palette entries.
            if (!transparent.empty() && transparent[size_t(y) * img.width() + x]) continue;
            Bin& bin = hist[key(s + 3 * x)];
            ++bin.n;
            bin.b += s[3 * x];
            bin.g += s[3 * x + 1];
            bin.r += s[3 * x + 2];
        }
    }
    struct Box {
        int lo[3], hi[3];  // r, g, b bin ranges, inclusive
        uint64_t n;
    };
    auto binAt = [&](int r, int g, int b) -> const Bin& { return hist[(size_t(r) << 10) | (size_t(g) << 5) | size_t(b)]; };
    // Tightens a box to its occupied bins and recounts its pixels. The new limits are gathered
    // aside because the loops still run on the old ones; a box without pixels keeps its limits and
    // gets n = 0.
    auto shrink = [&](Box& bx) {
        int lo[3] = {S, S, S}, hi[3] = {-1, -1, -1};
        bx.n = 0;
        for (int r = bx.lo[0]; r <= bx.hi[0]; ++r)
            for (int g = bx.lo[1]; g <= bx.hi[1]; ++g)
                for (int b = bx.lo[2]; b <= bx.hi[2]; ++b) {
                    const Bin& bin = binAt(r, g, b);
                    if (!bin.n) continue;
                    bx.n += bin.n;
                    const int v[3] = {r, g, b};
                    for (int c = 0; c < 3; ++c) {
                        lo[c] = std::min(lo[c], v[c]);
                        hi[c] = std::max(hi[c], v[c]);
                    }
                }
        if (bx.n)
            for (int c = 0; c < 3; ++c) {
                bx.lo[c] = lo[c];
                bx.hi[c] = hi[c];
            }
    };
    std::vector<Box> boxes;
    Box all{{0, 0, 0}, {S - 1, S - 1, S - 1}, 0};
    shrink(all);
    if (all.n) boxes.push_back(all);
    // Each round adds at most one box, so the palette cannot exceed maxColours.
    while (int(boxes.size()) < maxColours) {
        int pick = -1;
        uint64_t bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const Box& bx = boxes[i];
            const int span = std::max({bx.hi[0] - bx.lo[0], bx.hi[1] - bx.lo[1], bx.hi[2] - bx.lo[2]});
            // A box of a single bin cannot be cut further, even if its pixels differ in their low
            // three bits.
            if (span == 0) continue;
            // The choice weighs pixels by width: 300 pixels over a span of 4 (1200) go before 100
            // over a span of 10 (1000). On a tie the earlier box stays.
            const uint64_t score = bx.n * uint64_t(span);
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        if (pick < 0) break;
        Box bx = boxes[pick];
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (bx.hi[c] - bx.lo[c] > bx.hi[axis] - bx.lo[axis]) axis = c;
        // Weighted median along the axis.
        std::vector<uint64_t> counts(S, 0);
        for (int r = bx.lo[0]; r <= bx.hi[0]; ++r)
            for (int g = bx.lo[1]; g <= bx.hi[1]; ++g)
                for (int b = bx.lo[2]; b <= bx.hi[2]; ++b) {
                    const int v[3] = {r, g, b};
                    counts[v[axis]] += binAt(r, g, b).n;
                }
        uint64_t acc = 0;
        int cut = bx.lo[axis];
        // The loop stops short of the upper limit, so cut + 1 is still inside the box. Counts 5,
        // 1, 4 in bins 3, 4, 5 make n = 10: bin 3 already reaches half, giving 3..3 and 4..5.
        for (int v = bx.lo[axis]; v < bx.hi[axis]; ++v) {
            acc += counts[v];
            cut = v;
            if (acc * 2 >= bx.n) break;
        }
        Box a = bx, b = bx;
        a.hi[axis] = cut;
        b.lo[axis] = cut + 1;
        shrink(a);
        shrink(b);
        // The lower half takes over the old slot and the upper one goes to the end; this order
        // settles later ties and the order of the palette.
        boxes[pick] = a;
        if (b.n) boxes.push_back(b);
    }
    Palette pal;
    std::vector<int> binToEntry(hist.size(), -1);
    for (const Box& bx : boxes) {
        uint64_t n = 0, sb = 0, sg = 0, sr = 0;
        for (int r = bx.lo[0]; r <= bx.hi[0]; ++r)
            for (int g = bx.lo[1]; g <= bx.hi[1]; ++g)
                for (int b = bx.lo[2]; b <= bx.hi[2]; ++b) {
                    const Bin& bin = binAt(r, g, b);
                    n += bin.n;
                    sb += bin.b;
                    sg += bin.g;
                    sr += bin.r;
                }
        if (!n) continue;
        // Adding n / 2 rounds to nearest: a sum of 301 over 2 pixels gives 151 rather than 150.
        pal.bgr.push_back({uint8_t((sb + n / 2) / n), uint8_t((sg + n / 2) / n), uint8_t((sr + n / 2) / n)});
    }
    // Each occupied bin maps to the palette entry nearest to the bin's own mean colour.
    for (size_t k = 0; k < hist.size(); ++k) {
        const Bin& bin = hist[k];
        if (!bin.n) continue;
        const int mb = int((bin.b + bin.n / 2) / bin.n), mg = int((bin.g + bin.n / 2) / bin.n),
                  mr = int((bin.r + bin.n / 2) / bin.n);
        int best = 0;
        long bestD = -1;
        for (int i = 0; i < int(pal.bgr.size()); ++i) {
            const long db = mb - pal.bgr[i][0], dg = mg - pal.bgr[i][1], dr = mr - pal.bgr[i][2];
            // Squared distance with green weighted most and red least: a difference of 10 costs
            // 400 in green, 300 in blue and 200 in red. The largest possible value, 9 * 255 * 255,
            // fits a 32-bit long.
            const long dist = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            // A negative bestD means no entry has been tried yet; equal distances keep the lower
            // index.
            if (bestD < 0 || dist < bestD) {
                bestD = dist;
                best = i;
            }
        }
        binToEntry[k] = best;
    }
    pal.index.resize(size_t(img.width()) * img.height(), 0);
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < img.width(); ++x) {
            const size_t i = size_t(y) * img.width() + x;
            if (!transparent.empty() && transparent[i]) continue;
            pal.index[i] = uint8_t(std::max(0, binToEntry[key(s + 3 * x)]));
        }
    }
    return pal;
}

// The exact palette when the opaque pixels use at most `maxColours` colours.
bool exactPalette(const Image& img, const std::vector<bool>& transparent, int maxColours, Palette& pal) {
    std::unordered_map<uint32_t, uint8_t> seen;
    pal.index.resize(size_t(img.width()) * img.height(), 0);
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < img.width(); ++x) {
            const size_t i = size_t(y) * img.width() + x;
            if (!transparent.empty() && transparent[i]) continue;
            // The three channels fill separate bytes, so equal keys mean equal colours.
            const uint32_t k = uint32_t(s[3 * x]) | uint32_t(s[3 * x + 1]) << 8 | uint32_t(s[3 * x + 2]) << 16;
            auto it = seen.find(k);
            if (it == seen.end()) {
                // Only a new colour that meets a full table gives up, so exactly maxColours
                // colours still succeed. pal is then half filled, and writeGif replaces it whole.
                if (int(seen.size()) == maxColours) return false;
                it = seen.emplace(k, uint8_t(pal.bgr.size())).first;
                pal.bgr.push_back({s[3 * x], s[3 * x + 1], s[3 * x + 2]});
            }
            pal.index[i] = it->second;
        }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> writeGif(const Image& src) {
    const Image img = toBgr24(src);
    const int w = img.width(), h = img.height();
    // GIF stores each side in 16 bits.
    if (w > 65535 || h > 65535) fail("picture too large for GIF (at most 65535 pixels a side)");
    // Alpha below half becomes the transparent index, which takes the last palette slot.
    std::vector<bool> transparent;
    bool anyTransparent = false;
    if (img.hasAlpha()) {
        transparent.resize(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (img.alphaRow(y)[x] < 128) {
                    transparent[size_t(y) * w + x] = true;
                    anyTransparent = true;
                }
        // An empty vector tells both palette builders that every pixel counts.
        if (!anyTransparent) transparent.clear();
    }
    // One slot is held back for the transparent index, which then is at most 255 and fits a byte.
    const int maxColours = anyTransparent ? 255 : 256;
    Palette pal;
    if (!exactPalette(img, transparent, maxColours, pal)) {
        pal = medianCut(img, transparent, maxColours);
    }
    int transIndex = -1;
    if (anyTransparent) {
        transIndex = int(pal.bgr.size());
        pal.bgr.push_back({0, 0, 0});
        for (size_t i = 0; i < transparent.size(); ++i)
            if (transparent[i]) pal.index[i] = uint8_t(transIndex);
    }
    // Transparent pixels have already added a slot, so this serves only a picture without pixels.
    if (pal.bgr.empty()) pal.bgr.push_back({0, 0, 0});
    // Finds the smallest power of two that holds the palette: 5 colours need 3 bits, a table of 8.
    // giflib accepts only such sizes, and the unused entries stay black.
    int bits = 1;
    while ((1 << bits) < int(pal.bgr.size())) ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < pal.bgr.size(); ++i) colours[i] = GifColorType{pal.bgr[i][2], pal.bgr[i][1], pal.bgr[i][0]};

    std::vector<uint8_t> out;
    int err = 0;
    // Declared after out, so on an exception the encoder is closed, and may still write, while the
    // vector exists.
    GifCloser c;
    c.writing = true;
    c.g = EGifOpen(&out, writeFn, &err);
    if (!c.g) gifFail("GIF encoder", err);
    GifFileType* g = c.g;
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    if (!map) fail("out of memory");
    // Must precede the screen descriptor, which writes the version; the transparency extension
    // belongs to GIF89a.
    EGifSetGifVersion(g, anyTransparent);
    const int rc = EGifPutScreenDesc(g, w, h, bits, 0, map);
    // The encoder keeps its own copy of the map. Freeing ours before rc is looked at releases it
    // on failure too.
    GifFreeMapObject(map);
    if (rc == GIF_ERROR) gifFail("GIF encoder", g->Error);
    if (anyTransparent) {
        // Flags with the transparency bit, a two-byte delay of zero, then the index. The block
        // applies to the image that follows, so it goes out before the image descriptor.
        const GifByteType gce[4] = {0x01, 0, 0, GifByteType(transIndex)};
        if (EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) gifFail("GIF encoder", g->Error);
    }
    if (EGifPutImageDesc(g, 0, 0, w, h, false, nullptr) == GIF_ERROR) gifFail("GIF encoder", g->Error);
    for (int y = 0; y < h; ++y)
        if (EGifPutLine(g, pal.index.data() + size_t(y) * w, w) == GIF_ERROR) gifFail("GIF encoder", g->Error);
    // Closing writes the end of the file and can fail, so it is done here, where the error can be
    // reported, and not left to the destructor.
    const int closeRc = EGifCloseFile(g, &err);
    c.g = nullptr;
    if (closeRc == GIF_ERROR) gifFail("GIF encoder", err);
    return out;
}

}  // namespace vx::document::codec
