// Hostile pictures cost little: a header that claims far more than its bytes can hold is refused
// before any pixel memory is taken, data that end early are refused with a message saying so, and
// the best any compression can really do still decodes. Every file is built here, tiny.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/document/codec_common.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::ImageIoError;
using document::codec::kFreePixels;

// ---------------------------------------------------------------- hand-built files

Bytes zlibOf(const Bytes& raw) {
    // `compressBound` gives the worst case, so the buffer cannot be too small. `size` goes in as
    // the capacity and comes back as the bytes used.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// Writes whatever size it is told without comparing it to `idat`, which is how the tests get
// headers that claim more than the data hold.
Bytes pngFile(uint32_t w, uint32_t h, uint8_t colourType, const Bytes& idat) {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        be32(b, uint32_t(data.size()));
        // The checksum covers the type and the data but not the length, so those two are joined
        // before `crc32` runs.
        Bytes td(type, type + 4);
        td.insert(td.end(), data.begin(), data.end());
        b.insert(b.end(), td.begin(), td.end());
        be32(b, uint32_t(crc32(0, td.data(), uInt(td.size()))));
    };
    Bytes ihdr;
    be32(ihdr, w), be32(ihdr, h);
    // Bit depth 8 and the colour type, then the standard compression and filter methods and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return b;
}

// A GIF with a two-colour table whose first frame is `frameW` x `frameH` at (0, 0).
Bytes gifFile(int screenW, int screenH, int frameW, int frameH, const Bytes& lzwData) {
    Bytes b;
    append(b, "GIF89a");
    le16(b, uint32_t(screenW)), le16(b, uint32_t(screenH));
    // 0x80 announces a global colour table, and its zero size bits mean two entries: black, then
    // white. The comma opens the image descriptor.
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, ','});
    le16(b, 0), le16(b, 0), le16(b, uint32_t(frameW)), le16(b, uint32_t(frameH));
    // No local colour table and no interlacing, then the LZW minimum code size of 2, which the
    // two-bit roots of the code data rely on.
    b.insert(b.end(), {0, 2});
    // GIF data travel in sub-blocks of at most 255 bytes, each led by its length. The zero byte
    // after the loop ends the list and the semicolon ends the file.
    for (size_t i = 0; i < lzwData.size(); i += 255) {
        const size_t k = std::min<size_t>(255, lzwData.size() - i);
        b.push_back(uint8_t(k));
        b.insert(b.end(), lzwData.begin() + std::ptrdiff_t(i), lzwData.begin() + std::ptrdiff_t(i + k));
    }
    b.insert(b.end(), {0, ';'});
    return b;
}
// Two-bit roots: clear (4), index 0, end (5) in 3-bit codes, least significant bit first.
const Bytes kOnePixelLzw{0x44, 0x01};

// A 40-byte BITMAPINFOHEADER followed by the palette in blue, green, red, reserved order. Entry 0
// is pure red and entry 1 has a little blue added.
Bytes dibHeader(int32_t w, int32_t h, int bpp, int compression, int colours) {
    Bytes b;
    le32(b, 40), le32(b, uint32_t(w)), le32(b, uint32_t(h)), le16(b, 1), le16(b, uint32_t(bpp)), le32(b, uint32_t(compression));
    le32(b, 0), le32(b, 2835), le32(b, 2835), le32(b, uint32_t(colours)), le32(b, 0);
    for (int i = 0; i < colours; ++i) b.insert(b.end(), {uint8_t(i * 40), 0, 255, 0});
    return b;
}

