/*
 * Swaps the program's prompts for lambdas that record what was asked and return an answer the test
 * has set beforehand. SetUp installs them and points the program folder at a scratch folder named
 * after the test; the test then sets its answers, calls makeForm() and drives the window. Program
 * folder and prompts are shared by the whole process, so TearDown puts both back.
 */
#pragma once
// A main window in a scratch program folder, with the file choosers and message boxes answered by
// the test.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/app/main_window.h"
#include "ui/document/document_files.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/widgets/prompts.h"

namespace vx::test {

struct AppFixture : ::testing::Test {
    std::string home;
    std::unique_ptr<vx::ui::MainWindow> form;
    // Answers and records of the prompts.
    QString openAnswer, saveAnswer;
    QStringList saveFiltersSeen, openFiltersSeen, openTitles;
    QString saveFilterSeen;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Cancel;
    QStringList questions, errors;
    int saveDialogs = 0, openDialogs = 0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home = scratchDir(std::string("ui_app_") + info->test_suite_name() + "_" + info->name());
        vx::setProgramDir(home);
        vx::ui::resetPrompts();
        auto& p = vx::ui::prompts();
        p.openPicture = [this](QWidget*, const QString& title, const QString&, const QStringList& filters, QString*) {
            ++openDialogs;
            openTitles << title;
            openFiltersSeen = filters;
            return openAnswer;
        };
        p.savePicture = [this](QWidget*, const QString&, const QString&, const QStringList& filters, QString* sel) {
            ++saveDialogs;
            saveFiltersSeen = filters;
            // The caller may pass no place for the selected filter, hence the null check.
            saveFilterSeen = sel ? *sel : QString();
            return saveAnswer;
        };
        p.question = [this](QWidget*, const QString& title, const QString& text, QMessageBox::StandardButtons) {
            questions << title + "|" + text;
            return questionAnswer;
        };
        p.error = [this](QWidget*, const QString&, const QString& text) { errors << text; };
        // Information messages land in `errors` too, so a test that expects an empty list also
        // rules these out.
        p.information = [this](QWidget*, const QString& text) { errors << text; };
        p.openExternal = [](const QString&) {};
    }

    void TearDown() override {
        // The window is destroyed before the prompts are reset, so anything it still asks is
        // answered by the fixture.
        if (form) {
            form->document().setModified(false);
            form.reset();
        }
        qApp->setStyleSheet(QString());
        vx::ui::resetPrompts();
        vx::setProgramDir("");
    }

    // Kept apart from SetUp so that a test can first put files into `home` for the window to load.
    void makeForm(bool show = true) {
        form = std::make_unique<vx::ui::MainWindow>();
        if (show) {
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
    }

    /// A picture file in the scratch folder.
    QString picture(const std::string& name, int w, int h, vx::Bgr c = vx::rgb(90, 120, 150)) {
        const std::string path = home + "/" + name;
        vx::document::writeImage(path, vx::Image::filled(w, h, c));
        return QString::fromStdString(path);
    }

    /// Close a modal dialog of type T once it shows, after `act` ran on it.
    template <class T, class Fn>
    void whenModal(Fn act) {
        // Runs at the next turn of the event loop, which is the dialog's own once it is open, so
        // call this before opening the dialog. When the active modal widget is not a T, `act` is
        // silently skipped; tests set a flag in it to notice.
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (d) act(d);
        });
    }
};

}  // namespace vx::test
