// Metadata through a save: a photo's EXIF, XMP and IPTC survive a JPEG save with the orientation
// reset and the thumbnail remade 160 pixels wide; its ICC profile survives JPEG, PNG and TIFF
// output byte for byte. Files are checked with Exiv2 (and libtiff), not only with our own reader.
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop
#include <tiffio.h>

#include <string>

#include "core/base/file_util.h"
#include "core/document/document.h"
#include "core/document/exif_jpeg.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace vx::test {
namespace {

using document::encodeImage;
using document::PictureMeta;

// A made-up but consistently sized ICC profile: only its bytes matter.
Bytes iccProfile() {
    Bytes icc(560);
    for (size_t i = 0; i < icc.size(); ++i) icc[i] = uint8_t(i * 13 + 5);
    icc[0] = 0, icc[1] = 0, icc[2] = uint8_t(icc.size() >> 8), icc[3] = uint8_t(icc.size());
    icc[36] = 'a', icc[37] = 'c', icc[38] = 's', icc[39] = 'p';
    return icc;
}

// Exiv2 reads the bytes in place: `b` must outlive the image.
Exiv2::Image::AutoPtr open(const Bytes& b) {
    Exiv2::Image::AutoPtr img = Exiv2::ImageFactory::open(b.data(), long(b.size()));
    img->readMetadata();
    return img;
}

Bytes bytesOf(Exiv2::Image& img) {
    Exiv2::BasicIo& io = img.io();
    io.seek(0, Exiv2::BasicIo::beg);
    Bytes out(size_t(io.size()));
    io.read(out.data(), long(out.size()));
    return out;
}

// A 400 x 300 photo, stored as "turn 90 degrees clockwise to view", with tags of all three kinds
// and an ICC profile.
Bytes taggedPhoto() {
    Image stored(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) stored.set(x, y, x < 200 ? rgb(220, 30, 30) : rgb(30, 30, 220));
    const Bytes plain = encodeImage("jpg", stored);
    Exiv2::Image::AutoPtr img = open(plain);
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "VexCam";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
    img->setExifData(exif);
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.title"] = "lang=x-default Harbour at dawn";
    xmp["Xmp.tiff.Orientation"] = "6";
    img->setXmpData(xmp);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "Boats in the harbour";
    img->setIptcData(iptc);
    const Bytes icc = iccProfile();
    Exiv2::DataBuf buf(icc.data(), long(icc.size()));
    img->setIccProfile(buf, false);
    img->writeMetadata();
    return bytesOf(*img);
}

Bytes iccOf(Exiv2::Image& img) {
    if (!img.iccProfileDefined()) return {};
    const Exiv2::DataBuf* b = img.iccProfile();
    return Bytes(b->pData_, b->pData_ + b->size_);
}

TEST(PictureMeta, JpegSaveKeepsTagsResetsOrientationRemakesThumbnail) {
    PictureMeta meta;
    const Image up = decode("in.jpg", taggedPhoto(), &meta);
    ASSERT_EQ(up.width(), 300) << "turned upright on open";
    ASSERT_EQ(up.height(), 400);
    EXPECT_EQ(meta.orientation, 6);
    EXPECT_EQ(meta.icc, iccProfile());
    EXPECT_NE(meta.xmp.find("Harbour at dawn"), std::string::npos);
    EXPECT_FALSE(meta.iptc.empty());

    const Bytes saved = encodeImage("jpg", up, {}, &meta);
    Exiv2::Image::AutoPtr back = open(saved);
    Exiv2::ExifData& exif = back->exifData();
    EXPECT_EQ(exif["Exif.Image.Make"].toString(), "VexCam");
    EXPECT_EQ(exif["Exif.Photo.DateTimeOriginal"].toString(), "2024:05:06 07:08:09");
    EXPECT_EQ(exif["Exif.Image.Orientation"].toLong(), 1);
    EXPECT_EQ(back->xmpData()["Xmp.dc.title"].toString(), "lang=\"x-default\" Harbour at dawn");
    EXPECT_EQ(back->xmpData()["Xmp.tiff.Orientation"].toString(), "1");
    EXPECT_EQ(back->iptcData()["Iptc.Application2.Caption"].toString(), "Boats in the harbour");
    EXPECT_EQ(iccOf(*back), iccProfile()) << "the colour profile byte for byte";

    // The thumbnail: the saved (upright) picture, 160 wide, 400 * 160 / 300 = 213.3 -> 213 high.
    Exiv2::ExifThumbC thumb(exif);
    const Exiv2::DataBuf tb = thumb.copy();
    ASSERT_GT(tb.size_, 0);
    const Image th = decode("t.jpg", Bytes(tb.pData_, tb.pData_ + tb.size_));
    EXPECT_EQ(th.width(), 160);
    EXPECT_EQ(th.height(), 213);
    EXPECT_GT(th.at(80, 20).r, 150) << "the stored left half is the upright top";
    EXPECT_GT(th.at(80, 190).b, 150);

    // Our own reader agrees, and a second save does not turn or grow anything.
    PictureMeta again;
    const Image reread = decode("out.jpg", saved, &again);
    EXPECT_EQ(again.orientation, 1);
    EXPECT_EQ(reread.width(), 300);
    EXPECT_EQ(again.icc, iccProfile());
}

TEST(PictureMeta, IccProfileKeptInPngAndTiff) {
    PictureMeta meta;
    const Image up = decode("in.jpg", taggedPhoto(), &meta);
    const Bytes png = encodeImage("png", up, {}, &meta);
    Exiv2::Image::AutoPtr pngBack = open(png);
    EXPECT_EQ(iccOf(*pngBack), iccProfile()) << "PNG iCCP";
    PictureMeta pngMeta;
    EXPECT_TRUE(sameImage(up, decode("out.png", png, &pngMeta), "png_pixels"));
    EXPECT_EQ(pngMeta.icc, iccProfile());

    const std::string path = scratchDir("picture_meta") + "/out.tif";
    document::writeImage(path, up, {}, &meta);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint32_t n = 0;
    void* data = nullptr;
    ASSERT_TRUE(TIFFGetField(t, TIFFTAG_ICCPROFILE, &n, &data));
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n), iccProfile()) << "TIFF tag 34675";
    TIFFClose(t);
    PictureMeta tifMeta;
    EXPECT_TRUE(sameImage(up, document::readImage(path, &tifMeta), "tiff_pixels"));
    EXPECT_EQ(tifMeta.icc, iccProfile());

    // Without a profile nothing is added.
    const PictureMeta none;
    const Bytes plain = encodeImage("png", up, {}, &none);
    EXPECT_FALSE(open(plain)->iccProfileDefined());
}