Bytes bmpFile(const Bytes& dib, size_t pixelOffsetInDib) {
    Bytes b{'B', 'M'};
    // The file size and the pixel offset both count from the start of the file, so the 14 bytes of
    // the file header are added to each.
    le32(b, uint32_t(14 + dib.size())), le32(b, 0), le32(b, uint32_t(14 + pixelOffsetInDib));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

// Compression 1 is RLE8. The codes follow the header and two palette entries, 48 bytes into the
// DIB and 62 into the file.
Bytes rle8Bmp(int w, int h, const Bytes& codes) {
    Bytes dib = dibHeader(w, h, 8, 1, 2);
    const size_t off = dib.size();
    dib.insert(dib.end(), codes.begin(), codes.end());
    return bmpFile(dib, off);
}

Bytes icoAround(const Bytes& image) {
    Bytes b;
    le16(b, 0), le16(b, 1), le16(b, 1);
    // Width and height of 0 stand for 256 in an icon directory. The picture inside states its own
    // size, which may be far larger.
    b.insert(b.end(), {0, 0, 0, 0});
    // The image starts at byte 22, after the 6-byte header and one 16-byte directory entry.
    le16(b, 1), le16(b, 32), le32(b, uint32_t(image.size())), le32(b, 22);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

// One 8-bit component, five decomposition levels, one layer; `tileParts` tile-parts of six empty
// packets. A valid code stream for a flat grey picture of any size.
Bytes j2kStream(uint32_t w, uint32_t h, uint32_t tileW, uint32_t tileH, int tileParts) {
    Bytes b{0xFF, 0x4F, 0xFF, 0x51};
    // The segment length is 38 plus 3 for the one component. Picture and tile sizes are written as
    // given, so a caller can declare many more tiles than it supplies.
    be16(b, 41), be16(b, 0), be32(b, w), be32(b, h), be32(b, 0), be32(b, 0), be32(b, tileW), be32(b, tileH);
    be32(b, 0), be32(b, 0), be16(b, 1);
    b.insert(b.end(), {7, 1, 1});
    // Coding style: one layer, five decomposition levels, 64 x 64 code blocks (stored as 4, for
    // 2^(4 + 2)) and the reversible wavelet.
    b.insert(b.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 5, 4, 4, 0, 1});
    // Unquantised, so each subband has one byte with its exponent in the top five bits. Five
    // levels make 3 * 5 + 1 = 16 subbands, and 2 + 1 + 16 gives the length of 19.
    b.insert(b.end(), {0xFF, 0x5C, 0, 19, 0x40, 8 << 3});
    for (int i = 0; i < 5; ++i) b.insert(b.end(), {9 << 3, 9 << 3, 10 << 3});
    for (int t = 0; t < tileParts; ++t) {
        b.insert(b.end(), {0xFF, 0x90, 0, 10});
        // `t` is the tile index. The length of 20 covers the 12-byte tile-part header, the 2-byte
        // start-of-data marker and six packets of one zero byte, one for each resolution level.
        be16(b, uint32_t(t)), be32(b, 12 + 2 + 6);
        b.insert(b.end(), {0, 1, 0xFF, 0x93, 0, 0, 0, 0, 0, 0});
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// Grey little-endian TIFF, IFD first; strips laid out after it. An empty strip gets offset and
// count 0 unless `counts` says otherwise.
Bytes tiffGrey(uint32_t w, uint32_t h, uint32_t rowsPerStrip, uint16_t compression, const std::vector<Bytes>& strips,
               uint16_t bitsPerSample = 8, uint16_t photometric = 1) {
    const uint32_t n = uint32_t(strips.size());
    // `entries` must match the number of `entry` calls below, since the positions of the arrays
    // and strips are worked out from it.
    const uint32_t entries = 10, ifdSize = 2 + 12 * entries + 4;
    // With 64 strips the arrays start at 8 + 126 = 134 and the strips at 134 + 512 = 646. A single
    // strip needs no arrays, because its offset and count fit in the directory entries. `strips`
    // must hold at least one element.
    const uint32_t arrays = 8 + ifdSize, stripsAt = arrays + (n > 1 ? 8 * n : 0);
    std::vector<uint32_t> offsets, counts;
    uint32_t pos = stripsAt;
    for (const Bytes& s : strips) {
        offsets.push_back(s.empty() ? 0 : pos);
        counts.push_back(uint32_t(s.size()));
        pos += uint32_t(s.size());
    }
    Bytes b{'I', 'I', 42, 0};
    le32(b, 8);
    le16(b, entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        // The value is written as 32 bits for 16-bit types too. In little-endian order a short
        // then sits in the first two bytes, where TIFF expects it.
        le16(b, tag), le16(b, type), le32(b, count), le32(b, value);
    };
    const bool many = n > 1;
    // TIFF wants directory entries in ascending tag order, so a new one has to go in its numeric
    // place.
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 1, bitsPerSample);
    entry(259, 3, 1, compression);
    entry(262, 3, 1, photometric);
    entry(273, 4, n, many ? arrays : offsets[0]);
    entry(277, 3, 1, 1);
    entry(278, 4, 1, rowsPerStrip);
    entry(279, 4, n, many ? arrays + 4 * n : counts[0]);
    entry(284, 3, 1, 1);
    le32(b, 0);
    if (many) {
        for (uint32_t o : offsets) le32(b, o);
        for (uint32_t c : counts) le32(b, c);
    }
    for (const Bytes& s : strips) b.insert(b.end(), s.begin(), s.end());
    return b;
}

// ---------------------------------------------------------------- JPEGs through libjpeg

struct JpegOptions {
    // Callers use designated initialisers, which C++ requires in declaration order, so moving a
    // field breaks them.
    int w = 64, h = 48, comps = 1;
    bool noise = true, progressive = false, arithmetic = false, optimal = false;
    int restartInterval = 0;
    std::vector<jpeg_scan_info> scans = {};
};

Bytes jpegFile(const JpegOptions& o) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    // The standard handler ends the process on a libjpeg error, so these options must form a valid
    // combination.
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(o.w), c.image_height = JDIMENSION(o.h);
    c.input_components = o.comps, c.in_color_space = o.comps == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space set above and overwrite the coding settings,
    // so this call has to stay between the two groups.
    jpeg_set_defaults(&c);
    if (o.progressive) jpeg_simple_progression(&c);
    // libjpeg keeps the pointer to the scan script, so `o.scans` must live until the compressor
    // has finished.
    if (!o.scans.empty()) c.scan_info = o.scans.data(), c.num_scans = int(o.scans.size());
    c.arith_code = o.arithmetic;
    c.optimize_coding = o.optimal;
    c.restart_interval = unsigned(o.restartInterval);
    jpeg_start_compress(&c, TRUE);
    // The fixed seed gives the same noise, and so the same file, on each run.
    std::mt19937 rng(5);
    // Mid-grey rows, left as they are when `noise` is off. That makes the flat picture that
    // compresses best.
    std::vector<uint8_t> row(size_t(o.w) * o.comps, 128);
    while (c.next_scanline < c.image_height) {
        if (o.noise)
            for (uint8_t& v : row) v = uint8_t(rng());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buf, buf + size);
    // `jpeg_mem_dest` allocated the buffer with malloc and leaves it to the caller, even after the
    // compressor is destroyed.
    std::free(buf);
    return out;
}

// Returns the position of the 0xFF byte of the first match, starting after the two-byte
// start-of-image marker. If there is none it records a failure and returns 0, so the caller
// carries on with a wrong offset.
size_t markerAt(const Bytes& b, uint8_t marker) {
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker) return i;
    ADD_FAILURE() << "no marker " << int(marker);
    return 0;
}

