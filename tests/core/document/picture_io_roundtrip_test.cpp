// Writing every format and reading it back; the JPEG parameters; failed writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/file_util.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::encodeImage;
using document::ImageIoError;
using document::JpegParams;

// Alpha runs over the whole byte range so that a reader or writer that rounds or drops levels
// shows up: in the 13 x 9 picture used below, pixel (0, 0) gets 0 and (6, 3) gets 222 + 33 = 255;
// larger sums wrap at 256.
Image withAlpha(Image img) {
    img.ensureAlpha();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.alphaRow(y)[x] = uint8_t((x * 37 + y * 11) & 255);
    return img;
}

// Cells two pixels wide and one high, shifted on every other row: row 0 starts 0 0 1 1, row 1
// starts 1 1 0 0. Swapped bits, inverted colours and mixed-up rows all change the picture.
Image bwImage(int w, int h) {
    Image img(w, h, PixelFormat::Bw1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setBit(x, y, ((x / 2) ^ y) & 1);
    return img;
}

// The 24-bit black/white picture a 1-bit one reads back as.
Image bwAs24(const Image& bw) {
    // A set bit is white and a clear one black; the round trips below rely on this polarity.
    Image out(bw.width(), bw.height());
    for (int y = 0; y < bw.height(); ++y)
        for (int x = 0; x < bw.width(); ++x) out.set(x, y, bw.bit(x, y) ? rgb(255, 255, 255) : rgb(0, 0, 0));
    return out;
}

struct LosslessCase {
    const char* ext;
    bool alpha;  // the format keeps alpha
};

class LosslessRoundTrip : public ::testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessRoundTrip, ExactPixelsAlphaAndBlackWhite) {
    const std::string ext = GetParam().ext;
    // Odd sizes catch row padding mistakes.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 3}, std::pair{37, 23}}) {
        // The seed depends on the width only, so a given size gives the same noise on every run.
        const Image src = noiseImage(w, h, 7 + w);
        const Image back = decode("x." + ext, encodeImage(ext, src));
        EXPECT_TRUE(sameImage(src, back, ext + "_rgb")) << w << " x " << h;
        EXPECT_FALSE(back.hasAlpha()) << "an opaque picture must not gain an alpha plane";
    }
    // 19 pixels do not fill a whole number of bytes, so the last byte of a packed 1-bit row is
    // partly unused and must not leak into the picture.
    const Image bw = bwImage(19, 5);
    EXPECT_TRUE(sameImage(bwAs24(bw), decode("x." + ext, encodeImage(ext, bw)), ext + "_bw"));
    if (GetParam().alpha) {
        const Image src = withAlpha(noiseImage(13, 9, 3));
        const Image back = decode("x." + ext, encodeImage(ext, src));
        EXPECT_TRUE(sameImage(src, back, ext + "_alpha"));
    }
}

// The extension doubles as the test's name, so each must be unique and made of letters and digits
// only, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(PictureIo, LosslessRoundTrip,
                         ::testing::Values(LosslessCase{"png", true}, LosslessCase{"bmp", true}, LosslessCase{"tif", true},
                                           LosslessCase{"tiff", true}, LosslessCase{"dib", true}),
                         [](const auto& info) { return std::string(info.param.ext); });

