// What the mask and border applies share: the same bytes on one thread and many, and progress
// that ends where it should.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/parallel.h"
#include "core/decor/border.h"
#include "core/decor/mask_apply.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

// Keeps the reports in call order, so that neighbours can be compared once the work is over.
struct Recorder : vx::effects::Progress {
    std::vector<std::pair<int, int>> reports;
    int finishedCount = 0;
    void rows(int done, int total) override { reports.emplace_back(done, total); }
    void finished() override { ++finishedCount; }
};

// Runs `fn` on one thread and on eight and hands back both results.
template <class Fn>
std::pair<Image, Image> serialAndParallel(Fn fn) {
    // The thread count outlives this call, so it is saved here and put back after both runs;
    // otherwise later tests in the same process would go on with eight threads.
    const int before = threadCount();
    setThreadCount(1);
    Image a = fn();
    setThreadCount(8);
    Image b = fn();
    setThreadCount(before);
    return {std::move(a), std::move(b)};
}

TEST(DecorRuns, OneThreadAndManyGiveTheSameBytes) {
    // 389 rows do not divide by eight (8 x 48 = 384, five left over), so eight threads cannot all
    // get equal shares of rows.
    const Image photo = test::noiseImage(701, 389, 17);
    Image mask = test::noiseImage(37, 29, 4);
    for (int effect = 0; effect < kMaskEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        const auto [a, b] = serialAndParallel([&] { return maskedPicture(photo, mask, MaskEffect(effect)); });
        EXPECT_TRUE(test::sameImage(a, b, "mask_threads"));
    }
    const Image tex = test::noiseImage(50, 40, 8);
    for (int effect = 0; effect < kBorderEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        BorderSettings s;
        s.effect = effect;
        // Only effect 1 runs with the texture switched on; the other effects get the same picture
        // but leave the switch off.
        s.texture = effect == 1;
        s.outline = true;
        const auto [a, b] = serialAndParallel([&] { return borderedPicture(photo, s, tex, rgb(128, 128, 128)); });
        EXPECT_TRUE(test::sameImage(a, b, "border_threads"));
    }
}

TEST(DecorRuns, ProgressRunsToTheEndAndFinishesOnce) {
    const Image photo = test::rampImage(60, 40);
    Recorder mask;
    (void)maskedPicture(photo, Image::filled(2, 2, rgb(255, 255, 255)), MaskEffect::Shadow, &mask);
    Recorder border;
    BorderSettings s;
    s.effect = int(BorderEffect::Glow);
    (void)borderedPicture(photo, s, Image(), rgb(128, 128, 128), &border);
    for (const Recorder* r : {&mask, &border}) {
        ASSERT_FALSE(r->reports.empty());
        EXPECT_EQ(r->reports.back().first, r->reports.back().second);
        // Strictly rising: a count reported twice fails here, as does one that falls.
        for (size_t i = 1; i < r->reports.size(); ++i) EXPECT_GT(r->reports[i].first, r->reports[i - 1].first);
        EXPECT_EQ(r->finishedCount, 1);
    }
}

}  // namespace
}  // namespace vx::decor
