// Reduced reads for previews and thumbnails: a JPEG comes back as libjpeg's own 1/2, 1/4 or 1/8
// decoding, the largest reduction that still covers the size asked for, upright; every other
// format, and a JPEG asked for more than a reduction gives, comes back as the whole read does.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <fstream>

#include "core/document/exif_jpeg.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::readImage;
using document::readImageScaled;

// libjpeg's decoding at 1/denom, B,G,R, without our reader.
Image libjpegScaled(const Bytes& file, unsigned denom) {
    jpeg_decompress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&c, TRUE);
    c.scale_num = 1;
    c.scale_denom = denom;
    c.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&c);
    Image img(int(c.output_width), int(c.output_height));
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = img.row(int(c.output_scanline));
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return img;
}

// "Exif\0\0" + little-endian TIFF holding only the orientation.
Bytes withOrientation(const Bytes& jpeg, int orientation) {
    Bytes p;
    append(p, std::string("Exif\0\0II", 8));
    le16(p, 42), le32(p, 8), le16(p, 1);
    le16(p, 0x0112), le16(p, 3), le32(p, 1), le16(p, uint32_t(orientation)), le16(p, 0);
    le32(p, 0);
    Bytes out{0xFF, 0xD8, 0xFF, 0xE1};
    be16(out, uint32_t(p.size() + 2));
    out.insert(out.end(), p.begin(), p.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::string saved(const std::string& name, const Bytes& b) {
    const std::string path = scratchDir("picture_io_scaled") + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path;
}

TEST(PictureIoScaled, JpegTakesTheLargestReductionThatCovers) {
    const Bytes file = document::encodeImage("jpg", rampImage(64, 48));
    const std::string path = saved("ramp.jpg", file);
    struct Case {
        int minW, minH;
        unsigned denom;  // 1: the whole read
        int w, h;
    } const cases[] = {
        {1, 1, 8, 8, 6},    {8, 6, 8, 8, 6},    {9, 6, 4, 16, 12}, {8, 7, 4, 16, 12},
        {20, 20, 2, 32, 24}, {33, 10, 1, 64, 48}, {500, 400, 1, 64, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minW) + " x " + std::to_string(c.minH));
        const Image got = readImageScaled(path, c.minW, c.minH);
        EXPECT_EQ(got.width(), c.w);
        EXPECT_EQ(got.height(), c.h);
        EXPECT_TRUE(sameImage(c.denom == 1 ? readImage(path) : libjpegScaled(file, c.denom), got));
    }
}

TEST(PictureIoScaled, TheOrientationDecidesWhichSideIsWhich) {
    // Stored 64 x 32, shown turned (orientation 6) as 32 x 64.
    const Bytes file = withOrientation(document::encodeImage("jpg", rampImage(64, 32)), 6);
    const std::string path = saved("turned.jpg", file);
    document::PictureMeta meta;
    const Image got = readImageScaled(path, 4, 12, &meta);  // stored 12 x 4: 1/4 gives 16 x 8
    EXPECT_EQ(meta.orientation, 6);
    EXPECT_EQ(got.width(), 8);
    EXPECT_EQ(got.height(), 16);
    EXPECT_TRUE(sameImage(document::exif::applyOrientation(libjpegScaled(file, 4), 6), got));
}

TEST(PictureIoScaled, OtherFormatsComeBackWhole) {
    const Image pic = rampImage(40, 30);
    for (const char* ext : {"png", "bmp", "tif"}) {
        SCOPED_TRACE(ext);
        const std::string path = saved(std::string("ramp.") + ext, document::encodeImage(ext, pic));
        EXPECT_TRUE(sameImage(pic, readImageScaled(path, 2, 2)));
    }
}

}  // namespace
}  // namespace vx::test
