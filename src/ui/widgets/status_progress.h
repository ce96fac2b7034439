#pragma once
// The progress bar of the status bar. While long work reports to it, the bar takes the place of the
// status texts. Work on the GUI thread reports through rows(), which lets only painting and timers
// run, so no second command can start meanwhile; work on a worker (BackgroundWork) is shown
// through display() while the GUI loop runs.
#include <QList>

#include "core/effects/progress.h"

class QProgressBar;
class QStatusBar;
class QWidget;

namespace vx::ui {

class StatusProgress : public vx::effects::Progress {
public:
    /// `bar` is shown instead of `texts` while a run lasts.
    StatusProgress(QStatusBar* statusBar, QProgressBar* bar, QList<QWidget*> texts);
    void rows(int done, int total) override;
    void finished() override;
    /// Shows the bar at `done` of `total` without running events (the GUI loop is running
    /// anyway when a worker does the job); `total` 0 shows that work runs with no measure yet.
    void display(int done, int total);
    /// The bar at its end, painted at once, before finished() hides it.
    void complete(int total);

private:
    QStatusBar* statusBar_;
    QProgressBar* bar_;
    QList<QWidget*> texts_;
};

}  // namespace vx::ui