TEST(PictureIoGif, FewColoursKeptExactWithTransparency) {
    // 200 distinct colours: at most 256, so the palette is exact.
    Image src(20, 10);
    // Red depends on the column alone and green on the row alone, so no two pixels share a colour.
    // The largest values, 228, 225 and 171, fit a byte.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) src.set(x, y, rgb(x * 12, y * 25, (x * y) & 255));
    EXPECT_TRUE(sameImage(src, decode("a.gif", encodeImage("gif", src)), "gif_exact"));

    // Alpha below 128 becomes the transparent index, at and above it opaque.
    Image t = src;
    t.ensureAlpha();
    // The three alphas sit on both sides of the threshold: 0 and 127 must come back as 0, 128 as
    // 255, since a GIF pixel is either transparent or opaque.
    t.alphaRow(0)[0] = 0;
    t.alphaRow(0)[1] = 127;
    t.alphaRow(0)[2] = 128;
    const Image back = decode("a.gif", encodeImage("gif", t));
    ASSERT_TRUE(back.hasAlpha());
    EXPECT_EQ(back.alphaAt(0, 0), 0);
    EXPECT_EQ(back.alphaAt(1, 0), 0);
    EXPECT_EQ(back.alphaAt(2, 0), 255);
    // The transparent index takes one palette entry beside at most 200 colours, which still fits
    // 256, so opaque pixels stay exact.
    EXPECT_EQ(back.at(2, 0), src.at(2, 0));
    EXPECT_EQ(back.at(5, 5), src.at(5, 5));
}

TEST(PictureIoGif, ManyColoursReducedDeterministically) {
    const Image src = noiseImage(64, 48, 11);  // ~3000 colours
    const auto a = encodeImage("gif", src), b = encodeImage("gif", src);
    EXPECT_EQ(a, b);
    const Image back = decode("a.gif", a);
    ASSERT_EQ(back.width(), 64);
    // Median cut on white noise: every pixel within a box of the 256; a smooth picture does far better.
    const Image ramp = rampImage(64, 48);
    const Image rback = decode("r.gif", encodeImage("gif", ramp));
    // Sums the error over every colour byte; the limit below is a mean of 12 levels over 64 * 48 *
    // 3 = 9216 samples, so single pixels may be further off.
    long err = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x) err += std::abs(int(ramp.row(y)[x]) - int(rback.row(y)[x]));
    EXPECT_LT(double(err) / (64 * 48 * 3), 12.0);
    EXPECT_LE(maxDiff(src, back), 160);
}

// A smooth picture: JPEG at quality 90 stays within a few levels of it.
Image gradient(int w, int h) {
    // The channels stay within a byte only up to 64 columns and 52 rows: at 64 x 48 red ends at
    // 252, green at 235, and blue runs from 81 to 191.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, rgb(x * 4, y * 5, 128 + (x - y)));
    return img;
}

TEST(PictureIoJpeg, RoundTripCloseAndParametersHaveEffect) {
    const Image src = gradient(64, 48);
    // The parameters are quality, smoothing and optimal tables, in that order; each comparison
    // below changes one of them and keeps the other two.
    const auto q90 = encodeImage("jpg", src, JpegParams{90, 0, false});
    const Image back = decode("x.jpg", q90);
    ASSERT_EQ(back.width(), 64);
    ASSERT_EQ(back.height(), 48);
    EXPECT_LE(maxDiff(src, back), 12);
    // Quality: lower quality, smaller file.
    const auto q20 = encodeImage("jpeg", src, JpegParams{20, 0, false});
    EXPECT_LT(q20.size(), q90.size());
    // Optimal Huffman tables: same pixels, fewer bytes.
    const auto q90opt = encodeImage("jpg", src, JpegParams{90, 0, true});
    EXPECT_LT(q90opt.size(), q90.size());
    // Huffman coding is lossless, so other tables change the size of the file but not the
    // coefficients the pixels are decoded from.
    EXPECT_TRUE(sameImage(back, decode("y.jpg", q90opt), "optimal_same_pixels"));
    // Smoothing filters the input, so the decoded pixels change.
    const Image noisy = noiseImage(32, 32, 5);
    const Image s0 = decode("a.jpg", encodeImage("jpg", noisy, JpegParams{95, 0, true}));
    const Image s80 = decode("b.jpg", encodeImage("jpg", noisy, JpegParams{95, 80, true}));
    EXPECT_GT(maxDiff(s0, s80), 10);
    // Out-of-range values are clamped, not refused.
    EXPECT_FALSE(encodeImage("jpe", src, JpegParams{0, 200, false}).empty());
}

