// Our own readers on tiny hand-built files, and the libjpeg reader on grey and CMYK files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::encodeImage;

// Picture from rows of "rgb" triples, top row first.
Image picture(int w, int h, std::initializer_list<Bgr> px) {
    Image img(w, h);
    auto it = px.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, *it++);
    return img;
}

const Bgr R = rgb(255, 0, 0), G = rgb(0, 255, 0), B = rgb(0, 0, 255), K = rgb(0, 0, 0), W = rgb(255, 255, 255);

// A BMP with a 40-byte header; `palette` as R,G,B triples.
Bytes bmp(int w, int h, int bpp, int comp, const std::vector<Bgr>& palette, const Bytes& bits, const Bytes& masks = {}) {
    Bytes b{'B', 'M'};
    const uint32_t off = uint32_t(14 + 40 + masks.size() + palette.size() * 4);
    le32(b, uint32_t(off + bits.size()));
    le32(b, 0);
    le32(b, off);
    le32(b, 40), le32(b, uint32_t(w)), le32(b, uint32_t(h)), le16(b, 1), le16(b, uint32_t(bpp)), le32(b, uint32_t(comp));
    le32(b, uint32_t(bits.size())), le32(b, 2835), le32(b, 2835), le32(b, uint32_t(palette.size())), le32(b, 0);
    b.insert(b.end(), masks.begin(), masks.end());
    for (Bgr c : palette) b.insert(b.end(), {c.b, c.g, c.r, 0});
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

TEST(PictureIoReaders, Bmp) {
    // RLE8, bottom-up: the bottom row is 4 green, the top row red, blue, red, blue.
    const Bytes rle8{4, 1, 0, 0, 1, 0, 0, 3, 2, 0, 2, 0, 0, 1};
    EXPECT_TRUE(sameImage(picture(4, 2, {R, B, R, B, G, G, G, G}), decode("a.bmp", bmp(4, 2, 8, 1, {R, G, B}, rle8)), "rle8"));
    // RLE8 with a delta: the skipped pixel is transparent.
    const Image d = decode("d.bmp", bmp(3, 1, 8, 1, {R, G}, Bytes{1, 0, 0, 2, 1, 0, 1, 1, 0, 1}));
    ASSERT_TRUE(d.hasAlpha());
    EXPECT_EQ(d.at(0, 0), R);
    EXPECT_EQ(d.alphaAt(1, 0), 0);
    EXPECT_EQ(d.at(2, 0), G);
    EXPECT_EQ(d.alphaAt(2, 0), 255);
    // RLE4: a run alternates its two nibbles.
    EXPECT_TRUE(sameImage(picture(5, 1, {G, B, G, B, G}), decode("b.bmp", bmp(5, 1, 4, 2, {R, G, B}, Bytes{5, 0x12, 0, 1})), "rle4"));
    // 24-bit top-down (negative height), rows padded to 4 bytes.
    Bytes top = bmp(2, 2, 24, 0, {}, Bytes{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0});
    const int32_t minus2 = -2;
    std::memcpy(&top[22], &minus2, 4);
    EXPECT_TRUE(sameImage(picture(2, 2, {R, G, B, K}), decode("t.bmp", top), "topdown"));
    // 1-bit with its colour table, 4-bit, 16-bit 5-6-5 bit fields, 32-bit plain.
    EXPECT_TRUE(sameImage(picture(3, 1, {W, K, W}), decode("m.bmp", bmp(3, 1, 1, 0, {K, W}, Bytes{0xA0, 0, 0, 0})), "1bit"));
    EXPECT_TRUE(sameImage(picture(3, 1, {B, R, G}), decode("n.bmp", bmp(3, 1, 4, 0, {R, G, B}, Bytes{0x20, 0x10, 0, 0})), "4bit"));
    Bytes m565;
    le32(m565, 0xF800), le32(m565, 0x07E0), le32(m565, 0x001F);
    EXPECT_TRUE(sameImage(picture(2, 1, {R, rgb(0, 255, 255)}), decode("c.bmp", bmp(2, 1, 16, 3, {}, Bytes{0x00, 0xF8, 0xFF, 0x07}, m565)), "565"));
    // 16-bit without bit fields is 5-5-5.
    EXPECT_TRUE(sameImage(picture(1, 1, {R}), decode("e.bmp", bmp(1, 1, 16, 0, {}, Bytes{0x00, 0x7C, 0, 0})), "555"));
    const Image x32 = decode("f.bmp", bmp(1, 1, 32, 0, {}, Bytes{1, 2, 3, 0}));
    EXPECT_EQ(x32.at(0, 0), rgb(3, 2, 1));
    EXPECT_FALSE(x32.hasAlpha()) << "the fourth byte of a plain 32-bit bitmap is not alpha";
}

Bytes tgaHeader(int type, int w, int h, int depth, int desc, int cmapLen = 0, int cmapBits = 0) {
    Bytes b{0, uint8_t(cmapLen ? 1 : 0), uint8_t(type)};
    le16(b, 0), le16(b, uint32_t(cmapLen)), b.push_back(uint8_t(cmapBits));
    le32(b, 0), le16(b, uint32_t(w)), le16(b, uint32_t(h));
    b.push_back(uint8_t(depth)), b.push_back(uint8_t(desc));
    return b;
}

TEST(PictureIoReaders, Targa) {
    // RLE, bottom-up: a run of 3 red (bottom row), then a raw packet blue, green, white (top row).
    Bytes rle = tgaHeader(10, 3, 2, 24, 0);
    rle.insert(rle.end(), {0x82, 0, 0, 255, 0x02, 255, 0, 0, 0, 255, 0, 255, 255, 255});
    EXPECT_TRUE(sameImage(picture(3, 2, {B, G, W, R, R, R}), decode("a.tga", rle), "rle24"));
    // 32-bit top-down with 8 alpha bits.
    Bytes a32 = tgaHeader(2, 2, 1, 32, 0x28);
    a32.insert(a32.end(), {1, 2, 3, 128, 4, 5, 6, 255});
    const Image a = decode("b.tga", a32);
    ASSERT_TRUE(a.hasAlpha());
    EXPECT_EQ(a.at(0, 0), rgb(3, 2, 1));
    EXPECT_EQ(a.alphaAt(0, 0), 128);
    EXPECT_EQ(a.at(1, 0), rgb(6, 5, 4));
    // Colour-mapped, and 16-bit 5-5-5 RLE across a row end.
    Bytes cm = tgaHeader(1, 2, 1, 8, 0x20, 2, 24);
    cm.insert(cm.end(), {0, 0, 255, 255, 0, 0, 1, 0});
    EXPECT_TRUE(sameImage(picture(2, 1, {B, R}), decode("c.tga", cm), "cmap"));
    Bytes t16 = tgaHeader(10, 2, 2, 16, 0x20);
    t16.insert(t16.end(), {0x83, 0x00, 0x7C});  // 4 pixels of pure 5-bit red
    EXPECT_TRUE(sameImage(picture(2, 2, {R, R, R, R}), decode("d.tga", t16), "rle16"));
}

Bytes pcxHeader(int w, int h, int bpp, int planes, int bpl) {
    Bytes b(128, 0);
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = uint8_t(bpp);
    b[8] = uint8_t(w - 1), b[10] = uint8_t(h - 1);
    b[65] = uint8_t(planes), b[66] = uint8_t(bpl);
    return b;
}

TEST(PictureIoReaders, PcxAndDcx) {
    // 8-bit with the 256-colour table at the end: a run of 3 of index 5, then the pad byte.
    Bytes p8 = pcxHeader(3, 1, 8, 1, 4);
    p8.insert(p8.end(), {0xC3, 5, 1});
    p8.push_back(0x0C);
    Bytes pal(768, 0);
    pal[15] = 10, pal[16] = 20, pal[17] = 30;
    p8.insert(p8.end(), pal.begin(), pal.end());
    const Image expect8 = picture(3, 1, {rgb(10, 20, 30), rgb(10, 20, 30), rgb(10, 20, 30)});
    EXPECT_TRUE(sameImage(expect8, decode("a.pcx", p8), "pcx8"));
    // 24-bit as three planes; 200 needs the C1 escape.
    Bytes p24 = pcxHeader(2, 1, 8, 3, 2);
    p24.insert(p24.end(), {0xC1, 200, 20, 30, 40, 50, 60});
    EXPECT_TRUE(sameImage(picture(2, 1, {rgb(200, 30, 50), rgb(20, 40, 60)}), decode("b.pcx", p24), "pcx24"));
    // DCX: the magic, the page table, then the first page.
    Bytes dcx;
    le32(dcx, 0x3ADE68B1), le32(dcx, 12), le32(dcx, 0);
    dcx.insert(dcx.end(), p8.begin(), p8.end());
    EXPECT_TRUE(sameImage(expect8, decode("c.dcx", dcx), "dcx"));
}

TEST(PictureIoReaders, PnmAllSixAndWbmp) {
    auto s = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    EXPECT_TRUE(sameImage(picture(3, 2, {K, W, K, W, K, W}), decode("a.pbm", s("P1\n# comment\n3 2\n1 0 1\n0 1 0\n")), "p1"));
    EXPECT_TRUE(sameImage(picture(3, 1, {K, rgb(51, 51, 51), W}), decode("b.pgm", s("P2 3 1 1000\n0 200 1000\n")), "p2"));
    EXPECT_TRUE(sameImage(picture(1, 1, {rgb(255, 0, 128)}), decode("c.ppm", s("P3 1 1 255 255 0 128")), "p3"));
    Bytes p4 = s("P4\n3 1\n");
    p4.push_back(0xA0);
    EXPECT_TRUE(sameImage(picture(3, 1, {K, W, K}), decode("d.pbm", p4), "p4"));
    Bytes p5 = s("P5 2 1 65535\n");
    p5.insert(p5.end(), {0, 0, 0xFF, 0xFF});
    EXPECT_TRUE(sameImage(picture(2, 1, {K, W}), decode("e.pgm", p5), "p5_16bit"));
    Bytes p6 = s("P6 1 1 255\n");
    p6.insert(p6.end(), {1, 2, 3});
    EXPECT_TRUE(sameImage(picture(1, 1, {rgb(1, 2, 3)}), decode("f.pxm", p6), "p6"));
    // WBMP: type 0, fixed header 0, width 3, height 2, rows padded to a byte; 1 is white.
    EXPECT_TRUE(sameImage(picture(3, 2, {W, K, W, K, W, K}), decode("g.wbmp", Bytes{0, 0, 3, 2, 0xA0, 0x40}), "wbmp"));
}

Bytes icoFile(int type, const std::vector<std::pair<Bytes, int>>& images) {  // (data, size in pixels)
    Bytes b;
    le16(b, 0), le16(b, uint32_t(type)), le16(b, uint32_t(images.size()));
    uint32_t off = uint32_t(6 + 16 * images.size());
    for (auto& [data, px] : images) {
        b.insert(b.end(), {uint8_t(px), uint8_t(px), 0, 0});
        le16(b, 1), le16(b, 32), le32(b, uint32_t(data.size())), le32(b, off);
        off += uint32_t(data.size());
    }
    for (auto& [data, px] : images) b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(PictureIoReaders, IconsWithPngAndBitmapInside) {
    Image src = picture(2, 2, {R, G, B, W});
    src.ensureAlpha();
    src.alphaRow(0)[1] = 90;
    EXPECT_TRUE(sameImage(src, decode("a.ico", icoFile(1, {{encodeImage("png", src), 2}})), "ico_png"));

    // A 2 x 2 24-bit DIB (height doubled for the mask) beside a 1 x 1 one: the largest is read.
    Bytes dib;
    le32(dib, 40), le32(dib, 2), le32(dib, 4), le16(dib, 1), le16(dib, 24), le32(dib, 0);
    le32(dib, 0), le32(dib, 0), le32(dib, 0), le32(dib, 0), le32(dib, 0);
    dib.insert(dib.end(), {255, 0, 0, 255, 255, 255, 0, 0,  0, 0, 255, 0, 255, 0, 0, 0});  // bottom: B W, top: R G
    dib.insert(dib.end(), {0x40, 0, 0, 0, 0x00, 0, 0, 0});  // AND mask: bottom-right transparent
    Bytes tiny;
    le32(tiny, 40), le32(tiny, 1), le32(tiny, 2), le16(tiny, 1), le16(tiny, 24), le32(tiny, 0);
    tiny.resize(tiny.size() + 20 + 4 + 4, 0);
    for (int type : {1, 2}) {  // icon and cursor
        const Image img = decode(type == 1 ? "b.ico" : "b.cur", icoFile(type, {{tiny, 1}, {dib, 2}}));
        ASSERT_EQ(img.width(), 2);
        ASSERT_TRUE(img.hasAlpha());
        EXPECT_EQ(img.at(0, 0), R);
        EXPECT_EQ(img.at(1, 0), G);
        EXPECT_EQ(img.at(0, 1), B);
        EXPECT_EQ(img.alphaAt(0, 1), 255);
        EXPECT_EQ(img.alphaAt(1, 1), 0);
    }
}

Bytes psdHeader(int channels, int w, int h, int mode, int compression) {
    Bytes b{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    be16(b, uint32_t(channels)), be32(b, uint32_t(h)), be32(b, uint32_t(w)), be16(b, 8), be16(b, uint32_t(mode));
    be32(b, 0), be32(b, 0), be32(b, 0);  // colour mode data, resources, layers
    be16(b, uint32_t(compression));
    return b;
}

TEST(PictureIoReaders, PhotoshopComposite) {
    Bytes raw = psdHeader(3, 2, 1, 3, 0);
    raw.insert(raw.end(), {10, 20, 30, 40, 50, 60});  // R plane, G plane, B plane
    EXPECT_TRUE(sameImage(picture(2, 1, {rgb(10, 30, 50), rgb(20, 40, 60)}), decode("a.psd", raw), "psd_raw"));
    // PackBits grey + transparency: grey run of 3 x 200; alpha literal 255, 128, 0. The composite
    // is matted on white: 255 (200 - 255 + 128) / 128 = 145.4 -> 145.
    Bytes rle = psdHeader(2, 3, 1, 1, 1);
    be16(rle, 2), be16(rle, 4);
    rle.insert(rle.end(), {0xFE, 200, 0x02, 255, 128, 0});
    const Image g = decode("b.psd", rle);
    ASSERT_TRUE(g.hasAlpha());
    EXPECT_EQ(g.at(0, 0), rgb(200, 200, 200));
    EXPECT_EQ(g.at(1, 0), rgb(145, 145, 145));
    EXPECT_EQ(g.alphaAt(1, 0), 128);
    EXPECT_EQ(g.alphaAt(2, 0), 0);
}

// A JPEG in a colour space our writer never produces.
Bytes jpegOf(J_COLOR_SPACE space, int comps, const std::vector<uint8_t>& px, int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(w), c.image_height = JDIMENSION(h), c.input_components = comps, c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW row = const_cast<uint8_t*>(px.data() + size_t(y) * w * comps);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buf, buf + size);
    std::free(buf);
    return out;
}

TEST(PictureIoReaders, JpegGreyAndAdobeCmyk) {
    const Image grey = decode("g.jpg", jpegOf(JCS_GRAYSCALE, 1, std::vector<uint8_t>(64, 77), 8, 8));
    EXPECT_LE(maxDiff(Image::filled(8, 8, rgb(77, 77, 77)), grey), 1);
    // Adobe CMYK stores 255 - ink: no cyan, full magenta and yellow, no black -> red.
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
    const Image red = decode("c.jpg", jpegOf(JCS_CMYK, 4, cmyk, 8, 8));
    EXPECT_LE(maxDiff(Image::filled(8, 8, R), red), 3);
}

TEST(PictureIoReaders, MisnamedFilesAreReadByTheirContent) {
    const Image src = noiseImage(5, 4, 9);
    EXPECT_TRUE(sameImage(src, decode("really_png.tga", encodeImage("png", src)), "png_as_tga"));
    EXPECT_TRUE(sameImage(src, decode("really_bmp.png", encodeImage("bmp", src)), "bmp_as_png"));
    EXPECT_TRUE(sameImage(src, decode("really_tif.jpg", encodeImage("tif", src)), "tif_as_jpg"));
    EXPECT_EQ(decode("really_jpg.png", encodeImage("jpg", src)).width(), 5);
    EXPECT_EQ(decode("no_extension", encodeImage("gif", src)).width(), 5);
}

}  // namespace
}  // namespace vx::test
