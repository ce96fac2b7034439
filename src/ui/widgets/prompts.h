#pragma once
// The program's file choosers and message boxes, behind one replaceable table, so the window can
// be driven without a person answering them (tests put their own answers in).
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace vx::ui {

struct Prompts {
    /// Returns the chosen file name, empty when cancelled. `selectedFilter` is read as the entry to
    /// start on and written with the entry chosen.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& startName,
                                              const QStringList& filters, QString* selectedFilter)>;
    FileChooser openPicture;   ///< the open dialog with a preview
    FileChooser savePicture;   ///< the save dialog (asks before overwriting)
    /// A question box; returns the button pressed (QMessageBox::Cancel when the box is closed).
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        question;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> error;
    std::function<void(QWidget* parent, const QString& text)> information;
    /// A colour dialog; returns an invalid colour when cancelled.
    std::function<QColor(QWidget* parent, const QColor& start)> colour;
    /// Opens a file or an address with the desktop's handler; reports nothing when it cannot.
    std::function<void(const QString& urlOrPath)> openExternal;
};

/// The table in use; starts with the Qt dialogs.
Prompts& prompts();
/// Puts the Qt dialogs back.
void resetPrompts();

}  // namespace vx::ui
