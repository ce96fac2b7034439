// Generic checks over every registered image operation: with its default arguments no crash at
// odd sizes, other pixel forms left alone, and the same bytes for one thread and many; every
// argument declares a range holding its default, values outside it are refused, and the ends of
// every range run (or are refused for the pixel limit) on small pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/imageops/geometry.h"
#include "core/imageops/registry.h"
#include "support/registry_extremes.h"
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

// What an operation declares row-local must give, done band by band, the whole picture's bytes
// (a picture's statistics or a pixel's position would show here); a banded form, its OpFn's.
TEST_P(EveryImageOp, BandByBandFormsGiveTheWholeResult) {
    const OpInfo& op = *GetParam();
    if (!op.rowLocal && !op.banded) GTEST_SKIP() << "whole pictures only";
    const Image src = noiseImage(131, 97, 77);
    const Image whole = run(op, src);
    if (op.rowLocal) {
        EXPECT_FALSE(op.drawsRandom);
        Image banded = src;
        for (int y = 0, n = 1; y < src.height(); y += n, n = n * 2 + 3) {
            n = std::min(n, src.height() - y);
            Image band(src.width(), n);
            std::memcpy(band.data(), src.row(y), band.stride() * size_t(n));
            op.fn(band, defaults(op), OpContext{});
            std::memcpy(banded.row(y), band.data(), band.stride() * size_t(n));
        }
        EXPECT_TRUE(sameImage(whole, banded, op.name));
    }
    if (op.banded) {
        Image taken = src;
        const std::unique_ptr<BandedPicture> rows = op.banded(taken, defaults(op), OpContext{});
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->width(), whole.width());
        ASSERT_EQ(rows->height(), whole.height());
        Image banded(rows->width(), rows->height());
        rows->render(0, rows->height(), banded);
        EXPECT_TRUE(sameImage(whole, banded, op.name));
    }
}

TEST_P(EveryImageOp, DeclaresARangeHoldingTheDefaultForEveryArgument) {
    for (const ArgSpec& a : GetParam()->args) EXPECT_TRUE(test::wellDeclared(a)) << GetParam()->name;
}

TEST_P(EveryImageOp, RefusesEveryValueOutsideTheRangeNamingTheArgument) {
    for (const ArgSpec& a : GetParam()->args)
        for (const std::string& text : test::outsideTexts(a)) {
            ArgValue v;
            const std::string why = readArg(a, text, v);
            EXPECT_FALSE(why.empty()) << GetParam()->name << " " << a.name << " = " << text;
            EXPECT_EQ(why.rfind(a.name, 0), 0u) << why;
        }
}

