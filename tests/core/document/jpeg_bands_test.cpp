// JPEG a band of rows at a time: any split of the rows gives the whole-picture reader's pixels and
// the whole-picture writer's bytes (grey pictures still one component), and a converted file is
// the file readImage + writeImage make, at any thread count, with the same errors.
#include <gtest/gtest.h>

#include <fstream>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/document/codec_common.h"
#include "core/document/codec_jpeg_bands.h"
#include "core/document/picture_convert.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using namespace document::codec;
using document::JpegParams;

// Each channel follows its own formula and wraps at 256, so a swapped channel or a shifted row
// changes the pixels. Pixel (1, 0) is rgb(3, 5, 0), for example, which already rules out a grey
// file.
Image colourPicture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y, rgb(uint8_t(x * 3 + y), uint8_t((x ^ y) * 5), uint8_t(y * 2 + ((x * y) >> 6))));
    return img;
}

Image greyPicture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The same value goes into all three channels, which is what lets the writer store one
            // component. At (4, 1) it is 31 ^ 1 = 30.
            const uint8_t v = uint8_t((x * 7 + y * 3) ^ (x >> 2));
            img.set(x, y, rgb(v, v, v));
        }
    return img;
}

// Grey down to `colourFrom`, coloured below: the writer holds the grey rows back, then writes them
// all as colour.
Image greyThenColour(int w, int h, int colourFrom) {
    Image img = greyPicture(w, h);
    const Image c = colourPicture(w, h);
    for (int y = colourFrom; y < h; ++y) std::memcpy(img.row(y), c.row(y), img.stride());
    return img;
}

// Feeds the picture to a band writer, cycling through `bandRows` and clipping the last band to the
// rows left. With {16, 5} and 301 rows, fourteen pairs cover 294 rows and the next 16 becomes 7.
// The list must not be empty and needs a positive entry, or the loop cannot advance.
Bytes writeInBands(const Image& img, const std::vector<int>& bandRows, const JpegWriteOptions& o) {
    JpegBandWriter w(img.width(), img.height(), o);
    int y = 0;
    for (size_t i = 0; y < img.height(); ++i) {
        const int n = std::min(bandRows[i % bandRows.size()], img.height() - y);
        // Each band in a picture of its own, as a pipeline hands them over.
        Image band(img.width(), n + 2);
        // The rows start at row 1 of the band, with a spare row above and below, so a writer that
        // ignored its first-row argument would encode the wrong rows.
        for (int r = 0; r < n; ++r) std::memcpy(band.row(r + 1), img.row(y + r), img.stride());
        w.write(band, 1, n);
        y += n;
    }
    return w.finish();
}

// Takes the component count from the reader without asking for any rows.
int componentsOf(const Bytes& jpeg) {
    JpegBandReader r(jpeg.data(), jpeg.size());
    return r.storedComponents();
}

TEST(JpegBands, AnySplitOfTheRowsGivesTheWholeWritersBytes) {
    struct Case {
        const char* name;
        Image img;
        int components;
    };
    // The expected count is checked on the whole writer's file first. Band equality then carries
    // it over to every split.
    const Case cases[] = {
        {"colour", colourPicture(123, 301), 3},
        {"grey", greyPicture(123, 301), 1},
        {"grey then colour in a later band", greyThenColour(123, 301, 290), 3},
        {"colour only in the last row", greyThenColour(64, 40, 39), 3},
    };
    // The splits cover single rows, uneven bands, a last band of one row (300 + 1) and everything
    // at once. The 40-row picture is clipped to one band by the last three.
    const std::vector<std::vector<int>> splits = {{1}, {7}, {16, 5}, {256}, {300}, {301}};
    for (const JpegWriteOptions o : {JpegWriteOptions{80, 0, false}, JpegWriteOptions{95, 30, true}}) {
        for (const Case& c : cases) {
            const Bytes whole = writeJpeg(c.img, o);
            EXPECT_EQ(componentsOf(whole), c.components) << c.name;
            for (const auto& split : splits) EXPECT_EQ(writeInBands(c.img, split, o), whole) << c.name << " in bands of " << split[0];
        }
    }
}

