// "Export do..." with the name kept from the last save: the chosen type decides the format and
// the extension.
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/document/jpeg_quality_dialog.h"

namespace vx::test {
namespace {

using ExportName = AppFixture;

QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

TEST_F(ExportName, PngExportAfterAJpegSaveWritesAPngFileNamedPng) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    saveAnswer = QString::fromStdString(home + "/photo.jpg");
    whenModal<vx::ui::JpegQualityDialog>([](vx::ui::JpegQualityDialog* d) { d->findChild<QPushButton*>("sButton1")->click(); });
    ASSERT_TRUE(form->files().save());
    const QByteArray jpeg = head(saveAnswer, 3);
    ASSERT_EQ(jpeg, QByteArray("\xFF\xD8\xFF", 3));

    // The dialog offers "photo.jpg" again and the user keeps it, with PNG chosen by the menu.
    ASSERT_TRUE(form->files().exportAs("PNG"));
    const QString png = QString::fromStdString(home + "/photo.png");
    EXPECT_EQ(head(png, 8), QByteArray("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(vx::document::readImage(png.toStdString()).width(), 30);
    EXPECT_EQ(head(saveAnswer, 3), jpeg) << "the JPEG of the first save was overwritten";

    // The next Save starts from the exported name and the PNG type, and a typed extension still wins.
    saveAnswer = QString::fromStdString(home + "/typed.bmp");
    ASSERT_TRUE(form->files().save());
    EXPECT_TRUE(saveFilterSeen.startsWith("PNG")) << saveFilterSeen.toStdString();
    EXPECT_EQ(head(saveAnswer, 2), QByteArray("BM"));
}

}  // namespace
}  // namespace vx::test
