#pragma once
// The cells of one gallery rebuild computed away from the thread that owns the document, so a
// window stays live while they come in. The job reduces its own copy of the working image (or
// takes the reduction its caller made), then
// computes the cells side by side on threads of its own, each cell on one thread with its rows
// serial, and hands them over in slot order as soon as each one and every slot before it is done.
// The cells are the bytes Gallery::buildCells makes: both call thumbnailCell on the same source.
//
// Parallel cells are safe because no thumbnail run draws from the process-wide random generator
// or writes shared state: the grain and cubism draw numbers but have no thumbnails, and the old
// photos draw theirs (the black grain) in the full-size run only. A mode whose thumbnails drew
// numbers would have to run its cells in slot order on one thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/base/image.h"
#include "gallery.h"

namespace vx::gallery {

/// One finished cell of a job.
struct ReadyCell {
    int slot = 0;
    Image picture;
    std::string message;  ///< why the thumbnail run failed (the cell is then the unchanged copy)
};

class ThumbnailJob {
public:
    /// Called on one of the job's threads, in slot order, under the job's lock: keep it short (hand
    /// the cell to another thread and return), and never cancel the job from it. Never called once
    /// cancel() has returned.
    using CellDone = std::function<void(ReadyCell)>;
    /// Called once on the job's thread at its end: `complete` when every cell was handed over (a
    /// plan without cells is complete at once), false when the job was cancelled first or its
    /// reduction failed.
    using Finished = std::function<void(bool complete)>;

    /// The reduced copy of the working image (thumbnailSource), made by the caller.
    struct Reduced {
        Image source;
    };

    /// Starts at once. `picture` is the job's own copy of the working image (pictureCopy), `plan`
    /// what Gallery::begin...() returned. `threads` bounds the threads computing cells (0: the
    /// pool's thread count); the reduction itself runs its rows on the shared pool.
    ThumbnailJob(Image picture, CellPlan plan, CellDone cellDone, Finished finished = {}, int threads = 0);
    /// Starts at once from the reduction the caller made: on a 24-megapixel photo the reduction
    /// read straight from the working image costs less than the job's own copy of it would.
    ThumbnailJob(Reduced reduced, CellPlan plan, CellDone cellDone, Finished finished = {}, int threads = 0);
    /// Cancels and waits.
    ~ThumbnailJob();
    ThumbnailJob(const ThumbnailJob&) = delete;
    ThumbnailJob& operator=(const ThumbnailJob&) = delete;

    const CellPlan& plan() const { return plan_; }
    /// No cell is handed over after this returns; cells being computed are finished and dropped,
    /// no new one is started. Returns without waiting for them.
    void cancel();
    /// Blocks until every thread of the job has ended.
    void wait();

private:
    void run(Image picture, bool reduced, int threads);
    void computeCells();
    void handOver(ReadyCell cell);

    const CellPlan plan_;
    CellDone cellDone_;
    Finished finished_;
    Image source_;                   // the reduced copy, written before the cell threads start
    std::atomic<bool> cancelled_{false};
    std::atomic<int> nextSlot_{0};
    std::mutex handOverMutex_;       // guards the two below and every cellDone_ call
    std::vector<std::optional<ReadyCell>> waiting_;  // done, not yet handed over (a slot before is missing)
    int nextToHandOver_ = 0;
    std::thread thread_;
};

}  // namespace vx::gallery
