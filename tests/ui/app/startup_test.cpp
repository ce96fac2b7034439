/*
 * Checks what a fresh main window shows: its hidden and disabled parts, menus, shortcuts, tool bar
 * and about box. Widgets and actions are looked up by object name, so those names are part of what
 * is tested. The first test calls makeForm(false) and waits for the start-up timer itself; the
 * others use plain makeForm() and go straight on. No picture is open at the start, and the
 * document holds a 1 by 1 image, which is what keeps the picture commands disabled.
 */
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app_fixture.h"

using vx::ui::MainWindow;

// Runs before main as a static initializer, which registers the environment with googletest in
// time for RUN_ALL_TESTS. Googletest owns the object and deletes it, so it must not be deleted
// here.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

using StartupTest = vx::test::AppFixture;

TEST_F(StartupTest, StartsWithTheEmptyPictureAndHiddenPanels) {
    makeForm(false);
    // The start-up timer shows the window.
    EXPECT_FALSE(form->isVisible());
    // qWaitFor runs the event loop, and that lets the timer fire. A timer can't fire while no
    // events are processed, so the window was still hidden above.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    EXPECT_EQ(form->windowTitle(), "Vexlane");
    const vx::Image& w = form->document().workingImage();
    EXPECT_EQ(w.width(), 1);
    EXPECT_EQ(w.height(), 1);
    // isHidden() looks at the widget's own state; isVisible() would also be false just because a
    // parent is hidden.
    EXPECT_TRUE(form->findChild<QGroupBox*>("MainModa")->isHidden());
    EXPECT_TRUE(form->findChild<QFrame*>("ViewPana")->isHidden());
    auto* tabs = form->findChild<QTabWidget*>("MegaTab");
    EXPECT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(form->mode(), vx::app::Mode::Browse);
    EXPECT_FALSE(form->document().modified());
    // The mode is Browse, yet none of the mode buttons is down until one is pressed.
    for (const char* n : {"OpenBT", "EBT", "FBT", "MBT", "DBT"})
        EXPECT_FALSE(form->findChild<QToolButton*>(n)->isChecked()) << n;
    for (const char* n : {"MUndo", "MRedo"}) EXPECT_FALSE(form->findChild<QAction*>(n)->isEnabled()) << n;
    for (const char* n : {"UndoBT", "RedoBT"}) EXPECT_FALSE(form->findChild<QPushButton*>(n)->isEnabled()) << n;
    // No size or zoom text before a picture is opened, even after a view change.
    form->zoom100();
    form->findChild<QSlider*>("ISC")->setValue(120);
    EXPECT_TRUE(form->findChild<QLabel*>("StatusPanel1")->text().isEmpty());
    EXPECT_TRUE(form->findChild<QLabel*>("StatusPanel2")->text().isEmpty());
}

TEST_F(StartupTest, MenusOpenDisabledOnTheOneByOnePicture) {
    makeForm();
    // The enabled state is worked out when a menu is about to open, so the signal is sent by name
    // and no menu has to pop up.
    for (const char* m : {"MImage", "MEffects", "MDecor", "MView"})
        QMetaObject::invokeMethod(form->findChild<QMenu*>(m), "aboutToShow");
    // MView is left out here because its MBackground item stays enabled without a picture.
    for (const char* m : {"MImage", "MEffects", "MDecor"})
        for (QAction* a : form->findChild<QMenu*>(m)->actions()) EXPECT_FALSE(a->isEnabled()) << m;
    for (const char* n : {"MZoom100", "MFit", "MFullScreen", "MViewSep"})
        EXPECT_FALSE(form->findChild<QAction*>(n)->isEnabled()) << n;
    EXPECT_TRUE(form->findChild<QAction*>("MBackground")->isEnabled());
    // Once a picture wider than 2 pixels is open, the next opening enables them.
    openAnswer = picture("p.png", 3, 1);
    // The 3 by 1 picture is just over the limit: the width 3 is above 2, and a height of 1 does
    // not matter.
    form->files().openWithDialog();
    for (const char* m : {"MImage", "MView"}) QMetaObject::invokeMethod(form->findChild<QMenu*>(m), "aboutToShow");
    for (QAction* a : form->findChild<QMenu*>("MImage")->actions()) EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("MFit")->isEnabled());
}

namespace {
// Captions in menu order; "-" a separator, ">" prefix a submenu.
struct MenuCase {
    const char* menu;
    QStringList items;
};
// The separator is tested first and submenus get a prefix, so the kind and order of the entries
// are compared along with their text: the Export entry of MFile becomes ">Export do...".
QStringList captions(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) out << "-";
        else if (a->menu()) out << ">" + a->text();
        else out << a->text();
    }
    return out;
}
}  // namespace

