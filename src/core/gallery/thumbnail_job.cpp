/*
 * Computes the thumbnails of one rebuild on background threads and hands them over in slot order.
 * The constructor starts one thread, which runs the reduction, adds helper threads and then
 * computes cells beside them. The threads share the reduced picture read-only, draw slot numbers
 * from an atomic counter and meet again at one mutex, where finished cells wait until every
 * earlier slot is out. Cancelling sets a flag under that same mutex, and the finish callback comes
 * last, after the helpers have been joined.
 */
#include "thumbnail_job.h"

#include <algorithm>
#include <exception>

#include "core/base/parallel.h"

namespace vx::gallery {

ThumbnailJob::ThumbnailJob(Image picture, CellPlan plan, CellDone cellDone, Finished finished, int threads)
    : plan_(std::move(plan)), cellDone_(std::move(cellDone)), finished_(std::move(finished)) {
    // Sized before the thread starts, because handOver indexes it by slot and never grows it.
    waiting_.resize(size_t(std::max(plan_.slotCount, 0)));
    thread_ = std::thread(
        [this, picture = std::move(picture), threads]() mutable { run(std::move(picture), false, threads); });
}

ThumbnailJob::ThumbnailJob(Reduced reduced, CellPlan plan, CellDone cellDone, Finished finished, int threads)
    : plan_(std::move(plan)), cellDone_(std::move(cellDone)), finished_(std::move(finished)) {
    waiting_.resize(size_t(std::max(plan_.slotCount, 0)));
    thread_ = std::thread([this, source = std::move(reduced.source), threads]() mutable {
        run(std::move(source), true, threads);
    });
}

ThumbnailJob::~ThumbnailJob() {
    // Both steps are needed: the flag keeps cells not yet begun from being computed, and the join
    // keeps the threads from touching members that are about to be destroyed.
    cancel();
    wait();
}

void ThumbnailJob::cancel() {
    // Taking the lock makes this call wait out a cellDone_ call in progress; with the atomic flag
    // alone, a cell could still arrive after the return.
    std::lock_guard lock(handOverMutex_);
    cancelled_.store(true);
}

void ThumbnailJob::wait() {
    if (thread_.joinable()) thread_.join();
}

void ThumbnailJob::run(Image picture, bool alreadyReduced, int threads) {
    bool reduced = false;
    if (plan_.slotCount > 0 && !cancelled_.load()) {
        try {
            source_ = alreadyReduced ? std::move(picture) : thumbnailSource(std::move(picture));
            reduced = true;
        } catch (const std::exception&) {
            // Out of memory for the reduction: no cells; the caller hears an incomplete job.
        }
    }
    picture = Image();  // a 24-megapixel copy is not kept while the cells run
    if (reduced) {
        // This thread computes cells too, so n counts it: 14 slots and 8 threads give 7 helpers,
        // while 3 slots give 2. The upper bound is at least 1 here, since the reduction only runs
        // when there are slots.
        const int n = std::clamp(threads > 0 ? threads : threadCount(), 1, plan_.slotCount);
        std::vector<std::thread> helpers;
        helpers.reserve(size_t(n - 1));
        for (int i = 1; i < n; ++i) helpers.emplace_back([this] { computeCells(); });
        computeCells();
        for (std::thread& t : helpers) t.join();
    }
    bool complete;
    {
        std::lock_guard lock(handOverMutex_);
        complete = !cancelled_.load() && (reduced || plan_.slotCount == 0) && nextToHandOver_ == std::max(plan_.slotCount, 0);
    }
    if (finished_) finished_(complete);
}

void ThumbnailJob::computeCells() {
    // Each cell is one thread's whole work; its rows stay on that thread.
    SerialRowsOnThisThread serialRows;
    for (;;) {
        if (cancelled_.load()) return;
        // Each slot number goes to exactly one thread; a thread ends when it draws a number past
        // the last slot.
        const int slot = nextSlot_.fetch_add(1);
        if (slot >= plan_.slotCount) return;
        ReadyCell cell{slot, {}, {}};
        try {
            cell.picture = thumbnailCell(source_, plan_.category, plan_.mode, slot, plan_.settings, plan_.background,
                                         &cell.message);
        } catch (const std::exception& e) {
            // A throwing run still delivers a cell, since a missing slot would hold back every
            // later one.
            cell.picture = source_;
            cell.message = e.what();
        }
        handOver(std::move(cell));
    }
}

void ThumbnailJob::handOver(ReadyCell cell) {
    std::lock_guard lock(handOverMutex_);
    if (cancelled_.load()) return;
    waiting_[size_t(cell.slot)] = std::move(cell);
    // Hand over the run of finished cells that now follows the last one handed over.
    while (nextToHandOver_ < plan_.slotCount && waiting_[size_t(nextToHandOver_)]) {
        // If slot 2 finishes before slot 1, it waits here; the arrival of slot 1 then releases 1
        // and 2 in the same call.
        ReadyCell next = std::move(*waiting_[size_t(nextToHandOver_)]);
        waiting_[size_t(nextToHandOver_)].reset();
        ++nextToHandOver_;
        if (cellDone_) cellDone_(std::move(next));
    }
}

}  // namespace vx::gallery
