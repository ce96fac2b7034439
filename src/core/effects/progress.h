#pragma once
// Row progress of the full-size effect runs. The UI maps it to the status-bar bar `WAIT`;
// thumbnail runs pass no Progress and report nothing.
#include <algorithm>

#include "core/base/parallel.h"
#include "core/base/progress.h"

namespace vx::effects {

// The Progress interface lives in core/base so that the picture readers and writers, which the
// effects build on, can report to the same bar.
using Progress = vx::Progress;
using ProgressScope = vx::ProgressScope;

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
