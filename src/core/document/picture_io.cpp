/*
 * Reads picture files or bytes into upright images and encodes images back to bytes or files. A
 * read goes from readFile through readFromMemory to readAs, which settles the format from the
 * extension and the leading bytes, and then to decode, which calls the codec. A write picks its
 * format from the extension alone and goes through encode into memory before an atomic file write,
 * except that a PNG without a colour profile streams straight into the file. Codec errors travel
 * inside as CodecError and become ImageIoError in the outer functions, which know the name to
 * report.
 */
#include "picture_io.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <filesystem>
#include <new>

#include "core/base/file_util.h"
#include "codec_common.h"
#include "codec_extra.h"
#include "codec_png_fast.h"
#include "exif_jpeg.h"
#include "file_types.h"
#include "picture_meta.h"

namespace vx::document {
namespace {

using namespace codec;

using Format = PictureFormat;

// The length is passed in because several signatures hold zero bytes, where strlen would stop
// early. It is checked before memcmp, so short data gives false and is not read past its end.
bool starts(const uint8_t* d, size_t n, const char* sig, size_t len) { return n >= len && std::memcmp(d, sig, len) == 0; }

// Formats recognised by a signature that other data is very unlikely to carry.
Format sniffStrong(const uint8_t* d, size_t n) {
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::Jpeg;
    if (starts(d, n, "\x89PNG\r\n\x1A\n", 8)) return Format::Png;
    if (starts(d, n, "GIF87a", 6) || starts(d, n, "GIF89a", 6)) return Format::Gif;
    // The two byte orders of TIFF. Many camera raw files begin the same way, so this answer says
    // nothing about raw; a raw file depends on its extension to reach readRaw.
    if (starts(d, n, "II*\0", 4) || starts(d, n, "MM\0*", 4)) return Format::Tiff;
    if (starts(d, n, "8BPS", 4)) return Format::Psd;
    if (starts(d, n, "\0\0\0\x0CjP  \r\n\x87\n", 12) || starts(d, n, "\xFF\x4F\xFF\x51", 4)) return Format::Jp2;
    if (starts(d, n, "\xB1\x68\xDE\x3A", 4)) return Format::Dcx;
    // RIFF is a shared container: bytes 4 to 7 hold a size and the real type stands at byte 8,
    // hence the minimum of 12 bytes.
    if (n >= 12 && starts(d, n, "RIFF", 4) && std::memcmp(d + 8, "WEBP", 4) == 0) return Format::WebP;
    if (n >= 12 && starts(d, n, "RIFF", 4) && std::memcmp(d + 8, "AVI ", 4) == 0) return Format::Avi;
    if (starts(d, n, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16)) return Format::Wmv;
    if (starts(d, n, "\0\0\x01\xBA", 4)) return Format::Mpeg;
    if (starts(d, n, "\0\0\0\x0CJXL \r\n\x87\n", 12)) return Format::Jxl;
    if (starts(d, n, "\xD7\xCD\xC6\x9A", 4)) return Format::Wmf;
    // Bytes 0 to 3 are the box size, which varies, so the test starts at byte 4. Only the major
    // brand at byte 8 is compared; an MP4 video has "ftyp" too but a brand outside this list, and
    // so does not become Heif.
    if (n >= 12 && std::memcmp(d + 4, "ftyp", 4) == 0) {
        static const char* const kBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"};
        for (const char* b : kBrands)
            if (std::memcmp(d + 8, b, 4) == 0) return Format::Heif;
    }
    // Two letters are weak evidence, so the little-endian header size at byte 14 must also be a
    // known one: 28 00 00 00 gives 40 and passes. Byte 17 is the last one read, hence n >= 18.
    if (n >= 18 && d[0] == 'B' && d[1] == 'M') {
        const uint32_t hs = uint32_t(d[14] | (d[15] << 8) | (d[16] << 16) | (d[17] << 24));
        if (hs == 12 || hs == 40 || hs == 52 || hs == 56 || hs == 64 || hs == 108 || hs == 124) return Format::Bmp;
    }
    return Format::None;
}

// Also the short signatures, tried only when the extension's own reader has refused the data.
Format sniffAny(const uint8_t* d, size_t n) {
    if (Format f = sniffStrong(d, n); f != Format::None) return f;
    // Catches a BMP whose header size is not in the list of sniffStrong.
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return Format::Bmp;
    // Reserved word 0, type 1 (icon) or 2 (cursor), and an image count that is not zero. The d[3]
    // == 0 test keeps this apart from the MPEG start 00 00 01 B3 tested below.
    if (n >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0 && (d[4] | d[5])) return Format::Ico;
    if (n >= 128 && d[0] == 0x0A && d[1] <= 5 && d[2] <= 1) return Format::Pcx;
    // P1 to P6 followed by white space. The byte is unsigned, so it is a valid argument for
    // isspace even above 127.
    if (n >= 3 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6' && std::isspace(d[2])) return Format::Pnm;
    if (n >= 2 && d[0] == 0xFF && d[1] == 0x0A) return Format::Jxl;
    if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0xB3) return Format::Mpeg;
    return Format::None;
}

// Formats that have no signature of their own: a strong signature of another format wins.
bool hasNoSignature(Format f) { return f == Format::Tga || f == Format::Wbmp; }

// The smallest size a reduced read must still cover; 0 x 0 reads the whole picture.
struct Reduction {
    // Only the JPEG case of decodeReporting looks at these; the other formats come back whole.
    int minWidth = 0, minHeight = 0;
};

Image decodeReporting(Format f, const uint8_t* d, size_t n, PictureMeta* meta, Reduction r, Progress* progress);

// Formats whose readers report nothing on the way say at least that they are done.
Image decode(Format f, const uint8_t* d, size_t n, PictureMeta* meta, Reduction r, Progress* progress) {
    Image img = decodeReporting(f, d, n, meta, r, progress);
    // The three formats left out were handed `progress` and report for themselves. A decode that
    // throws does not get here, so a failed read is not reported as done by this call.
    if (progress && f != Format::Jpeg && f != Format::Png && f != Format::Tiff)
        progress->rows(img.height(), img.height());
    return img;
}

Image decodeReporting(Format f, const uint8_t* d, size_t n, PictureMeta* meta, Reduction r, Progress* progress) {
    switch (f) {
        case Format::Jpeg: {
            // A local copy is needed even when the caller wants no metadata, because the EXIF
            // block decides how the pixels are turned.
            PictureMeta m;
            Image img = readJpegScaled(d, n, &m.exif, r.minWidth, r.minHeight, progress);
            // No EXIF means upright. orientationOf also answers 1 for a block it cannot decode or
            // a value outside 1 to 8, so bad metadata leaves the pixels as stored.
            const int o = m.orientation = m.exif.empty() ? 1 : meta::orientationOf(m.exif);
            if (meta) {
                // Adds XMP, IPTC and ICC and leaves the EXIF and orientation set above alone. It
                // runs after the pixels are decoded, so `meta` is filled only for a JPEG that
                // could be read.
                meta::readFrom(f, d, n, m);
                *meta = std::move(m);
            }
            // Not a conditional expression: that would copy the upright picture.
            if (o == 1) return img;
            return exif::applyOrientation(img, o);
        }
        case Format::Png: {
            Image img = readPng(d, n, progress);
            // For PNG and TIFF, readFrom fills in only the ICC profile.
            if (meta) meta::readFrom(f, d, n, *meta);
            return img;
        }
        case Format::Bmp: return readBmp(d, n);
        case Format::Gif: return readGif(d, n);
        case Format::Tiff: {
            Image img = readTiff(d, n, progress);
            if (meta) meta::readFrom(f, d, n, *meta);
            return img;
        }
        case Format::Ico: return readIco(d, n);
        case Format::Pcx: return readPcx(d, n);
        case Format::Dcx: return readDcx(d, n);
        case Format::Tga: return readTga(d, n);
        case Format::Pnm: return readPnm(d, n);
        case Format::Wbmp: return readWbmp(d, n);
        case Format::Psd: return readPsd(d, n);
        case Format::Jp2: return readJp2(d, n);
        case Format::Raw: return readRaw(d, n);
        case Format::Wmf: return readWmf(d, n);
        case Format::Avi:
        case Format::Mpeg:
        case Format::Wmv: return readVideoFrame(d, n);
        // These three codecs deliver the colour profile themselves, since readFrom returns at once
        // for their formats; a null pointer stands for a caller without `meta`.
        case Format::WebP: return readWebp(d, n, meta ? &meta->icc : nullptr);
        case Format::Heif: return readHeif(d, n, meta ? &meta->icc : nullptr);
        case Format::Jxl: return readJxl(d, n, meta ? &meta->icc : nullptr);
        case Format::None: break;
    }
    fail("unsupported picture type");
}

// An enhanced metafile: the EMR_HEADER record (type 1) with its " EMF" signature at byte 40.
bool isEmf(const uint8_t* d, size_t n) { return n >= 44 && le32(d) == 1 && std::memcmp(d + 40, " EMF", 4) == 0; }

// Settles the format and decodes, with one second try. A PNG named photo.jpg first goes to the
// JPEG reader; if that throws WrongSignature, sniffAny finds Png and the same bytes are decoded
// again. Other errors, such as those for damaged data, are not retried and go up to
// readFromMemory.
Image readAs(Format byExt, const std::string& ext, const uint8_t* d, size_t n, PictureMeta* meta, Reduction r,
             Progress* progress) {
    // No renderer for enhanced metafiles is at hand; say so rather than "unknown picture type".
    if ((ext == "emf" || byExt == Format::None || byExt == Format::Wmf) && isEmf(d, n))
        fail("EMF pictures (enhanced metafiles) cannot be opened: there is no EMF renderer; "
             "save the drawing as WMF, PNG or SVG in the program that made it");
    if (ext == "emf") fail("EMF pictures (enhanced metafiles) cannot be opened: there is no EMF renderer");
    Format f = byExt;
    // Only strong signatures may overrule a Targa or WBMP name. A plain Targa file can begin 00 00
    // 02 00, just as a cursor file does, so the short tests could claim it wrongly.
    if (f == Format::None || hasNoSignature(f)) {
        // A known signature beats the name (a PNG saved as .tga).
        const Format s = f == Format::None ? sniffAny(d, n) : sniffStrong(d, n);
        // With no signature found, a Targa or WBMP keeps the format of its name, while an unknown
        // extension has nothing left to go by.
        if (s != Format::None) f = s;
        else if (f == Format::None) fail(ext.empty() ? "unknown picture type" : "unknown picture type '." + ext + "'");
    }
    try {
        return decode(f, d, n, meta, r, progress);
    } catch (const WrongSignature& e) {
        // Misnamed files are common (a JPEG saved as .png): read what the bytes really are.
        const Format s = sniffAny(d, n);
        // If the bytes point back to the format that has just refused them, a second try would end
        // the same way.
        if (s == Format::None || s == f) fail(std::string(e.what()) + " (unrecognised content)");
        // The first reader may have filled in part of this before it gave up.
        if (meta) *meta = PictureMeta{};
        try {
            return decode(s, d, n, meta, r, progress);
        } catch (const WrongSignature& e2) {
            fail(e2.what());
        }
    }
}

std::vector<uint8_t> encodeReporting(Format f, const Image& img, const JpegParams& jp, const PictureMeta* meta,
                                     Progress* progress);

// Writers that report nothing on the way say at least that they are done.
std::vector<uint8_t> encode(Format f, const Image& img, const JpegParams& jp, const PictureMeta* meta,
                            Progress* progress) {
    std::vector<uint8_t> bytes = encodeReporting(f, img, jp, meta, progress);
    // In writeImage this comes before the bytes go to disk, so a full report does not yet mean a
    // saved file.
    if (progress && f != Format::Jpeg && f != Format::Png && f != Format::Tiff)
        progress->rows(img.height(), img.height());
    return bytes;
}

std::vector<uint8_t> encodeReporting(Format f, const Image& img, const JpegParams& jp, const PictureMeta* meta,
                                     Progress* progress) {
    // writeImage keeps an empty picture away from writePngFile, so an empty PNG is refused here
    // with the same message as the other formats.
    if (img.empty()) fail("empty picture");
    switch (f) {
        case Format::Jpeg: {
            std::vector<uint8_t> bytes = writeJpeg(img, JpegWriteOptions{jp.quality, jp.smoothing, jp.optimal, nullptr, progress});
            // Any non-null `meta`, even one with nothing in it, goes through embed, which makes a
            // new EXIF thumbnail from `img` where its height allows. If Exiv2 cannot write the
            // metadata, embed hands back the plain encoded bytes.
            return meta ? meta::embed(f, std::move(bytes), img, *meta) : bytes;
        }
        case Format::Png: {
            std::vector<uint8_t> bytes = writePng(img, progress);
            // embed changes a PNG only when there is an ICC profile; EXIF, XMP and IPTC are not
            // carried over.
            return meta ? meta::embed(f, std::move(bytes), img, *meta) : bytes;
        }
        case Format::Bmp: return writeBmp(img);
        case Format::Gif: return writeGif(img);
        // The profile is the only metadata a TIFF keeps, and an empty one is passed as null.
        case Format::Tiff: return writeTiff(img, meta && !meta->icc.empty() ? &meta->icc : nullptr, progress);
        default: break;
    }
    fail("cannot write this picture type");
}

}  // namespace

namespace {

Image readFromMemory(const std::string& nameForType, const uint8_t* data, size_t size, PictureMeta* meta, Reduction r,
                     Progress* progress = nullptr) {
    if (meta) *meta = PictureMeta{};
    // Thrown outside the try block on purpose: inside, the last handler would wrap it again and
    // the message would name the file twice, as in "a.png: a.png: empty file".
    if (size == 0 || !data) throw ImageIoError(nameForType, "empty file");
    const std::string ext = lowerExtension(nameForType);
    try {
        // The handlers below run from special to general. bad_alloc and length_error both derive
        // from std::exception, so they must stay ahead of it to keep their memory message. Each
        // handler resets `meta`, so a failed read leaves no partial metadata behind.
        return readAs(readFormatOf(ext), ext, data, size, meta, r, progress);
    } catch (const CodecError& e) {
        if (meta) *meta = PictureMeta{};
        throw ImageIoError(nameForType, e.what());
    } catch (const std::bad_alloc&) {
        if (meta) *meta = PictureMeta{};
        throw ImageIoError(nameForType, "not enough memory to read the picture");
    } catch (const std::length_error&) {
        if (meta) *meta = PictureMeta{};
        throw ImageIoError(nameForType, "not enough memory to read the picture");
    } catch (const std::exception& e) {
        // A library surprise must not take the program down with it.
        if (meta) *meta = PictureMeta{};
        throw ImageIoError(nameForType, e.what());
    }
}

}  // namespace

void readPictureFile(const std::string& path, std::string& bytes) {
    // Only regular files are read, each with a size limit: a device such as /dev/zero never ends,
    // and opening a FIFO waits for a writer that may never come.
    namespace fs = std::filesystem;
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file is accepted. With `ec` it does
    // not throw; a status that cannot be determined matches none of the named types and ends at
    // the "not a regular file" test.
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) throw ImageIoError(path, "file not found");
    if (st.type() == fs::file_type::directory) throw ImageIoError(path, "is a folder, not a picture file");
    if (st.type() == fs::file_type::fifo) throw ImageIoError(path, "is a pipe, not a picture file");
    if (st.type() == fs::file_type::character || st.type() == fs::file_type::block)
        throw ImageIoError(path, "is a device, not a picture file");
    if (st.type() != fs::file_type::regular) throw ImageIoError(path, "is not a regular file");
    // The limit works out to 2^28 * 8 + 64 * 2^20 = 2214592512 bytes, and a file of exactly that
    // size is still accepted. If the size cannot be had, the limit passed to readFileBytes below
    // has to do; it also matters for a file that grows after this check.
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxFileBytes)
        throw ImageIoError(path, "file too large (" + std::to_string(size) + " bytes; at most " +
                                     std::to_string(kMaxFileBytes) + " are read)");
    if (!readFileBytes(path, bytes, size_t(kMaxFileBytes))) throw ImageIoError(path, "cannot read the file");
}

