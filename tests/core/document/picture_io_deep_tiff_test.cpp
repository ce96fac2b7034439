// TIFF samples wider than 8 bits, and floating-point ones, scaled to 8 bits: integers by
// v * 255 / max (negative signed values black), floating point over 0..1 or the file's own
// SMinSampleValue..SMaxSampleValue, clamped, NaN black.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/base/file_util.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

// Writes one-row TIFFs with libtiff, decodes them and checks the resulting pixels exactly. A
// Layout gives the tags, samples() packs typed numbers into raw bytes, and tiffOf() joins both
// into a finished file whose bytes go to decode(). The tests cover grey samples of several widths
// and kinds, then colour, alpha, separate planes and a tile, and lastly files cut short.
struct Layout {
    // The tests fill this struct by position in brace lists, so the order of the fields matters.
    // tiffOf() divides bps by 8 for tiles, so a tiled layout needs whole-byte samples.
    int bps, format, spp = 1, photo = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    // NaN stands for "do not write the tag", which leaves 0 free as a real lower bound, as in the
    // 0..1000 case.
    double smin = NAN, smax = NAN;
};

// A one-row TIFF of `width` pixels from raw native-endian sample bytes (per plane when separate).
Bytes tiffOf(const Layout& l, int width, const std::vector<Bytes>& planes, bool tiled = false) {
    const std::string path = scratchDir("deep_tiff") + "/t.tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(t, nullptr);
    // TIFFSetField is variadic, so nothing converts its arguments: the casts give each tag the
    // type libtiff reads. All tags are set before the first write, because libtiff sizes its
    // buffers from them.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(l.spp));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(l.bps));
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(l.format));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(l.photo));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(l.planar));
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    if (!std::isnan(l.smin)) TIFFSetField(t, TIFFTAG_SMINSAMPLEVALUE, l.smin);
    if (!std::isnan(l.smax)) TIFFSetField(t, TIFFTAG_SMAXSAMPLEVALUE, l.smax);
    // RGB accounts for three samples only; ExtraSamples tells a reader that the fourth is alpha
    // not multiplied into the colours.
    if (l.spp == 4) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (tiled) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(t, TIFFTAG_TILELENGTH, 16u);
        // A tile is stored whole even when the picture is smaller, with zeros as padding: one
        // 64-bit sample per pixel takes 16 * 16 * 8 = 2048 bytes, of which a 3-pixel row fills 24.
        // The flat copy works because there is a single row of at most 16 pixels; a second row
        // would have to start at the tile's own stride.
        Bytes tile(size_t(16) * 16 * l.spp * (l.bps / 8), 0);
        std::memcpy(tile.data(), planes[0].data(), planes[0].size());
        EXPECT_GE(TIFFWriteTile(t, tile.data(), 0, 0, 0, 0), 0);
    } else {
        for (size_t p = 0; p < planes.size(); ++p) {
            // TIFFWriteScanline takes a non-const buffer and may alter it, so it gets a copy. The
            // index p is the plane number, and stays 0 for interleaved data.
            Bytes row = planes[p];
            EXPECT_GE(TIFFWriteScanline(t, row.data(), 0, uint16_t(p)), 0);
        }
    }
    // Closing flushes the compressed data and writes the directory, so the file can be read back
    // only after this.
    TIFFClose(t);
    std::string s;
    EXPECT_TRUE(readFileBytes(path, s, size_t(1) << 20));
    return Bytes(s.begin(), s.end());
}