// The scans of a grey progression: DC, then a first scan per coefficient (Al = 1), then
// refinements of the first coefficients until there are `count` scans.
std::vector<jpeg_scan_info> greyScans(int count) {
    std::vector<jpeg_scan_info> s;
    s.push_back({1, {0}, 0, 0, 0, 0});
    // For 100 scans this makes one DC scan, 63 first scans and 36 refinements. Each refinement
    // supplies the low bit its first scan left out, so it must come later. The most this can build
    // is 127.
    for (int k = 1; k <= 63 && int(s.size()) < count; ++k) s.push_back({1, {0}, k, k, 0, 1});
    for (int k = 1; k <= 63 && int(s.size()) < count; ++k) s.push_back({1, {0}, k, k, 1, 0});
    EXPECT_EQ(int(s.size()), count);
    return s;
}

// ---------------------------------------------------------------- refusals

std::string reasonFor(const std::string& name, const Bytes& bytes) {
    // Success is returned as text too, so a file that should have been refused fails the
    // comparison and shows its size. Exceptions of other types pass through to gtest.
    try {
        const Image img = decode(name, bytes);
        return "read as " + std::to_string(img.width()) + " x " + std::to_string(img.height());
    } catch (const ImageIoError& e) {
        EXPECT_EQ(e.path(), name);
        return e.reason();
    }
}

struct Hostile {
    const char* what;
    std::string name;
    Bytes bytes;
    const char* reason;  ///< a part of the message that says why
};

