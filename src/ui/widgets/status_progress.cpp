/*
 * Switches the status bar between its texts and the progress bar. The first report hides the
 * texts, and finished() must follow to bring them back and reset the bar for the next run.
 */
#include "ui/widgets/status_progress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace vx::ui {

StatusProgress::StatusProgress(QStatusBar* statusBar, QProgressBar* bar, QList<QWidget*> texts)
    : statusBar_(statusBar), bar_(bar), texts_(std::move(texts)) {}

void StatusProgress::rows(int done, int total) {
    if (!bar_->isVisible()) {
        for (QWidget* w : texts_) w->hide();
        bar_->show();
    }
    // At least 1, because Qt shows a bar with the range 0..0 as a busy indicator.
    bar_->setRange(0, std::max(1, total));
    bar_->setValue(done);
    statusBar_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusProgress::display(int done, int total) {
    if (!bar_->isVisible()) {
        for (QWidget* w : texts_) w->hide();
        bar_->show();
    }
    if (bar_->maximum() != total || bar_->minimum() != 0) bar_->setRange(0, std::max(0, total));
    bar_->setTextVisible(total > 0);  // no percentage while the bar only shows that work runs
    bar_->setValue(total > 0 ? std::min(done, total) : 0);
}

void StatusProgress::complete(int total) {
    // Without a measured total, 100 of 100 is used, so the bar looks full instead of busy.
    const int end = total > 0 ? total : 100;
    display(end, end);
    statusBar_->repaint();
}

void StatusProgress::finished() {
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(true);
    bar_->hide();
    for (QWidget* w : texts_) w->show();
}

}  // namespace vx::ui
