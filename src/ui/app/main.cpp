// The desktop program: `vexlane [--home DIR] [photo]`.
#include <QApplication>

#include "ui/app/main_window.h"
#include "core/base/paths.h"
#include "ui/widgets/czech_shell.h"

int main(int argc, char** argv) {
    argc = vx::takeHomeOption(argc, argv);
    QApplication app(argc, argv);
    // Qt's own dialogs speak Czech like the rest of the program, and every dialog gets a close
    // button only and room for its whole title.
    vx::ui::loadCzechQtTranslations(app);
    vx::ui::frameAllDialogs(app);
    vx::ui::MainWindow form;
    const QStringList args = QApplication::arguments();
    // Opened as given (the status bar shows it so); the recent list keeps it absolute.
    if (args.size() > 1) form.setStartupFile(args.at(1));
    // The start-up timer shows the window once the event loop runs.
    return app.exec();
}
