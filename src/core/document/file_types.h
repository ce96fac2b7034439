#pragma once
// The one list of picture file types: which extensions are read and written, in which format, and
// how the open, save and export dialogs name them.
#include <span>
#include <string>
#include <vector>

namespace vx::document {

enum class PictureFormat {
    None, Jpeg, Png, Bmp, Gif, Tiff, Ico, Pcx, Dcx, Tga, Pnm, Wbmp, Psd, Jp2, Raw,
    Wmf, Avi, Mpeg, Wmv, WebP, Heif, Jxl
};

struct FileType {
    const char* name;                          ///< as the dialogs list it ("Windows bitmap")
    PictureFormat format;
    std::span<const char* const> extensions;   ///< lower case, no dot; the first is the default
    const char* exportKey = "";                ///< the item of "Export do..." that chooses it ("BMP")
};

/// Types the program reads, in the open dialog's order.
std::span<const FileType> readTypes();
/// Types the program writes, in the save dialog's order.
std::span<const FileType> writeTypes();

/// The format read from / written to files with extension `ext` (lower case, no dot); None when
/// there is none.
PictureFormat readFormatOf(const std::string& ext);
PictureFormat writeFormatOf(const std::string& ext);

/// "TIFF (*.tif *.tiff)".
std::string dialogFilter(const FileType& t);
/// The open dialog's filters: every readable picture, every file, then one per read type.
std::vector<std::string> openDialogFilters();
/// The save dialog's filters, one per write type.
std::vector<std::string> saveDialogFilters();
/// The write type whose filter is `filter`, or whose export key is `key`; nullptr when none.
const FileType* writeTypeForFilter(const std::string& filter);
const FileType* writeTypeForExportKey(const std::string& key);
/// The write type the extension `ext` names (lower case, no dot); nullptr when none.
const FileType* writeTypeForExtension(const std::string& ext);

}  // namespace vx::document
