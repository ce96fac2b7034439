// readImageSize: the size a header declares, for files the program wrote, headers made by hand
// (huge, odd or broken), misnamed files and formats it does not know.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/file_util.h"
#include "core/document/picture_io.h"
#include "core/document/picture_size.h"
#include "support/test_support.h"

namespace vx::document {

void PrintTo(const PictureSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

namespace {

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string be16(uint32_t v) { return {char(v >> 8), char(v)}; }
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string zeros(size_t n) { return std::string(n, '\0'); }

std::string pngHeader(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + "\x08\x02" + zeros(3) + zeros(4);
}
// SOI, one APPn segment of `appBytes` payload, then a baseline frame header.
std::string jpegHeader(uint32_t w, uint32_t h, size_t appBytes) {
    std::string s = "\xFF\xD8";
    s += "\xFF\xE1" + be16(uint32_t(appBytes + 2)) + std::string(appBytes, 'x');
    s += "\xFF\xFF";  // a fill byte before the next marker
    s += "\xFF\xC0" + be16(17) + "\x08" + be16(h) + be16(w) + "\x03" + zeros(9);
    return s;
}
std::string bmpHeader(uint32_t headerSize, int32_t w, int32_t h) {
    std::string s = "BM" + zeros(12) + le32(headerSize);
    if (headerSize == 12) return s + le16(uint32_t(w)) + le16(uint32_t(h)) + zeros(4);
    return s + le32(uint32_t(w)) + le32(uint32_t(h)) + zeros(headerSize - 12);
}
// Screen w x h, no colour table, one comment extension, then a frame at (x, y) of fw x fh.
std::string gifHeader(uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t fw, uint32_t fh) {
    return "GIF89a" + le16(w) + le16(h) + std::string("\0\0\0", 3) + "\x21\xFE\x03" + "abc" + std::string(1, '\0') + "\x2C" +
           le16(x) + le16(y) + le16(fw) + le16(fh) + std::string(1, '\0');
}
std::string tiffHeader(bool little, uint32_t w, uint32_t h) {
    auto u16 = [&](uint32_t v) { return little ? le16(v) : be16(v); };
    auto u32 = [&](uint32_t v) { return little ? le32(v) : be32(v); };
    std::string s = little ? std::string("II*\0", 4) : std::string("MM\0*", 4);
    s += u32(8) + u16(3);
    s += u16(256) + u16(4) + u32(1) + u32(w);                    // ImageWidth, LONG
    s += u16(257) + u16(3) + u32(1) + u16(h) + u16(0);           // ImageLength, SHORT
    s += u16(259) + u16(3) + u32(1) + u16(1) + u16(0);           // Compression
    return s + u32(0);
}

std::string webpHeader(const char* chunk, const std::string& payload) {
    return "RIFF" + le32(uint32_t(12 + payload.size())) + "WEBP" + chunk + le32(uint32_t(payload.size())) + payload;
}
// A placeable metafile header: the frame in units and the units per inch.
std::string wmfHeader(int left, int top, int right, int bottom, int inch) {
    return le32(0x9AC6CDD7) + le16(0) + le16(uint32_t(left)) + le16(uint32_t(top)) + le16(uint32_t(right)) +
           le16(uint32_t(bottom)) + le16(uint32_t(inch)) + zeros(6);
}

struct SizeCase {
    const char* name;
    const char* file;
    std::string bytes;
    std::optional<PictureSize> expected;
};
class HeaderSizes : public ::testing::TestWithParam<SizeCase> {};
TEST_P(HeaderSizes, AreReadWithoutDecoding) {
    const SizeCase& c = GetParam();
    const std::string path = test::scratchDir(std::string("picture_size_") + c.name) + "/" + c.file;
    ASSERT_TRUE(writeFileAtomically(path, c.bytes));
    EXPECT_EQ(readImageSize(path), c.expected);
}
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
using S = PictureSize;
INSTANTIATE_TEST_SUITE_P(
    PictureSize, HeaderSizes,
    ::testing::Values(
        SizeCase{"png_huge", "a.png", pngHeader(100000, 100000), S{100000, 100000}},
        SizeCase{"png_largest", "a.png", pngHeader(UINT32_MAX, 2), S{UINT32_MAX, 2}},
        SizeCase{"png_zero_width", "a.png", pngHeader(0, 5), std::nullopt},
        SizeCase{"png_truncated", "a.png", pngHeader(10, 10).substr(0, 20), std::nullopt},
        SizeCase{"png_without_ihdr_first", "a.png", std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "tEXt" + zeros(17), std::nullopt},
        SizeCase{"jpeg_after_a_large_app_segment", "a.jpg", jpegHeader(6000, 4000, 65000), S{6000, 4000}},
        SizeCase{"jpeg_scan_before_frame", "a.jpg", "\xFF\xD8\xFF\xDA" + be16(8) + zeros(20), std::nullopt},
        SizeCase{"jpeg_segment_past_the_end", "a.jpg", "\xFF\xD8\xFF\xE1" + be16(60000) + zeros(10), std::nullopt},
        SizeCase{"bmp_bottom_up", "a.bmp", bmpHeader(40, 300, 200), S{300, 200}},
        SizeCase{"bmp_top_down", "a.bmp", bmpHeader(40, 300, -200), S{300, 200}},
        SizeCase{"bmp_v5_int_min_height", "a.bmp", bmpHeader(124, 7, INT32_MIN), S{7, 2147483648u}},
        SizeCase{"bmp_os2", "a.bmp", bmpHeader(12, 65535, 3), S{65535, 3}},
        SizeCase{"bmp_negative_width", "a.bmp", bmpHeader(40, -3, 2), std::nullopt},
        SizeCase{"bmp_unknown_header", "a.bmp", bmpHeader(100, 3, 2), std::nullopt},
        SizeCase{"gif_frame_grows_the_screen", "a.gif", gifHeader(1, 1, 10, 10, 50, 40), S{60, 50}},
        SizeCase{"gif_frame_inside_the_screen", "a.gif", gifHeader(640, 480, 0, 0, 10, 10), S{640, 480}},
        SizeCase{"gif_no_frame", "a.gif", "GIF89a" + le16(5) + le16(5) + std::string("\0\0\0;", 4), std::nullopt},
        SizeCase{"tiff_little_endian", "a.tif", tiffHeader(true, 70000, 300), S{70000, 300}},
        SizeCase{"tiff_big_endian", "a.tif", tiffHeader(false, 12, 34), S{12, 34}},
        SizeCase{"tiff_directory_past_the_end", "a.tif", std::string("II*\0", 4) + le32(1u << 30), std::nullopt},
        SizeCase{"psd", "a.psd", "8BPS" + be16(1) + zeros(6) + be16(3) + be32(30000) + be32(40000) + be16(8) + be16(3),
                 S{40000, 30000}},
        // Canvas sizes less one, 24 bits each; 14 bits each less one after the 0x2F signature; the
        // key frame's 14-bit sizes after its start code.
        SizeCase{"webp_extended", "a.webp", webpHeader("VP8X", zeros(4) + "\x3F\x42\x0F" + "\x0F\x27\x00"), S{1000000, 10000}},
        SizeCase{"webp_lossless", "a.webp", webpHeader("VP8L", "\x2F" + le32(1999 | (2999u << 14)) + zeros(4)), S{2000, 3000}},
        SizeCase{"webp_lossy", "a.webp", webpHeader("VP8 ", zeros(3) + "\x9D\x01\x2A" + le16(640) + le16(480)), S{640, 480}},
        SizeCase{"webp_lossless_bad_signature", "a.webp", webpHeader("VP8L", "\x2E" + zeros(8)), std::nullopt},
        // 1000 x 500 units at 1440 per inch: 50 x 25 pixels at 72 dpi; a frame drawn right to left.
        SizeCase{"wmf_twips", "a.wmf", wmfHeader(0, 0, 1000, 500, 1440), S{50, 25}},
        SizeCase{"wmf_reversed_frame", "a.wmf", wmfHeader(100, 50, 0, 0, 72), S{100, 50}},
        SizeCase{"wmf_no_inch", "a.wmf", wmfHeader(0, 0, 10, 10, 0), std::nullopt},
        SizeCase{"ppm_with_comments", "a.ppm", "P6\n# made by hand\n 12\t34\n255\n" + zeros(12 * 34 * 3), S{12, 34}},
        SizeCase{"pgm_no_height", "a.pgm", "P5\n12\n", std::nullopt},
        // The bytes decide, as they do for readImage: a PNG named .tga or .nef, a JPEG named .png.
        SizeCase{"png_named_tga", "a.tga", pngHeader(3, 4), S{3, 4}},
        SizeCase{"png_named_raw", "a.nef", pngHeader(3, 4), S{3, 4}},
        SizeCase{"jpeg_named_png", "a.png", jpegHeader(5, 6, 10), S{5, 6}},
        SizeCase{"ppm_signature_in_a_targa", "a.tga", "P6\n12 34\n255\n", std::nullopt},
        SizeCase{"pcx_not_known", "a.pcx", "\x0A\x05\x01\x08" + zeros(124), std::nullopt},
        SizeCase{"empty", "a.png", "", std::nullopt},
        SizeCase{"text", "a.png", "not a picture at all", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureSize, AgreesWithTheReaderOnWrittenFiles) {
    const std::string dir = test::scratchDir("picture_size_written");
    for (const char* ext : {"png", "jpg", "bmp", "gif", "tif"}) {
        SCOPED_TRACE(ext);
        const std::string path = dir + "/p." + ext;
        writeImage(path, test::rampImage(37, 21));
        const Image img = readImage(path);
        EXPECT_EQ(readImageSize(path), (PictureSize{uint32_t(img.width()), uint32_t(img.height())}));
    }
    EXPECT_EQ(readImageSize(dir + "/missing.png"), std::nullopt);
    EXPECT_EQ(readImageSize(dir), std::nullopt);  // a folder
}

TEST(PictureSize, AHeaderBuiltToBeWalkedIsGivenUp) {
    // Tens of thousands of one-byte comment blocks before the frame: the walk stops at its read
    // limit instead of following them all.
    std::string gif = "GIF89a" + le16(4) + le16(4) + std::string("\0\0\0", 3) + "\x21\xFE";
    for (int i = 0; i < 50000; ++i) gif += "\x01x";
    gif += std::string(1, '\0') + "\x2C" + le16(0) + le16(0) + le16(4) + le16(4) + std::string(1, '\0');
    const std::string path = test::scratchDir("picture_size_walk") + "/a.gif";
    ASSERT_TRUE(writeFileAtomically(path, gif));
    EXPECT_EQ(readImageSize(path), std::nullopt);
}

}  // namespace
}  // namespace vx::document
