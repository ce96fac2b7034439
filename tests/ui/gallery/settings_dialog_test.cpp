// "Nastaveni": the seven pages and their controls against the engine's control table, the page
// each mode opens (from the variant table), the hidden tab row, and "ANO" / "Zrušit".
// The mode table has a field named `slots`, which Qt's keyword macro would swallow: read it first.
#include "core/gallery/variant_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/gallery/effect_settings.h"
#include "gallery_ui_fixture.h"
#include "ui/gallery/effect_settings_dialog.h"

using vx::gallery::ControlInfo;
using vx::gallery::ControlKind;
using vx::gallery::EffectSettings;
using vx::ui::EffectSettingsDialog;

namespace {

using SettingsDialog = vx::ui::test::GalleryUiTest;

// The captions in this file are UTF-8 literals with Czech accents, so they are decoded as UTF-8
// before being compared with a widget's text. Because the name is followed by a parenthesis, the
// compiler takes it as a function call and not as the prefix of a string literal.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Searches the whole child tree for an exact caption match and returns the first hit, or null if
// there is none. Callers test the result, so a renamed button shows up as a failed check and not
// as a crash.
QPushButton* button(QWidget& w, const char* caption) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == u8(caption)) return b;
    return nullptr;
}

/// Runs `inside` while the dialog is shown for category k and mode m, then presses `press`
/// ("ANO" or "Zrušit"); the dialog is closed in any case so a failed check cannot hang the test.
/// Returns what ask() returned.
bool whileShown(EffectSettingsDialog& dlg, int k, int m, const char* press, const std::function<void()>& inside) {
    bool ran = false;
    // ask() does not return until the dialog is closed, so the work has to be queued before the
    // call. The zero timer then fires from the event loop that runs while the dialog is open, and
    // the lambda can use this function's locals by reference because they are still alive at that
    // point.
    QTimer::singleShot(0, &dlg, [&] {
        ran = true;
        inside();
        if (QPushButton* b = button(dlg, press)) b->click();
        // Reached with the dialog still open when no button carries the caption, or when the click
        // did not close it. The code -1 is neither QDialog::Accepted nor QDialog::Rejected.
        if (dlg.isVisible()) dlg.done(-1);
    });
    const bool answer = dlg.ask(k, m);
    // Without this check, an ask() that returned without opening the dialog would skip the checks
    // in `inside` and the test could still pass.
    EXPECT_TRUE(ran);
    return answer;
}

// Tests name categories and modes by caption, so reordering the variant table does not break them.
// They assert that the mode index is not negative before using it, which catches a caption that no
// longer exists.
int category(const char* caption) { return vx::gallery::categoryIndex(caption); }
int mode(int k, const char* caption) { return vx::gallery::modeIndex(k, caption); }

}  // namespace

TEST_F(SettingsDialog, CaptionObjectNameAndASizeThatHoldsEveryPage) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    EXPECT_EQ(dlg.objectName(), "EffectSettingsDialog");
    EXPECT_EQ(dlg.windowTitle(), "Nastaveni");
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());  // fixed
    EXPECT_GE(dlg.width(), 380);
    EXPECT_GE(dlg.height(), 166);
    // The layouts get their final geometry when the window is shown, so the page and button
    // measurements below have to come after this and after the wait for exposure.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* tabs = dlg.findChild<QTabWidget*>("SetTabs");
    ASSERT_NE(tabs, nullptr);
    // QTabWidget lays out just the current page, so a hidden page's own size says nothing yet. The
    // current page's size stands for the space that the others will get.
    const QSize area = tabs->currentWidget()->size();  // the pages share one place
    for (int p = 0; p < tabs->count(); ++p) {
        SCOPED_TRACE(p);
        // The layout's minimum is the room the page's controls need. Since the dialog cannot be
        // resized, anything larger than the shared area would be cut off for good.
        const QSize need = tabs->widget(p)->layout()->minimumSize();
        EXPECT_LE(need.width(), area.width());
        EXPECT_LE(need.height(), area.height());
    }
    for (const char* caption : {"ANO", "Zrušit"}) {
        QPushButton* b = button(dlg, caption);
        ASSERT_NE(b, nullptr) << caption;
        // A widget's position is relative to its parent, which need not be the dialog, so the
        // button's corner is mapped to dialog coordinates before the test.
        EXPECT_TRUE(dlg.rect().contains(QRect(b->mapTo(&dlg, QPoint(0, 0)), b->size()))) << caption;
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << caption;
    }
}

