// Qt's dialogs in Czech, dialogs with a close button only, and titles that fit.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include "ui/widgets/czech_shell.h"

namespace {

// Looks up known source texts in Qt's own translation contexts, before and after the translators
// are removed.
TEST(CzechShell, QtsOwnButtonsAndDialogTextsAreCzechOnceTheTranslationsAreLoaded) {
    ASSERT_TRUE(vx::ui::loadCzechQtTranslations(*qApp))
        << "Qt's Czech translations (Debian qt6-translations-l10n) are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Název &souboru:"));
    // Leave the other tests in the language they expect.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    // With no translator left, translate() returns the source text, which proves the clean-up
    // worked.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The width the dialog asks for, and whether that width is fixed or can still be changed by
// resizing.
struct TitleCase {
    const char* title;
    int designWidth;
    bool fixed;
};

class DialogFrames : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DialogFrames, HaveOnlyACloseButtonAndRoomForTheirTitle) {
    // Must be in force before the dialog is shown, since the checks look at the dialog after it
    // appears.
    vx::ui::frameAllDialogs(*qApp);
    QDialog d;
    d.setWindowTitle(QString::fromUtf8(GetParam().title));
    // Asks for the minimise and maximise buttons on purpose, so the checks below show that they
    // are taken away.
    d.setWindowFlags(d.windowFlags() | Qt::WindowMinMaxButtonsHint);
    if (GetParam().fixed) d.setFixedSize(GetParam().designWidth, 100);
    else d.resize(GetParam().designWidth, 100);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const Qt::WindowFlags f = d.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_GE(d.width(), vx::ui::titleWidth(d.windowTitle()));
    // A resizable dialog has a very large maximum width, so its design width is the lower limit.
    // For a fixed one the limit is capped by its maximum.
    EXPECT_GE(d.width(), std::min(GetParam().designWidth, d.maximumWidth()));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFrames,
                         ::testing::Values(TitleCase{"Změna velikosti", 120, false},
                                           TitleCase{"Hlavní funkce pro zpracování", 150, true},
                                           TitleCase{"JPEG komprese", 259, true}));

}  // namespace
