// EXIF: the orientation is applied on read and reset on save; the thumbnail is made again from
// the saved picture, 160 pixels wide, whether the photo had one or not; every other tag is kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/file_util.h"
#include "core/document/document.h"
#include "core/document/exif_jpeg.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::encodeImage;
using document::PictureMeta;

// "Exif\0\0" + little-endian TIFF: IFD0 {Make "Vxl", Orientation o} -> IFD1 {thumbnail}.
Bytes exifBlock(int orientation, const Bytes* thumb) {
    Bytes b;
    append(b, std::string("Exif\0\0II", 8));
    le16(b, 42);
    le32(b, 8);
    le16(b, 2);
    le16(b, 0x010F), le16(b, 2), le32(b, 4), append(b, std::string("Vxl\0", 4));
    le16(b, 0x0112), le16(b, 3), le32(b, 1), le16(b, uint32_t(orientation)), le16(b, 0);
    le32(b, thumb ? 38 : 0);  // IFD0 takes 2 + 2 * 12 + 4 bytes from offset 8
    if (thumb) {
        le16(b, 2);
        le16(b, 0x0201), le16(b, 4), le32(b, 1), le32(b, 68);
        le16(b, 0x0202), le16(b, 4), le32(b, 1), le32(b, uint32_t(thumb->size()));
        le32(b, 0);
        b.insert(b.end(), thumb->begin(), thumb->end());
    }
    return b;
}

Bytes withApp1(const Bytes& jpeg, const Bytes& payload) {
    Bytes out{0xFF, 0xD8, 0xFF, 0xE1};
    be16(out, uint32_t(payload.size() + 2));
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The embedded JPEG thumbnail of a block (it starts with its own SOI marker).
Image thumbnailIn(const Bytes& exif) {
    static const uint8_t soi[3] = {0xFF, 0xD8, 0xFF};
    auto it = std::search(exif.begin(), exif.end(), soi, soi + 3);
    if (it == exif.end()) return Image();
    return decode("t.jpg", Bytes(it, exif.end()));
}

bool near(Bgr a, Bgr b) { return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24; }

TEST(PictureIoExif, OrientationTable) {
    // a b c      pixel values 1..6 in reading order
    // d e f
    Image src(3, 2);
    for (int i = 0; i < 6; ++i) src.set(i % 3, i / 3, rgb(i + 1, 0, 0));
    struct Case {
        int o, w;
        const char* order;  // upright picture in reading order
    };
    const Case cases[] = {{1, 3, "abcdef"}, {2, 3, "cbafed"}, {3, 3, "fedcba"}, {4, 3, "defabc"},
                          {5, 2, "adbecf"}, {6, 2, "daebfc"}, {7, 2, "fcebda"}, {8, 2, "cfbead"}};
    for (const Case& c : cases) {
        const Image out = document::exif::applyOrientation(src, c.o);
        ASSERT_EQ(out.width(), c.w) << c.o;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out.at(i % c.w, i / c.w).r, c.order[i] - 'a' + 1) << "orientation " << c.o << " pixel " << i;
    }
}

TEST(PictureIoExif, AppliedOnReadResetOnSaveThumbnailRemade) {
    // 320 x 160: left half red, right half blue, stored "rotate 90 clockwise to view".
    Image stored(320, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x) stored.set(x, y, x < 160 ? rgb(255, 0, 0) : rgb(0, 0, 255));
    const Bytes oldThumb = encodeImage("jpg", Image::filled(8, 4, rgb(0, 255, 0)));
    const Bytes file = withApp1(encodeImage("jpg", stored), exifBlock(6, &oldThumb));

    PictureMeta meta;
    const Image up = decode("p.jpg", file, &meta);
    EXPECT_EQ(meta.orientation, 6);
    ASSERT_FALSE(meta.exif.empty());
    ASSERT_EQ(up.width(), 160);
    ASSERT_EQ(up.height(), 320);
    EXPECT_TRUE(near(up.at(80, 40), rgb(255, 0, 0))) << "the stored left half is the upright top";
    EXPECT_TRUE(near(up.at(80, 280), rgb(0, 0, 255)));

    const Bytes saved = encodeImage("jpg", up, {}, &meta);
    ASSERT_GT(saved.size(), 10u);
    const std::string head(saved.begin(), saved.begin() + 64);
    EXPECT_NE(head.find(std::string("\xFF\xE1", 2)), std::string::npos) << "an APP1 segment among the first";
    EXPECT_NE(head.find(std::string("Exif\0\0", 6)), std::string::npos);
    PictureMeta meta2;
    const Image again = decode("q.jpg", saved, &meta2);
    EXPECT_EQ(meta2.orientation, 1);
    ASSERT_EQ(again.width(), 160) << "not turned a second time";
    EXPECT_TRUE(near(again.at(80, 40), rgb(255, 0, 0)));
    const std::string tags(meta2.exif.begin(), meta2.exif.end());
    EXPECT_NE(tags.find("Vxl"), std::string::npos) << "other tags survive";
    // The thumbnail shows the saved picture, 160 wide and in proportion: 160 x 320.
    const Image th = thumbnailIn(meta2.exif);
    ASSERT_EQ(th.width(), 160);
    ASSERT_EQ(th.height(), 320);
    EXPECT_TRUE(near(th.at(80, 40), rgb(255, 0, 0)));
    EXPECT_TRUE(near(th.at(80, 280), rgb(0, 0, 255)));
}

