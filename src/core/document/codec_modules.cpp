// The readers whose outside libraries are big to load (libheif with its HEVC and AV1 decoders,
// libjxl, FFmpeg, libwmf) live in modules beside the executable and are loaded the first time a
// file of theirs is read. Here the program's side: the signature looked at first (a misnamed file
// never loads a module), the limits, the picture filled through the sink, and the errors.
#include <exception>
#include <optional>
#include <string>

#include "codec_common.h"
#include "codec_extra.h"
#include "core/base/module_loader.h"
#include "reader_module.h"
#include "video_signature.h"

namespace vx::document::codec {
namespace {

struct ModuleName {
    const char* file;      ///< "vexlane-heif.so"
    const char* pictures;  ///< "HEIF and AVIF pictures", for "cannot read ..."
};
constexpr ModuleName kHeifModule{"vexlane-heif.so", "HEIF and AVIF pictures"};
constexpr ModuleName kJxlModule{"vexlane-jxl.so", "JPEG XL pictures"};
constexpr ModuleName kVideoModule{"vexlane-video.so", "video files"};
constexpr ModuleName kWmfModule{"vexlane-wmf.so", "Windows metafiles"};

// The module's table; a missing or foreign module is a CodecError that names it.
const VxReaderModule& readerModule(const ModuleName& m) {
    std::string why;
    void* entry = moduleEntry(m.file, VX_READER_MODULE_ENTRY, why);
    if (!entry) fail(std::string("cannot read ") + m.pictures + ": the module " + m.file + " " + why);
    const VxReaderModule* table = reinterpret_cast<VxReaderModuleEntry>(entry)();
    if (!table || table->version != VX_READER_MODULE_VERSION)
        fail(std::string("cannot read ") + m.pictures + ": the module " + m.file +
             " belongs to another version of the program");
    return *table;
}

// The sink's program side. Nothing may be thrown back into the module: what goes wrong here is
// kept and thrown again once the module has returned.
class ModulePicture {
public:
    explicit ModulePicture(std::vector<uint8_t>* iccOut) : icc_(iccOut) {
        sink_.host = this;
        sink_.check = check;
        sink_.start = start;
        sink_.putRow = putRow;
        sink_.putIcc = putIcc;
        sink_.putBytes = putBytes;
        sink_.error = error;
        sink_.wantsIcc = iccOut != nullptr;
        if (icc_) icc_->clear();
    }

    /// Runs the module's read; throws what it or the sink refused.
    void read(const VxReaderModule& m, const uint8_t* d, size_t n) {
        const int status = m.read(d, n, &sink_);
        switch (status) {
            case VX_READ_OK: return;
            case VX_READ_WRONG_SIGNATURE: throw WrongSignature(error_);
            case VX_READ_NO_MEMORY: throw std::bad_alloc();
            case VX_READ_REFUSED:
                if (refused_) std::rethrow_exception(refused_);
                break;
            default: break;
        }
        if (icc_) icc_->clear();
        fail(error_.empty() ? "the decoder failed" : error_);
    }

    /// The picture the module made.
    Image finish() {
        if (!picture_) fail("the decoder gave no picture");
        return picture_->finish();
    }
    /// The bytes the module handed over, and the size it last checked.
    std::vector<uint8_t>& bytes() { return bytes_; }
    int64_t checkedWidth() const { return checkedW_; }
    int64_t checkedHeight() const { return checkedH_; }

private:
    static ModulePicture& self(void* host) { return *static_cast<ModulePicture*>(host); }

    // Runs `f`, keeping what it throws: 1 when it went through, 0 when refused.
    template <class F>
    int kept(F&& f) noexcept {
        try {
            f();
            return 1;
        } catch (...) {
            refused_ = std::current_exception();
            return 0;
        }
    }

