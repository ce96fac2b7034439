// The combination, multi-photo, mosaic and cubism entries of the effect registry: their
// arguments in the order of the command line, and the generic checks with default arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/effects/effect_registry.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using imageops::ArgValue;
using imageops::OpContext;
using imageops::OpInfo;
using test::noiseImage;
using test::sameImage;

// The addresses are used after the loop ends, so the groups have to be views of tables that
// outlast it, not containers that own their elements.
std::vector<const OpInfo*> ownOps() {
    std::vector<const OpInfo*> ops;
    for (auto group : {combinationOps(), cellOps()})
        for (const OpInfo& op : group) ops.push_back(&op);
    return ops;
}

// Takes the picture by value, so the caller's copy stays unchanged for comparison.
Image run(const OpInfo& op, Image img) {
    std::vector<ArgValue> args;
    for (const auto& a : op.args) args.push_back(imageops::defaultArg(a));
    // Seeded again on each run, so two runs of an effect that draws random numbers get the same
    // sequence. Without it the thread comparison could fail by chance.
    if (op.drawsRandom) seedRandom(20261220);
    op.fn(img, args, OpContext{});
    return img;
}

TEST(CellRegistry, ArgumentsComeInTheOrderOfTheCommandLine) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Combination", {"k", "thumbnail"}},
        {"MultiPhoto", {"v", "marker"}},
        {"Mosaic", {"N", "angle", "smoothing", "k", "shape"}},
        {"Cubism", {"n", "thickness", "smoothing"}},
    };
    const auto ops = ownOps();
    // Stops the test on a mismatch, because the loop uses one index for both lists. The order of
    // the effects is checked along with their arguments.
    ASSERT_EQ(ops.size(), expected.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i]->name, expected[i].first);
        std::vector<std::string> names;
        for (const auto& a : ops[i]->args) names.push_back(a.name);
        EXPECT_EQ(names, expected[i].second) << ops[i]->name;
    }
    EXPECT_TRUE(ops[3]->drawsRandom);
}

// Runs the checks below once for each effect in ownOps. The thread count is shared by the whole
// program, so it is saved before a test and put back afterwards, even when an assertion ends the
// test early.
class OwnEffectOp : public ::testing::TestWithParam<const OpInfo*> {
protected:
    void SetUp() override { threads_ = threadCount(); }
    void TearDown() override { setThreadCount(threads_); }
    int threads_ = 1;
};

TEST_P(OwnEffectOp, KeepsPicturesOfOddSizesWholeAndNotBlack) {
    // Mosaic draws black contours by default; the others never paint black on a bright picture.
    const bool contours = std::string(GetParam()->name) == "Mosaic";
    // Sides of 1 leave a pixel without neighbours in that direction, and 257 x 129 leaves a
    // remainder for any even block size.
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 1}, {1, 3}, {257, 129}}) {
        const Image out = run(*GetParam(), Image::filled(w, h, rgb(90, 160, 220)));
        ASSERT_FALSE(out.empty()) << w << " x " << h;
        if (!contours) {
            EXPECT_NE(out.at(0, 0), rgb(0, 0, 0)) << w << " x " << h;
        }
    }
}

TEST_P(OwnEffectOp, LeavesTheBlackAndWhiteFormAlone) {
    // A width of 9 does not fill whole bytes at one bit per pixel, so the ends of the rows are
    // covered too.
    Image bw(9, 7, PixelFormat::Bw1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) bw.setBit(x, y, (x * 3 + y) % 4 == 0);
    EXPECT_TRUE(sameImage(bw, run(*GetParam(), bw)));
}

TEST_P(OwnEffectOp, OneThreadAndManyGiveTheSameBytes) {
    const Image src = noiseImage(257, 129, 78);
    setThreadCount(1);
    const Image one = run(*GetParam(), src);
    setThreadCount(8);
    const Image many = run(*GetParam(), src);
    EXPECT_TRUE(sameImage(one, many));
    EXPECT_FALSE(sameImage(src, one)) << "the default arguments do something";
}

// GoogleTest builds the test names from the effect names, so these must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(CellRegistry, OwnEffectOp, ::testing::ValuesIn(ownOps()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace vx::effects
