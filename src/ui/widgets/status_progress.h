#pragma once
// The progress bar of the status bar. While long work reports to it, the bar takes the place of the
// status texts and only painting and timers run, so no second command can start meanwhile.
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

private:
    QStatusBar* statusBar_;
    QProgressBar* bar_;
    QList<QWidget*> texts_;
};

}  // namespace vx::ui