TEST_F(StartupTest, MenuHoldsEveryItemAndSeparator) {
    makeForm();
    const MenuCase cases[] = {
        {"MFile", {"Otevřít", "Ukládání", "Optimalizovat JPEG", "-", "Tisk", ">Export do...", "-", "Konec"}},
        {"MExport", {"BMP", "JPEG", "PNG", "GIF", "TIFF"}},
        {"MEdit", {"Vrátit", "Obnovit", "-", "Obnovit zdroj", "Kopírovat"}},
        {"MImage", {">Překlopení", "Změna velikosti", "Autom. zlepšení obrázku", "-", "Šedá škála", "Zaostření", "Přidat stín"}},
        {"MFlip", {"Zrcadlově", "Svisle"}},
        {"MEffects", {"Základní", "Barva", "Osvětlení", "-", "Geometrické", "Umělecký", "Celek", "Příroda", "-", "Seznam efektů"}},
        {"MDecor", {"Rámečky", "Masky", "Ohraničení", "-", "Klip art", "Titulky"}},
        {"MView", {"Aktuální velikost", "Přizpůsobit okno", "Celá obrazovka", "-", "Pozadí", ">Skinable", ">Vybrat vzhled", ">Upravit panel"}},
        {"MSkinable", {"Povoleno", "Zakázané"}},
        {"MPanel", {"Vpravo", "Vlevo"}},
        {"MHelpMenu", {"Nápověda", "Vzory efektů", "-", "Vexlane na webu", "O Vexlane"}},
    };
    for (const MenuCase& c : cases) {
        auto* m = form->findChild<QMenu*>(c.menu);
        // Stops before captions() would use a null menu.
        ASSERT_NE(m, nullptr) << c.menu;
        EXPECT_EQ(captions(m), c.items) << c.menu;
    }
    QStringList top;
    for (QAction* a : form->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"Soubor", "Upravit", "Obrázek", "Efekty", "Dekorace", "Prohlížet", "Nápověda"}));

    const std::pair<const char*, QKeySequence> keys[] = {
        {"MOpen", QKeySequence("Ctrl+O")}, {"MChoose", QKeySequence("Ctrl+G")}, {"MSave", QKeySequence("Ctrl+S")},
        {"MPrint", QKeySequence("Ctrl+P")}, {"MExit", QKeySequence("F10")},     {"MUndo", QKeySequence("Ctrl+Z")},
        {"MRedo", QKeySequence("Ctrl+Y")},  {"MCopy", QKeySequence("Ctrl+C")},  {"MZoom100", QKeySequence("Ctrl+A")},
        {"MFit", QKeySequence("Ctrl+F")},   {"MHelp", QKeySequence("F1")},
    };
    for (const auto& [name, key] : keys) EXPECT_EQ(form->findChild<QAction*>(name)->shortcut(), key) << name;
    // The processing choice is not shown in any menu.
    EXPECT_FALSE(captions(form->findChild<QMenu*>("MFile")).contains("Vyberte si zpracování"));
}

TEST_F(StartupTest, ToolBarHasSquareButtonsWithTooltipsAndOneToggleGroup) {
    makeForm();
    const std::pair<const char*, const char*> buttons[] = {
        {"OpenBT", "Otevřít"}, {"SaveBT", "Ukládání"}, {"BrowseBT", "Seznam efektů"}, {"PreviewBT", "Náhled"},
        {"PrintBT", "Tisk"},   {"EBT", "Upravit"},     {"FBT", "Efekty"},             {"MBT", "Montáž"},
        {"DBT", "Dekorace"},   {"HelpBT", "Nápověda"},
    };
    for (const auto& [name, tip] : buttons) {
        auto* b = form->findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->size(), QSize(65, 65)) << name;
        // The table holds UTF-8 bytes, so the text is converted with fromUtf8 before comparing.
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    auto* e = form->findChild<QToolButton*>("EBT");
    auto* f = form->findChild<QToolButton*>("FBT");
    auto* o = form->findChild<QToolButton*>("OpenBT");
    // Three clicks show that the group is exclusive: f releases e, then o releases f.
    e->click();
    EXPECT_TRUE(e->isChecked());
    f->click();
    EXPECT_TRUE(f->isChecked());
    EXPECT_FALSE(e->isChecked());
    o->click();
    EXPECT_TRUE(o->isChecked());
    EXPECT_FALSE(f->isChecked());
    // Saving is an action and not a mode, so its button has no down state to keep.
    EXPECT_FALSE(form->findChild<QToolButton*>("SaveBT")->isCheckable());
}

TEST_F(StartupTest, AboutBoxTexts) {
    makeForm();
    // The handler is set before showAbout(), which blocks while the dialog is open; the click on
    // OKButton at its end is what lets showAbout() return.
    whenModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "AboutDialog");
        EXPECT_EQ(d->windowTitle(), "O programu");
        EXPECT_EQ(d->findChild<QLabel*>("ProductName")->text(), "Vexlane");
        EXPECT_TRUE(d->findChild<QLabel*>("Comments")->text().startsWith("Vexlane je nový program"));
        d->findChild<QPushButton*>("OKButton")->click();
    });
    form->showAbout();
}
