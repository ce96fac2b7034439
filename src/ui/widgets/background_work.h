#pragma once
// Long work off the GUI thread. run() hands a job to a worker thread and keeps the GUI event loop
// going until it is done: the window repaints, resizes and its timers fire, the status bar's
// progress bar shows how far the job is, and user input (mouse, keys, wheel, drops, closing the
// window) is held off, so nothing can change the document meanwhile. The job's result comes back
// on the GUI thread, where the caller changes the document in one step.
//
//     const Image out = backgroundWork().run([src = doc.workingImage()](Progress* p) mutable {
//         Sharpen(src, 10, 4);       // on a copy: the document is never touched off the GUI thread
//         return src;
//     });
//     commitSharpen(doc, std::move(out));   // back on the GUI thread, one step
#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/effects/progress.h"

class QTimer;

namespace vx::ui {

class StatusProgress;

/// The Progress a job reports to from its worker thread: two atomics the GUI thread reads.
class WorkerProgress : public vx::effects::Progress {
public:
    void rows(int done, int total) override;
    void finished() override {}
    int done() const { return done_.load(std::memory_order_relaxed); }
    /// 0 while the job has not said how much there is: the bar then shows that work runs.
    int total() const { return total_.load(std::memory_order_relaxed); }
    void reset();

private:
    std::atomic<int> done_{0}, total_{0};
};

class BackgroundWork : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override;

    /// The bar that shows progress (the main window's `WAIT`); without one the work still runs
    /// off the GUI thread, only nothing shows it. Not owned.
    void setStatusProgress(StatusProgress* progress) { status_ = progress; }
    StatusProgress* statusProgress() const { return status_; }

    /// Runs `work(progress)` on a worker thread and returns its result (or rethrows what it threw)
    /// on the calling GUI thread. `work` must not touch the document or any widget: give it
    /// copies. `progress` may be passed to routines that report rows (forEachRowReporting); the
    /// bar shows them, or that work runs when nothing is reported. A run asked for while another
    /// runs (a timer of the nested loop) runs at once on the GUI thread with a null `progress`, so
    /// runs never overlap.
    template <class Fn>
    auto run(Fn&& work) -> std::invoke_result_t<Fn&, vx::effects::Progress*> {
        using R = std::invoke_result_t<Fn&, vx::effects::Progress*>;
        if (busy_) return work(static_cast<vx::effects::Progress*>(nullptr));
        if constexpr (std::is_void_v<R>) {
            runErased([&](vx::effects::Progress* p) { work(p); });
        } else {
            std::optional<R> out;
            runErased([&](vx::effects::Progress* p) { out.emplace(work(p)); });
            return std::move(*out);
        }
    }
    /// Whether a job is running now (input is held off meanwhile).
    bool busy() const { return busy_; }

signals:
    /// A job starts on its worker / has ended (its result not yet handed back).
    void started();
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runErased(const std::function<void(vx::effects::Progress*)>& job);
    void showProgress();

    StatusProgress* status_ = nullptr;
    WorkerProgress progress_;
    QTimer* poll_ = nullptr;
    bool busy_ = false;
};

/// The program's one runner. The main window gives it the status bar's progress at start-up.
BackgroundWork& backgroundWork();

}  // namespace vx::ui
