/*
 * Records the progress that renderAccentFrame and generateFrame report while they draw, then
 * applies one shared check: done counts that never fall, a last report whose done equals its
 * total, and a single finished call.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/decor/accent_frame.h"
#include "core/decor/frame_generator.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

struct RecordingProgress : effects::Progress {
    std::vector<std::pair<int, int>> reports;
    int finishedCount = 0;
    void rows(int done, int total) override { reports.emplace_back(done, total); }
    void finished() override { ++finishedCount; }
};

void expectRising(const RecordingProgress& p) {
    // An empty list would make the back() calls below undefined, so the check stops here.
    ASSERT_FALSE(p.reports.empty());
    // A repeated count passes; only a drop fails.
    for (size_t i = 1; i < p.reports.size(); ++i) EXPECT_GE(p.reports[i].first, p.reports[i - 1].first);
    EXPECT_EQ(p.reports.back().first, p.reports.back().second);
    EXPECT_EQ(p.finishedCount, 1);
}

TEST(DecorProgress, AccentReportsItsStagesAndEnds) {
    RecordingProgress p;
    Image img = test::noiseImage(300, 200, 1);
    renderAccentFrame(img, {}, &p);
    expectRising(p);
}

TEST(DecorProgress, FrameReportsRowsOfTheResultAndEnds) {
    RecordingProgress p;
    const Image F = generateFrame(test::noiseImage(600, 400, 1), test::noiseImage(40, 40, 2), {}, &p);
    expectRising(p);
    EXPECT_EQ(p.reports.back().second, F.height());
}

}  // namespace
}  // namespace vx::decor