TEST_F(SettingsDialog, SevenPagesWithTheirCaptions) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    auto* tabs = dlg.findChild<QTabWidget*>("SetTabs");
    ASSERT_NE(tabs, nullptr);
    // The order matters as much as the wording: the control table's `page` and the variant table's
    // `setupPage` are used elsewhere in these tests as indexes into this tab row.
    const char* const captions[] = {"Světlo", "Tma (noc)", "ColorLights", "Prolínání", "Tečka", "Hvězdy", "Atmos"};
    ASSERT_EQ(tabs->count(), 7);
    for (int p = 0; p < 7; ++p) EXPECT_EQ(tabs->tabText(p), u8(captions[p])) << p;
}

// Every dialog control of the engine's table, on its page, with its range, default and caption.
TEST_F(SettingsDialog, EveryControlOnItsPageWithItsRangeAndDefault) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    auto* tabs = dlg.findChild<QTabWidget*>("SetTabs");
    // Counts the controls that were really checked, so that a table without any dialog controls
    // fails at the end and does not pass through an empty loop.
    int seen = 0;
    for (const ControlInfo& c : vx::gallery::controls()) {
        if (c.page < 0) continue;
        SCOPED_TRACE(c.name);
        ++seen;
        QWidget* page = tabs->widget(c.page);
        ASSERT_NE(page, nullptr);
        // The search starts at the page and not at the dialog, so a control that was built on the
        // wrong page is reported as missing.
        QWidget* w = page->findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr);
        switch (c.kind) {
        case ControlKind::Slider: {
            auto* s = qobject_cast<QSlider*>(w);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->minimum(), c.min);
            EXPECT_EQ(s->maximum(), c.max);
            EXPECT_EQ(s->value(), c.def);
            EXPECT_TRUE(vx::ui::test::showsText(*page, u8(c.label)));
            break;
        }
        case ControlKind::Check: {
            auto* b = qobject_cast<QCheckBox*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isChecked(), c.def != 0);
            EXPECT_EQ(b->text(), u8(c.label));
            break;
        }
        case ControlKind::List: {
            auto* b = qobject_cast<QComboBox*>(w);
            ASSERT_NE(b, nullptr);
            // Both ends of the range count. A list with values 1 to 5 needs 5 - 1 + 1 = 5 items,
            // and a default of 2 stands on row 2 - 1 = 1, because combo box rows start at zero.
            EXPECT_EQ(b->count(), c.max - c.min + 1);
            EXPECT_EQ(b->currentIndex(), c.def - c.min);
            EXPECT_TRUE(vx::ui::test::showsText(*page, u8(c.label)));
            break;
        }
        // Giving a dialog page a control of another kind fails here until a branch with checks for
        // that kind is added.
        default: ADD_FAILURE() << "a dialog control of an unexpected kind";
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(SettingsDialog, LightModeListStartsOnItemOne) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    auto* list = dlg.findChild<QComboBox*>("SvetMode");
    ASSERT_NE(list, nullptr);
    const QStringList expected = {u8("Měké světlo"), u8("Směr světla"), u8("Tvrdé světlo"), u8("Měkké světlo 2"),
                                  u8("Vypálit")};
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, expected);
    // Rows count from zero, so the starting choice is the second item, "Směr světla".
    EXPECT_EQ(list->currentIndex(), 1);
}

// Every mode with a settings page opens that page alone: the page's controls show, no other
// page's, and no tab row.
TEST_F(SettingsDialog, EveryModeWithAPageOpensThatPageWithoutTabs) {
    EffectSettings settings;
    // One dialog serves all the openings, so each pass also shows that the page and controls of
    // the previous mode were put away.
    EffectSettingsDialog dlg(settings);
    auto* tabs = dlg.findChild<QTabWidget*>("SetTabs");
    int opened = 0;
    const auto cats = vx::gallery::categories();
    for (int k = 0; k < int(cats.size()); ++k) {
        for (int m = 0; m < int(cats[k].modes.size()); ++m) {
            const int page = cats[k].modes[m].setupPage;
            if (page < 0) continue;
            SCOPED_TRACE(std::string(cats[k].caption) + " / " + cats[k].modes[m].caption);
            ++opened;
            const bool ok = whileShown(dlg, k, m, "ANO", [&] {
                EXPECT_EQ(tabs->currentIndex(), page);
                EXPECT_FALSE(tabs->tabBar()->isVisible());
                for (const ControlInfo& c : vx::gallery::controls()) {
                    if (c.page < 0) continue;
                    // isVisible() is true only if the widget and its ancestors up to the window
                    // are shown. That is why this runs while the dialog is open, and why a control
                    // on a hidden page counts as not visible without being hidden itself.
                    EXPECT_EQ(dlg.findChild<QWidget*>(c.name)->isVisible(), c.page == page) << c.name;
                }
            });
            EXPECT_TRUE(ok);
        }
    }
    EXPECT_GT(opened, 0);
}

