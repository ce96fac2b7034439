// Bad files give an ImageIoError that names the file, never a crash or a huge allocation; the
// inputs the fuzzer once broke us with are replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::encodeImage;
using document::ImageIoError;

// Copies the string by its length, so an embedded NUL survives when the caller builds the string
// with an explicit size, as the TIFF header entry does with its 8 bytes.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Takes b by value, so the encoded original stays whole for the other entries. n has to stay below
// the size, because resize would pad a longer result with zeros.
Bytes cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

// The extension in name goes to decode along with the bytes, and the whole name must come back as
// the error's path; what only labels failures.
struct BadFile {
    const char* what;
    std::string name;
    Bytes bytes;
};

std::vector<BadFile> badFiles() {
    const Image photo = noiseImage(64, 64, 3);
    const Bytes jpg = encodeImage("jpg", photo), png = encodeImage("png", photo), gif = encodeImage("gif", photo),
                tif = encodeImage("tif", photo), bmp = encodeImage("bmp", photo);
    Bytes badCrc = png;
    // Signature, chunk length and chunk type take 16 bytes, so the big-endian width is at 16 to
    // 19. Flipping the low bit of byte 17 adds 65536: 64 becomes 65600.
    badCrc[17] ^= 1;  // a bit of the IHDR width; its CRC no longer matches
    Bytes badIdat = png;
    // IEND takes the last 12 bytes and the IDAT CRC the 4 before it, so this is the 14th byte from
    // the end of the pixel data.
    badIdat[png.size() - 30] ^= 0x55;  // inside the IDAT data near its CRC
    Bytes hugeBmp = bmp;
    const int32_t big = 100000;
    // Width is at offset 18 and height at 22, both 32-bit little-endian. At 3 bytes a pixel the
    // claim comes to 30 GB, which must be refused before it is allocated.
    std::memcpy(&hugeBmp[18], &big, 4), std::memcpy(&hugeBmp[22], &big, 4);
    Bytes bmpOffset = bmp;
    // Bytes 10 to 13 say where the pixels start; filling the low three moves that to 16777215 or
    // beyond, far past the end of this small file.
    bmpOffset[10] = 0xFF, bmpOffset[11] = 0xFF, bmpOffset[12] = 0xFF;
    Bytes bmpDepth = bmp;
    bmpDepth[28] = 7;
    // Type 2 is uncompressed true colour, with width at bytes 12 and 13 and height at 14 and 15.
    // The 18 header bytes are the entire file, while the claim is nearly 13 GB at 24 bits.
    Bytes tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0};
    // Each size byte carries 7 bits and its high bit says that more follow: 0x8F 0xFF 0x7F is 15 *
    // 16384 + 127 * 128 + 127 = 262143.
    Bytes wbmp{0, 0, 0x8F, 0xFF, 0x7F, 0x8F, 0xFF, 0x7F};  // 262143 x 262143
    // Three channels of 8 bits, 65536 x 65536, and nothing after the 26-byte header.
    Bytes psd{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0, 8, 0, 3};
    // The one entry claims 65535 bytes of data at offset 22, which is exactly where the file ends
    // (6 header bytes and 16 for the entry).
    Bytes ico{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0};
    Bytes pcx(128, 0);
    // The largest x is 65535 and the largest y 4095, so the picture is 65536 x 4096 = 2^28 pixels,
    // the very count that the pixel limit test below treats as allowed.
    pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[8] = 0xFF, pcx[9] = 0xFF, pcx[10] = 0xFF, pcx[11] = 0x0F;
    pcx[65] = 1, pcx[66] = 0xFF, pcx[67] = 0xFF;
    return {
        {"empty file", "a.jpg", {}},
        {"empty png", "a.png", {}},
        {"text named .png", "notes.png", text("hello, this is not a picture\n")},
        {"text named .bmp", "notes.bmp", text("BMnot really a bitmap")},
        {"text with an unknown extension", "notes.xyz", text("hello")},
        {"text named .tga", "notes.tga", text("hi")},
        {"truncated JPEG", "cut.jpg", cut(jpg, jpg.size() / 2)},
        {"JPEG header only", "head.jpg", cut(jpg, 20)},
        {"PNG with a bad CRC", "crc.png", badCrc},
        {"PNG with damaged pixel data", "idat.png", badIdat},
        {"truncated PNG", "cut.png", cut(png, png.size() / 2)},
        {"BMP claiming 100000 x 100000", "huge.bmp", hugeBmp},
        {"BMP with its pixels beyond the end", "off.bmp", bmpOffset},
        {"BMP with 7 bits per pixel", "depth.bmp", bmpDepth},
        {"truncated BMP", "cut.bmp", cut(bmp, bmp.size() - 100)},
        {"truncated GIF", "cut.gif", cut(gif, gif.size() / 2)},
        {"GIF header only", "head.gif", text("GIF89a")},
        {"truncated TIFF", "cut.tif", cut(tif, 40)},
        {"TIFF header only", "head.tif", text(std::string("II*\0\xFF\xFF\xFF\x7F", 8))},
        {"huge PNM", "huge.ppm", text("P6 100000 100000 255\n")},
        {"PNM beyond int", "huge.pgm", text("P5 4294967295 2 255\n")},
        {"truncated PNM", "cut.ppm", text("P6 10 10 255\n0123456789")},
        {"PNM with maximum 0", "zero.pgm", text("P2 1 1 0\n0\n")},
        {"PNM sample above the maximum", "over.pgm", text("P2 1 1 10\n11\n")},
        {"PNM without a height", "short.pbm", text("P1 3")},
        {"Targa 65535 x 65535 without data", "huge.tga", tga},
        {"huge WBMP", "huge.wbmp", wbmp},
        {"Photoshop file cut after its header", "cut.psd", psd},
        {"icon entry beyond the end", "bad.ico", ico},
        {"PCX without data", "huge.pcx", pcx},
        {"JPEG 2000 signature then nothing", "cut.jp2", Bytes{0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10}},
        {"code stream signature then nothing", "cut.j2k", Bytes{0xFF, 0x4F, 0xFF, 0x51, 0, 0}},
        {"garbage named as camera raw", "x.nef", text("this is no camera file at all, just text")},
        {"DCX with no pages", "x.dcx", Bytes{0xB1, 0x68, 0xDE, 0x3A, 0, 0, 0, 0}},
    };
}

