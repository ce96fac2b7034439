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

using detail::HorizontalPass;

// Resample's own choice, and each block width alone, against the plain pass.
void expectEveryPathMatchesPlain(const Image& src, int nw, int nh, int filter, const std::string& what) {
    Image plain = src;
    detail::ResampleWithPass(plain, nw, nh, filter, HorizontalPass::Plain);
    Image chosen = src;
    Resample(chosen, nw, nh, filter);
    EXPECT_TRUE(sameBytes(plain, chosen, "resample_chosen")) << what;
    for (HorizontalPass pass : {HorizontalPass::Blocks8, HorizontalPass::Widest}) {
        Image blocks = src;
        detail::ResampleWithPass(blocks, nw, nh, filter, pass);
        EXPECT_TRUE(sameBytes(plain, blocks, "resample_blocks")) << what << ", pass " << int(pass);
    }
}

TEST(ResampleBlockSums, SameBytesAsThePlainPassForEveryKernel) {
    for (bool alpha : {false, true})
        for (const PathCase& c : kPathCases) {
            const Image src = test::noiseImage(c.w, c.h, 11 + uint64_t(c.w), alpha);
            for (int f = 1; f <= 8; ++f)
                expectEveryPathMatchesPlain(src, c.nw, c.nh, f,
                                            std::string(c.name) + " filter " + std::to_string(f) +
                                                (alpha ? " alpha" : ""));
        }
}

// Extreme values make the largest lane sums: all 255, and 255 next to 0 so a wrong weight shows.
TEST(ResampleBlockSums, SameBytesOnSaturatedPictures) {
    Image white = Image::filled(3001, 4, rgb(255, 255, 255));
    Image bars(3001, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3001; ++x) bars.set(x, y, (x / 3) % 2 ? rgb(255, 0, 255) : rgb(0, 255, 0));
    for (const Image* src : {&white, &bars})
        for (int nw : {200, 100, 1000, 3000, 6002})
            for (int f : {kFilterLinear, kFilterBox, kFilterBell})
                expectEveryPathMatchesPlain(*src, nw, 2, f, "saturated to " + std::to_string(nw));
}

TEST(ResampleBlockSums, TakenForTheGalleryReductionAndNotForNegativeWeights) {
    for (int ch : {3, 1}) {
        EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 6000, 200, ch, HorizontalPass::Blocks8), 8);
        EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 4000, 133, ch, HorizontalPass::Blocks8), 8);
        EXPECT_NE(detail::horizontalBlockPixels(kFilterLinear, 6000, 200, ch, HorizontalPass::Widest), 0);
        EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 6000, 200, ch, HorizontalPass::Plain), 0);
    }
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterTriangle, 37, 300, 3, HorizontalPass::Blocks8), 8);
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterLanczos3, 6000, 200, 3, HorizontalPass::Widest), 0);
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterMitchell, 6000, 1500, 3, HorizontalPass::Widest), 0);
    // One block wider than the row: the plain pass.
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 7, 3, 3, HorizontalPass::Blocks8), 0);
    // Two 16-pixel blocks would pass the end of a 28-pixel row, three 8-pixel ones do not.
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 28, 4, 3, HorizontalPass::Widest), 8);
}

#if defined(__x86_64__)
TEST(ResampleBlockSums, SixteenPixelBlocksWhereTheProcessorHasAvx2) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 here: the 8-pixel blocks are the widest";
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 6000, 200, 3, HorizontalPass::Widest), 16);
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 6000, 200, 1, HorizontalPass::Widest), 16);
    EXPECT_EQ(detail::horizontalBlockPixels(kFilterLinear, 17, 5, 3, HorizontalPass::Widest), 16);
}
#endif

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