std::vector<Hostile> bombs() {
    const Bytes bigScreen = gifFile(16384, 16384, 1, 1, kOnePixelLzw);
    const Bytes rleEnd{1, 0, 0, 0, 0, 1};  // one pixel, end of line, end of bitmap
    // An icon's bitmap states twice its height, for the colour rows and the mask, so 32768 stands
    // for 16384 rows. The two bytes added below are an immediate end of bitmap.
    Bytes icoDib = dibHeader(16384, 32768, 8, 1, 2);
    icoDib.insert(icoDib.end(), {0, 1});
    Bytes frame = jpegFile({.w = 8, .h = 6});
    // After the marker come two length bytes and the precision, so the height is at +5 and the
    // width at +7, high byte first. The scan data stay those of the 8 x 6 picture.
    const size_t sof = markerAt(frame, 0xC0);
    frame[sof + 5] = 0x40, frame[sof + 6] = 0, frame[sof + 7] = 0x40, frame[sof + 8] = 0;  // 16384 x 16384
    // A 1024 x 1024 scan of nothing but restart markers.
    Bytes flood = jpegFile({.w = 8, .h = 8, .restartInterval = 1});
    const size_t sos = markerAt(flood, 0xDA);
    const size_t sofAt = markerAt(flood, 0xC0);
    // 0x0400 is 1024, written over both height and width.
    flood[sofAt + 5] = 0x04, flood[sofAt + 6] = 0, flood[sofAt + 7] = 0x04, flood[sofAt + 8] = 0;
    // Cuts right behind the scan header, whose stated length includes its own two bytes, so no
    // coded data are left.
    flood.resize(sos + 2 + (size_t(flood[sos + 2]) << 8 | flood[sos + 3]));
    // 1024 pixels are 128 blocks of 8 each way. A restart after each block but the last takes
    // 16383 markers, numbered 0 to 7 in turn.
    for (int i = 0; i + 1 < 128 * 128; ++i) flood.insert(flood.end(), {0xFF, uint8_t(0xD0 + (i & 7))});
    flood.insert(flood.end(), {0xFF, 0xD9});
    // 4096 x 4096 grey, one row per strip, only the first strip there.
    std::vector<Bytes> strips(4096);
    strips[0] = Bytes(4096, 7);
    // An RGBA row 16384 pixels wide takes 65537 bytes with its filter byte, so this megabyte is 15
    // whole rows and part of a sixteenth.
    const Bytes shortRows = zlibOf(Bytes(1 << 20, 0));
    // Tiles of 65 x 65 over 16384 x 16384 make 253 each way, hence the 64009 in the table. The
    // reasons differ because some files are refused for their claimed size and others for the data
    // they lack.
    return {
        {"GIF screen of 16384 x 16384 around a 1 x 1 frame", "screen.gif", bigScreen, "decompression bomb"},
        {"GIF frame of 16384 x 16384 over 2 bytes of codes", "frame.gif", gifFile(16384, 16384, 16384, 16384, kOnePixelLzw),
         "truncated GIF"},
        {"RLE8 bitmap of 16384 x 16384 with an end of bitmap", "rle.bmp", rle8Bmp(16384, 16384, rleEnd), "decompression bomb"},
        {"icon holding such a bitmap", "rle.ico", icoAround(icoDib), "decompression bomb"},
        {"icon holding a 16384 x 16384 PNG of 1 KB", "png.ico", icoAround(pngFile(16384, 16384, 6, shortRows)), "truncated PNG"},
        {"16384 x 16384 PNG with 1 MB of its rows", "short.png", pngFile(16384, 16384, 6, shortRows), "truncated PNG"},
        {"valid JPEG 2000 code stream, 16384 x 16384 of empty packets", "flat.j2k", j2kStream(16384, 16384, 16384, 16384, 1),
         "decompression bomb"},
        {"JPEG 2000 declaring 64009 tiles, holding one", "tiles.j2k", j2kStream(16384, 16384, 65, 65, 1), "truncated JPEG 2000"},
        {"JPEG frame of 16384 x 16384 over 8 x 6 of data", "frame.jpg", frame, "truncated JPEG"},
        {"JPEG scan of nothing but restart markers", "flood.jpg", flood, "truncated JPEG"},
        {"grey TIFF of 4096 x 4096 with one of 4096 strips", "strips.tif", tiffGrey(4096, 4096, 1, COMPRESSION_NONE, strips),
         "truncated TIFF"},
    };
}

void expectRefused(const std::vector<Hostile>& table) {
    for (const Hostile& h : table) {
        // The full reason is printed on a mismatch, so a file refused for a different cause is
        // easy to tell from one that was read.
        const std::string reason = reasonFor(h.name, h.bytes);
        EXPECT_NE(reason.find(h.reason), std::string::npos) << h.what << ": " << reason;
    }
}

TEST(PictureIoBudget, BombsAreRefusedBeforeTheirPixelsAreTaken) { expectRefused(bombs()); }

