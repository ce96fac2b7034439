// Long work on a 24-megapixel photo runs off the GUI thread: the event loop keeps running (a timer
// fires meanwhile), `WAIT` is shown and reaches its end, input is held off, and the document
// changes once, when the work is done.
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/document/jpeg_quality_dialog.h"
#include "ui/editor/editor_page.h"
#include "ui/widgets/background_work.h"

namespace vx::test {
namespace {

// What the GUI thread saw while one command ran.
struct LoopWatch {
    int ticks = 0;             // the timer fired this often during the work
    int shownTicks = 0;        // ... with `WAIT` visible
    bool reachedEnd = false;   // `WAIT` stood at its maximum at some moment
    int maximum = 0;           // the largest maximum `WAIT` showed (0: only that work runs)
    int intermediate = 0;      // values shown between the start and the maximum
    int workStarted = 0, workFinished = 0;
};

struct BackgroundWorkTest : AppFixture {
    static constexpr int kWidth = 6000, kHeight = 4000;

    void openBigPhoto() {
        makeForm();
        openAnswer = picture("small.png", 8, 6);
        form->files().openWithDialog();
        // A 24-megapixel photo, put in as an opened one would be.
        form->document().adoptPicture(openAnswer.toStdString(), noiseImage(kWidth, kHeight, 7), {});
    }

    QProgressBar* wait() { return form->findChild<QProgressBar*>("WAIT"); }

    // Runs `command` and records the loop while it works.
    template <class Fn>
    LoopWatch watch(Fn command) {
        LoopWatch w;
        QProgressBar* bar = wait();
        auto endSeen = QObject::connect(bar, &QProgressBar::valueChanged, [&w, bar](int v) {
            if (bar->isVisible() && bar->maximum() > 0 && v == bar->maximum()) w.reachedEnd = true;
            if (bar->isVisible() && bar->maximum() > 0) {
                w.maximum = std::max(w.maximum, bar->maximum());
                w.intermediate += v > 0 && v < bar->maximum();
            }
        });
        auto started = QObject::connect(&vx::ui::backgroundWork(), &vx::ui::BackgroundWork::started, [&w] { ++w.workStarted; });
        auto finished = QObject::connect(&vx::ui::backgroundWork(), &vx::ui::BackgroundWork::finished, [&w] { ++w.workFinished; });
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!vx::ui::backgroundWork().busy()) return;
            ++w.ticks;
            if (bar->isVisible()) ++w.shownTicks;
            // A user pressing Undo meanwhile must not reach the document.
            QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
            QTest::mouseClick(form->findChild<QWidget*>("Imaga"), Qt::LeftButton);
        });
        tick.start();
        command();
        tick.stop();
        QObject::disconnect(endSeen);
        QObject::disconnect(started);
        QObject::disconnect(finished);
        return w;
    }
};

TEST_F(BackgroundWorkTest, SavingA24MegapixelPhotoKeepsTheLoopRunningAndWaitReachesItsEnd) {
    openBigPhoto();
    form->document().beginUndoable("Undo Effects");  // something Undo could take back
    form->document().setModified(true);
    const auto historyBefore = form->document().history();
    saveAnswer = QString::fromStdString(home + "/big.bmp");
    bool saved = false;
    const LoopWatch w = watch([&] { saved = form->files().exportAs("BMP"); });
    ASSERT_TRUE(saved) << errors.join("; ").toStdString();
    EXPECT_EQ(w.workStarted, 1);
    EXPECT_EQ(w.workFinished, 1);
    EXPECT_GT(w.ticks, 0) << "the event loop stood still while the photo was written";
    EXPECT_GT(w.shownTicks, 0) << "WAIT was not shown during the work";
    EXPECT_TRUE(w.reachedEnd);
    EXPECT_FALSE(wait()->isVisible());
    EXPECT_EQ(wait()->value(), 0);
    // Held-off input: the Undo keys and clicks did nothing.
    EXPECT_EQ(form->document().history(), historyBefore);
    EXPECT_FALSE(form->document().modified());
    const vx::Image back = vx::document::readImage(saveAnswer.toStdString());
    EXPECT_EQ(back.width(), kWidth);
    EXPECT_EQ(back.height(), kHeight);
    EXPECT_EQ(back.at(5999, 3999), form->document().workingImage().at(5999, 3999));
}

