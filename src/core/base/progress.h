#pragma once
// How far a long routine is: effect runs report rows, picture readers and writers the rows they
// have decoded or encoded. The UI maps it to the status-bar bar `WAIT`; runs for thumbnails and
// tests pass no Progress and report nothing.
#include <cstdint>

namespace vx {

/// Called from the thread that runs the routine only, never from a worker.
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

/// Rows reported sparingly: a routine may call rows() for every row it finishes, but the Progress
/// hears only when the whole percentage moves (and at the end), so reporting costs nothing next to
/// the work. What it hears never goes back, also when the routine's own estimate of the total
/// work shifts. Without a Progress every call returns at once.
class RowReporter {
public:
    explicit RowReporter(Progress* p) : p_(p) {}
    bool active() const { return p_ != nullptr; }
    void rows(int64_t done, int64_t total) {
        if (!p_ || total <= 0) return;
        if (done > total) done = total;
        if (done < 0) done = 0;
        if (done <= lastDone_ && lastDone_ >= 0) return;
        const int64_t percent = done * 100 / total;
        if (percent == lastPercent_ && done != total) return;
        lastPercent_ = percent;
        lastDone_ = done;
        p_->rows(int(done), int(total));
    }
    /// All `total` rows are done.
    void complete(int64_t total) { rows(total, total); }

private:
    Progress* p_;
    int64_t lastDone_ = -1, lastPercent_ = -1;
};

/// One of `count` equal parts of a run that does several routines in turn (compress, then read
/// back): part `index` fills its share of the bar, so the bar does not start again for each.
class ProgressPart : public Progress {
public:
    ProgressPart(Progress* out, int index, int count) : out_(out), index_(index), count_(count < 1 ? 1 : count) {}
    /// Null without an outer Progress, so routines skip their reports altogether.
    Progress* get() { return out_ ? this : nullptr; }
    void rows(int done, int total) override {
        if (!out_ || total <= 0) return;
        const int64_t scale = 1000;  // the parts' totals may differ: each is spread over 1000 steps
        out_->rows(int((index_ * scale) + int64_t(done) * scale / total), int(count_ * scale));
    }

private:
    Progress* out_;
    int index_, count_;
};

}  // namespace vx