TEST(PictureIoExif, ThumbnailMadeEvenWithoutOneBeforeOtherFormatsIgnoreExif) {
    const Image img = Image::filled(16, 8, rgb(10, 200, 30));
    const Bytes file = withApp1(encodeImage("jpg", img), exifBlock(3, nullptr));
    PictureMeta meta;
    decode("p.jpg", file, &meta);
    EXPECT_EQ(meta.orientation, 3);
    PictureMeta meta2;
    decode("q.jpg", encodeImage("jpg", img, {}, &meta), &meta2);
    EXPECT_EQ(meta2.orientation, 1);
    const Image th = thumbnailIn(meta2.exif);
    EXPECT_EQ(th.width(), 160) << "a 16 x 8 picture gets a 160 x 80 thumbnail";
    EXPECT_EQ(th.height(), 80);
    EXPECT_TRUE(near(th.at(80, 40), rgb(10, 200, 30)));
    PictureMeta meta3;
    decode("r.png", encodeImage("png", img, {}, &meta), &meta3);
    EXPECT_TRUE(meta3.exif.empty());
    // A block that is not a TIFF structure is dropped, not copied blindly; the thumbnail still comes.
    PictureMeta junk;
    junk.exif = Bytes{'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 1, 2, 3, 4, 5, 6};
    PictureMeta meta4;
    decode("s.jpg", encodeImage("jpg", img, {}, &junk), &meta4);
    const Bytes junkTail{'X', 'X', 1, 2, 3, 4};
    EXPECT_EQ(std::search(meta4.exif.begin(), meta4.exif.end(), junkTail.begin(), junkTail.end()), meta4.exif.end());
    EXPECT_EQ(thumbnailIn(meta4.exif).width(), 160);
    // Without a PictureMeta (the command line, the optimisation dialog) nothing is added.
    PictureMeta plain;
    decode("t.jpg", encodeImage("jpg", img), &plain);
    EXPECT_TRUE(plain.exif.empty());
}

TEST(PictureIoExif, DocumentKeepsTheOpenedPhotosExifForSave) {
    const std::string dir = scratchDir("exif_doc");
    const Bytes file = withApp1(encodeImage("jpg", Image::filled(40, 20, rgb(90, 120, 150))), exifBlock(1, nullptr));
    ASSERT_TRUE(writeFileAtomically(dir + "/photo.jpg", std::string_view(reinterpret_cast<const char*>(file.data()), file.size())));
    document::writeImage(dir + "/plain.png", Image::filled(4, 4, rgb(1, 2, 3)));

    document::Document doc;
    doc.openPicture(dir + "/photo.jpg");
    ASSERT_FALSE(doc.pictureMeta().exif.empty());
    document::writeImage(dir + "/saved.jpg", doc.workingImage(), {}, &doc.pictureMeta());
    PictureMeta back;
    document::readImage(dir + "/saved.jpg", &back);
    const std::string tags(back.exif.begin(), back.exif.end());
    EXPECT_NE(tags.find("Vxl"), std::string::npos) << "the saved JPEG keeps the photo's tags";

    doc.openPicture(dir + "/plain.png");
    EXPECT_TRUE(doc.pictureMeta().exif.empty()) << "a later picture without EXIF must not inherit the old tags";
}

}  // namespace
}  // namespace vx::test
