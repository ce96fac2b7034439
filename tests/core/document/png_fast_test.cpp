// The PNG paths beside libpng: the fast reader gives libpng's pixels or hands the file back, and
// the banded writer's files are valid for libpng, lossless, and the same bytes at any thread count.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/document/codec_common.h"
#include "core/document/codec_png_fast.h"
#include "core/document/picture_io.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using namespace document::codec;

// Fixed-seed photo-like content: a ramp with noise, so every filter has work to do.
Image texture(int w, int h, bool alpha, uint32_t seed) {
    Image img(w, h);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            img.set(x, y, rgb(uint8_t(x * 7 + (s >> 29)), uint8_t(y * 5 + (s >> 27)), uint8_t((x + y) * 3 + (s >> 30))));
        }
    if (alpha) {
        img.ensureAlpha(255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.alphaRow(y)[x] = uint8_t((x * 31 + y * 17) % 256);
    }
    return img;
}

// libpng's own writer: every filter chosen row by row, and IDAT chunks of `chunk` bytes.
Bytes libpngFile(const Image& img, int colourType, int depth, bool interlaced, size_t chunk, int filters) {
    Bytes out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &out, [](png_structp s, png_bytep d, size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
        o->insert(o->end(), d, d + n);
    }, [](png_structp) {});
    const int w = img.width(), h = img.height();
    png_set_IHDR(p, info, png_uint_32(w), png_uint_32(h), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0, 0);
    png_set_filter(p, 0, filters);
    png_set_compression_buffer_size(p, chunk);
    png_write_info(p, info);
    if (depth == 16) png_set_swap(p);  // rows below are little-endian 16-bit samples
    const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : 3, bytes = depth / 8;
    std::vector<Bytes> rows(size_t(h), Bytes(size_t(w) * channels * bytes));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bgr c = img.at(x, y);
            const uint8_t v[4] = {c.r, c.g, c.b, img.alphaAt(x, y)};
            for (int k = 0; k < channels; ++k)
                for (int b = 0; b < bytes; ++b) rows[size_t(y)][(size_t(x) * channels + k) * bytes + b] = v[k];
        }
    std::vector<png_bytep> ptrs;
    for (auto& r : rows) ptrs.push_back(r.data());
    png_write_image(p, ptrs.data());
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return out;
}