TEST(PictureIoMalformed, EveryBadFileGivesAnErrorNamingIt) {
    for (const BadFile& f : badFiles()) {
        try {
            const Image img = decode(f.name, f.bytes);
            ADD_FAILURE() << f.what << ": read as " << img.width() << " x " << img.height();
        } catch (const ImageIoError& e) {
            // Only ImageIoError is caught, so an exception of another type escapes the loop and
            // fails the test as well.
            EXPECT_EQ(e.path(), f.name) << f.what;
            EXPECT_FALSE(e.reason().empty()) << f.what;
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << f.what << ": one line";
        }
    }
}

TEST(PictureIoMalformed, PixelLimitIsCheckedBeforeTheData) {
    // 16384 x 16384 = 2^28 is allowed (and then found truncated); one row more is refused by size.
    auto reason = [](const std::string& header) {
        // A successful read gives "read", which contains none of the words searched for below, so
        // it fails whichever expectation asked.
        try {
            decode("x.ppm", text(header));
        } catch (const ImageIoError& e) {
            return e.reason();
        }
        return std::string("read");
    };
    EXPECT_NE(reason("P6 16384 16384 255\n").find("truncated"), std::string::npos);
    EXPECT_NE(reason("P6 16384 16385 255\n").find("too large"), std::string::npos);
    EXPECT_NE(reason("P6 0 5 255\n").find("invalid"), std::string::npos);
}

TEST(PictureIoMalformed, FilesThatCannotBeOpened) {
    const std::string dir = scratchDir("picture_io_missing");
    EXPECT_THROW(document::readImage(dir + "/none.png"), ImageIoError);
    EXPECT_THROW(document::readImage(dir), ImageIoError);
    std::ofstream(dir + "/empty.jpg").close();
    try {
        document::readImage(dir + "/empty.jpg");
        FAIL();
    } catch (const ImageIoError& e) {
        EXPECT_EQ(e.path(), dir + "/empty.jpg");
    }
    // Starts from an orientation other than 1, so the check below can tell a reset from a value
    // left untouched.
    document::PictureMeta meta;
    meta.orientation = 6;
    EXPECT_THROW(document::readImage(dir + "/none.jpg", &meta), ImageIoError);
    EXPECT_EQ(meta.orientation, 1) << "a failed read leaves no stale metadata";
}

// The fuzz targets' input layout: byte 0 picks the extension, the rest is the file. Seeds named
// refused-* are hostile inputs (decompression bombs, data cut short) that must give an error.
void replay(const std::filesystem::path& dir, bool mustDecode) {
    // A directory that does not exist replays nothing, and the test then passes without having
    // checked an input.
    if (!std::filesystem::is_directory(dir)) return;
    const auto exts = document::readableExtensions();
    for (const auto& target : std::filesystem::directory_iterator(dir)) {
        if (!target.is_directory() || target.path().filename() != "fuzz_read_image") continue;
        for (const auto& f : std::filesystem::directory_iterator(target.path())) {
            std::ifstream in(f.path(), std::ios::binary);
            const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Byte 0 is needed to choose the extension, so an empty input has nothing to replay.
            if (b.empty()) continue;
            // With 10 extensions a first byte of 23 picks index 3. Changing the order or number of
            // readableExtensions therefore sends existing seeds to other readers.
            const std::string name = "input." + exts[b[0] % exts.size()];
            const bool mustRefuse = f.path().filename().string().rfind("refused-", 0) == 0;
            try {
                const Image img = document::readImageFromMemory(name, b.data() + 1, b.size() - 1);
                EXPECT_FALSE(mustRefuse) << f.path() << ": read as " << img.width() << " x " << img.height();
            } catch (const ImageIoError& e) {
                // An error is fine for a refused-* seed anywhere, and for any input when
                // mustDecode is false; other seeds in the corpus have to decode.
                EXPECT_TRUE(mustRefuse || !mustDecode) << f.path() << ": " << e.what();
            }
        }
    }
}

// Built from this source file's path, three levels up from its directory, so the working directory
// does not matter when __FILE__ is absolute.
const std::filesystem::path kFuzzDir = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz";

TEST(PictureIoMalformed, FuzzRegressionsGiveNoCrash) { replay(kFuzzDir / "regressions", false); }

TEST(PictureIoMalformed, FuzzSeedsAreValidPicturesOrRefusedOnes) { replay(kFuzzDir / "corpus", true); }

}  // namespace
}  // namespace vx::test