std::vector<Hostile> cutShort() {
    const Bytes photo = jpegFile({.w = 256, .h = 256});
    // The end marker is put back so that the decoder meets a proper end while blocks are still
    // missing, not merely the end of the file.
    Bytes cutWithEnd(photo.begin(), photo.begin() + std::ptrdiff_t(photo.size() * 6 / 10));
    cutWithEnd.insert(cutWithEnd.end(), {0xFF, 0xD9});
    Bytes restarts = jpegFile({.w = 64, .h = 64, .restartInterval = 1});
    // Coded 0xFF bytes are followed by a zero, so within the scan this pattern matches real
    // restart markers only. The first RST0 is right and the second stands where RST1 is due.
    for (size_t i = markerAt(restarts, 0xDA); i + 1 < restarts.size(); ++i)
        if (restarts[i] == 0xFF && restarts[i + 1] >= 0xD0 && restarts[i + 1] <= 0xD7) restarts[i + 1] = 0xD0;
    const Bytes progressive = jpegFile({.w = 256, .h = 256, .progressive = true});
    const Bytes progressiveCut(progressive.begin(), progressive.begin() + std::ptrdiff_t(progressive.size() * 8 / 10));
    // 256 x 64 grey, a strip per row, cut after row 30: uncompressed and deflated.
    std::vector<Bytes> raw, deflated;
    for (int y = 0; y < 64; ++y) {
        Bytes row(256);
        for (int x = 0; x < 256; ++x) row[size_t(x)] = uint8_t(x ^ y);
        raw.push_back(row);
        deflated.push_back(zlibOf(row));
    }
    // The strips lie last in the file and in row order, so dropping the bytes of rows 31 to 63
    // cuts exactly after row 30. The directory still lists all 64 strips.
    auto cutAfterRow30 = [](const std::vector<Bytes>& strips, uint16_t compression) {
        Bytes whole = tiffGrey(256, 64, 1, compression, strips);
        size_t rest = 0;
        for (size_t y = 31; y < strips.size(); ++y) rest += strips[y].size();
        whole.resize(whole.size() - rest);
        return whole;
    };
    // A fax strip of noise: libtiff decodes it into noise, complaining on the way.
    std::mt19937 rng(11);
    Bytes noise(4096);
    for (uint8_t& v : noise) v = uint8_t(rng());
    Bytes rleRows;
    // Each row is a run of 64 pixels of index 1 and an end of line. No end of bitmap follows, so
    // the codes simply run out.
    for (int y = 0; y < 10; ++y) rleRows.insert(rleRows.end(), {64, 1, 0, 0});
    // The code data begin at byte 31, so the cut at 40 leaves 9 of the 60 bytes that the sub-block
    // length promises.
    const Bytes gif = gifFile(64, 64, 64, 64, Bytes(60, 0x55));
    return {
        {"JPEG cut at 60 % with its end marker put back", "cut.jpg", cutWithEnd, "premature end of data segment"},
        {"JPEG with every restart marker RST0", "restarts.jpg", restarts, "instead of RST"},
        {"progressive JPEG cut at 80 %", "cut-progressive.jpg", progressiveCut, "Premature end"},
        {"uncompressed TIFF cut after row 30", "cut.tif", cutAfterRow30(raw, COMPRESSION_NONE), "truncated TIFF"},
        {"deflated TIFF cut after row 30", "cut-zip.tif", cutAfterRow30(deflated, COMPRESSION_ADOBE_DEFLATE), "bad TIFF data"},
        {"fax TIFF strip of noise", "noise.tif", tiffGrey(1728, 200, 200, COMPRESSION_CCITTFAX4, {noise}, 1, 0), "bad TIFF data"},
        {"RLE8 bitmap whose codes stop after 10 of 64 rows", "cut.bmp", rle8Bmp(64, 64, rleRows), "truncated bitmap"},
        {"GIF cut in its frame", "cut.gif", Bytes(gif.begin(), gif.begin() + 40), "bad GIF data"},
    };
}

TEST(PictureIoBudget, DataThatEndEarlyAreRefusedSayingSo) { expectRefused(cutShort()); }

// Pins both sides of the limit: 100 scans still decode and 101 are refused, with the number in the
// message.
TEST(PictureIoBudget, ScanCountIsLimited) {
    EXPECT_EQ(reasonFor("a.jpg", jpegFile({.w = 32, .h = 32, .scans = greyScans(100)})), "read as 32 x 32");
    EXPECT_NE(reasonFor("b.jpg", jpegFile({.w = 32, .h = 32, .scans = greyScans(101)})).find("101 scans"), std::string::npos);
}

TEST(PictureIoBudget, RandomBytesNamedAsCameraRawAreNotAPicture) {
    // 786432 bytes is the size of a headerless raw some camera writes: LibRaw would take any such bytes.
    std::mt19937 rng(3);
    Bytes noise(786432);
    for (uint8_t& v : noise) v = uint8_t(rng());
    EXPECT_NE(reasonFor("x.raw", noise).find("not a camera raw file"), std::string::npos);
    // A TIFF misnamed as a raw file is read as what it is.
    const Image img = decode("x.nef", tiffGrey(2, 1, 1, COMPRESSION_NONE, {Bytes{10, 200}}));
    EXPECT_EQ(img.at(1, 0), rgb(200, 200, 200));
}