TEST(PngFast, ReadsWhatLibpngReadsAndTakesTheCommonLayouts) {
    const Image rgbPic = texture(37, 23, false, 1), alphaPic = texture(37, 23, true, 2);
    Image opaqueRgba = rgbPic;
    opaqueRgba.ensureAlpha(255);
    struct Case {
        const char* name;
        Bytes file;
        bool fast;  // the fast reader takes it
    } const cases[] = {
        {"RGB, every filter, small chunks", libpngFile(rgbPic, PNG_COLOR_TYPE_RGB, 8, false, 97, PNG_ALL_FILTERS), true},
        {"RGBA, every filter", libpngFile(alphaPic, PNG_COLOR_TYPE_RGBA, 8, false, 8192, PNG_ALL_FILTERS), true},
        {"RGBA all opaque", libpngFile(opaqueRgba, PNG_COLOR_TYPE_RGBA, 8, false, 8192, PNG_ALL_FILTERS), true},
        {"RGB, Sub", libpngFile(rgbPic, PNG_COLOR_TYPE_RGB, 8, false, 8192, PNG_FILTER_SUB), true},
        {"RGB, Average", libpngFile(rgbPic, PNG_COLOR_TYPE_RGB, 8, false, 8192, PNG_FILTER_AVG), true},
        {"RGB, Paeth", libpngFile(rgbPic, PNG_COLOR_TYPE_RGB, 8, false, 8192, PNG_FILTER_PAETH), true},
        {"RGBA, Paeth", libpngFile(alphaPic, PNG_COLOR_TYPE_RGBA, 8, false, 8192, PNG_FILTER_PAETH), true},
        {"RGBA, Sub", libpngFile(alphaPic, PNG_COLOR_TYPE_RGBA, 8, false, 8192, PNG_FILTER_SUB), true},
        {"RGBA, Average", libpngFile(alphaPic, PNG_COLOR_TYPE_RGBA, 8, false, 8192, PNG_FILTER_AVG), true},
        {"interlaced", libpngFile(rgbPic, PNG_COLOR_TYPE_RGB, 8, true, 8192, PNG_ALL_FILTERS), false},
        {"16-bit", libpngFile(alphaPic, PNG_COLOR_TYPE_RGBA, 16, false, 8192, PNG_ALL_FILTERS), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Image> fast = readPngFast(c.file.data(), c.file.size());
        const bool taken = fast.has_value();
        const Image plain = readPngWithLibpng(c.file.data(), c.file.size());
        ASSERT_EQ(taken, c.fast);
        if (taken) {
            EXPECT_TRUE(sameImage(plain, *fast, c.name));
        }
        EXPECT_TRUE(sameImage(plain, decode("a.png", c.file), c.name));
    }
    // The alpha plane appears only with real transparency, as libpng's path keeps it.
    EXPECT_FALSE(readPngFast(cases[2].file.data(), cases[2].file.size())->hasAlpha());
    EXPECT_TRUE(readPngFast(cases[1].file.data(), cases[1].file.size())->hasAlpha());
}

// Damage and layouts that only libpng judges: the fast reader hands them back untouched.
TEST(PngFast, LeavesDamagedAndUnusualFilesToLibpng) {
    const Image pic = texture(16, 9, false, 3);
    const Bytes good = libpngFile(pic, PNG_COLOR_TYPE_RGB, 8, false, 8192, PNG_ALL_FILTERS);
    ASSERT_TRUE(readPngFast(good.data(), good.size()));
    // Offsets: IHDR data at 16, the first IDAT chunk right after IHDR (33).
    ASSERT_EQ(std::memcmp(good.data() + 37, "IDAT", 4), 0);
    auto changed = [&](size_t at, uint8_t x) {
        Bytes b = good;
        b[at] ^= x;
        return b;
    };
    Bytes withTrns(good.begin(), good.begin() + 33);
    const uint8_t trns[] = {0, 0, 0, 6, 't', 'R', 'N', 'S', 0, 255, 0, 0, 0, 255};
    withTrns.insert(withTrns.end(), trns, trns + sizeof trns);
    const uint32_t crc = uint32_t(crc32(0, trns + 4, 10));
    be32(withTrns, crc);
    withTrns.insert(withTrns.end(), good.begin() + 33, good.end());
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"IDAT CRC", changed(good.size() - 20, 0x01)},
        {"IHDR CRC", changed(29, 0x01)},
        {"no IEND", Bytes(good.begin(), good.end() - 12)},
        {"cut in the data", Bytes(good.begin(), good.begin() + 60)},
        {"a transparent colour", withTrns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readPngFast(c.file.data(), c.file.size()).has_value());
    }
    // libpng's path reads the transparent colour; red 255 is nowhere in the picture (red stays
    // below 120), so it comes back opaque and equal.
    EXPECT_TRUE(sameImage(pic, decode("t.png", withTrns)));
}

// Every chunk's CRC made right again after a test changed its data.
void fixChunkCrcs(Bytes& f) {
    for (size_t p = 8; p + 12 <= f.size();) {
        const size_t len = document::codec::be32(f.data() + p);
        const uint32_t crc = uint32_t(crc32(0, f.data() + p + 4, uInt(len + 4)));
        for (int k = 0; k < 4; ++k) f[p + 8 + len + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        p += len + 12;
    }
}

// Image data split over many chunks go through the chunk-by-chunk inflate: a stream whose checksum
// is wrong, that ends before the picture does or that goes on past it is handed back to libpng,
// though every chunk is intact.
TEST(PngFast, SplitImageDataThatDoNotMatchThePictureAreLeftToLibpng) {
    const Image pic = texture(41, 19, false, 12);
    const Bytes good = libpngFile(pic, PNG_COLOR_TYPE_RGB, 8, false, 97, PNG_ALL_FILTERS);
    ASSERT_TRUE(readPngFast(good.data(), good.size()));
    // The last IDAT's data end 12 bytes before the file does (its CRC, then IEND's 12 bytes).
    const size_t adlerAt = good.size() - 12 - 4 - 4;
    auto withHeight = [&](uint32_t h) {
        Bytes b = good;
        for (int k = 0; k < 4; ++k) b[20 + size_t(k)] = uint8_t(h >> (24 - 8 * k));
        fixChunkCrcs(b);
        return b;
    };
    Bytes badAdler = good;
    badAdler[adlerAt + 3] ^= 0x10;
    fixChunkCrcs(badAdler);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"wrong Adler-32", badAdler},
        {"a row short", withHeight(20)},
        {"a row too many", withHeight(18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readPngFast(c.file.data(), c.file.size()).has_value());
    }
}