// T must be named by the caller, since it sets the sample width. Bytes keep the machine's order,
// which is also what TIFFOpen writes in mode "w".
template <typename T>
Bytes samples(std::initializer_list<T> v) {
    Bytes b(v.size() * sizeof(T));
    size_t i = 0;
    for (T x : v) std::memcpy(b.data() + sizeof(T) * i++, &x, sizeof(T));
    return b;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2^64 - 1 divides evenly by 255, so kU64Max / 255 is exactly one grey level. Full white times 255
// does not fit in 64 bits, so this value also catches a scaling that wraps.
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

TEST(PictureIoDeepTiff, GreySamplesOfEveryWidthAndKind) {
    struct Case {
        const char* what;
        Layout layout;
        Bytes row;
        std::vector<int> grey;  // expected 8-bit grey per pixel
    };
    // Each row holds four samples and four greys, as the loop below assumes. With white as zero
    // the scaled value is inverted: 2147483648 gives 128, then 255 - 128 = 127.
    const Case cases[] = {
        {"uint16", {16, SAMPLEFORMAT_UINT}, samples<uint16_t>({0, 65535, 32768, 257}), {0, 255, 128, 1}},
        {"uint32", {32, SAMPLEFORMAT_UINT}, samples<uint32_t>({0, 4294967295u, 2147483648u, 16843009u}), {0, 255, 128, 1}},
        {"uint64", {64, SAMPLEFORMAT_UINT}, samples<uint64_t>({0, kU64Max, uint64_t(1) << 63, kU64Max / 255}), {0, 255, 128, 1}},
        // 16384 * 255 / 32767 = 127.504: 128; negative values are black.
        {"int16", {16, SAMPLEFORMAT_INT}, samples<int16_t>({-5, 32767, 16384, 0}), {0, 255, 128, 0}},
        {"int32", {32, SAMPLEFORMAT_INT}, samples<int32_t>({INT32_MIN, INT32_MAX, 1 << 30, 8421504}), {0, 255, 128, 1}},
        {"int64", {64, SAMPLEFORMAT_INT}, samples<int64_t>({-1, INT64_MAX, int64_t(1) << 62, 0}), {0, 255, 128, 0}},
        // 0.5 * 255 = 127.5, rounded half to even: 128; 0.25 * 255 = 63.75: 64; out of range clamps.
        {"float32", {32, SAMPLEFORMAT_IEEEFP}, samples<float>({0.5f, 1.0f, -1.0f, 2.0f}), {128, 255, 0, 255}},
        {"float64", {64, SAMPLEFORMAT_IEEEFP}, samples<double>({0.25, kNaN, 0.0, 1.0 / 255}), {64, 0, 0, 1}},
        // Halves: 1.0 is 0x3C00, 0.5 is 0x3800, 0.25 is 0x3400, -2 is 0xC000.
        {"float16", {16, SAMPLEFORMAT_IEEEFP}, samples<uint16_t>({0x3C00, 0x3800, 0x3400, 0xC000}), {255, 128, 64, 0}},
        // The file's own range: 0..1000 (250 is a quarter, 63.75: 64).
        {"float64 ranged", {64, SAMPLEFORMAT_IEEEFP, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, 0, 1000},
         samples<double>({250, 1000, 500, -3}), {64, 255, 128, 0}},
        {"uint32 white is zero", {32, SAMPLEFORMAT_UINT, 1, PHOTOMETRIC_MINISWHITE}, samples<uint32_t>({0, 4294967295u, 2147483648u, 0}),
         {255, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        const Image img = decode("g.tif", tiffOf(c.layout, 4, {c.row}));
        // Stops the test on a wrong width, before the loop reads columns that may not exist.
        ASSERT_EQ(img.width(), 4) << c.what;
        for (int x = 0; x < 4; ++x) {
            const int g = c.grey[size_t(x)];
            EXPECT_EQ(img.at(x, 0), rgb(g, g, g)) << c.what << " pixel " << x;
        }
        EXPECT_FALSE(img.hasAlpha()) << c.what;
    }
}

TEST(PictureIoDeepTiff, ColourAlphaPlanesAndTiles) {
    // RGB 64-bit floats, interleaved: (0, 0.5, 1) and (1, 0.25, 0).
    const Image rgb64 = decode("c.tif", tiffOf({64, SAMPLEFORMAT_IEEEFP, 3, PHOTOMETRIC_RGB}, 2,
                                               {samples<double>({0, 0.5, 1, 1, 0.25, 0})}));
    EXPECT_EQ(rgb64.at(0, 0), rgb(0, 128, 255));
    EXPECT_EQ(rgb64.at(1, 0), rgb(255, 64, 0));
    // RGBA 32-bit floats: the extra sample is straight alpha.
    const Image rgba = decode("a.tif", tiffOf({32, SAMPLEFORMAT_IEEEFP, 4, PHOTOMETRIC_RGB}, 2,
                                              {samples<float>({1, 0, 0, 0.5f, 0, 1, 0, 1})}));
    ASSERT_TRUE(rgba.hasAlpha());
    // Red stays 255 beside an alpha of 0.5 (128); multiplying the colour by alpha would give 128
    // here.
    EXPECT_EQ(rgba.at(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(rgba.alphaAt(0, 0), 128);
    EXPECT_EQ(rgba.alphaAt(1, 0), 255);
    // Separate planes of 32-bit integers: red, green and blue each in their own plane.
    const Image planar = decode("p.tif", tiffOf({32, SAMPLEFORMAT_UINT, 3, PHOTOMETRIC_RGB, PLANARCONFIG_SEPARATE}, 2,
                                                {samples<uint32_t>({4294967295u, 0}), samples<uint32_t>({0, 4294967295u}),
                                                 samples<uint32_t>({0, 2147483648u})}));
    EXPECT_EQ(planar.at(0, 0), rgb(255, 0, 0));
    // The second pixel takes the second value of each plane: 0, the maximum and 2^31, hence 0, 255
    // and 128.
    EXPECT_EQ(planar.at(1, 0), rgb(0, 255, 128));
    // A 16 x 16 tile holding a 3 x 1 picture of 64-bit integers.
    const Image tiled = decode("t.tif", tiffOf({64, SAMPLEFORMAT_UINT}, 3, {samples<uint64_t>({kU64Max, 0, uint64_t(1) << 63})}, true));
    // The width is the picture's 3, not the tile's 16: padding must not show.
    ASSERT_EQ(tiled.width(), 3);
    EXPECT_EQ(tiled.at(0, 0), rgb(255, 255, 255));
    EXPECT_EQ(tiled.at(1, 0), rgb(0, 0, 0));
    EXPECT_EQ(tiled.at(2, 0), rgb(128, 128, 128));
}

TEST(PictureIoDeepTiff, CutDataIsRefused) {
    Bytes f = tiffOf({64, SAMPLEFORMAT_IEEEFP, 3, PHOTOMETRIC_RGB}, 4, {samples<double>({0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1})});
    // Twelve bytes hold the 8-byte header and four more, too few for any directory; the other two
    // cuts remove half the file and only its last 20 bytes.
    for (size_t keep : {f.size() / 2, f.size() - 20, size_t(12)}) {
        const Bytes cut(f.begin(), f.begin() + long(keep));
        // A partly decoded picture or an exception of an unrelated type fails here too.
        EXPECT_THROW(decode("cut.tif", cut), document::ImageIoError) << keep;
    }
}

}  // namespace
}  // namespace vx::test
