/*
 * Exercises the table returned by filterOps(): its order, its lookup by name, its drawsRandom
 * flags, and each entry's fn run with default arguments. The arguments always come from an
 * operation's own ArgSpec list, so a new entry is covered by the thread test as soon as it is in
 * the table. Thread count and random seed are shared state, which the thread test sets itself
 * before each compared run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/imageops/registry.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

// Keeps the order of op.args, so position i of the result belongs to op.args[i]; the background
// test relies on this when it changes args[4].
std::vector<ArgValue> defaults(const OpInfo& op) {
    std::vector<ArgValue> args;
    for (const ArgSpec& a : op.args) args.push_back(defaultArg(a));
    return args;
}

TEST(FilterRegistry, ListsTheOperationsInOrder) {
    const char* names[] = {"Blur",          "Sharpen",       "ApplyFilter",  "Sobel",
                           "Wave",          "AddSoftShadow", "AddInnerShadow", "AddColorNoise",
                           "AddMonoNoise",  "WallisFilter",  "AutoImageEnhance1"};
    const auto ops = filterOps();
    ASSERT_EQ(ops.size(), std::size(names));
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_STREQ(ops[i].name, names[i]);
        // Compares addresses, not contents: the lookup has to return the very entry that ops
        // refers to, not an equal copy.
        EXPECT_EQ(findImageOp(names[i]), &ops[i]);
        const bool noise = std::string(names[i]).find("Noise") != std::string::npos;
        EXPECT_EQ(ops[i].drawsRandom, noise) << names[i];
    }
    EXPECT_EQ(findImageOp("Wave")->args.size(), 4u);
    EXPECT_EQ(findImageOp("WallisFilter")->args.size(), 8u);
}

// Every filter with its default arguments, at awkward sizes: one thread and many give the same
// bytes (the noise operations reseeded alike), and a 1-bit picture is left alone.
TEST(FilterRegistry, ThreadCountDoesNotChangeTheResult) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {257, 129}};
    const int saved = threadCount();
    for (const OpInfo& op : filterOps()) {
        const std::vector<ArgValue> args = defaults(op);
        for (auto [w, h] : sizes) {
            for (bool alpha : {false, true}) {
                const Image in = test::noiseImage(w, h, 77, alpha);
                Image one = in, many = in;
                setThreadCount(1);
                // The first run advances the generator, so the same seed is set again before the
                // second run.
                seedRandom(5);
                op.fn(one, args, OpContext{});
                setThreadCount(8);
                seedRandom(5);
                op.fn(many, args, OpContext{});
                EXPECT_TRUE(test::sameImage(one, many, std::string("threads_") + op.name)) << op.name << " " << w << "x" << h;
            }
        }
        Image bw(5, 4, PixelFormat::Bw1);
        // (x * y) & 1 sets a bit only where both x and y are odd, so the picture holds both
        // values.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) bw.setBit(x, y, (x * y) & 1);
        const Image before = bw;
        op.fn(bw, args, OpContext{});
        EXPECT_TRUE(before.sameAs(bw)) << op.name;
    }
    setThreadCount(saved);
}

TEST(FilterRegistry, BackgroundColourArgumentUsesTheView) {
    const OpInfo* op = findImageOp("AddSoftShadow");
    ASSERT_NE(op, nullptr);
    std::vector<ArgValue> args = defaults(*op);
    // With the flag set, the expected shadow colour is ctx.background, whatever colour the default
    // argument carries.
    args[4].isBackground = true;
    OpContext ctx;
    ctx.background = rgb(1, 2, 3);
    Image img = Image::filled(10, 10, rgb(200, 200, 200));
    op->fn(img, args, ctx);
    // 3 pixels below-right of the picture (canvas grown by 26, picture at 13..22) lies in shadow.
    EXPECT_EQ(img.at(24, 24), rgb(1, 2, 3));
}

}  // namespace
}  // namespace vx::imageops