namespace {

Image readFile(const std::string& path, PictureMeta* meta, Reduction r, Progress* progress = nullptr) {
    // readFromMemory resets this too, but readPictureFile can throw before that call is reached.
    if (meta) *meta = PictureMeta{};
    std::string bytes;
    readPictureFile(path, bytes);
    return readFromMemory(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), meta, r, progress);
}

}  // namespace

Image readImageFromMemory(const std::string& nameForType, const uint8_t* data, size_t size, PictureMeta* meta) {
    return readFromMemory(nameForType, data, size, meta, {});
}

Image readImage(const std::string& path, PictureMeta* meta) { return readFile(path, meta, {}); }

Image readImage(const std::string& path, PictureMeta* meta, Progress* progress) {
    return readFile(path, meta, {}, progress);
}

Image readImageFromMemory(const std::string& nameForType, const uint8_t* data, size_t size, PictureMeta* meta,
                          Progress* progress) {
    return readFromMemory(nameForType, data, size, meta, {}, progress);
}

Image readImageScaled(const std::string& path, int minWidth, int minHeight, PictureMeta* meta) {
    // Raised to at least 1 because 0 x 0 means the whole picture: a request for 0 x -5 becomes 1 x
    // 1, not a full decode.
    return readFile(path, meta, {std::max(minWidth, 1), std::max(minHeight, 1)});
}