// Compares banded reading with `readJpeg` on the same bytes, for a coloured and a grey file.
TEST(JpegBands, ReadInBandsGivesTheWholeReadersPixels) {
    for (const Image& src : {colourPicture(99, 333), greyPicture(40, 17)}) {
        const Bytes file = writeJpeg(src, JpegWriteOptions{85, 0, false});
        const Image whole = readJpeg(file.data(), file.size(), nullptr);
        JpegBandReader reader(file.data(), file.size());
        ASSERT_EQ(reader.width(), whole.width());
        Image banded(reader.width(), reader.height());
        // Band sizes grow as 1, 3, 7, 15 and so on, clipped at the bottom. The 333 rows are read
        // as 1 + 3 + 7 + 15 + 31 + 63 + 127 and then 86.
        for (int y = 0, n = 1; y < banded.height(); y += n, n = n * 2 + 1) {
            n = std::min(n, banded.height() - y);
            reader.read(banded, y, n);
            EXPECT_EQ(reader.rowsRead(), y + n);
        }
        reader.finish();
        EXPECT_EQ(maxDiff(banded, whole), 0);
        // A fresh reader is needed because the first has no rows left. Asking for one row more
        // than the picture holds must throw.
        JpegBandReader past(file.data(), file.size());
        EXPECT_THROW(past.read(banded, 0, banded.height() + 1), CodecError);
    }
}

TEST(JpegBands, WriterRefusesRowsOutOfOrderOrMissing) {
    const Image img = colourPicture(20, 10);
    JpegBandWriter w(20, 10, JpegWriteOptions{});
    w.write(img, 0, 6);
    // Six rows are in, and 6 + 5 is 11 of 10. The refused band must not count, or the `finish`
    // below would not still find rows missing.
    EXPECT_THROW(w.write(img, 6, 5), CodecError);  // one row too many
    EXPECT_THROW(w.finish(), CodecError);          // four rows short
    // The writer was promised 19 columns and the band has 20.
    JpegBandWriter narrow(19, 10, JpegWriteOptions{});
    EXPECT_THROW(narrow.write(img, 0, 1), CodecError);
}

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one.
Bytes fileBytes(const std::string& path) {
    std::string s;
    EXPECT_TRUE(readFileBytes(path, s));
    return Bytes(s.begin(), s.end());
}

