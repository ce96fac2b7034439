#include "ui/document/document_files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "core/document/file_types.h"
#include "core/document/save_name.h"
#include "ui/document/io_error_text.h"
#include "ui/document/jpeg_optimise_dialog.h"
#include "ui/document/jpeg_quality_dialog.h"
#include "ui/widgets/background_work.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/print_dialog.h"
#include "ui/widgets/prompts.h"

namespace vx::ui {

namespace {

QStringList toQStrings(const std::vector<std::string>& v) {
    QStringList out;
    for (const std::string& s : v) out << QString::fromStdString(s);
    return out;
}

std::string lowerSuffix(const QString& name) { return QFileInfo(name).suffix().toLower().toStdString(); }

}  // namespace

DocumentFiles::DocumentFiles(vx::document::Document& doc, vx::document::RecentList& recent, QWidget* window)
    : QObject(window), doc_(doc), recent_(recent), window_(window) {
    setObjectName("DocumentFiles");
    optimiseDialog_ = new JpegOptimiseDialog(window);
    qualityDialog_ = new JpegQualityDialog(window);
}

bool DocumentFiles::canOpen(const QString& path) {
    return vx::document::canReadExtension(lowerSuffix(path));
}

QStringList DocumentFiles::openFilters() const { return toQStrings(vx::document::openDialogFilters()); }
QStringList DocumentFiles::saveFilters() const { return toQStrings(vx::document::saveDialogFilters()); }

void DocumentFiles::showError(const QString& what, const std::exception& e) {
    // The reader's or writer's reason follows in Czech; one the table does not know is shown as it is.
    QString why = QString::fromLocal8Bit(e.what());
    if (const auto* io = dynamic_cast<const vx::document::ImageIoError*>(&e))
        if (const QString czech = czechIoReason(io->reason()); !czech.isEmpty()) why = czech;
    prompts().error(window_, QStringLiteral("Vexlane"), what + QStringLiteral("\n\n") + why);
}

bool DocumentFiles::openWithDialog() {
    const QString name = prompts().openPicture(window_, QStringLiteral("Выбрать фотографию"),
                                               QString::fromStdString(doc_.sourcePath()), openFilters(), &openFilter_);
    if (name.isEmpty()) return false;
    return openFile(name);
}

bool DocumentFiles::openFile(const QString& path, bool addToRecent) {
    try {
        // Read on a worker while the window stays painted; the document then changes in one step.
        const std::string file = path.toStdString();
        auto [picture, meta] = backgroundWork().run([file](vx::effects::Progress* progress) {
            vx::document::PictureMeta m;
            vx::Image img = vx::document::readImage(file, &m, progress);
            return std::pair<vx::Image, vx::document::PictureMeta>(std::move(img), std::move(m));
        });
        doc_.adoptPicture(file, std::move(picture), std::move(meta));
    } catch (const std::exception& e) {
        showError(QStringLiteral("Fotografii „%1“ nelze otevřít.").arg(QDir::toNativeSeparators(path)), e);
        return false;
    }
    // The recent list outlives the working folder: a relative name is kept absolute.
    if (addToRecent) recent_.add(QFileInfo(path).absoluteFilePath().toStdString());
    Q_EMIT opened(path);
    return true;
}

bool DocumentFiles::save() {
    using vx::document::FileType;
    const QStringList filters = saveFilters();
    if (saveFilter_.isEmpty()) saveFilter_ = QString::fromStdString(dialogFilter(*vx::document::writeTypeForExportKey("JPEG")));
    QString name = prompts().savePicture(window_, QString(), saveName_, filters, &saveFilter_);
    if (name.isEmpty()) return false;  // cancelled: the picture stays unsaved and modified
    // A name kept from the last save follows the type chosen now: "photo.jpg" exported as PNG is photo.png.
    if (const FileType* t = vx::document::writeTypeForFilter(saveFilter_.toStdString()))
        name = QString::fromStdString(vx::document::saveNameForType(name.toStdString(), *t, saveName_.toStdString()));
    saveName_ = name;
    vx::document::JpegParams params = jpeg_;
    const FileType* type = vx::document::writeTypeForExtension(lowerSuffix(name));
    if (type && type->format == vx::document::PictureFormat::Jpeg) {
        params.quality = qualityDialog_->ask();
        jpeg_ = params;
    }
    try {
        // Written on a worker from copies, so the window stays painted and nothing can change them.
        // A JPEG keeps the photo's EXIF (orientation reset, thumbnail made anew).
        backgroundWork().run([file = name.toStdString(), img = doc_.workingImage(), params,
                              meta = doc_.pictureMeta()](vx::effects::Progress* progress) {
            vx::document::writeImage(file, img, params, &meta, progress);
        });
    } catch (const std::exception& e) {
        showError(QStringLiteral("Obrázek nelze uložit do souboru „%1“.").arg(QDir::toNativeSeparators(name)), e);
        return false;  // a failed write keeps the modified flag
    }
    doc_.setModified(false);
    return true;
}

bool DocumentFiles::exportAs(const QString& key) {
    if (const auto* t = vx::document::writeTypeForExportKey(key.toStdString()))
        saveFilter_ = QString::fromStdString(dialogFilter(*t));
    return save();
}

void DocumentFiles::optimiseJpeg() { optimiseDialog_->showFor(doc_.workingImage()); }

void DocumentFiles::print() {
    const vx::Image& img = doc_.workingImage();
    if (img.width() <= 1 && img.height() < 2) return;  // nothing opened yet
    PrintDialog dlg(window_);
    dlg.setInches(true);
    dlg.setJobTitle(QStringLiteral("Vexlane"));
    dlg.setPicture(toQImage(img));
    dlg.exec();
}

bool DocumentFiles::closeQuery() {
    if (!doc_.modified()) return true;
    const auto answer = prompts().question(window_, QStringLiteral("Potvrdit"), QStringLiteral("Save the image with effects?"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) return true;
    if (answer == QMessageBox::Yes) return save();  // a cancelled or failed save keeps the window open
    return false;
}

}  // namespace vx::ui
