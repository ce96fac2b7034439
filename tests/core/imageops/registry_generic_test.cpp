// Generic checks over every registered image operation, with its default arguments: no crash at
// odd sizes, other pixel forms left alone, and the same bytes for one thread and many.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/imageops/registry.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

using test::noiseImage;
using test::sameImage;

std::vector<ArgValue> defaults(const OpInfo& op) {
    std::vector<ArgValue> args;
    for (const ArgSpec& a : op.args) args.push_back(defaultArg(a));
    return args;
}

Image run(const OpInfo& op, Image img) {
    if (op.drawsRandom) seedRandom(20261220);
    op.fn(img, defaults(op), OpContext{});
    return img;
}

// Operations that take the 1-bit form on purpose; every other one must leave it alone.
const std::set<std::string> kTakesBlackAndWhite = {"Negative", "ConvertTo24Bit"};

class EveryImageOp : public ::testing::TestWithParam<const OpInfo*> {
protected:
    void SetUp() override { threads_ = threadCount(); }
    void TearDown() override { setThreadCount(threads_); }
    int threads_ = 1;
};

TEST_P(EveryImageOp, SurvivesOddSizesWithDefaultArguments) {
    const OpInfo& op = *GetParam();
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {257, 129}};
    for (const auto& s : sizes) {
        const Image out = run(op, noiseImage(s[0], s[1], 77, /*withAlpha=*/true));
        EXPECT_FALSE(out.empty()) << s[0] << " x " << s[1];
    }
}

TEST_P(EveryImageOp, LeavesTheBlackAndWhiteFormAloneUnlessItTakesIt) {
    const OpInfo& op = *GetParam();
    if (kTakesBlackAndWhite.count(op.name)) GTEST_SKIP() << "takes the 1-bit form";
    Image bw(9, 7, PixelFormat::Bw1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) bw.setBit(x, y, (x * 3 + y) % 4 == 0);
    EXPECT_TRUE(sameImage(bw, run(op, bw), op.name));
}

TEST_P(EveryImageOp, OneThreadAndManyGiveTheSameBytes) {
    const OpInfo& op = *GetParam();
    if (op.serial) GTEST_SKIP() << "serial by nature";
    const Image src = noiseImage(257, 129, 4242, /*withAlpha=*/true);
    setThreadCount(1);
    const Image one = run(op, src);
    setThreadCount(8);
    const Image many = run(op, src);
    EXPECT_TRUE(sameImage(one, many, op.name));
}

std::vector<const OpInfo*> allOps() { return imageOps(); }

INSTANTIATE_TEST_SUITE_P(Registry, EveryImageOp, ::testing::ValuesIn(allOps()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(Registry, ColourOpsComeInTableOrderWithTheirArguments) {
    const char* names[] = {"HSLvar",
                           "Contrast",
                           "IntensityRGBall",
                           "AdjustBrightnessContrastSaturation",
                           "AdjustSaturation",
                           "AdjustTint",
                           "Colorize",
                           "ConvertToGray",
                           "Negative",
                           "WhiteBalance_coef",
                           "WhiteBalance_AutoWhite",
                           "AdjustGainOffset",
                           "HistAutoEqualize",
                           "Fill",
                           "ConvertTo",
                           "ConvertToBWThreshold",
                           "ConvertTo24Bit"};
    const size_t argc[] = {3, 1, 3, 3, 1, 1, 3, 0, 0, 3, 0, 0, 0, 1, 2, 1, 0};
    const auto ops = colourOps();
    ASSERT_EQ(ops.size(), std::size(names));
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_STREQ(ops[i].name, names[i]);
        EXPECT_EQ(ops[i].args.size(), argc[i]) << names[i];
        EXPECT_EQ(findImageOp(names[i]), &ops[i]);
    }
}

TEST(Registry, FillTakesTheBackgroundForMinusOne) {
    const OpInfo* fill = findImageOp("Fill");
    ASSERT_NE(fill, nullptr);
    ArgValue v;
    ASSERT_TRUE(parseArg(fill->args[0], "-1", v));
    Image img = noiseImage(2, 2, 1);
    fill->fn(img, {v}, OpContext{rgb(1, 2, 3)});
    EXPECT_EQ(img.at(1, 1), rgb(1, 2, 3));
    ASSERT_TRUE(parseArg(fill->args[0], "10,20,30", v));
    fill->fn(img, {v}, OpContext{});
    EXPECT_EQ(img.at(0, 0), rgb(10, 20, 30));
}

}  // namespace
}  // namespace vx::imageops