// ---------------------------------------------------------------- the budget's edge

// The free allowance is a square of 2048 x 2048; one more row is over the budget for a tiny file.
constexpr int kSide = 2048;
// Ties the edge tests to the readers' own constant. If the allowance changes, the build stops here
// instead of the tests moving off the edge unnoticed.
static_assert(uint64_t(kSide) * kSide == kFreePixels);

// Each format is tried at 2048 x 2048, which must decode, and with one more row, which must be
// refused. The files hardly grow, so the refusal comes from the 2048 extra pixels.
TEST(PictureIoBudget, UnstoredPixelsAreFreeUpToTheAllowance) {
    const Image screen = decode("s.gif", gifFile(kSide, kSide, 1, 1, kOnePixelLzw));
    ASSERT_EQ(screen.width(), kSide);
    EXPECT_EQ(screen.alphaAt(0, 0), 255);
    EXPECT_EQ(screen.alphaAt(kSide - 1, kSide - 1), 0) << "background outside the frame";
    EXPECT_NE(reasonFor("t.gif", gifFile(kSide, kSide + 1, 1, 1, kOnePixelLzw)).find("decompression bomb"), std::string::npos);

    // The codes are an immediate end of bitmap, so no pixel is set and the skipped ones come out
    // transparent.
    const Image skipped = decode("s.bmp", rle8Bmp(kSide, kSide, Bytes{0, 1}));
    EXPECT_EQ(skipped.alphaAt(kSide / 2, kSide / 2), 0);
    EXPECT_NE(reasonFor("t.bmp", rle8Bmp(kSide, kSide + 1, Bytes{0, 1})).find("decompression bomb"), std::string::npos);

    const Image flat = decode("s.j2k", j2kStream(kSide, kSide, kSide, kSide, 1));
    // Empty packets leave all coefficients at zero, and the level shift of 8-bit unsigned samples
    // turns that into 128.
    EXPECT_EQ(flat.at(5, 5), rgb(128, 128, 128));
    // The tile height stays at 2048, so the extra row also declares a second tile that is not
    // supplied. The budget must still be the reason given.
    EXPECT_NE(reasonFor("t.j2k", j2kStream(kSide, kSide + 1, kSide, kSide, 1)).find("decompression bomb"), std::string::npos);

    // Arithmetic coding describes a flat picture in next to nothing.
    JpegOptions arith{.w = kSide, .h = kSide, .noise = false, .arithmetic = true};
    EXPECT_EQ(reasonFor("s.jpg", jpegFile(arith)), "read as 2048 x 2048");
    arith.h = kSide + 1;
    EXPECT_NE(reasonFor("t.jpg", jpegFile(arith)).find("decompression bomb"), std::string::npos);
}