TEST_F(SettingsDialog, NightLightingShowsOnlyDarkeningAndBrightness) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    const int k = category("Osvětlení");
    const int m = mode(k, "Noční osvětlení");
    ASSERT_GE(m, 0);
    whileShown(dlg, k, m, "ANO", [&] {
        QStringList shown;
        // The sliders of the other pages exist in the dialog too, so they are filtered out by
        // visibility. The comparison below is also sensitive to the order in which findChildren()
        // lists the two.
        for (QSlider* s : dlg.findChildren<QSlider*>())
            if (s->isVisible()) shown << s->objectName();
        EXPECT_EQ(shown, QStringList({"DarkBrid", "DarkAllBrid"}));
        auto* tabs = dlg.findChild<QTabWidget*>("SetTabs");
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Tma (noc)");
        // showsText() reads hidden labels as well, so the search is limited to the current page to
        // keep captions of other pages from satisfying it.
        EXPECT_TRUE(vx::ui::test::showsText(*tabs->currentWidget(), u8("Stmívání")));
        EXPECT_TRUE(vx::ui::test::showsText(*tabs->currentWidget(), u8("Jas")));
    });
}

TEST_F(SettingsDialog, AModeWithoutAPageShowsNothing) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    const int k = category("Barva");
    const int m = mode(k, "Odstín");
    ASSERT_GE(m, 0);
    ASSERT_LT(vx::gallery::settingsPage(k, m), 0);
    // Called directly because whileShown() demands that an event loop runs. Here ask() has to
    // return at once, with nothing opened that would need closing.
    EXPECT_FALSE(dlg.ask(k, m));
    EXPECT_FALSE(dlg.isVisible());
}

struct AnswerCase {
    const char* press;
    bool answer;
};

// "ANO" answers true and "Zrušit" false; either way the values the user set stay, in the
// settings and in the controls at the next opening.
TEST_F(SettingsDialog, BothButtonsKeepTheValuesTheUserSet) {
    const AnswerCase cases[] = {{"ANO", true}, {"Zrušit", false}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.press);
        // Settings and dialog are new for each button, so the 50 set in the first case cannot make
        // the second one pass.
        EffectSettings settings;
        EffectSettingsDialog dlg(settings);
        const int k = category("Příroda");
        const int m = mode(k, "Déšť a sníh");
        ASSERT_GE(m, 0);
        const bool answer = whileShown(dlg, k, m, c.press, [&] { dlg.findChild<QSlider*>("AtmDark")->setValue(50); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(settings.atmosDarkness, 50);
        // A second opening reads the slider before anything touches it, and leaving it with
        // "Zrušit" must not bring back the earlier value.
        whileShown(dlg, k, m, "Zrušit", [&] { EXPECT_EQ(dlg.findChild<QSlider*>("AtmDark")->value(), 50); });
        EXPECT_EQ(settings.atmosDarkness, 50);
    }
}

TEST_F(SettingsDialog, ValuesSetElsewhereAreShownAtTheNextOpening) {
    EffectSettings settings;
    EffectSettingsDialog dlg(settings);
    const int k = category("Osvětlení");
    const int m = mode(k, "Barevné osvětlení");
    ASSERT_GE(m, 0);
    // Written after the dialog was built, so the values can only appear if ask() reads the
    // settings again when it opens.
    settings.colourLightsBrightness = -40;
    settings.colourLightsNatural = true;
    whileShown(dlg, k, m, "Zrušit", [&] {
        EXPECT_EQ(dlg.findChild<QSlider*>("ColorBrid")->value(), -40);
        EXPECT_TRUE(dlg.findChild<QCheckBox*>("ColorNat")->isChecked());
    });
    // Filling the controls and then cancelling must not write a different value back.
    EXPECT_EQ(settings.colourLightsBrightness, -40);
}