// Each deflater with its fastest, a middle and its strongest level.
struct DeflaterLevel {
    PngDeflater deflater;
    int level;
};
constexpr DeflaterLevel kDeflaterLevels[] = {{PngDeflater::Zlib, 1}, {PngDeflater::Zlib, 6}, {PngDeflater::Zlib, 9},
                                             {PngDeflater::Isal, 0}, {PngDeflater::Isal, 1}, {PngDeflater::Isal, 3}};

// ISA-L's levels 1 and 2 can give other bytes for the same rows from one process to the next
// (they decode the same): for them, a check of equal bytes becomes a check by decoding.
bool repeatsItsBytes(const DeflaterLevel& d) { return !(d.deflater == PngDeflater::Isal && (d.level == 1 || d.level == 2)); }

std::string nameOf(const DeflaterLevel& d) {
    return std::string(d.deflater == PngDeflater::Isal ? "isal " : "zlib ") + std::to_string(d.level);
}

// Collects what the writer hands out, the pieces kept apart, to check them against the vector form.
struct PieceOutput final : PngOutput {
    Bytes bytes;
    int appends = 0, overwrites = 0;
    void append(const uint8_t* d, size_t n) override {
        bytes.insert(bytes.end(), d, d + n);
        ++appends;
    }
    void overwrite(uint64_t at, const uint8_t* d, size_t n) override {
        ASSERT_LE(at + n, bytes.size());
        std::memcpy(bytes.data() + at, d, n);
        ++overwrites;
    }
};

TEST(PngFast, WrittenFilesAreLosslessForEveryFilterLevelAndBand) {
    for (bool alpha : {false, true}) {
        const Image pic = texture(29, 31, alpha, 4);
        for (int f = 0; f <= 5; ++f)
            for (const DeflaterLevel& d : kDeflaterLevels)
                for (size_t band : {size_t(1), size_t(200), size_t(1) << 20}) {
                    SCOPED_TRACE(std::to_string(alpha) + " filter " + std::to_string(f) + " " + nameOf(d) + " band " +
                                 std::to_string(band));
                    PngEncodeSettings s;
                    s.filter = PngFilter(f);
                    s.deflater = d.deflater;
                    s.level = d.level;
                    s.bandBytes = band;
                    const Bytes file = writePngRgb(pic, s);
                    EXPECT_TRUE(sameImage(pic, readPngWithLibpng(file.data(), file.size())));
                    const std::optional<Image> fast = readPngFast(file.data(), file.size());
                    ASSERT_TRUE(fast);
                    EXPECT_TRUE(sameImage(pic, *fast));
                }
    }
}

// Where bands meet: each case's picture at several band sizes and thread counts decodes to its
// pixels through libpng (which checks the Adler-32 of the joined stream) and the fast reader,
// gives the same bytes at every thread count, and the same bytes handed out piece by piece.
TEST(PngFast, BandJoinsAtEveryThreadCount) {
    struct Case {
        const char* name;
        int w, h;
        bool alpha;
        size_t bandBytes;
    } const cases[] = {
        {"one band holds the picture", 40, 30, false, size_t(1) << 16},
        {"one band, exactly a band of bytes", 40, 30, true, (40 * 4 + 1) * 30},
        {"band of two and a half rows", 50, 23, false, (50 * 3 + 1) * 5 / 2},
        {"band a byte short of a row", 50, 9, true, 50 * 4},
        {"1 x 1", 1, 1, false, size_t(1) << 20},
        {"1 x 1 in a one-byte band", 1, 1, true, 1},
        {"wider than a band: a row each", 700, 13, false, 1000},
        {"many bands, last one short", 64, 101, false, (64 * 3 + 1) * 4},
    };
    const int saved = threadCount();
    for (const Case& c : cases) {
        const Image pic = texture(c.w, c.h, c.alpha, uint32_t(c.w * 7 + c.h));
        for (const DeflaterLevel& d : {kDeflaterLevels[0], kDeflaterLevels[3], kDeflaterLevels[4], kDeflaterLevels[5]}) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(d));
            PngEncodeSettings s;
            s.deflater = d.deflater;
            s.level = d.level;
            s.bandBytes = c.bandBytes;
            const bool sameBytes = repeatsItsBytes(d);
            setThreadCount(1);
            const Bytes serial = writePngRgb(pic, s);
            for (int threads : {2, 3, 8}) {
                setThreadCount(threads);
                const Bytes whole = writePngRgb(pic, s);
                PieceOutput pieces;
                writePngRgb(pic, s, pieces);
                EXPECT_EQ(pieces.overwrites, 1);
                if (sameBytes) {
                    EXPECT_EQ(whole, serial) << threads << " threads";
                    EXPECT_EQ(pieces.bytes, serial) << threads << " threads, in pieces";
                } else {
                    EXPECT_TRUE(sameImage(pic, readPngWithLibpng(whole.data(), whole.size()))) << threads << " threads";
                    EXPECT_TRUE(sameImage(pic, readPngWithLibpng(pieces.bytes.data(), pieces.bytes.size())))
                        << threads << " threads, in pieces";
                }
            }
            setThreadCount(saved);
            EXPECT_TRUE(sameImage(pic, readPngWithLibpng(serial.data(), serial.size())));
            const std::optional<Image> fast = readPngFast(serial.data(), serial.size());
            ASSERT_TRUE(fast);
            EXPECT_TRUE(sameImage(pic, *fast));
            // zlib's own inflate over the joined stream, its checksum included.
            const size_t idat = 8 + 25 + 8;
            const size_t length = size_t(document::codec::be32(serial.data() + idat - 8));
            Bytes raw(size_t(c.h) * (size_t(c.w) * (c.alpha ? 4 : 3) + 1));
            uLongf rawSize = uLongf(raw.size());
            EXPECT_EQ(uncompress(raw.data(), &rawSize, serial.data() + idat, uLong(length)), Z_OK);
            EXPECT_EQ(size_t(rawSize), raw.size());
        }
    }
    setThreadCount(saved);
}

