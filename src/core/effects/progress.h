#pragma once
// Row progress of the full-size effect runs. The UI maps it to the status-bar bar `WAIT`;
// thumbnail runs pass no Progress and report nothing.
#include <algorithm>

#include "core/base/parallel.h"

namespace vx::effects {

/// Called from the thread that runs the effect only, never from a worker.
struct Progress {
    virtual ~Progress() = default;
    /// `done` rows of `total` are finished (the bar's position and maximum).
    virtual void rows(int done, int total) = 0;
    /// The run is over: the bar goes back to position 0 of 100 and is hidden.
    virtual void finished() {}
};

/// Ends a run's progress on every way out of the routine.
class ProgressScope {
public:
    explicit ProgressScope(Progress* p) : p_(p) {}
    ~ProgressScope() {
        if (p_) p_->finished();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Progress* p_;
};

/// forEachRow, cut into bands of rows so that the calling thread can report progress between
/// them. Without a Progress it is one plain forEachRow. rowFn(y) writes row y only.
template <class RowFn>
void forEachRowReporting(int height, Progress* progress, RowFn&& rowFn) {
    if (!progress) {
        forEachRow(height, rowFn);
        return;
    }
    // About 64 reports per picture: enough for a smooth bar, few enough to keep the cores busy.
    const int band = std::max(16, height / 64);
    for (int y0 = 0; y0 < height; y0 += band) {
        const int n = std::min(band, height - y0);
        forEachRow(n, [&](int k) { rowFn(y0 + k); });
        progress->rows(y0 + n, height);
    }
}

}  // namespace vx::effects