// The picture files report their rows: saving and opening a 24-megapixel photo shows `WAIT` with
// a real maximum, moving through values on the way, not only a busy bar.
TEST_F(BackgroundWorkTest, SavingAndOpeningA24MegapixelPhotoShowsWaitAdvancing) {
    openBigPhoto();
    for (const char* type : {"JPEG", "PNG"}) {
        SCOPED_TRACE(type);
        const vx::Image photo = form->document().workingImage();
        const bool jpeg = std::string(type) == "JPEG";
        saveAnswer = QString::fromStdString(home + (jpeg ? "/big.jpg" : "/big.png"));
        if (jpeg)
            whenModal<vx::ui::JpegQualityDialog>([](vx::ui::JpegQualityDialog* d) { d->findChild<QPushButton*>("sButton1")->click(); });
        bool saved = false;
        const LoopWatch save = watch([&] { saved = form->files().exportAs(type); });
        ASSERT_TRUE(saved) << errors.join("; ").toStdString();
        EXPECT_GE(save.maximum, kHeight) << "WAIT showed no measure while the photo was written";
        EXPECT_GT(save.intermediate, 0) << "WAIT did not move while the photo was written";
        EXPECT_TRUE(save.reachedEnd);

        bool opened = false;
        const LoopWatch open = watch([&] { opened = form->files().openFile(saveAnswer); });
        ASSERT_TRUE(opened) << errors.join("; ").toStdString();
        EXPECT_GE(open.maximum, kHeight) << "WAIT showed no measure while the photo was read";
        EXPECT_GT(open.intermediate, 0) << "WAIT did not move while the photo was read";
        EXPECT_TRUE(open.reachedEnd);
        EXPECT_FALSE(wait()->isVisible());
        EXPECT_EQ(form->document().workingImage().width(), kWidth);
        if (!jpeg) {
            EXPECT_TRUE(sameImage(photo, form->document().workingImage(), "PNG read back"));
        }
    }
}

TEST_F(BackgroundWorkTest, EditorApplyOnA24MegapixelPhotoKeepsTheLoopRunningAndMakesOneStep) {
    openBigPhoto();
    form->switchMode(vx::app::WorkButton::Editor);
    form->findChild<QSlider*>("EBrid")->setValue(40);
    const vx::Image before = form->document().workingImage();
    const LoopWatch w = watch([&] { form->findChild<vx::ui::EditorPage*>()->findChild<QPushButton*>("sButton3")->click(); });
    EXPECT_EQ(w.workStarted, 1);
    EXPECT_GT(w.ticks, 0) << "the event loop stood still during the apply";
    EXPECT_GT(w.shownTicks, 0);
    EXPECT_TRUE(w.reachedEnd);
    EXPECT_FALSE(wait()->isVisible());
    // One step: the undo copy is the photo before, the working image and the base the photo after.
    const auto& doc = form->document();
    EXPECT_EQ(doc.history().undoCaption, "Undo Edit");
    EXPECT_TRUE(sameImage(before, doc.undoCopy(), "undo copy"));
    EXPECT_FALSE(doc.workingImage().sameAs(before));
    EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage()));
    EXPECT_EQ(form->findChild<QSlider*>("EBrid")->value(), 0);
}

TEST_F(BackgroundWorkTest, ImageMenuCommandsRunOffTheGuiThreadAndAnErrorComesBackToTheCaller) {
    openBigPhoto();
    const vx::Image before = form->document().workingImage();
    const LoopWatch w = watch([&] { form->findChild<QAction*>("MMirror")->trigger(); });
    EXPECT_EQ(w.workStarted, 1);
    EXPECT_EQ(form->document().history().undoCaption, "Undo Mirror");
    EXPECT_EQ(form->document().workingImage().at(0, 0), before.at(kWidth - 1, 0));
    // What the worker throws is thrown again on the GUI thread, and the runner is free afterwards.
    EXPECT_THROW(vx::ui::backgroundWork().run([](vx::effects::Progress*) -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_FALSE(vx::ui::backgroundWork().busy());
    bool hadProgress = false;
    EXPECT_EQ(vx::ui::backgroundWork().run([&hadProgress](vx::effects::Progress* p) {
        hadProgress = p != nullptr;
        if (p) p->rows(3, 4);
        return 42;
    }),
              42);
    EXPECT_TRUE(hadProgress);
}

}  // namespace
}  // namespace vx::test