// A failed ASSERT leaves only this helper, so the calling test goes on after recording the
// failure.
void saveBytes(const std::string& path, const Bytes& b) {
    ASSERT_TRUE(writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
}

// Puts the process-wide thread count back on scope exit, also when an ASSERT returns from the test
// early, so later tests do not inherit it.
class ThreadCountGuard {
public:
    ThreadCountGuard() : saved_(threadCount()) {}
    ~ThreadCountGuard() { setThreadCount(saved_); }

private:
    int saved_;
};

TEST(ConvertPicture, TheSameFileAsReadAndWriteAtAnyThreadCount) {
    ThreadCountGuard guard;
    const std::string dir = scratchDir("convert_picture");
    // An upright EXIF photo, a turned one (the general path turns it), a grey one, a coloured
    // file of grey pixels (written with one component), a PNG under a JPEG name, and a PNG.
    Bytes exifUpright, exifTurned;
    {
        const Image tall = colourPicture(70, 600);
        saveBytes(dir + "/colour.jpg", writeJpeg(tall, JpegWriteOptions{92, 0, false}));
        saveBytes(dir + "/grey.jpeg", writeJpeg(greyPicture(300, 530), JpegWriteOptions{}));
        saveBytes(dir + "/greycolour.jpg", writeJpeg(greyThenColour(50, 700, 650), JpegWriteOptions{}));
        saveBytes(dir + "/png.jpg", document::encodeImage("png", tall));
        saveBytes(dir + "/real.png", document::encodeImage("png", tall));
    }
    // Orientation 1 is upright. Orientation 6 needs a quarter turn clockwise to be shown upright.
    for (int orientation : {1, 6}) {
        // A minimal EXIF block: one IFD0 entry, Orientation.
        Bytes exif;
        // The length is given because the literal contains NUL bytes; without it the string would
        // end after "Exif".
        append(exif, std::string("Exif\0\0II*\0", 10));
        // Offset of IFD0 counted from the "II" mark, so it points just past the 8-byte TIFF
        // header.
        le32(exif, 8);
        le16(exif, 1);
        le16(exif, 0x0112);
        // Type 3 is a 16-bit value. It fills the first half of the 4-byte value field, so two zero
        // bytes follow it below.
        le16(exif, 3);
        le32(exif, 1);
        le16(exif, uint32_t(orientation));
        le16(exif, 0);
        le32(exif, 0);
        saveBytes(dir + "/exif" + std::to_string(orientation) + ".jpg",
                  writeJpeg(colourPicture(90, 300), JpegWriteOptions{90, 0, false, &exif}));
    }
    const char* inputs[] = {"colour.jpg", "grey.jpeg", "greycolour.jpg", "png.jpg", "real.png", "exif1.jpg", "exif6.jpg"};
    for (const JpegParams jp : {JpegParams{80, 0, false}, JpegParams{60, 10, true}}) {
        for (const char* in : inputs) {
            const std::string src = dir + "/" + in;
            // The reference is made once for each input and setting; both thread counts are then
            // held to these same bytes.
            document::writeImage(dir + "/plain.jpg", document::readImage(src), jp);
            const Bytes plain = fileBytes(dir + "/plain.jpg");
            for (int threads : {1, 4}) {
                setThreadCount(threads);
                document::convertPicture(src, dir + "/converted.jpg", jp);
                EXPECT_EQ(fileBytes(dir + "/converted.jpg"), plain) << in << " at " << threads << " threads";
            }
        }
    }
    // A PNG target goes through the same comparison, so converting is not tied to JPEG output.
    document::writeImage(dir + "/plain.png", document::readImage(dir + "/colour.jpg"));
    document::convertPicture(dir + "/colour.jpg", dir + "/converted.png", JpegParams{});
    EXPECT_EQ(fileBytes(dir + "/converted.png"), fileBytes(dir + "/plain.png"));
}

TEST(ConvertPicture, ErrorsSayWhichSideAndWhyAsReadAndWriteDo) {
    ThreadCountGuard guard;
    const std::string dir = scratchDir("convert_picture_errors");
    Bytes good = writeJpeg(colourPicture(64, 900), JpegWriteOptions{});
    saveBytes(dir + "/good.jpg", good);
    // Keeps the first two thirds of the bytes, so the file starts well and runs out partway
    // through its data.
    saveBytes(dir + "/cut.jpg", Bytes(good.begin(), good.begin() + long(good.size() * 2 / 3)));
    struct Case {
        std::string in, out;
        bool reading;
    };
    // The first three inputs fail on the reading side. The last one reads well and fails on
    // writing, because its folder does not exist.
    const Case cases[] = {
        {dir + "/missing.jpg", dir + "/o.jpg", true},
        {dir + "/cut.jpg", dir + "/o.jpg", true},
        {dir, dir + "/o.jpg", true},
        {dir + "/good.jpg", dir + "/no/such/folder/o.jpg", false},
    };
    for (int threads : {1, 4}) {
        setThreadCount(threads);
        for (const Case& c : cases) {
            // The expected text comes from reading and writing in two steps, so the wording is not
            // repeated here. An empty string means nothing was thrown, and the ASSERT below stops
            // there.
            std::string expected;
            try {
                document::writeImage(c.out, document::readImage(c.in));
            } catch (const document::ImageIoError& e) {
                expected = e.what();
            }
            ASSERT_FALSE(expected.empty()) << c.in;
            try {
                document::convertPicture(c.in, c.out, JpegParams{});
                ADD_FAILURE() << c.in << " converted";
            } catch (const document::ConvertError& e) {
                EXPECT_EQ(e.whileReading(), c.reading) << c.in;
                EXPECT_EQ(std::string(e.what()), expected) << c.in << " at " << threads << " threads";
            }
        }
    }
}

}  // namespace
}  // namespace vx::test