TEST(PngFast, SameBytesAtEveryThreadCount) {
    const Image pic = texture(300, 200, true, 5);
    for (const DeflaterLevel& d : kDeflaterLevels) {
        SCOPED_TRACE(nameOf(d));
        PngEncodeSettings s = defaultPngSettings();
        s.deflater = d.deflater;
        s.level = d.level;
        s.bandBytes = 4000;  // 4 rows a band: many bands to share out
        const int saved = threadCount();
        setThreadCount(1);
        const Bytes serial = writePngRgb(pic, s);
        setThreadCount(6);
        const Bytes parallel = writePngRgb(pic, s);
        setThreadCount(saved);
        if (repeatsItsBytes(d)) {
            EXPECT_EQ(serial, parallel);
        } else {
            EXPECT_TRUE(sameImage(pic, readPngWithLibpng(serial.data(), serial.size())));
            EXPECT_TRUE(sameImage(pic, readPngWithLibpng(parallel.data(), parallel.size())));
        }
        EXPECT_GT(serial.size(), 0u);
    }
}

// A PNG written to a file goes out band by band; the file holds the bytes encodeImage gives, for
// colour, alpha and 1-bit pictures, and over an older, longer file.
TEST(PngFast, FileWrittenInBandsHoldsTheEncodedBytes) {
    const std::string dir = scratchDir("png_stream");
    Image bw(37, 21, PixelFormat::Bw1);
    for (int y = 0; y < bw.height(); ++y)
        for (int x = 0; x < bw.width(); ++x) bw.row(y)[x] = uint8_t((x * y) % 3 == 0);
    const Image pictures[] = {texture(640, 480, false, 8), texture(333, 97, true, 9), bw};
    const int saved = threadCount();
    for (int threads : {1, 4}) {
        setThreadCount(threads);
        for (const Image& pic : pictures) {
            SCOPED_TRACE(std::to_string(pic.width()) + " x " + std::to_string(pic.height()) + ", " +
                         std::to_string(threads) + " threads");
            const std::string path = dir + "/out.png";
            document::writeImage(path, pic);
            std::string onDisk;
            ASSERT_TRUE(readFileBytes(path, onDisk));
            const Bytes encoded = document::encodeImage("png", pic);
            EXPECT_EQ(Bytes(onDisk.begin(), onDisk.end()), encoded);
            EXPECT_TRUE(sameImage(toBgr24(pic), toBgr24(document::readImage(path))));
        }
    }
    setThreadCount(saved);
}

TEST(PngFast, ExtraChunksFollowTheHeader) {
    const Image pic = texture(5, 4, false, 6);
    Bytes extra;
    const uint8_t text[] = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    appendPngChunk(extra, "tEXt", text, sizeof text);
    PngEncodeSettings s;
    s.extraChunks = &extra;
    const Bytes file = writePngRgb(pic, s);
    ASSERT_GT(file.size(), 33 + extra.size());
    EXPECT_TRUE(std::equal(extra.begin(), extra.end(), file.begin() + 33));
    EXPECT_TRUE(sameImage(pic, readPngWithLibpng(file.data(), file.size())));
    EXPECT_TRUE(sameImage(pic, decode("x.png", file)));
}

}  // namespace
}  // namespace vx::test
