/*
 * Checks what the gallery listing returns for real folders, by planting files under a scratch
 * directory and comparing bare file names. The library finds its folders through the program
 * directory, so SetUp points that at the scratch directory before any listing, and TearDown resets
 * it because the setting outlives a test. The last test works on path strings alone, without
 * planting files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/paths.h"
#include "core/decor/template_library.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

namespace fs = std::filesystem;

// Galleries only look at names, so empty files stand in for pictures.
class TemplateLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = test::scratchDir("template_library");
        setProgramDir(home_);
    }
    void TearDown() override { setProgramDir(""); }
    void touch(const std::string& relative) {
        // An output stream does not create missing folders and would fail without a word, so the
        // parent chain has to exist first.
        fs::create_directories((fs::path(home_) / relative).parent_path());
        std::ofstream(fs::path(home_) / relative) << "x";
    }
    std::vector<std::string> names(TemplateKind kind, const std::string& category = {}) {
        std::vector<std::string> out;
        for (const auto& p : listGallery(kind, category)) out.push_back(fs::path(p).filename().string());
        return out;
    }
    std::string home_;
};

TEST_F(TemplateLibrary, EachKindKeepsOnlyItsPatternAndReadablePictures) {
    for (const char* f : {"Masks/a.png", "Masks/b.jpg", "Masks/notes.txt", "Custom/Heart.jpg", "Custom/Star.png",
                          "Custom/Heart.INI", "Decor/Cat.png", "SFrames/p.bmp", "SFrames/q.jpg",
                          "TempFrames/Oval.jpg", "TempFrames/Oval.jpg.jpeg", "Textures/t.BMP"})
        touch(f);
    fs::create_directories(fs::path(home_) / "Masks/sub.jpg");  // folders are never cells

    EXPECT_EQ(names(TemplateKind::Mask), (std::vector<std::string>{"a.png", "b.jpg"}));
    // Star.png falls out on its extension, and Heart.INI is a companion, not a cell.
    EXPECT_EQ(names(TemplateKind::CollageTemplate), (std::vector<std::string>{"Heart.jpg"}));
    EXPECT_EQ(names(TemplateKind::ClipArt), (std::vector<std::string>{"Cat.png"}));
    EXPECT_EQ(names(TemplateKind::FramePiece), (std::vector<std::string>{"p.bmp"}));
    // Oval.jpg.jpeg ends in .jpeg, not .jpg; it is the mask belonging to Oval.jpg and must not
    // become a cell of its own.
    EXPECT_EQ(names(TemplateKind::FrameTemplate), (std::vector<std::string>{"Oval.jpg"}));
    // The extension matches in either case, and the name keeps its spelling from disk.
    EXPECT_EQ(names(TemplateKind::Texture), (std::vector<std::string>{"t.BMP"}));
    EXPECT_TRUE(names(TemplateKind::MontagePicture).empty());  // missing folder: empty gallery
}

TEST_F(TemplateLibrary, CellsFollowFileManagerOrderSoCellSevenIsTheEighthName) {
    // Files are made from 12 down to 1, so creation order cannot pass. Plain text order fails too:
    // it would put 10.jpg right after 1.jpg.
    for (int i = 12; i >= 1; --i) touch("Data/Mix/" + std::to_string(i) + ".jpg");
    const auto listed = names(TemplateKind::MontagePicture);
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(listed[0], "1.jpg");
    EXPECT_EQ(listed[1], "2.jpg");
    EXPECT_EQ(listed[7], "8.jpg");
    EXPECT_EQ(listed[11], "12.jpg");
}

TEST_F(TemplateLibrary, CardCategoriesAreTheSubfoldersOfCards) {
    touch("Cards/Универсальные/u1.jpg");
    touch("Cards/Universal 2/a.jpg");
    touch("Cards/Universal 10/b.jpg");
    touch("Cards/loose.jpg");
    // Numbers inside names compare by value, so 2 precedes 10. The loose picture in Cards adds no
    // category.
    EXPECT_EQ(cardCategories(), (std::vector<std::string>{"Universal 2", "Universal 10", "Универсальные"}));
    EXPECT_EQ(names(TemplateKind::CardTemplate, "Универсальные"), (std::vector<std::string>{"u1.jpg"}));
    EXPECT_TRUE(names(TemplateKind::CardTemplate).empty());
}

TEST_F(TemplateLibrary, CompanionFilesAreNamedFromTheTemplate) {
    const std::string t = (fs::path(home_) / "TempFrames/Oval.jpg").string();
    // The card mask appends to the full name, while the description below replaces the extension.
    EXPECT_EQ(cardMaskPath(t), t + ".jpeg");
    const std::string c = (fs::path(home_) / "Custom/Heart.jpg").string();
    EXPECT_EQ(descriptionFilePath(c), (fs::path(home_) / "Custom/Heart.INI").string());
    EXPECT_EQ(collageMaskPath(c), (fs::path(home_) / "Custom/InMask/Heart.jpg").string());
}

}  // namespace
}  // namespace vx::decor
