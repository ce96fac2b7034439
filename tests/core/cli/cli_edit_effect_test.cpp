// vexlane-cli edit and effect: the editor's recipes and the gallery's variants on files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/base/paths.h"
#include "cli_harness.h"
#include "core/document/picture_io.h"
#include "core/effects/drawing_effects.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using Result = CliResult;
Result run(const std::vector<std::string>& args) { return runCli(args); }

class CliEditTest : public CliFixture {
protected:
    void SetUp() override { writeInput(100, 60); }
};

TEST_F(CliEditTest, RecipesGiveTheEditorsResults) {
    struct Case {
        std::vector<std::string> args;
        int w, h;  // the written picture's size
    } const cases[] = {
        {{"crop", "10", "5", "60", "45"}, 50, 40},
        {{"resize", "50", "0", "6"}, 50, 60},       // 0 keeps a side
        {{"add-shadow"}, 107, 67},                  // radius Round(100/70) = 1, offset Round(0.8) = 1: grows 2*1 + 5*1
        {{"mirror"}, 100, 60},
        {{"brightness", "20", "0", "0"}, 100, 60},
        {{"auto-enhance", "2"}, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = {"edit", in, dir + "/out.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const Image out = document::readImage(dir + "/out.png");
        EXPECT_EQ(out.width(), c.w);
        EXPECT_EQ(out.height(), c.h);
    }
    // The crop keeps exactly the rectangle's pixels.
    ASSERT_EQ(run({"edit", in, dir + "/crop.png", "crop", "10", "5", "60", "45"}).code, 0);
    EXPECT_EQ(document::readImage(dir + "/crop.png").at(0, 0), rampImage(100, 60).at(10, 5));
    // Mirror puts the right column on the left.
    ASSERT_EQ(run({"edit", in, dir + "/m.png", "mirror"}).code, 0);
    EXPECT_EQ(document::readImage(dir + "/m.png").at(0, 0), rampImage(100, 60).at(99, 0));
}

TEST_F(CliEditTest, BadRequestsAreUsageErrorsAndWriteNothing) {
    const std::string out = dir + "/never.png";
    const std::vector<std::vector<std::string>> cases = {
        {"edit", in, out},                                  // no command
        {"edit", in, out, "sparkle"},                       // unknown command
        {"edit", in, out, "crop", "1", "2", "3"},           // too few arguments
        {"edit", in, out, "crop", "0", "0", "500", "10"},   // outside the picture
        {"edit", in, out, "crop", "20", "0", "10", "10"},   // X1 before X0
        {"edit", in, out, "resize", "10", "10", "9"},       // not a filter of the dialog
        {"edit", in, out, "auto-enhance", "6"},             // six variants: 0..5
        {"edit", in, out, "brightness", "x", "0", "0"},     // not a number
    };
    for (const auto& c : cases) {
        const Result r = run(c);
        EXPECT_EQ(r.code, 2) << c.back();
        EXPECT_FALSE(std::filesystem::exists(out)) << c.back();
    }
    const Result missing = run({"edit", dir + "/missing.png", out, "mirror"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("missing.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliEditTest, EffectListsTheGalleryAndAppliesAVariant) {
    const Result list = run({"effects", "--list"});
    ASSERT_EQ(list.code, 0) << list.err;
    int categories = 0, modes = 0;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') ++categories;
        if (line.size() > 4 && line[0] == ' ' && line[1] == ' ' && line[2] >= '0' && line[2] <= '9' && line[3] == '.') ++modes;
    }
    EXPECT_EQ(categories, 7);
    EXPECT_EQ(modes, 33);

    // "Barva" / "Odstín" reads no data picture: variant 3 changes the picture at its own size.
    const Result r = run({"effect", in, dir + "/hue.png", "0", "0", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image out = document::readImage(dir + "/hue.png");
    EXPECT_EQ(out.width(), 100);
    EXPECT_FALSE(out.sameAs(rampImage(100, 60)));

    // A mode that needs a data picture, with a program folder that has none: a file error naming it.
    const std::string empty = dir + "/home";
    std::filesystem::create_directories(empty);
    const Result noData = run({"effect", in, dir + "/night.png", "1", "0", "3", "--home", empty});
    EXPECT_EQ(noData.code, 1) << noData.err;
    EXPECT_NE(noData.err.find("Night"), std::string::npos) << noData.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/night.png"));
    setProgramDir("");
}

// "Umělecký" -> "Kreslící tužka" with texture paper ("Textura"), as the pencil panel sets it.
std::vector<std::string> pencilOnTexture(const std::string& in, const std::string& out) {
    return {"effect", in, out, "Umělecký", "Kreslící tužka", "0", "--set", "PenDText=1"};
}

TEST_F(CliEditTest, PencilOnTexturePaperWithoutTextureSaysSoAndWritesTheDrawing) {
    const std::string out = dir + "/pencil.png";
    const Result r = run(pencilOnTexture(in, out));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Please select texture."), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one line
    ASSERT_TRUE(std::filesystem::exists(out));
    // The drawing made on the input itself as paper.
    Image expected = document::readImage(in);
    effects::PencilSettings s;
    s.paper = effects::PencilPaper::Texture;
    EXPECT_TRUE(effects::PencilDrawing(expected, s).isNotice());
    EXPECT_FALSE(expected.sameAs(document::readImage(in)));
    EXPECT_TRUE(sameImage(expected, document::readImage(out), "cli_pencil_no_texture"));
}

TEST_F(CliEditTest, TextureOptionIsTheTexturePickersSelection) {
    // A flat input has no edges: the drawing is only its paper, the texture tiled from the
    // top-left corner (a 2 x 2 texture on 5 x 3: columns 0 1 0 1 0, rows 0 1 0).
    Image texture(2, 2);
    const Bgr texels[4] = {rgb(250, 10, 10), rgb(10, 250, 10), rgb(10, 10, 250), rgb(0, 0, 0)};
    for (int i = 0; i < 4; ++i) texture.set(i % 2, i / 2, texels[i]);
    const std::string textureFile = dir + "/texture.png";
    document::writeImage(textureFile, texture);
    const std::string flat = dir + "/flat.png";
    document::writeImage(flat, Image::filled(5, 3, rgb(60, 70, 80)));

    std::vector<std::string> args = pencilOnTexture(flat, dir + "/tiled.png");
    args.insert(args.end(), {"--texture", textureFile});
    const Result r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Image expected(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) expected.set(x, y, texels[(y % 2) * 2 + x % 2]);
    EXPECT_TRUE(sameImage(expected, document::readImage(dir + "/tiled.png"), "cli_pencil_texture"));

    // Colour paper ignores the selection, as the panel does.
    const Result colour = run({"effect", flat, dir + "/white.png", "Umělecký", "Kreslící tužka", "0", "--texture",
                               textureFile});
    ASSERT_EQ(colour.code, 0) << colour.err;
    EXPECT_TRUE(sameImage(Image::filled(5, 3, rgb(255, 255, 255)), document::readImage(dir + "/white.png"), "cli_white"));
}

TEST_F(CliEditTest, TextureThatCannotBeReadIsAFileErrorAndWritesNothing) {
    const std::string notPicture = dir + "/notes.png";
    {
        std::ofstream f(notPicture);
        f << "not a picture";
    }
    for (const std::string& texture : {dir + "/missing.png", notPicture}) {
        const std::string out = dir + "/never.png";
        std::vector<std::string> args = pencilOnTexture(in, out);
        args.insert(args.end(), {"--texture", texture});
        const Result r = run(args);
        EXPECT_EQ(r.code, 1) << texture << ": " << r.err;
        EXPECT_NE(r.err.find(texture), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << texture;
    }
    std::vector<std::string> noValue = pencilOnTexture(in, dir + "/never.png");
    noValue.push_back("--texture");
    EXPECT_EQ(run(noValue).code, 2);
    EXPECT_FALSE(std::filesystem::exists(dir + "/never.png"));
}

}  // namespace
}  // namespace vx::test
