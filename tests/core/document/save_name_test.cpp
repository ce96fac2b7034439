// The name a save writes to, from the typed name, the chosen type and the name the dialog offered.
#include <gtest/gtest.h>

#include "core/document/file_types.h"
#include "core/document/save_name.h"

namespace vx::document {
namespace {

// One save as the dialog leaves it: the inputs to saveNameForType and the full path it must
// return.
struct SaveNameCase {
    const char* label;
    const char* exportKey;  // the chosen type
    const char* name;       // what the dialog returned
    // Tells a carried-over extension from a typed one. Where name equals it, the extension of
    // another type is replaced; x.png against photo.jpg keeps .png although JPEG is chosen.
    const char* startName;  // what it was opened with
    const char* expected;
};

class SaveNames : public ::testing::TestWithParam<SaveNameCase> {};

TEST_P(SaveNames, FollowTheChosenTypeUnlessAnExtensionWasTyped) {
    const SaveNameCase& c = GetParam();
    const FileType* type = writeTypeForExportKey(c.exportKey);
    // The pointer is dereferenced next, so a key without a writable type has to end the case here.
    ASSERT_NE(type, nullptr) << c.exportKey;
    EXPECT_EQ(saveNameForType(c.name, *type, c.startName), c.expected);
}

// Labels become test name suffixes, so they must be unique and hold just letters, digits and
// underscores. The extension is sought in the last path component: the dot in /p.q/name does not
// count, and /p/.jpg is a bare name that becomes /p/.jpg.png.
INSTANTIATE_TEST_SUITE_P(
    Save, SaveNames,
    ::testing::Values(
        SaveNameCase{"kept_jpg_exported_as_png", "PNG", "/p/photo.jpg", "/p/photo.jpg", "/p/photo.png"},
        SaveNameCase{"kept_upper_case_jpg_as_tiff", "TIFF", "/p/photo.JPG", "/p/photo.JPG", "/p/photo.tif"},
        SaveNameCase{"kept_png_as_jpeg", "JPEG", "/p/a.png", "/p/a.png", "/p/a.jpg"},
        SaveNameCase{"kept_camera_raw_as_bmp", "BMP", "/p/raw.nef", "/p/raw.nef", "/p/raw.bmp"},
        SaveNameCase{"typed_png_with_jpeg_chosen", "JPEG", "/p/x.png", "/p/photo.jpg", "/p/x.png"},
        SaveNameCase{"own_extension_any_case", "JPEG", "/p/a.JPEG", "/p/a.JPEG", "/p/a.JPEG"},
        SaveNameCase{"second_extension_of_the_type", "TIFF", "/p/scan.tiff", "", "/p/scan.tiff"},
        SaveNameCase{"no_extension", "PNG", "/p/notes", "", "/p/notes.png"},
        SaveNameCase{"unknown_extension_is_part_of_the_name", "PNG", "/p/my.holiday", "/p/my.holiday",
                     "/p/my.holiday.png"},
        SaveNameCase{"trailing_dot", "GIF", "/p/a.", "", "/p/a.gif"},
        SaveNameCase{"dot_in_a_folder_only", "BMP", "/p.q/name", "", "/p.q/name.bmp"},
        SaveNameCase{"hidden_file_without_extension", "PNG", "/p/.jpg", "/p/.jpg", "/p/.jpg.png"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vx::document