// Every end of every range on a single pixel and on a small picture with alpha: the run ends with
// a picture within the pixel limit, or is refused for that limit before it changes anything.
// Run under the sanitizers this is where an overflow at an extreme shows.
TEST_P(EveryImageOp, RunsAtTheEndsOfItsRanges) {
    const OpInfo& op = *GetParam();
    const Image pictures[] = {noiseImage(1, 1, 5), noiseImage(7, 5, 6, /*withAlpha=*/true)};
    for (const test::ArgSet& set : test::extremeSets(op))
        for (const Image& picture : pictures) {
            SCOPED_TRACE(std::string(op.name) + " " + set.label + " on " + std::to_string(picture.width()) + " x " +
                         std::to_string(picture.height()));
            Image img = picture;
            if (op.drawsRandom) seedRandom(7);
            try {
                op.fn(img, set.values, OpContext{});
            } catch (const std::out_of_range&) {
                EXPECT_TRUE(sameImage(picture, img, op.name));
                continue;
            }
            EXPECT_FALSE(img.empty());
            EXPECT_LE(uint64_t(img.width()) * uint64_t(img.height()), kMaxResultPixels);
        }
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

// What `ops` prints for an argument and what a refusal says.
TEST(Registry, RangesReadAsTheyAreWritten) {
    struct Case {
        ArgSpec arg;
        const char* range;
        const char* text;     // a value outside
        const char* refusal;  // readArg's answer to it
    } const cases[] = {
        {intArg("N", 0, 0, 1000000), "0..1000000", "1000001", "N must be from 0 to 1000000, got '1000001'"},
        {intArg("dh", 0, -180, 180), "-180..180", "x", "dh must be int, got 'x'"},
        {realArg("angle", 0, -0.5, 250), "-0.5..250", "250.25", "angle must be from -0.5 to 250, got '250.25'"},
        {realArg("b", 0, 0, 100), "0..100", "inf", "b must be real, got 'inf'"},
        {choiceArg("filter", 0, {0, 1, 10}), "0|1|10", "5", "filter must be one of 0, 1, 10, got '5'"},
        {boolArg("flag", true), "0|1", "2", "flag must be 0|1, got '2'"},
        {colourArg("fill", -1), "R,G,B|-1", "1,2", "fill must be R,G,B|-1, got '1,2'"},
        {intArg("k", 0, -5, 5), "-5..5", "+-5", "k must be int, got '+-5'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rangeText(c.arg), c.range);
        ArgValue v;
        EXPECT_EQ(readArg(c.arg, c.text, v), c.refusal);
    }
}

// Sizes an operation's arguments ask for, checked against the pixel limit before it allocates.
struct SizeCase {
    const char* name;
    const char* op;
    std::vector<std::string> args;
    int width, height;  // the picture
    bool refused;
};

class ResultSizeCases : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResultSizeCases, AreRefusedBeyondThePixelLimitBeforeAnythingChanges) {
    const SizeCase& c = GetParam();
    const OpInfo* op = findImageOp(c.op);
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(c.args.size(), op->args.size());
    std::vector<ArgValue> values(c.args.size());
    for (size_t k = 0; k < c.args.size(); ++k) ASSERT_TRUE(parseArg(op->args[k], c.args[k], values[k])) << c.args[k];
    const Image picture = noiseImage(c.width, c.height, 3);
    Image img = picture;
    if (c.refused) {
        EXPECT_THROW(op->fn(img, values, OpContext{}), std::out_of_range);
        EXPECT_TRUE(sameImage(picture, img, c.name));
    } else {
        EXPECT_NO_THROW(op->fn(img, values, OpContext{}));
        EXPECT_FALSE(img.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registry, ResultSizeCases,
    ::testing::Values(
        // 100000 + 2 * 1000 + 5 * 250 = 103250 wide, 3251 high: 335657750 pixels.
        SizeCase{"inner_shadow_canvas", "AddInnerShadow", {"250", "1000", "0", "0,0,0"}, 100000, 1, true},
        SizeCase{"soft_shadow_canvas", "AddSoftShadow", {"250", "1000", "0", "1", "0,0,0", "100"}, 100000, 1, true},
        // The same shadow without growing the canvas asks for nothing more.
        SizeCase{"soft_shadow_in_place", "AddSoftShadow", {"250", "1000", "0", "0", "0,0,0", "100"}, 100000, 1, false},
        SizeCase{"inner_shadow_small", "AddInnerShadow", {"250", "1000", "1000", "0,0,0"}, 64, 43, false},
        SizeCase{"resample_both_sides", "Resample", {"100000", "100000", "1"}, 7, 5, true},
        // -1 keeps the proportion: 268435456 x 191739611.
        SizeCase{"resample_proportional", "Resample", {"268435456", "-1", "0"}, 7, 5, true},
        SizeCase{"resample_thin", "Resample", {"268435456", "2", "0"}, 1, 1, true},
        SizeCase{"resample_fits", "Resample", {"300", "200", "0"}, 7, 5, false},
        SizeCase{"canvas_both_sides", "ImageResize", {"100000", "100000", "1", "1", "255", "-1"}, 7, 5, true},
        SizeCase{"canvas_fits", "ImageResize", {"300", "200", "1", "1", "255", "-1"}, 7, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Registry, ThePixelLimitItselfIsAllowed) {
    EXPECT_NO_THROW(requireResultSize(16384, 16384));
    EXPECT_NO_THROW(requireResultSize(int64_t(kMaxResultPixels), 1));
    EXPECT_THROW(requireResultSize(16384, 16385), std::out_of_range);
    EXPECT_THROW(requireResultSize(int64_t(kMaxResultPixels) + 1, 1), std::out_of_range);
    EXPECT_THROW(requireResultSize(0, 5), std::out_of_range);
    EXPECT_THROW(requireResultSize(1LL << 40, 1LL << 40), std::out_of_range);  // the product would wrap 64 bits
}

// The size rule Resample follows, exposed for the check above.
TEST(Registry, ResampleSizeFollowsTheRequestRule) {
    struct Case {
        int w, h, reqW, reqH, outW, outH;
    } const cases[] = {
        {1000, 600, 220, -1, 220, 132}, {600, 1000, -1, 200, 120, 200}, {10, 10, 0, 5, 10, 5},
        {10, 10, -7, 0, 7, 10},        {10, 10, -3, -4, 10, 10},         {10, 10, 1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        const ResampleSize s = resampleSize(c.w, c.h, c.reqW, c.reqH);
        EXPECT_EQ(s.width, c.outW) << c.reqW << " " << c.reqH;
        EXPECT_EQ(s.height, c.outH) << c.reqW << " " << c.reqH;
        Image img = noiseImage(c.w, c.h, 1);
        Resample(img, c.reqW, c.reqH, kFilterNearest);
        EXPECT_EQ(img.width(), c.outW);
        EXPECT_EQ(img.height(), c.outH);
    }
}

}  // namespace
}  // namespace vx::imageops
