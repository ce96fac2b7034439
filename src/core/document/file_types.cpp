/*
 * Holds two fixed tables, one of readable and one of writable picture types, and answers every
 * question about extensions, dialog filters and export keys by searching them in order. Filter
 * texts are built from the same rows that the lookups use, so a filter picked in the save dialog
 * can be traced back to its row by building the texts again and comparing. The pointers and spans
 * handed out refer to the static tables, so callers neither free them nor need to copy them.
 */
#include "core/document/file_types.h"

namespace vx::document {

namespace {

using F = PictureFormat;

constexpr const char* kTiff[] = {"tif", "tiff"};
constexpr const char* kGif[] = {"gif"};
constexpr const char* kJpeg[] = {"jpg", "jpeg", "jpe", "jfif"};
constexpr const char* kPcx[] = {"pcx"};
constexpr const char* kBmpRead[] = {"bmp", "dib", "rle"};
// Shorter than the read list: "rle" is read as Bmp, but writeFormatOf("rle") gives None.
constexpr const char* kBmpWrite[] = {"bmp", "dib"};
constexpr const char* kIco[] = {"ico"};
constexpr const char* kCur[] = {"cur"};
constexpr const char* kPng[] = {"png"};
constexpr const char* kTga[] = {"tga", "targa", "vda", "icb", "vst"};
constexpr const char* kPnm[] = {"pxm", "ppm", "pgm", "pbm", "pnm"};
constexpr const char* kWbmp[] = {"wbmp"};
constexpr const char* kJp2[] = {"jp2", "j2k", "jpc", "j2c"};
constexpr const char* kDcx[] = {"dcx"};
constexpr const char* kRaw[] = {"crw", "cr2", "cr3", "nef", "nrw", "raw", "pef", "raf", "orf", "srf", "sr2",
                                "arw", "mrw", "dcr", "dng", "rw2", "x3f", "kdc", "3fr", "erf", "mef", "mos",
                                "ptx", "srw", "rwl", "iiq"};
constexpr const char* kPsd[] = {"psd", "psb"};
constexpr const char* kWmf[] = {"wmf"};
constexpr const char* kAvi[] = {"avi"};
constexpr const char* kMpeg[] = {"mpg", "mpeg", "mpe", "m1v", "m2v"};
constexpr const char* kWmv[] = {"wmv", "asf"};
constexpr const char* kWebP[] = {"webp"};
constexpr const char* kHeif[] = {"heic", "heif", "hif"};
constexpr const char* kAvif[] = {"avif"};
constexpr const char* kJxl[] = {"jxl"};

// Rows may share a format: CUR uses Ico and AVIF uses Heif, yet each has its own dialog line. Row
// order is the order of the open dialog's filters.
const FileType kRead[] = {
    {"TIFF", F::Tiff, kTiff},
    {"GIF", F::Gif, kGif},
    {"JPEG", F::Jpeg, kJpeg},
    {"PCX", F::Pcx, kPcx},
    {"BMP", F::Bmp, kBmpRead},
    {"ICO", F::Ico, kIco},
    {"CUR", F::Ico, kCur},
    {"PNG", F::Png, kPng},
    {"WMF", F::Wmf, kWmf},
    {"Targa", F::Tga, kTga},
    {"PXM/PPM/PGM/PBM", F::Pnm, kPnm},
    {"WBMP", F::Wbmp, kWbmp},
    {"JPEG 2000", F::Jp2, kJp2},
    {"Multipage PCX", F::Dcx, kDcx},
    {"Camera RAW", F::Raw, kRaw},
    {"Photoshop PSD", F::Psd, kPsd},
    {"AVI", F::Avi, kAvi},
    {"MPEG", F::Mpeg, kMpeg},
    {"WMV", F::Wmv, kWmv},
    // The formats phones and the web hand people today.
    {"WebP", F::WebP, kWebP},
    {"HEIC/HEIF", F::Heif, kHeif},
    {"AVIF", F::Heif, kAvif},
    {"JPEG XL", F::Jxl, kJxl},
};

// The fourth value is the export key, which the read table leaves at its empty default.
const FileType kWrite[] = {
    {"TIFF", F::Tiff, kTiff, "TIFF"},
    {"GIF", F::Gif, kGif, "GIF"},
    {"JPEG", F::Jpeg, kJpeg, "JPEG"},
    {"Windows bitmap", F::Bmp, kBmpWrite, "BMP"},
    {"PNG", F::Png, kPng, "PNG"},
};

// The comparison is exact, so "jpg" is found but "JPG" or ".jpg" is not; callers must lower the
// case and strip the dot first.
const FileType* typeFor(std::span<const FileType> types, const std::string& ext) {
    for (const FileType& t : types)
        for (const char* e : t.extensions)
            if (ext == e) return &t;
    return nullptr;
}

// For the TIFF row this gives "*.tif *.tiff", with a space only between patterns.
std::string patterns(const FileType& t) {
    std::string s;
    for (const char* e : t.extensions) {
        if (!s.empty()) s += ' ';
        s += std::string("*.") + e;
    }
    return s;
}

}  // namespace

std::span<const FileType> readTypes() { return kRead; }
std::span<const FileType> writeTypes() { return kWrite; }

PictureFormat readFormatOf(const std::string& ext) {
    const FileType* t = typeFor(kRead, ext);
    return t ? t->format : F::None;
}

PictureFormat writeFormatOf(const std::string& ext) {
    const FileType* t = typeFor(kWrite, ext);
    return t ? t->format : F::None;
}

std::string dialogFilter(const FileType& t) { return std::string(t.name) + " (" + patterns(t) + ")"; }

std::vector<std::string> openDialogFilters() {
    std::string all;
    for (const FileType& t : kRead) {
        if (!all.empty()) all += ' ';
        all += patterns(t);
    }
    // The two general filters come first, so row i of kRead is filter i + 2.
    std::vector<std::string> out{"Všechny obrázky (" + all + ")", "Všechny soubory (*)"};
    for (const FileType& t : kRead) out.push_back(dialogFilter(t));
    return out;
}

std::vector<std::string> saveDialogFilters() {
    std::vector<std::string> out;
    for (const FileType& t : kWrite) out.push_back(dialogFilter(t));
    return out;
}

// The whole text must match, as in "PNG (*.png)"; a bare type name finds nothing.
const FileType* writeTypeForFilter(const std::string& filter) {
    for (const FileType& t : kWrite)
        if (dialogFilter(t) == filter) return &t;
    return nullptr;
}

// The key can differ from the dialog name: "BMP" selects the row named "Windows bitmap".
const FileType* writeTypeForExportKey(const std::string& key) {
    for (const FileType& t : kWrite)
        if (key == t.exportKey) return &t;
    return nullptr;
}

const FileType* writeTypeForExtension(const std::string& ext) { return typeFor(kWrite, ext); }

}  // namespace vx::document
