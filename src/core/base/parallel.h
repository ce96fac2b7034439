#pragma once
// Spreading independent rows over the cores.
#include <functional>

namespace vx {

enum class Rows { Parallel, Serial };

/// Number of threads forEachRow uses (defaults to the machine's cores, or VEXLANE_THREADS).
int threadCount();
/// Set the thread count; 1 makes every forEachRow serial (tests compare both).
void setThreadCount(int n);
/// Whether forEachRow called here would spread its rows over the pool: false at one thread,
/// inside a pool worker and under SerialRowsOnThisThread. For loops that pick their own band
/// count and keep per-band copies only when bands really run side by side.
bool rowsRunInParallel();

/// Serial below about 2^18 units of work (pixels times a per-pixel cost): waking the pool costs
/// more than a whole pass over a thumbnail.
inline Rows rowsForWork(double work) { return work < double(1 << 18) ? Rows::Serial : Rows::Parallel; }

/// While one lives, forEachRow and forEachBand called on this thread run their rows serially, as
/// they do inside a pool worker. For threads that already share work out among themselves (the
/// thumbnail cells of a rebuild, computed side by side): they then neither queue for the pool nor
/// keep the GUI thread queuing behind them. Results are the same bytes either way.
class SerialRowsOnThisThread {
public:
    SerialRowsOnThisThread();
    ~SerialRowsOnThisThread();
    SerialRowsOnThisThread(const SerialRowsOnThisThread&) = delete;
    SerialRowsOnThisThread& operator=(const SerialRowsOnThisThread&) = delete;

private:
    bool previous_;
};

namespace detail {
void runBands(int height, const std::function<void(int, int)>& band);
}

/// rowFn(y) for every y in [0, height). rowFn must write output row y only (or otherwise touch
/// nothing another row touches). Bands are contiguous; the call returns when all rows are done.
/// Calls from inside a worker run serially, so nesting is safe.
template <class RowFn>
void forEachRow(int height, RowFn&& rowFn, Rows mode = Rows::Parallel) {
    if (height <= 0) return;
    if (mode == Rows::Serial || height < 2 || threadCount() <= 1) {
        for (int y = 0; y < height; ++y) rowFn(y);
        return;
    }
    detail::runBands(height, [&rowFn](int y0, int y1) {
        for (int y = y0; y < y1; ++y) rowFn(y);
    });
}

/// band(y0, y1) over contiguous bands covering [0, height): for loops that keep per-band state.
template <class BandFn>
void forEachBand(int height, BandFn&& band, Rows mode = Rows::Parallel) {
    if (height <= 0) return;
    if (mode == Rows::Serial || height < 2 || threadCount() <= 1) {
        band(0, height);
        return;
    }
    detail::runBands(height, [&band](int y0, int y1) { band(y0, y1); });
}

}  // namespace vx