TEST(PictureIoJpeg, BlackWhiteWrittenAsBlackAndWhite) {
    Image bw(16, 16, PixelFormat::Bw1);
    // The edge at x = 8 falls between two 8 x 8 JPEG blocks, so each block is one flat colour and
    // no ringing blurs the comparison.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) bw.setBit(x, y, x >= 8);
    const Image back = decode("x.jfif", encodeImage("jfif", bw, JpegParams{100, 0, true}));
    EXPECT_LE(maxDiff(bwAs24(bw), back), 8);
}

TEST(PictureIoFiles, WriteByExtensionAndFailuresKeepTheOldFile) {
    const std::string dir = scratchDir("picture_io_write");
    const Image img = rampImage(8, 6);
    for (const char* name : {"a.PNG", "b.Jpg", "c.bmp", "d.gif", "e.TIF"}) {
        const std::string path = dir + "/" + name;
        document::writeImage(path, img);
        const Image back = document::readImage(path);
        EXPECT_EQ(back.width(), 8) << name;
    }
    // A failed write (unknown type, unwritable folder) leaves the existing file as it was.
    const std::string keep = dir + "/keep.png";
    document::writeImage(keep, img);
    std::string before;
    ASSERT_TRUE(readFileBytes(keep, before));
    EXPECT_THROW(document::writeImage(dir + "/x.xyz", img), ImageIoError);
    EXPECT_THROW(document::writeImage(dir + "/noext", img), ImageIoError);
    EXPECT_THROW(document::writeImage(dir + "/missing/sub/x.png", img), ImageIoError);
    // Of these four failures only this one aims at the existing file itself, so it must be refused
    // before that file is touched.
    EXPECT_THROW(document::writeImage(keep, Image()), ImageIoError);  // nothing to write
    std::string after;
    ASSERT_TRUE(readFileBytes(keep, after));
    EXPECT_EQ(before, after);
    // Caught by hand because EXPECT_THROW checks the type of the exception but not its message.
    try {
        document::writeImage(dir + "/missing/x.png", img);
        FAIL();
    } catch (const ImageIoError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/x.png"), std::string::npos) << "the message names the file";
    }
    // Without write permission on the folder no entry can be created or renamed in it, though
    // existing files can still be opened. The expected error therefore depends on the writer
    // needing a new entry beside the old file.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (!std::ofstream(dir + "/probe")) {  // not root: the folder really is read-only
        EXPECT_THROW(document::writeImage(keep, noiseImage(3, 3, 1)), ImageIoError);
        ASSERT_TRUE(readFileBytes(keep, after));
        EXPECT_EQ(before, after);
    }
    // Write permission has to come back, or nothing in the folder could be replaced or removed
    // afterwards.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

TEST(PictureIoFiles, ExtensionLists) {
    for (const char* e : {"jpg", "jpeg", "jpe", "jfif", "png", "bmp", "gif", "tif", "tiff"})
        EXPECT_TRUE(document::canWriteExtension(e)) << e;
    // The first three can be read but not written, so the two lists must not be merged; an empty
    // extension is refused too.
    for (const char* e : {"pcx", "ico", "psd", "xyz", ""}) EXPECT_FALSE(document::canWriteExtension(e)) << e;
    for (const char* e : {"tif", "gif", "jpg", "pcx", "bmp", "ico", "cur", "png", "tga", "pbm", "pgm", "ppm", "pxm",
                          "wbmp", "jp2", "j2k", "jpc", "dcx", "psd", "cr2", "nef", "arw", "dng", "orf", "rw2", "raf", "pef",
                          "wmf", "avi", "mpg", "mpeg", "wmv", "webp", "heic", "heif", "avif", "jxl"})
        EXPECT_TRUE(document::canReadExtension(e)) << e;
    for (const char* e : {"emf", "txt"}) EXPECT_FALSE(document::canReadExtension(e)) << e;
    const auto r = document::readableExtensions(), w = document::writableExtensions();
    // The order of both lists is part of what is checked: tif comes first in each.
    EXPECT_EQ(r.front(), "tif");
    EXPECT_EQ(w.front(), "tif");
}

}  // namespace
}  // namespace vx::test
