#include "picture_meta.h"

// Exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <cstring>
#include <mutex>
#include <string>

#include "codec_common.h"
#include "exif_jpeg.h"

namespace vx::document::meta {
namespace {

constexpr size_t kExifHeader = 6;  // "Exif\0\0" before the TIFF structure

// The XMP toolkit under Exiv2 is not reentrant: pictures are read and written on worker threads,
// so every XMP call is serialised through this lock.
std::mutex xmpMutex;
void lockXmp(void*, bool lock) {
    if (lock) xmpMutex.lock();
    else xmpMutex.unlock();
}

void setUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Exiv2 reports to stderr by default; a damaged tag is our business, not the terminal's.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
    });
}

bool isExifPayload(const std::vector<uint8_t>& p) {
    return p.size() > kExifHeader + 8 && std::memcmp(p.data(), "Exif\0\0", kExifHeader) == 0;
}

// The EXIF payload decoded; false when it is not one Exiv2 can read.
bool decodeExif(const std::vector<uint8_t>& p, Exiv2::ExifData& out) {
    if (!isExifPayload(p)) return false;
    try {
        Exiv2::ExifParser::decode(out, p.data() + kExifHeader, uint32_t(p.size() - kExifHeader));
        return true;
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
}

int orientationIn(const Exiv2::ExifData& exif) {
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (it == exif.end() || it->count() < 1) return 1;
    const long o = it->toLong();
    return o >= 1 && o <= 8 ? int(o) : 1;
}

std::vector<uint8_t> bytesOf(Exiv2::BasicIo& io) {
    io.seek(0, Exiv2::BasicIo::beg);
    const long size = io.size();
    std::vector<uint8_t> out(size > 0 ? size_t(size) : 0);
    if (!out.empty() && io.read(out.data(), size) != size) codec::fail("metadata writer lost the picture data");
    return out;
}

// The JPEG thumbnail of the picture: 160 pixels wide, height in proportion. None when that
// height is beyond what a JPEG can hold (a picture more than 400 times taller than wide).
std::vector<uint8_t> thumbnailJpeg(const Image& img) {
    if (img.empty() || exif::thumbnailHeight(img.width(), img.height()) > 65500) return {};
    codec::JpegWriteOptions o;
    o.quality = 75;
    return codec::writeJpeg(exif::thumbnailOf(img), o);
}

}  // namespace

int orientationOf(const std::vector<uint8_t>& exifPayload) {
    setUp();
    Exiv2::ExifData exif;
    return decodeExif(exifPayload, exif) ? orientationIn(exif) : 1;
}

void readFrom(PictureFormat f, const uint8_t* d, size_t n, PictureMeta& m) {
    if (f != PictureFormat::Jpeg && f != PictureFormat::Png && f != PictureFormat::Tiff) return;
    setUp();
    if (n > size_t(LONG_MAX)) return;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(d), long(n));
        if (!image.get()) return;
        image->readMetadata();
        if (f == PictureFormat::Jpeg) {
            m.xmp = image->xmpPacket();
            if (!image->iptcData().empty()) {
                const Exiv2::DataBuf iim = Exiv2::IptcParser::encode(image->iptcData());
                if (iim.size_ > 0) m.iptc.assign(iim.pData_, iim.pData_ + iim.size_);
            }
        }
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf* icc = image->iccProfile();
            if (icc && icc->size_ > 0) m.icc.assign(icc->pData_, icc->pData_ + icc->size_);
        }
    } catch (const std::exception&) {
        // Damaged metadata never costs the user the picture: keep what was read before the damage.
    }
}

std::vector<uint8_t> embed(PictureFormat f, std::vector<uint8_t> encoded, const Image& img, const PictureMeta& m) {
    if (f != PictureFormat::Jpeg && f != PictureFormat::Png) return encoded;
    if (f == PictureFormat::Png && m.icc.empty()) return encoded;
    setUp();
    const std::vector<uint8_t> thumb = f == PictureFormat::Jpeg ? thumbnailJpeg(img) : std::vector<uint8_t>{};
    // With the thumbnail first; without it when the EXIF block would then outgrow its segment.
    for (const bool withThumb : {true, false}) {
        if (!withThumb && thumb.empty()) break;
        try {
            Exiv2::Image::AutoPtr image =
                Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.data()), long(encoded.size()));
            if (!image.get()) return encoded;
            if (f == PictureFormat::Jpeg) {
                Exiv2::ExifData exif;
                decodeExif(m.exif, exif);
                auto o = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
                if (o != exif.end()) o->setValue("1");
                Exiv2::ExifThumb th(exif);
                th.erase();
                if (withThumb && !thumb.empty()) th.setJpegThumbnail(thumb.data(), long(thumb.size()));
                image->setExifData(exif);
                if (!m.xmp.empty()) {
                    Exiv2::XmpData xmp;
                    if (Exiv2::XmpParser::decode(xmp, m.xmp) == 0) {
                        auto xo = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
                        if (xo != xmp.end()) xo->setValue("1");
                        image->setXmpData(xmp);
                    }
                }
                if (!m.iptc.empty()) {
                    Exiv2::IptcData iptc;
                    if (Exiv2::IptcParser::decode(iptc, m.iptc.data(), uint32_t(m.iptc.size())) == 0)
                        image->setIptcData(iptc);
                }
            }
            if (!m.icc.empty()) {
                Exiv2::DataBuf icc(m.icc.data(), long(m.icc.size()));
                image->setIccProfile(icc, false);
            }
            image->writeMetadata();
            return bytesOf(image->io());
        } catch (const std::exception&) {
            // Metadata Exiv2 will not write must not cost the user the save: the pixels go out alone.
            if (!withThumb || thumb.empty()) return encoded;
        }
    }
    return encoded;
}

}  // namespace vx::document::meta
#pragma GCC diagnostic pop
