#pragma once
// One QApplication for the gallery's UI tests, a scratch program folder per test, and the lookups
// the panel and dialog tests share.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QWidget>
#include <string>

#include "core/base/paths.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/widgets/prompts.h"

namespace vx::ui::test {

// One QApplication for the whole program, however many files include this.
inline auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

/// Every test runs with its own empty program folder and the Qt dialogs in the prompts table.
struct GalleryUiTest : ::testing::Test {
    std::string home;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home = vx::test::scratchDir(std::string("ui_gallery_") + info->name());
        vx::setProgramDir(home);
    }
    void TearDown() override {
        vx::setProgramDir("");
        resetPrompts();
    }
};

/// Every text the widget shows in labels, group titles and buttons, as plain text.
inline QStringList shownTexts(const QWidget& w) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>())
        out << (Qt::mightBeRichText(l->text()) ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text());
    for (const QGroupBox* g : w.findChildren<QGroupBox*>()) out << g->title();
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) out << b->text();
    return out;
}

/// True when some shown text contains `text`.
inline bool showsText(const QWidget& w, const QString& text) {
    for (const QString& t : shownTexts(w))
        if (t.contains(text)) return true;
    return false;
}

}  // namespace vx::ui::test