std::vector<uint8_t> encodeImage(const std::string& ext, const Image& img, const JpegParams& jpeg, const PictureMeta* meta) {
    // The explicit fifth argument selects the overload below; without it this function would call
    // itself.
    return encodeImage(ext, img, jpeg, meta, nullptr);
}

std::vector<uint8_t> encodeImage(const std::string& ext, const Image& img, const JpegParams& jpeg, const PictureMeta* meta,
                                 Progress* progress) {
    const Format f = writeFormatOf(ext);
    // There is no path here, so the dotted extension takes its place and messages read like ".xyz:
    // cannot write pictures of this type".
    if (f == Format::None) throw ImageIoError("." + ext, "cannot write pictures of this type");
    try {
        return encode(f, img, jpeg, meta, progress);
    } catch (const CodecError& e) {
        throw ImageIoError("." + ext, e.what());
    } catch (const std::bad_alloc&) {
        throw ImageIoError("." + ext, "not enough memory to write the picture");
    }
}

namespace {

// A PNG file written as it is made: the whole file is never in memory.
void writePngFile(const std::string& path, const Image& img, Progress* progress) {
    // Passes the encoder's output on to the file sink. It holds only a reference, so it must not
    // outlive the callback that receives the sink.
    struct ToFile final : PngOutput {
        FileSink& sink;
        explicit ToFile(FileSink& s) : sink(s) {}
        void append(const uint8_t* d, size_t n) override { sink.append(d, n); }
        void overwrite(uint64_t at, const uint8_t* d, size_t n) override { sink.overwrite(at, d, n); }
    };
    std::string why;
    bool written = false;
    try {
        // Two kinds of failure come out of this call: an encoder error leaves the callback as an
        // exception and is given the path below, while trouble with the file itself returns false
        // with the cause in `why`.
        written = writeFileAtomically(path, [&](FileSink& sink) {
            ToFile out(sink);
            writePng(img, out, progress);
        }, &why);
    } catch (const CodecError& e) {
        throw ImageIoError(path, e.what());
    } catch (const std::bad_alloc&) {
        throw ImageIoError(path, "not enough memory to write the picture");
    }
    if (!written) throw ImageIoError(path, why.empty() ? "cannot write the file" : why);
}

}  // namespace

