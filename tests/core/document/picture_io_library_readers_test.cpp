// The readers built on giflib and libtiff, on files those libraries write in layouts our own
// writers never produce: several GIF frames, interlacing, grey and palette TIFFs.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <tiffio.h>

#include "core/base/file_util.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

int gifWrite(GifFileType* g, const GifByteType* d, int n) {
    auto* out = static_cast<Bytes*>(g->UserData);
    out->insert(out->end(), d, d + n);
    return n;
}

// Screen 4 x 4, palette red, green, blue, white; frame 1 is 2 x 2 at (1, 1) with index 3 as the
// transparent colour, frame 2 fills the screen with blue.
Bytes twoFrameGif(bool interlace, int screen = 4) {
    Bytes out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, gifWrite, &err);
    GifColorType cols[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, cols);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, screen, screen, 2, 0, map);
    const GifByteType gce[4] = {1, 0, 0, 3};
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    EGifPutImageDesc(g, 1, 1, 2, 2, interlace, nullptr);
    GifPixelType rows[2][2] = {{0, 1}, {3, 2}};
    // Interlaced rows go out in pass order; with 2 rows that is still row 0, then row 1.
    EGifPutLine(g, rows[0], 2);
    EGifPutLine(g, rows[1], 2);
    EGifPutImageDesc(g, 0, 0, 4, 4, false, nullptr);
    GifPixelType blue[4] = {2, 2, 2, 2};
    for (int y = 0; y < 4; ++y) EGifPutLine(g, blue, 4);
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

TEST(PictureIoLibraryReaders, GifFirstFrameOnItsScreenWithTransparency) {
    for (bool interlace : {false, true}) {
        const Image img = decode("a.gif", twoFrameGif(interlace));
        ASSERT_EQ(img.width(), 4);
        ASSERT_TRUE(img.hasAlpha());
        EXPECT_EQ(img.at(1, 1), rgb(255, 0, 0)) << interlace;
        EXPECT_EQ(img.at(2, 1), rgb(0, 255, 0));
        EXPECT_EQ(img.at(2, 2), rgb(0, 0, 255));
        EXPECT_EQ(img.alphaAt(1, 2), 0) << "the transparent index";
        EXPECT_EQ(img.alphaAt(0, 0), 0) << "outside the first frame";
        EXPECT_EQ(img.alphaAt(1, 1), 255);
    }
    // A screen of 0 x 0 grows to hold the first frame (at 1,1 and 2 x 2: 3 x 3).
    const Image grown = decode("b.gif", twoFrameGif(false, 0));
    EXPECT_EQ(grown.width(), 3);
    EXPECT_EQ(grown.height(), 3);
    EXPECT_EQ(grown.at(2, 1), rgb(0, 255, 0));
}

TEST(PictureIoLibraryReaders, GifInterlacedRowsLandInPlace) {
    // 1 x 5, row colours red, green, blue, white, red; interlaced order is rows 0, 4, 2, 1, 3.
    Bytes out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, gifWrite, &err);
    GifColorType cols[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, cols);
    EGifPutScreenDesc(g, 1, 5, 2, 0, map);
    EGifPutImageDesc(g, 0, 0, 1, 5, true, nullptr);
    const GifPixelType byRow[5] = {0, 1, 2, 3, 0};
    for (int y : {0, 4, 2, 1, 3}) {
        GifPixelType px = byRow[y];
        EGifPutLine(g, &px, 1);
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    const Image img = decode("i.gif", out);
    ASSERT_EQ(img.height(), 5);
    const Bgr expect[5] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255), rgb(255, 0, 0)};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(img.at(0, y), expect[y]) << "row " << y;
    EXPECT_FALSE(img.hasAlpha());
}

TEST(PictureIoLibraryReaders, GreyAndPaletteTiff) {
    const std::string dir = scratchDir("picture_io_tiff");
    {
        TIFF* t = TIFFOpen((dir + "/grey.tif").c_str(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3), TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1), TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        uint8_t row[3] = {0, 100, 255};
        TIFFWriteScanline(t, row, 0, 0);
        TIFFClose(t);
    }
    const Image g = document::readImage(dir + "/grey.tif");
    Image grey(3, 1);
    grey.set(0, 0, rgb(0, 0, 0)), grey.set(1, 0, rgb(100, 100, 100)), grey.set(2, 0, rgb(255, 255, 255));
    EXPECT_TRUE(sameImage(grey, g, "grey_tiff"));
    {
        TIFF* t = TIFFOpen((dir + "/pal.tif").c_str(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2), TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1), TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        std::vector<uint16_t> r(256, 0), gr(256, 0), b(256, 0);
        r[1] = 65535, b[2] = 65535;
        TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), gr.data(), b.data());
        uint8_t row[2] = {1, 2};
        TIFFWriteScanline(t, row, 0, 0);
        TIFFClose(t);
    }
    const Image p = document::readImage(dir + "/pal.tif");
    ASSERT_EQ(p.width(), 2);
    EXPECT_EQ(p.at(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(p.at(1, 0), rgb(0, 0, 255));
    EXPECT_FALSE(p.hasAlpha());
}

}  // namespace
}  // namespace vx::test
