#pragma once
// Opening, saving, exporting, optimising and printing the document's picture: the file dialogs,
// the JPEG questions and the error boxes around the headless readers and writers. A failed read or
// write changes nothing: the document keeps its picture, history and modified flag.
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/document/recent_list.h"

class QWidget;

namespace vx::ui {

class JpegOptimiseDialog;
class JpegQualityDialog;

class DocumentFiles : public QObject {
    Q_OBJECT
public:
    /// `window` is the parent of the dialogs; the document and the recent list are the caller's.
    DocumentFiles(vx::document::Document& doc, vx::document::RecentList& recent, QWidget* window);

    /// The open dialog; false when cancelled or the file could not be read.
    bool openWithDialog();
    /// Opens `path`; a file chosen by name (dialog, drop, command line) joins the recent list, one
    /// chosen from the recent photos does not move. Sends opened() on success.
    bool openFile(const QString& path, bool addToRecent = true);
    /// The save dialog, the JPEG quality question for a JPEG name, then the write. True only when
    /// the picture was written (the modified flag is cleared then).
    bool save();
    /// Save with the type of an "Export do..." item selected first ("BMP", "JPEG", "PNG", "GIF", "TIFF").
    bool exportAs(const QString& key);
    void optimiseJpeg();
    void print();
    /// Before the window closes: true when it may close (not modified, "No", or a successful save).
    bool closeQuery();

    /// Whether a dropped file has a type the program reads.
    static bool canOpen(const QString& path);
    QStringList openFilters() const;
    QStringList saveFilters() const;
    vx::document::JpegParams jpegParams() const { return jpeg_; }

signals:
    void opened(const QString& path);

private:
    /// `what` says in Czech what failed; the exception adds the detail.
    void showError(const QString& what, const std::exception& e);

    vx::document::Document& doc_;
    vx::document::RecentList& recent_;
    QWidget* window_;
    JpegQualityDialog* qualityDialog_;
    JpegOptimiseDialog* optimiseDialog_;
    vx::document::JpegParams jpeg_;
    QString openFilter_;
    QString saveFilter_;
    QString saveName_;
};

}  // namespace vx::ui
