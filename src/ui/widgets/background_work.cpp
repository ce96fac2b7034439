#include "ui/widgets/background_work.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <thread>

#include "ui/widgets/memory_release.h"
#include "ui/widgets/status_progress.h"

namespace vx::ui {

namespace {

// How often the bar is brought up to date: smooth enough to see it move, rare enough to cost nothing.
constexpr int kPollMs = 40;

bool isUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

}  // namespace

void WorkerProgress::rows(int done, int total) {
    total_.store(std::max(0, total), std::memory_order_relaxed);
    done_.store(std::max(0, done), std::memory_order_relaxed);
}

void WorkerProgress::reset() {
    done_.store(0, std::memory_order_relaxed);
    total_.store(0, std::memory_order_relaxed);
}

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {
    setObjectName("BackgroundWork");
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &BackgroundWork::showProgress);
}

BackgroundWork::~BackgroundWork() = default;

void BackgroundWork::showProgress() {
    if (status_) status_->display(progress_.done(), progress_.total());
}

bool BackgroundWork::eventFilter(QObject* watched, QEvent* event) {
    if (busy_) {
        if (event->type() == QEvent::Close && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // Closing now would free the document under the job; the user may close once it is done.
            event->ignore();
            return true;
        }
        if (isUserInput(event->type())) return true;
    }
    return QObject::eventFilter(watched, event);
}

void BackgroundWork::runErased(const std::function<void(vx::effects::Progress*)>& job) {
    busy_ = true;
    progress_.reset();
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showProgress();
    poll_->start();
    Q_EMIT started();

    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            job(&progress_);
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: the loop quits from the GUI thread, also when the job ends before exec() starts.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();

    poll_->stop();
    if (status_) {
        status_->complete(progress_.total());
        status_->finished();
    }
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    busy_ = false;
    // Once the caller has put the result in place and dropped the old picture (the next turn of
    // the event loop), what the work and the old picture freed goes back to the system.
    QTimer::singleShot(0, qApp, [] { releaseFreedMemory(); });
    Q_EMIT finished();
    if (error) std::rethrow_exception(error);
}

BackgroundWork& backgroundWork() {
    // Lives as long as the program; parented to nothing so it outlasts every window.
    static BackgroundWork* work = new BackgroundWork;
    return *work;
}

}  // namespace vx::ui
