/*
 * Checks how the effects' data pictures are located, listed and read below the program directory.
 * The fixture points that directory at a scratch folder named after the running test, and resets
 * it afterwards because the setting is shared by the whole process. Tests put files there first
 * and then ask DataLibrary, which must tell the small run from the full one and leave the caller's
 * picture alone when a load fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/effects/data_library.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

class DataLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setProgramDir(dir_);
    }
    void TearDown() override { setProgramDir(""); }
    // The default content is no picture, which is enough for tests that only list names. The
    // parent folders are made first because ofstream doesn't create them, and the temporary stream
    // closes the file before the library looks at it.
    void touch(const std::string& relative, const std::string& bytes = "x") {
        const std::filesystem::path p = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string dir_;
};

TEST_F(DataLibraryTest, PathsOfBothRunsAndBothSlashForms) {
    EXPECT_EQ(DataLibrary::picturePath(DataKind::Gradients, 3, true), dir_ + "/Data/Small/Gradients/3.jpg");
    EXPECT_EQ(DataLibrary::picturePath(DataKind::ColorLights, 13, false), dir_ + "/Data/Full/ColorLights/13.jpg");
    // A path written with backslashes must come out equal to the library's own form.
    EXPECT_EQ(DataLibrary::picturePath(DataKind::ColorLights, 0, true), programPath("Data\\Small\\ColorLights\\0.jpg"));
    EXPECT_EQ(DataLibrary::pencilPath(), dir_ + "/Data/Pencil.jpg");
    // The order must follow the numeric values of DataKind, since the loop casts k to it.
    const char* kinds[] = {"Gradients", "ColorLights", "Night",   "Lights",   "SpecLights", "Spot",
                           "Stars",     "Atmos",       "FireLight", "Ancient", "Textures",   "Wood"};
    for (int k = 0; k < 12; ++k) EXPECT_STREQ(kindFolder(DataKind(k)), kinds[k]);
}

TEST_F(DataLibraryTest, WoodPicturesInNumberOrder) {
    // Sorted as text, 10 would come before 2. The last three names must be skipped: two aren't
    // numbers and one isn't a .jpg.
    for (const char* name : {"10.jpg", "2.jpg", "0.jpg", "9.jpg", "1.jpg", "notes.txt", "oak.jpg", "3.png"})
        touch(std::string("Data/Small/Wood/") + name);
    const auto wood = DataLibrary::woodPictures(true);
    // Has to be fatal: the loop indexes numbers, which holds five entries, by the size of wood.
    ASSERT_EQ(wood.size(), 5u);
    const int numbers[] = {0, 1, 2, 9, 10};
    for (size_t k = 0; k < wood.size(); ++k) {
        EXPECT_EQ(wood[k].number, numbers[k]);
        EXPECT_EQ(std::filesystem::path(wood[k].path).filename().string(), std::to_string(numbers[k]) + ".jpg");
    }
    EXPECT_TRUE(DataLibrary::woodPictures(false).empty());  // no Data/Full/Wood: an empty grid
}

TEST_F(DataLibraryTest, LoadReadsOrSaysWhyNot) {
    Image img = Image::filled(2, 2, rgb(1, 2, 3));
    const Image before = img;
    Outcome missing = DataLibrary::load(DataKind::Night, 4, true, img);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.file, dir_ + "/Data/Small/Night/4.jpg");
    EXPECT_NE(missing.message.find("Data/Small/Night/4.jpg"), std::string::npos);
    EXPECT_TRUE(img.sameAs(before));

    // The space after D8 ends the hex escape; otherwise the b of "broken" would be read as another
    // hex digit.
    touch("Data/Small/Night/5.jpg", "\xFF\xD8 broken");
    Outcome broken = DataLibrary::load(DataKind::Night, 5, true, img);
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(img.sameAs(before));

    // Same kind and number as the broken file, but in the Full folder, so the load succeeds only
    // if the flag picks the folder.
    const std::filesystem::path good = std::filesystem::path(dir_) / "Data/Full/Night/5.jpg";
    std::filesystem::create_directories(good.parent_path());
    document::writeImage(good.string(), Image::filled(5, 3, rgb(40, 40, 40)), document::JpegParams{100, 0, false});
    ASSERT_TRUE(DataLibrary::load(DataKind::Night, 5, false, img).ok());
    // The picture was 2 x 2 before, so its size must come from the file as well.
    EXPECT_TRUE(img.sameAs(Image::filled(5, 3, rgb(40, 40, 40))));
}

}  // namespace
}  // namespace vx::effects