void writeImage(const std::string& path, const Image& img, const JpegParams& jpeg, const PictureMeta* meta) {
    writeImage(path, img, jpeg, meta, nullptr);
}

void writeImage(const std::string& path, const Image& img, const JpegParams& jpeg, const PictureMeta* meta,
                Progress* progress) {
    const std::string ext = lowerExtension(path);
    // The type is settled before any encoding, so an unsupported name costs no work and leaves the
    // disk alone.
    const Format f = writeFormatOf(ext);
    if (f == Format::None)
        throw ImageIoError(path, ext.empty() ? "no file extension to choose the picture type by"
                                             : "cannot write pictures of type '." + ext + "'");
    // PNG goes to the file band by band; with a colour profile to embed it is made whole first.
    if (f == Format::Png && !img.empty() && !(meta && !meta->icc.empty())) return writePngFile(path, img, progress);
    // The whole file is encoded before the path is touched, so an encoder failure cannot harm an
    // existing file.
    std::vector<uint8_t> bytes;
    try {
        bytes = encode(f, img, jpeg, meta, progress);
    } catch (const CodecError& e) {
        throw ImageIoError(path, e.what());
    } catch (const std::bad_alloc&) {
        throw ImageIoError(path, "not enough memory to write the picture");
    }
    // The writer names the real cause (a read-only file, a missing folder, a full disk, ...).
    std::string why;
    // The view carries its own length, so zero bytes in the picture data do not cut it short, and
    // the buffer is not copied to make it.
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why))
        throw ImageIoError(path, why.empty() ? "cannot write the file" : why);
}

// Judges the name only. readImage may still open a file this answers false for, since readAs goes
// by the content when the extension is unknown.
bool canReadExtension(const std::string& ext) { return readFormatOf(ext) != Format::None; }
bool canWriteExtension(const std::string& ext) { return writeFormatOf(ext) != Format::None; }

std::vector<std::string> readableExtensions() {
    std::vector<std::string> v;
    // Extensions stay grouped by type in the order of the table; one listed under two types would
    // appear twice.
    for (const FileType& t : readTypes()) v.insert(v.end(), t.extensions.begin(), t.extensions.end());
    return v;
}
std::vector<std::string> writableExtensions() {
    std::vector<std::string> v;
    // Taken from the table of writable types, separate from the readable one, so the two lists may
    // differ.
    for (const FileType& t : writeTypes()) v.insert(v.end(), t.extensions.begin(), t.extensions.end());
    return v;
}

}  // namespace vx::document
