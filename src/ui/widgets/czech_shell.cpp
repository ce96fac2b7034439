#include "ui/widgets/czech_shell.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vx::ui {

namespace {

// The icon on the left and the close button on the right of a title bar, with some air.
constexpr int kTitleChrome = 96;

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

class DialogFramer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Polish comes once, before the first showing, while the window flags can still change
        // without a second showing.
        if (event->type() == QEvent::Polish || event->type() == QEvent::WindowTitleChange)
            if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow()) frameDialog(d);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool loadCzechQtTranslations(QApplication& app) {
    auto* qt = new QTranslator(&app);
    if (!qt->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QApplication::installTranslator(qt);
    return true;
}

int titleWidth(const QString& title) {
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);  // many window managers draw titles bold: measure the wider form
    return QFontMetrics(f).horizontalAdvance(title) + kTitleChrome;
}

void frameDialog(QDialog* dialog) {
    if (!dialog) return;
    const Qt::WindowFlags flags = (dialog->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) |
                                  kDialogFlags;
    if (flags != dialog->windowFlags() && !dialog->isVisible()) dialog->setWindowFlags(flags);
    const int need = titleWidth(dialog->windowTitle());
    if (dialog->maximumWidth() < need) dialog->setMaximumWidth(need);  // a fixed size grows just enough
    if (dialog->minimumWidth() < need) dialog->setMinimumWidth(need);
}

void frameAllDialogs(QApplication& app) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    app.installEventFilter(new DialogFramer(&app));
}

}  // namespace vx::ui
