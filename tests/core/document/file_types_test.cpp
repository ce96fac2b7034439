/*
 * Holds the file dialog filters and the tables of readable and writable types to each other, so
 * that a dialog offers only what the program can read or write.
 */
#include <gtest/gtest.h>

#include "core/document/file_types.h"
#include "core/document/picture_io.h"

namespace vx::document {
namespace {

TEST(FileTypes, DialogsListExactlyWhatTheReadersAndWritersTake) {
    const std::vector<std::string> open = openDialogFilters();
    // The two extra entries are the combined picture filter in front and the all-files filter
    // after it.
    ASSERT_EQ(open.size(), readTypes().size() + 2);
    EXPECT_EQ(open[1], "Všechny soubory (*)");
    // "Všechny obrázky (*.tif *.tiff ...)": every readable extension as a whole pattern.
    const size_t from = open[0].find('(') + 1;
    // A space on both sides lets the first and last patterns match like the others, and keeps
    // *.tif from being found inside *.tiff.
    std::string all(1, ' ');
    all.append(open[0], from, open[0].size() - from - 1);
    all.push_back(' ');
    for (const std::string& ext : readableExtensions()) {
        EXPECT_NE(all.find(" *." + ext + " "), std::string::npos) << ext;
        EXPECT_TRUE(canReadExtension(ext)) << ext;
    }
    EXPECT_NE(all.find(" *.wmf "), std::string::npos);
    // No renderer for enhanced metafiles is at hand: they are not offered.
    EXPECT_EQ(all.find(" *.emf "), std::string::npos);
    EXPECT_FALSE(canReadExtension("emf"));
    for (const FileType& t : writeTypes()) {
        // Compares addresses, so the lookup must return the table's own entry and not an equal
        // copy.
        EXPECT_EQ(writeTypeForFilter(dialogFilter(t)), &t) << t.name;
        EXPECT_EQ(writeTypeForExportKey(t.exportKey), &t) << t.name;
        for (const char* ext : t.extensions) EXPECT_TRUE(canWriteExtension(ext)) << ext;
    }
    EXPECT_EQ(dialogFilter(*writeTypeForExportKey("BMP")), "Windows bitmap (*.bmp *.dib)");
    EXPECT_EQ(writeTypeForExtension("jpe")->format, PictureFormat::Jpeg);
    EXPECT_EQ(writeTypeForExtension("pcx"), nullptr);
    EXPECT_EQ(writeTypeForFilter("PCX (*.pcx)"), nullptr);
}

}  // namespace
}  // namespace vx::document