// What each compression does at its best, on a blank picture well above the allowance, stays
// within the limits the readers hold files to.
TEST(PictureIoBudget, TheBestEachCompressionDoesStillDecodes) {
    // 6,000,000 pixels against a free allowance of 4,194,304, so the compressed size has to
    // justify the rest.
    const int w = 3000, h = 2000;
    auto expectBlank = [&](const std::string& name, const Bytes& b) {
        try {
            const Image img = decode(name, b);
            EXPECT_EQ(img.width(), w) << name;
            // Comparing the last pixel with the first also catches a decoder that stops early and
            // leaves the bottom unset.
            EXPECT_EQ(img.at(w - 1, h - 1), img.at(0, 0)) << name;
        } catch (const ImageIoError& e) {
            ADD_FAILURE() << name << " (" << b.size() << " bytes): " << e.what();
        }
    };
    // Runs with the default Huffman tables and with tables fitted to the picture, which make the
    // flat file smaller still.
    for (bool optimal : {false, true}) {
        expectBlank("flat.jpg", jpegFile({.w = w, .h = h, .noise = false, .optimal = optimal}));
        expectBlank("flat-progressive.jpg", jpegFile({.w = w, .h = h, .comps = 3, .noise = false, .progressive = true, .optimal = optimal}));
    }
    // PNG: zlib's best on all-zero rows.
    Bytes rows(size_t(w * 4 + 1) * h, 0);
    expectBlank("flat.png", pngFile(w, h, 6, zlibOf(rows)));
    // GIF through giflib's encoder.
    {
        Bytes out;
        int err = 0;
        // giflib hands `UserData` back to the callback, which appends to `out`. The lambda
        // captures nothing, so that it converts to a C function pointer. Returning `n` reports
        // that all bytes were taken.
        GifFileType* g = EGifOpen(&out, [](GifFileType* f, const GifByteType* d, int n) {
            auto* o = static_cast<Bytes*>(f->UserData);
            o->insert(o->end(), d, d + n);
            return n;
        }, &err);
        GifColorType cols[2] = {{0, 0, 0}, {255, 255, 255}};
        ColorMapObject* map = GifMakeMapObject(2, cols);
        EGifPutScreenDesc(g, w, h, 1, 0, map);
        EGifPutImageDesc(g, 0, 0, w, h, false, nullptr);
        std::vector<GifPixelType> line(size_t(w), 1);
        for (int y = 0; y < h; ++y) EGifPutLine(g, line.data(), w);
        // Closing writes the trailer, so `out` is a complete file only after this call.
        EGifCloseFile(g, &err);
        GifFreeMapObject(map);
        expectBlank("flat.gif", out);
    }
    // TIFF through libtiff: LZW, deflate, PackBits and group 4 fax.
    const std::string dir = scratchDir("picture_io_budget");
    for (uint16_t compression : {COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS, COMPRESSION_CCITTFAX4}) {
        const std::string path = dir + "/flat" + std::to_string(compression) + ".tif";
        TIFF* t = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(t, nullptr);
        const bool fax = compression == COMPRESSION_CCITTFAX4;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w), TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1), TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, fax ? 1 : 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
        // One strip holds the whole picture, so the compressor is not restarted and reaches its
        // best ratio.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
        // Fax rows are one bit a pixel, rounded up to bytes: (3000 + 7) / 8 = 375. Zero is white
        // under this photometric.
        Bytes row(fax ? size_t(w + 7) / 8 : size_t(w), 0);
        for (int y = 0; y < h; ++y) TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
        // The file must be closed before it is read back, since closing flushes the data and
        // writes the directory.
        TIFFClose(t);
        std::ifstream in(path, std::ios::binary);
        expectBlank("flat.tif", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
}

// ---------------------------------------------------------------- rows as they come

// TIFFs read a band of strips or tiles at a time give what libtiff's whole-picture reader gives,
// in all eight orientations (libtiff flips bottom-up files and never rotates).
TEST(PictureIoBudget, TiffBandsMatchTheWholePictureReader) {
    const std::string dir = scratchDir("picture_io_tiff_bands");
    // Neither side is a multiple of 16, and 23 rows do not divide into strips of 3, so the last
    // tiles and the last strip are partial.
    const int w = 37, h = 23;
    for (bool tiled : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string path = dir + "/o" + std::to_string(orientation) + (tiled ? "t" : "s") + ".tif";
            TIFF* t = TIFFOpen(path.c_str(), "w");
            ASSERT_NE(t, nullptr);
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w), TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 2), TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
            // The `| 1` keeps alpha odd and therefore never zero, which the division by `a`
            // further down depends on.
            auto px = [](int x, int y, int c) { return uint8_t(c ? (x * 11 + y * 3) | 1 : x * 7 + y * 13); };
            if (tiled) {
                TIFFSetField(t, TIFFTAG_TILEWIDTH, 16), TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
                for (int ty = 0; ty < h; ty += 16)
                    for (int tx = 0; tx < w; tx += 16) {
                        Bytes tile(16 * 16 * 2, 0);
                        for (int y = 0; y < 16; ++y)
                            for (int x = 0; x < 16; ++x)
                                for (int c = 0; c < 2; ++c) tile[size_t(y * 16 + x) * 2 + c] = px(tx + x, ty + y, c);
                        TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
                    }
            } else {
                TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 3);
                for (int y = 0; y < h; ++y) {
                    Bytes row(size_t(w) * 2);
                    for (int x = 0; x < w; ++x) row[size_t(x) * 2] = px(x, y, 0), row[size_t(x) * 2 + 1] = px(x, y, 1);
                    TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
                }
            }
            TIFFClose(t);
            // libtiff's own answer for the whole picture, top-left first, alpha premultiplied.
            t = TIFFOpen(path.c_str(), "r");
            std::vector<uint32_t> raster(size_t(w) * h);
            // The final 1 makes libtiff stop on an error, so a partly decoded raster cannot pass
            // as the reference.
            ASSERT_TRUE(TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 1));
            TIFFClose(t);
            const Image img = document::readImage(path);
            ASSERT_TRUE(img.hasAlpha());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = raster[size_t(y) * w + x];
                    const int a = int(TIFFGetA(p)), grey = int(TIFFGetR(p));
                    ASSERT_EQ(img.alphaAt(x, y), a) << path << " at " << x << "," << y;
                    // libtiff's raster is premultiplied while the picture read here is not, so the
                    // grey is divided by alpha with rounding. For grey 50 and alpha 101 that is
                    // (12750 + 50) / 101 = 126. The `min` caps what rounding could push above 255.
                    ASSERT_EQ(img.at(x, y).r, std::min(255, (grey * 255 + a / 2) / a)) << path << " at " << x << "," << y;
                }
        }
}

