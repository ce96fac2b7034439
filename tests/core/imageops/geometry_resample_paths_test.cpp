// The 16-bit block sums of the horizontal resampling pass against the plain pass, and the
// resampled copy read straight from a picture against Resample on a copy.
#include <gtest/gtest.h>

#include <string>

#include "core/imageops/geometry.h"
#include "core/imageops/geometry_resample_paths.h"
#include "support/test_support.h"

namespace vx::imageops {
namespace {

::testing::AssertionResult sameBytes(const Image& expected, const Image& actual, const std::string& name) {
    if (expected.sameAs(actual)) return ::testing::AssertionSuccess();
    return test::sameImage(expected, actual, name);
}

struct PathCase {
    const char* name;
    int w, h, nw, nh;
};

// Strong reductions (the gallery's 6000 -> 200, long spans), mild ones, enlargements (weights
// up to 256 in one block), sources barely wider than one block and spans wider than the source.
const PathCase kPathCases[] = {
    {"gallery_width", 6000, 5, 200, 3},    {"gallery_height", 4000, 6, 200, 3},
    {"quarter", 1203, 9, 300, 4},          {"third", 641, 7, 213, 7},
    {"near_one", 97, 5, 90, 5},            {"enlarge", 37, 4, 300, 9},
    {"enlarge_small", 9, 3, 200, 3},       {"narrow_source", 8, 4, 3, 2},
    {"too_narrow", 7, 3, 3, 2},            {"long_spans", 2000, 3, 7, 2},
    {"to_one", 500, 3, 1, 1},
};

TEST(ResampleBlockSums, SameBytesAsThePlainPassForEveryKernel) {
    for (bool alpha : {false, true})
        for (const PathCase& c : kPathCases) {
            const Image src = test::noiseImage(c.w, c.h, 11 + uint64_t(c.w), alpha);
            for (int f = 1; f <= 8; ++f) {
                Image plain = src;
                detail::ResampleUnpacked(plain, c.nw, c.nh, f);
                Image blocks = src;
                Resample(blocks, c.nw, c.nh, f);
                EXPECT_TRUE(sameBytes(plain, blocks, "resample_blocks"))
                    << c.name << " filter " << f << " alpha " << alpha;
            }
        }
}

// Extreme values make the largest lane sums: all 255, and 255 next to 0 so a wrong weight shows.
TEST(ResampleBlockSums, SameBytesOnSaturatedPictures) {
    Image white = Image::filled(3001, 4, rgb(255, 255, 255));
    Image bars(3001, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3001; ++x) bars.set(x, y, (x / 3) % 2 ? rgb(255, 0, 255) : rgb(0, 255, 0));
    for (const Image* src : {&white, &bars})
        for (int nw : {200, 100, 1000, 3000, 6002}) {
            Image plain = *src;
            detail::ResampleUnpacked(plain, nw, 2, kFilterLinear);
            Image blocks = *src;
            Resample(blocks, nw, 2, kFilterLinear);
            EXPECT_TRUE(sameBytes(plain, blocks, "resample_blocks_saturated")) << nw;
        }
}

TEST(ResampleBlockSums, TakenForTheGalleryReductionAndNotForNegativeWeights) {
    EXPECT_TRUE(detail::horizontalPassUsesBlocks(kFilterLinear, 6000, 200, 3));
    EXPECT_TRUE(detail::horizontalPassUsesBlocks(kFilterLinear, 6000, 200, 1));
    EXPECT_TRUE(detail::horizontalPassUsesBlocks(kFilterLinear, 4000, 133, 3));
    EXPECT_TRUE(detail::horizontalPassUsesBlocks(kFilterTriangle, 37, 300, 3));
    EXPECT_FALSE(detail::horizontalPassUsesBlocks(kFilterLanczos3, 6000, 200, 3));
    EXPECT_FALSE(detail::horizontalPassUsesBlocks(kFilterMitchell, 6000, 1500, 3));
    EXPECT_FALSE(detail::horizontalPassUsesBlocks(kFilterLinear, 7, 3, 3));  // one block is wider than the row
}

TEST(Resampled, SameBytesAsResampleOnACopyAndTheSourceUntouched) {
    for (bool alpha : {false, true}) {
        Image src = test::noiseImage(301, 97, 5, alpha);
        if (alpha)
            for (int x = 0; x < 301; x += 7) src.alphaRow(x % 97)[x] = 0;  // grey goes under these
        const Image before = src;
        for (int f : {0, 1, 5, 8, 10, 11}) {
            Image copy = src;
            Resample(copy, 200, -1, f);
            EXPECT_TRUE(sameBytes(copy, Resampled(src, 200, -1, f), "resampled")) << f << " alpha " << alpha;
            EXPECT_TRUE(sameBytes(before, src, "resampled_source"));
        }
    }
    // Where Resample does nothing, the copy is the picture itself.
    const Image one = test::noiseImage(1, 1, 3);
    EXPECT_TRUE(sameBytes(one, Resampled(one, 50, 50, kFilterLinear), "resampled_1x1"));
    const Image some = test::noiseImage(20, 10, 3);
    EXPECT_TRUE(sameBytes(some, Resampled(some, -1, -1, kFilterLinear), "resampled_none"));
    EXPECT_TRUE(sameBytes(some, Resampled(some, 5, 5, 9), "resampled_unknown_filter"));
}

}  // namespace
}  // namespace vx::imageops
