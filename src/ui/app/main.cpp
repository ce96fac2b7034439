// The desktop program: `vexlane [--home DIR] [photo]`.
#include <QApplication>
#include <QFileInfo>

#include "ui/app/main_window.h"
#include "core/base/paths.h"

int main(int argc, char** argv) {
    argc = vx::takeHomeOption(argc, argv);
    QApplication app(argc, argv);
    vx::ui::MainWindow form;
    const QStringList args = QApplication::arguments();
    // A file manager's "Open with" passes an absolute path; a shell may pass a relative one.
    if (args.size() > 1) form.setStartupFile(QFileInfo(args.at(1)).absoluteFilePath());
    // The start-up timer shows the window once the event loop runs.
    return app.exec();
}
