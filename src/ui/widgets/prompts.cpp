/*
 * Fills the table of prompts with Qt dialogs and hands it out. The table is built by defaults() on
 * the first call of prompts(), and callers get a reference to that one object, so an entry they
 * assign stays in use until the next assignment. The choosers run modally and give back an empty
 * string on cancel, in which case the caller's filter is left as it was.
 */
#include "ui/widgets/prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "ui/widgets/image_qt.h"

namespace vx::ui {

namespace {

// The open dialog with a preview of the file under the cursor.
QString openWithPreview(QWidget* parent, const QString& title, const QString& startName, const QStringList& filters,
                        QString* selectedFilter) {
    QFileDialog dlg(parent, title);
    dlg.setObjectName("Opena");
    // Needed for the preview: only Qt's own dialog has a widget layout that the label can be added
    // to.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilters(filters);
    if (selectedFilter && !selectedFilter->isEmpty()) dlg.selectNameFilter(*selectedFilter);
    if (!startName.isEmpty()) {
        // The start name is split: for "/a/b/c.png" the dialog opens in /a/b with c.png selected.
        // A bare file name resolves against the current directory.
        dlg.setDirectory(QFileInfo(startName).absolutePath());
        dlg.selectFile(QFileInfo(startName).fileName());
    }
    auto* preview = new QLabel(&dlg);
    preview->setObjectName("Preview");
    preview->setFixedSize(220, 220);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Places the label in a new column to the right of the existing ones, spanning all rows.
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    // Runs whenever the highlighted entry changes. Folders and unreadable files give a null image,
    // which empties the label.
    QObject::connect(&dlg, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        const QImage img = QFileInfo(path).isFile() ? loadThumbnail(path, QSize(216, 216)) : QImage();
        preview->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
        preview->setText(img.isNull() ? QString() : QString());
        if (!img.isNull()) {
            QImageReader r(path);
            preview->setToolTip(QStringLiteral("%1 x %2").arg(r.size().width()).arg(r.size().height()));
        }
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().first();
}

// AnyFile lets the user type a name that does not exist yet. No default suffix is set, so the
// caller has to deal with a name typed without an extension.
QString saveDialog(QWidget* parent, const QString& title, const QString& startName, const QStringList& filters,
                   QString* selectedFilter) {
    QFileDialog dlg(parent, title);
    dlg.setObjectName("Sava");
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filters);
    if (selectedFilter && !selectedFilter->isEmpty()) dlg.selectNameFilter(*selectedFilter);
    if (!startName.isEmpty()) dlg.selectFile(startName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().first();
}

Prompts defaults() {
    Prompts p;
    p.openPicture = openWithPreview;
    p.savePicture = saveDialog;
    // Only Yes, No and Cancel are looked at; other flags in `buttons` add no button.
    p.question = [](QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        // The three answers carry the program's own captions.
        if (buttons & QMessageBox::Yes) box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Ano"));
        if (buttons & QMessageBox::No) box.addButton(QMessageBox::No)->setText(QStringLiteral("&Ne"));
        if (buttons & QMessageBox::Cancel) box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Zrušit"));
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        QAbstractButton* b = box.clickedButton();
        // With no clicked button to report, the answer is Cancel, so callers can treat it as "do
        // nothing".
        return b ? box.standardButton(b) : QMessageBox::Cancel;
    };
    p.error = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::critical(parent, title, text);
    };
    p.information = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QStringLiteral("Vexlane"), text);
    };
    p.colour = [](QWidget* parent, const QColor& start) { return QColorDialog::getColor(start, parent); };
    p.openExternal = [](const QString& target) {
        // The test is for "://" and not for a colon, because a Windows path such as C:\a.html
        // would otherwise be parsed as a URL with the scheme "c".
        const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
        QDesktopServices::openUrl(url);
    };
    return p;
}

}  // namespace

Prompts& prompts() {
    static Prompts p = defaults();
    return p;
}

// Assigns over the same object, so references obtained from prompts() earlier stay valid and see
// the restored entries.
void resetPrompts() { prompts() = defaults(); }

}  // namespace vx::ui
