/*
 * Drives the open-picture prompt through a real dialog. A picture is written to a scratch folder
 * and a timer is armed, then openPicture() blocks while the timer's lambda inspects the dialog and
 * accepts it from inside the event loop.
 */
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/document/picture_io.h"
#include "support/test_support.h"
#include "ui/widgets/prompts.h"

TEST(OpenDialog, ShowsTitleFiltersAndAPreviewOfTheFile) {
    vx::ui::resetPrompts();
    const std::string dir = vx::test::scratchDir("open_dialog");
    const QString file = QString::fromStdString(dir + "/pic.png");
    vx::document::writeImage(file.toStdString(), vx::Image::filled(64, 32, vx::rgb(0, 0, 255)));
    // Set only after the checks in the lambda, so the test cannot pass if the lambda never ran
    // that far.
    bool checked = false;
    QTimer::singleShot(50, [&] {
        QFileDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) d = f;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "Opena");
        EXPECT_EQ(d->windowTitle(), "Выбрать фотографию");
        EXPECT_EQ(d->nameFilters(), (QStringList{"All (*.png)", "Files (*)"}));
        auto* preview = d->findChild<QLabel*>("Preview");
        ASSERT_NE(preview, nullptr);
        d->selectFile(file);
        // Emitted by hand, so the preview check does not depend on selectFile() signalling the
        // change itself.
        Q_EMIT d->currentChanged(file);
        EXPECT_FALSE(preview->pixmap().isNull());
        checked = true;
        // The typed name is what the dialog answers with.
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->setText(file);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(d)->accept();
    });
    QString filter;
    const QString got = vx::ui::prompts().openPicture(nullptr, "Выбрать фотографию", QString(),
                                                      {"All (*.png)", "Files (*)"}, &filter);
    EXPECT_TRUE(checked);
    EXPECT_EQ(got, file);
}