// An interlaced PNG's passes land where the plain file's rows do.
TEST(PictureIoBudget, InterlacedPngEqualsThePlainOne) {
    auto write = [](bool interlaced, int colourType, int depth) {
        Bytes out;
        png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(p);
        // Writes into `out` through libpng's io pointer. The empty flush function is needed
        // because libpng's default would treat that pointer as a FILE.
        png_set_write_fn(p, &out, [](png_structp s, png_bytep d, size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
            o->insert(o->end(), d, d + n);
        }, [](png_structp) {});
        const int w = 37, h = 23;
        png_set_IHDR(p, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0, 0);
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            png_color pal[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
            png_set_PLTE(p, info, pal, 4);
            // Covers the first two palette entries only: the first is fully transparent, the
            // second has alpha 100, and the rest stay opaque.
            png_byte alpha[2] = {0, 100};
            png_set_tRNS(p, info, alpha, 2, nullptr);
        }
        png_write_info(p, info);
        // Gives 7 passes for Adam7 and 1 otherwise. libpng wants all rows in each pass and picks
        // out the pixels it needs, hence the double loop below.
        const int passes = png_set_interlace_handling(p);
        const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : 1;
        // Rounded up to whole bytes: 37 two-bit pixels take 10 bytes, and 37 RGBA pixels take 148.
        std::vector<Bytes> rows(size_t(h), Bytes((size_t(w) * channels * depth + 7) / 8, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * channels; ++x) {
                // Two-bit pixels are packed four to a byte with the leftmost in the top bits, so x
                // % 4 == 0 shifts by 6. They are ORed in, which relies on the rows starting at
                // zero.
                if (depth == 8) rows[size_t(y)][size_t(x)] = uint8_t(x * 29 + y * 71);
                else rows[size_t(y)][size_t(x) / 4] |= uint8_t(((x + y) % 4) << (6 - 2 * (x % 4)));
            }
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < h; ++y) png_write_row(p, rows[size_t(y)].data());
        png_write_end(p, info);
        png_destroy_write_struct(&p, &info);
        return out;
    };
    // Both colour types go through the same pair of writes, so a misplaced pass shows up in
    // whole-byte pixels and in packed ones.
    for (auto [type, depth] : {std::pair{PNG_COLOR_TYPE_RGBA, 8}, std::pair{PNG_COLOR_TYPE_PALETTE, 2}})
        EXPECT_TRUE(sameImage(decode("plain.png", write(false, type, depth)), decode("interlaced.png", write(true, type, depth)),
                              "interlaced_png_" + std::to_string(type)));
}

// ---------------------------------------------------------------- things that are not picture files

TEST(PictureIoBudget, OnlyRegularFilesAreRead) {
    const std::string dir = scratchDir("picture_io_not_files");
    const std::string fifo = dir + "/pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to the pipe: opening it would wait for ever.
    try {
        document::readImage(fifo);
        FAIL() << "a pipe was read";
    } catch (const ImageIoError& e) {
        EXPECT_EQ(e.path(), fifo);
        EXPECT_NE(e.reason().find("pipe"), std::string::npos) << e.reason();
    }
    try {
        document::readImage(dir);
        FAIL() << "a folder was read";
    } catch (const ImageIoError& e) {
        EXPECT_NE(e.reason().find("folder"), std::string::npos) << e.reason();
    }
    // A sparse file just above the limit is refused by its size, without reading it.
    const std::string huge = dir + "/huge.tif";
    // `resize_file` needs an existing file, so an empty one is created first. Growing it then sets
    // the length without writing data.
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, document::kMaxFileBytes + 1);
    try {
        document::readImage(huge);
        FAIL() << "a file above the limit was read";
    } catch (const ImageIoError& e) {
        EXPECT_NE(e.reason().find("too large"), std::string::npos) << e.reason();
    }
}

}  // namespace
}  // namespace vx::test