TEST(PictureMeta, ThumbnailIs160WideWithTheHeightInProportion) {
    struct Case {
        int w, h, th;
    };
    // Round halves to even: 64 x 1 gives 2.5 -> 2, 64 x 3 gives 7.5 -> 8; never below 1.
    const Case cases[] = {{4000, 3000, 120}, {3000, 4000, 213}, {100, 100, 160}, {16, 8, 80},   {1000, 3, 1},
                          {64, 1, 2},        {64, 3, 8},        {320, 1, 1},     {50, 400, 1280}, {160, 90, 90}};
    for (const Case& c : cases) {
        EXPECT_EQ(document::exif::thumbnailHeight(c.w, c.h), c.th) << c.w << " x " << c.h;
        const Image th = document::exif::thumbnailOf(Image::filled(c.w, c.h, rgb(40, 80, 120)));
        EXPECT_EQ(th.width(), 160) << c.w << " x " << c.h;
        EXPECT_EQ(th.height(), c.th) << c.w << " x " << c.h;
        EXPECT_EQ(th.at(80, c.th / 2), rgb(40, 80, 120)) << "a flat picture stays flat";
    }
}

TEST(PictureMeta, PictureWithoutExifGetsOneWithItsThumbnailOnSave) {
    // A PNG opened and saved as JPEG through the document: the thumbnail is written all the same.
    const std::string dir = scratchDir("picture_meta_doc");
    document::writeImage(dir + "/in.png", Image::filled(320, 240, rgb(10, 160, 90)));
    document::Document doc;
    doc.openPicture(dir + "/in.png");
    document::writeImage(dir + "/out.jpg", doc.workingImage(), {}, &doc.pictureMeta());
    std::string s;
    ASSERT_TRUE(readFileBytes(dir + "/out.jpg", s, size_t(1) << 24));
    const Bytes file(s.begin(), s.end());
    Exiv2::Image::AutoPtr back = open(file);
    const Exiv2::DataBuf tb = Exiv2::ExifThumbC(back->exifData()).copy();
    ASSERT_GT(tb.size_, 0);
    const Image th = decode("t.jpg", Bytes(tb.pData_, tb.pData_ + tb.size_));
    EXPECT_EQ(th.width(), 160);
    EXPECT_EQ(th.height(), 120);
    EXPECT_FALSE(back->iccProfileDefined());
}

TEST(PictureMeta, DamagedMetadataNeverCostsThePicture) {
    // An APP1 "Exif" whose TIFF structure points everywhere but inside itself, and XMP that is not XML.
    Bytes file = encodeImage("jpg", Image::filled(24, 16, rgb(200, 100, 50)));
    Bytes app1{0xFF, 0xE1};
    Bytes payload;
    append(payload, std::string("Exif\0\0II", 8));
    le16(payload, 42), le32(payload, 0x7FFFFFF0);
    payload.resize(40, 0xEE);
    be16(app1, uint32_t(payload.size() + 2));
    app1.insert(app1.end(), payload.begin(), payload.end());
    file.insert(file.begin() + 2, app1.begin(), app1.end());
    PictureMeta meta;
    const Image img = decode("bad.jpg", file, &meta);
    EXPECT_EQ(img.width(), 24);
    EXPECT_EQ(meta.orientation, 1);
    meta.xmp = "<x:xmpmeta this is not xml";
    meta.iptc = Bytes{0x1C, 0x02, 0x78, 0xFF, 0xFF};
    const Bytes saved = encodeImage("jpg", img, {}, &meta);
    EXPECT_EQ(decode("saved.jpg", saved).width(), 24) << "the picture is saved even so";
}

}  // namespace
}  // namespace vx::test
