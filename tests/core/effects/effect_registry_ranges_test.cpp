// The ranges of the effect routines' arguments: declared for every argument with the default
// inside, refused just outside, and every end of every range run on small pictures with a
// program folder holding every numbered data picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/paths.h"
#include "core/base/random.h"
#include "core/document/picture_io.h"
#include "core/effects/data_library.h"
#include "core/effects/effect_registry.h"
#include "support/registry_extremes.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using imageops::ArgSpec;
using imageops::ArgValue;
using imageops::OpContext;
using imageops::OpInfo;
using test::noiseImage;
using test::sameImage;

constexpr int kWoodPictures = 4;

// Small and full-size pictures 0 .. count - 1 of every overlay kind, four wood pictures and the
// hatching paper: a run that still misses a picture asks for one no gallery cell stands for. Made
// inside the test, so the folder carries the test's name and tests run side by side never share it.
std::string makeFullProgramFolder() {
    const std::string dir = test::scratchDir("every_picture");
    auto put = [&](const std::string& folder, const std::string& file, uint64_t seed) {
        const std::filesystem::path p = std::filesystem::path(dir) / folder;
        std::filesystem::create_directories(p);
        document::writeImage((p / file).string(), noiseImage(6, 4, seed));
    };
    const DataKind kinds[] = {DataKind::Gradients, DataKind::ColorLights, DataKind::Night,  DataKind::Lights,
                              DataKind::SpecLights, DataKind::Spot,       DataKind::Stars,  DataKind::Atmos,
                              DataKind::FireLight, DataKind::Ancient,     DataKind::Textures};
    for (DataKind k : kinds)
        for (int n = 0; n < pictureCount(k); ++n)
            for (const char* size : {"Small", "Full"})
                put(std::string("Data/") + size + "/" + kindFolder(k), std::to_string(n) + ".jpg", uint64_t(n));
    for (int n = 0; n < kWoodPictures; ++n)
        for (const char* size : {"Small", "Full"}) put(std::string("Data/") + size + "/Wood", std::to_string(n) + ".jpg", 50);
    put("Data", "Pencil.jpg", 60);
    return dir;
}

class EveryEffectOp : public ::testing::TestWithParam<const OpInfo*> {
protected:
    void TearDown() override { setProgramDir(""); }
};

TEST_P(EveryEffectOp, DeclaresARangeHoldingTheDefaultForEveryArgument) {
    for (const ArgSpec& a : GetParam()->args) EXPECT_TRUE(test::wellDeclared(a)) << GetParam()->name;
}

TEST_P(EveryEffectOp, RefusesEveryValueOutsideTheRangeNamingTheArgument) {
    for (const ArgSpec& a : GetParam()->args)
        for (const std::string& text : test::outsideTexts(a)) {
            ArgValue v;
            const std::string why = imageops::readArg(a, text, v);
            EXPECT_FALSE(why.empty()) << GetParam()->name << " " << a.name << " = " << text;
            EXPECT_EQ(why.rfind(a.name, 0), 0u) << why;
        }
}

// Every end of every range on a single pixel and on a small picture with alpha. The one data
// picture that may be missing is a wood cell past the four in the folder: a file error that
// leaves the picture as it was.
TEST_P(EveryEffectOp, RunsAtTheEndsOfItsRanges) {
    const OpInfo& op = *GetParam();
    setProgramDir(makeFullProgramFolder());
    const Image pictures[] = {noiseImage(1, 1, 5), noiseImage(7, 5, 6, /*withAlpha=*/true)};
    for (const test::ArgSet& set : test::extremeSets(op))
        for (const Image& picture : pictures) {
            SCOPED_TRACE(std::string(op.name) + " " + set.label + " on " + std::to_string(picture.width()) + " x " +
                         std::to_string(picture.height()));
            Image img = picture;
            if (op.drawsRandom) seedRandom(7);
            try {
                op.fn(img, set.values, OpContext{});
            } catch (const document::ImageIoError& e) {
                EXPECT_NE(std::string(e.what()).find("Wood/9999.jpg"), std::string::npos) << e.what();
                EXPECT_TRUE(sameImage(picture, img, op.name));
                continue;
            } catch (const std::out_of_range&) {
                EXPECT_TRUE(sameImage(picture, img, op.name));
                continue;
            }
            EXPECT_FALSE(img.empty());
            EXPECT_LE(uint64_t(img.width()) * uint64_t(img.height()), imageops::kMaxResultPixels);
        }
}

INSTANTIATE_TEST_SUITE_P(EffectRegistry, EveryEffectOp, ::testing::ValuesIn(effectOps()),
                         [](const auto& info) { return std::string(info.param->name); });

// The picture numbers are exactly the kinds' numbered pictures, so a number past them is a usage
// error and not a missing file.
TEST(EffectRegistry, PictureNumbersSpanTheirKindsPictures) {
    struct Case {
        const char* op;
        DataKind kind;
    } const cases[] = {
        {"GradientTint", DataKind::Gradients}, {"ColorLightTint", DataKind::ColorLights},
        {"NaturalTint", DataKind::Gradients},  {"NightLight", DataKind::Night},
        {"LightOverlay", DataKind::Lights},    {"SpotLight", DataKind::Spot},
        {"StarsLight", DataKind::Stars},       {"AtmosScreen", DataKind::Atmos},
        {"FireLightScreen", DataKind::FireLight}, {"AncientPhoto", DataKind::Ancient},
        {"TextureTint", DataKind::Textures},
    };
    for (const Case& c : cases) {
        const OpInfo* op = nullptr;
        for (const OpInfo* o : effectOps())
            if (std::string(o->name) == c.op) op = o;
        ASSERT_NE(op, nullptr) << c.op;
        const ArgSpec* n = nullptr;
        for (const ArgSpec& a : op->args)
            if (std::string(a.name) == "n") n = &a;
        ASSERT_NE(n, nullptr) << c.op;
        EXPECT_EQ(n->min, 0) << c.op;
        EXPECT_EQ(n->max, pictureCount(c.kind) - 1) << c.op;
    }
    // The kinds a member chooses between have as many pictures.
    EXPECT_EQ(pictureCount(DataKind::Gradients), pictureCount(DataKind::ColorLights));
    EXPECT_EQ(pictureCount(DataKind::Lights), pictureCount(DataKind::SpecLights));
}

}  // namespace
}  // namespace vx::effects
