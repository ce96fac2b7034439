#pragma once
// The program's dialogs as a Czech user expects them: Qt's own dialogs (file dialogs, questions,
// the colour and print dialogs) translated, every dialog with a close button only, and each
// dialog wide enough for its whole title.
class QApplication;
class QDialog;
class QObject;
class QString;

namespace vx::ui {

/// Loads Qt's Czech translations (qtbase) from Qt's translation folder into `app`; false when the
/// translations are not installed (Qt then speaks English).
bool loadCzechQtTranslations(QApplication& app);

/// A close button only (no minimise, no maximise) and a minimum width at which `title` fits.
void frameDialog(QDialog* dialog);

/// Applies frameDialog to every dialog of the program when it is first shown; once per run.
void frameAllDialogs(QApplication& app);

/// The width a window's title bar needs for `title`: the text in the title font plus the room of
/// the icon and the close button.
int titleWidth(const QString& title);

}  // namespace vx::ui