    static int check(void* host, int64_t w, int64_t h, uint64_t fileBytes, const char* format, const char* claim) {
        ModulePicture& p = self(host);
        return p.kept([&] {
            checkSize(w, h, format);
            if (claim) checkBudget(uint64_t(w) * uint64_t(h), fileBytes, format, claim);
            p.checkedW_ = w, p.checkedH_ = h;
        });
    }
    static int start(void* host, int w, int h) {
        ModulePicture& p = self(host);
        return p.kept([&] {
            checkSize(w, h, "decoded");
            p.picture_.emplace(w, h);
        });
    }
    static void putRow(void* host, int y, const uint8_t* px, int channels) {
        ModulePicture& p = self(host);
        if (!p.picture_ || y < 0 || y >= p.picture_->height()) return;
        if (channels == 4) p.picture_->putBgra(y, px);
        else if (channels == 3) std::memcpy(p.picture_->row(y), px, size_t(p.picture_->width()) * 3);
    }
    static void putIcc(void* host, const uint8_t* d, size_t n) {
        ModulePicture& p = self(host);
        if (p.icc_) p.kept([&] { p.icc_->assign(d, d + n); });
    }
    static void putBytes(void* host, const uint8_t* d, size_t n) {
        ModulePicture& p = self(host);
        p.kept([&] { p.bytes_.insert(p.bytes_.end(), d, d + n); });
    }
    static void error(void* host, const char* text) {
        ModulePicture& p = self(host);
        p.kept([&] { p.error_ = text ? text : ""; });
    }

    VxPictureSink sink_{};
    std::vector<uint8_t>* icc_;
    std::optional<PictureBuilder> picture_;
    std::vector<uint8_t> bytes_;
    std::string error_;
    std::exception_ptr refused_;
    int64_t checkedW_ = 0, checkedH_ = 0;
};

Image readThrough(const ModuleName& m, const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut) {
    ModulePicture pic(iccOut);
    pic.read(readerModule(m), d, n);
    return pic.finish();
}

// A placeable header (its key 9AC6CDD7) or a bare metafile header: type 1 (memory) or 2 (disk),
// nine words long, version 0x0100 or 0x0300.
bool looksLikeWmf(const uint8_t* d, size_t n) {
    if (n >= 4 && le32(d) == 0x9AC6CDD7) return true;
    return n >= 18 && (le16(d) == 1 || le16(d) == 2) && le16(d + 2) == 9 &&
           (le16(d + 4) == 0x0100 || le16(d + 4) == 0x0300);
}

// A JPEG XL code stream or the container that holds one.
bool looksLikeJxl(const uint8_t* d, size_t n) {
    return (n >= 2 && d[0] == 0xFF && d[1] == 0x0A) || (n >= 12 && std::memcmp(d, "\0\0\0\x0CJXL \r\n\x87\n", 12) == 0);
}

}  // namespace

Image readHeif(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut) {
    // The brands are the module's to judge; without a box of file type it is no HEIF at all.
    if (n < 12 || std::memcmp(d + 4, "ftyp", 4) != 0) throw WrongSignature("not a HEIF or AVIF file");
    return readThrough(kHeifModule, d, n, iccOut);
}

Image readJxl(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut) {
    if (!looksLikeJxl(d, n)) throw WrongSignature("not a JPEG XL file");
    return readThrough(kJxlModule, d, n, iccOut);
}

Image readVideoFrame(const uint8_t* d, size_t n) {
    if (!videoDemuxerFor(d, n)) throw WrongSignature("not an AVI, MPEG or WMV file");
    return readThrough(kVideoModule, d, n, nullptr);
}

Image readWmf(const uint8_t* d, size_t n) {
    if (!looksLikeWmf(d, n)) throw WrongSignature("not a Windows metafile");
    ModulePicture drawing(nullptr);
    drawing.read(readerModule(kWmfModule), d, n);
    const std::vector<uint8_t>& png = drawing.bytes();
    if (png.empty()) fail("WMF decoder drew nothing");
    Image img = readPng(png.data(), png.size());
    if (img.width() != drawing.checkedWidth() || img.height() != drawing.checkedHeight())
        fail("WMF decoder drew at another size");
    return img;
}

bool readJxlSize(const uint8_t* d, size_t n, uint32_t& width, uint32_t& height) {
    if (!looksLikeJxl(d, n)) return false;
    try {
        const VxReaderModule& m = readerModule(kJxlModule);
        return m.readSize && m.readSize(d, n, &width, &height) != 0;
    } catch (const CodecError&) {
        return false;  // no module: the size stays unknown until the picture is read
    }
}

}  // namespace vx::document::codec
