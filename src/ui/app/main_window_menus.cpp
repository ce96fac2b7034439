// The tool bar and the menus of the main window, and the rule that enables their items.
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "core/app/modes.h"
#include "ui/app/main_window.h"
#include "ui/app/tool_icons.h"
#include "ui/document/document_files.h"
#include "ui/widgets/object_name.h"

namespace vx::ui {

using vx::app::WorkButton;

namespace {

// The bar owns the new button, and the caller makes the connections. Pass checkable as true only
// for buttons that join the exclusive mode group; the plain command buttons pass false and never
// stay pressed.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& tip, const QString& icon, bool checkable) {
    auto* b = named(new QToolButton(bar), name);
    b->setToolTip(tip);
    b->setIcon(toolIcon(icon, 48));
    b->setIconSize(QSize(44, 44));
    b->setFixedSize(65, 65);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

// With the default empty key no shortcut is set, so an entry without one simply omits the
// argument. The action belongs to the menu, and the returned pointer is only needed for connecting
// it or for changing its state later.
QAction* item(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {}) {
    QAction* a = named(menu->addAction(text), name);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

QMenu* menu(QMenuBar* bar, const char* name, const QString& title) { return named(bar->addMenu(title), name); }

}  // namespace

// The save and print buttons connect straight to files_, so that object has to exist before this
// runs: Qt refuses a connection whose receiver is null, and those buttons would then do nothing.
void MainWindow::buildToolBar() {
    auto* bar = named(new QToolBar(this), "ToolBar");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(81);
    bar->setIconSize(QSize(44, 44));
    // The buttons are 65 pixels high, which leaves 16 pixels of the bar for its margins.
    addToolBar(Qt::TopToolBarArea, bar);

    openButton_ = toolButton(bar, "OpenBT", QStringLiteral("Otevřít"), "open", true);
    QToolButton* save = toolButton(bar, "SaveBT", QStringLiteral("Ukládání"), "save", false);
    QToolButton* catalogue = toolButton(bar, "BrowseBT", QStringLiteral("Seznam efektů"), "catalogue", false);
    QToolButton* preview = toolButton(bar, "PreviewBT", QStringLiteral("Náhled"), "preview", false);
    QToolButton* print = toolButton(bar, "PrintBT", QStringLiteral("Tisk"), "print", false);
    bar->addSeparator();
    editorButton_ = toolButton(bar, "EBT", QStringLiteral("Upravit"), "edit", true);
    effectsButton_ = toolButton(bar, "FBT", QStringLiteral("Efekty"), "effects", true);
    montageButton_ = toolButton(bar, "MBT", QStringLiteral("Montáž"), "montage", true);
    decorationButton_ = toolButton(bar, "DBT", QStringLiteral("Dekorace"), "decor", true);
    bar->addSeparator();
    QToolButton* help = toolButton(bar, "HelpBT", QStringLiteral("Nápověda"), "help", false);

    modeButtons_ = named(new QButtonGroup(this), "ModeGroup");
    // Checking one of the five grouped buttons releases the others, so the bar shows a single
    // current mode. The save, catalogue, preview, print and help buttons stay outside the group
    // and leave the mode mark alone.
    modeButtons_->setExclusive(true);
    // Qt takes -1 as a request to choose an id itself, and such ids are negative, starting at -2.
    // The open button therefore cannot clash with the work buttons' ids 0 to 3, but looking it up
    // by -1 would not find it.
    modeButtons_->addButton(openButton_, -1);
    // The order is fixed by the WorkButton enumeration, because the index is cast to it below.
    // Moving an entry here without changing the enumeration would make a button open another mode.
    QToolButton* work[4] = {editorButton_, effectsButton_, montageButton_, decorationButton_};
    for (int i = 0; i < 4; ++i) {
        modeButtons_->addButton(work[i], i);
        // The clicked signal comes from a user's click and not from setChecked, so code that only
        // moves the mark does not start a mode switch. The index is captured by value because the
        // loop variable is gone when the click arrives.
        connect(work[i], &QToolButton::clicked, this, [this, i] { switchMode(static_cast<WorkButton>(i)); });
    }
    connect(openButton_, &QToolButton::clicked, this, [this] {
        openButton_->setChecked(true);
        showOpenPage();
    });
    connect(save, &QToolButton::clicked, files_, &DocumentFiles::save);
    connect(catalogue, &QToolButton::clicked, this, &MainWindow::showCatalogue);
    connect(preview, &QToolButton::clicked, this, &MainWindow::fullScreen);
    connect(print, &QToolButton::clicked, files_, &DocumentFiles::print);
    connect(help, &QToolButton::clicked, this, &MainWindow::openHelp);
}

// The order of these calls is the order of the titles in the menu bar. The loop below uses menu
// pointers that the builders set, so it has to come after them.
void MainWindow::buildMenus() {
    menuBar()->setObjectName("MainMenu");
    buildFileMenu();
    buildEditMenu();
    buildImageMenu();
    buildEffectsMenu();
    buildDecorationMenu();
    buildViewMenu();
    buildHelpMenu();
    // The state is worked out just before a menu is shown, so it follows the current picture. The
    // file, edit and help menus are left out, and this rule never touches their items.
    for (QMenu* m : {imageMenu_, effectsMenu_, decorationMenu_, viewMenu_})
        connect(m, &QMenu::aboutToShow, this, &MainWindow::updateMenuEnabling);
}

// As with the tool bar, files_ must already exist, since most entries connect directly to it.
void MainWindow::buildFileMenu() {
    QMenu* file = menu(menuBar(), "MFile", QStringLiteral("Soubor"));
    QAction* open = item(file, "MOpen", QStringLiteral("Otevřít"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = item(file, "MSave", QStringLiteral("Ukládání"), QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* optimise = item(file, "MOptimize", QStringLiteral("Optimalizovat JPEG"));
    file->addSeparator();
    QAction* print = item(file, "MPrint", QStringLiteral("Tisk"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu* exportMenu = named(file->addMenu(QStringLiteral("Export do...")), "MExport");
    // Each key serves three times: as the caption, as the end of the object name and as the format
    // passed to exportAs. "PNG", for example, gives the action MExportPNG and the call
    // exportAs("PNG").
    for (const char* key : {"BMP", "JPEG", "PNG", "GIF", "TIFF"}) {
        const QString k = QString::fromLatin1(key);
        QAction* a = exportMenu->addAction(k);
        a->setObjectName(QStringLiteral("MExport") + k);
        connect(a, &QAction::triggered, this, [this, k] { files_->exportAs(k); });
    }
    file->addSeparator();
    QAction* exit = item(file, "MExit", QStringLiteral("Konec"), QKeySequence(Qt::Key_F10));
    // Not in the menu, but its shortcut works anywhere in the window.
    auto* choose = named(new QAction(QStringLiteral("Vyberte si zpracování"), this), "MChoose");
    choose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    choose->setShortcutContext(Qt::WindowShortcut);
    // A shortcut is live only while its action belongs to some widget. As no menu holds this one,
    // adding it to the window is what makes the key work.
    addAction(choose);
    connect(open, &QAction::triggered, files_, &DocumentFiles::openWithDialog);
    connect(choose, &QAction::triggered, this, &MainWindow::showProcessingChoice);
    connect(save, &QAction::triggered, files_, &DocumentFiles::save);
    connect(optimise, &QAction::triggered, files_, &DocumentFiles::optimiseJpeg);
    connect(print, &QAction::triggered, files_, &DocumentFiles::print);
    // Leaving through close() sends the window its close event, so this entry takes the same way
    // out as the window's own close button.
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildEditMenu() {
    QMenu* edit = menu(menuBar(), "MEdit", QStringLiteral("Upravit"));
    undoAction_ = item(edit, "MUndo", QStringLiteral("Vrátit"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = item(edit, "MRedo", QStringLiteral("Obnovit"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    edit->addSeparator();
    QAction* restore = item(edit, "MRestore", QStringLiteral("Obnovit zdroj"));
    QAction* copy = item(edit, "MCopy", QStringLiteral("Kopírovat"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Undo and redo start disabled and are kept as members so that their state can be changed
    // later; updateMenuEnabling does not cover them.
    undoAction_->setEnabled(false);
    redoAction_->setEnabled(false);
    connect(undoAction_, &QAction::triggered, this, &MainWindow::undo);
    connect(redoAction_, &QAction::triggered, this, &MainWindow::redo);
    connect(restore, &QAction::triggered, this, &MainWindow::restoreSource);
    connect(copy, &QAction::triggered, this, &MainWindow::copyToClipboard);
}

void MainWindow::buildImageMenu() {
    // The items are connected by ImageMenuActions, which finds them by object name.
    imageMenu_ = menu(menuBar(), "MImage", QStringLiteral("Obrázek"));
    QMenu* flip = named(imageMenu_->addMenu(QStringLiteral("Překlopení")), "MFlip");
    // The submenu and its entry in the parent menu are two objects, so each gets its own name. The
    // entry is what updateMenuEnabling switches, which closes off both flips at once.
    flip->menuAction()->setObjectName("MFlipItem");
    item(flip, "MMirror", QStringLiteral("Zrcadlově"));
    item(flip, "MFlipV", QStringLiteral("Svisle"));
    item(imageMenu_, "MResize", QStringLiteral("Změna velikosti"));
    item(imageMenu_, "MAutoEnhance", QStringLiteral("Autom. zlepšení obrázku"));
    imageMenu_->addSeparator();
    item(imageMenu_, "MGray", QStringLiteral("Šedá škála"));
    item(imageMenu_, "MSharpen", QStringLiteral("Zaostření"));
    item(imageMenu_, "MShadow", QStringLiteral("Přidat stín"));
}

void MainWindow::buildEffectsMenu() {
    effectsMenu_ = menu(menuBar(), "MEffects", QStringLiteral("Efekty"));
    // Names and captions run in parallel, and their index is the category given to
    // goToEffectCategory. Both list seven entries: a larger kEffectCategoryCount would leave null
    // pointers at the end, and a smaller one would not compile.
    const char* names[vx::app::kEffectCategoryCount] = {"MEffBasic", "MEffColour", "MEffLight", "MEffGeom",
                                                        "MEffArt",   "MEffWhole",  "MEffNature"};
    const char* captions[vx::app::kEffectCategoryCount] = {"Základní", "Barva",  "Osvětlení", "Geometrické",
                                                           "Umělecký", "Celek", "Příroda"};
    for (int i = 0; i < vx::app::kEffectCategoryCount; ++i) {
        QAction* a = item(effectsMenu_, names[i], QString::fromUtf8(captions[i]));
        connect(a, &QAction::triggered, this, [this, i] { goToEffectCategory(i); });
        // The line follows index 2, splitting the seven categories into three and four.
        if (i == 2) effectsMenu_->addSeparator();
    }
    effectsMenu_->addSeparator();
    QAction* catalogue = item(effectsMenu_, "MCatalogue", QStringLiteral("Seznam efektů"));
    connect(catalogue, &QAction::triggered, this, &MainWindow::showCatalogue);
}

void MainWindow::buildDecorationMenu() {
    decorationMenu_ = menu(menuBar(), "MDecor", QStringLiteral("Dekorace"));
    const char* names[] = {"MDecFrames", "MDecMasks", "MDecBorders", "MDecClip", "MDecText"};
    const char* captions[] = {"Rámečky", "Masky", "Ohraničení", "Klip art", "Titulky"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = item(decorationMenu_, names[i], QString::fromUtf8(captions[i]));
        // Menu positions count from 0 but pages from kFirstMenuDecorationPage, so "Klip art" at
        // index 3 opens the page three after the first one. The captions must therefore stay in
        // page order.
        const int page = vx::app::kFirstMenuDecorationPage + i;
        connect(a, &QAction::triggered, this, [this, page] { goToDecorPage(page); });
        if (i == 2) decorationMenu_->addSeparator();
    }
}

void MainWindow::buildViewMenu() {
    viewMenu_ = menu(menuBar(), "MView", QStringLiteral("Prohlížet"));
    // The three zoom actions and the separator after them are members because updateMenuEnabling
    // switches them one by one. The rest of this menu stays usable without a picture.
    zoom100Action_ = item(viewMenu_, "MZoom100", QStringLiteral("Aktuální velikost"), QKeySequence(Qt::CTRL | Qt::Key_A));
    fitAction_ = item(viewMenu_, "MFit", QStringLiteral("Přizpůsobit okno"), QKeySequence(Qt::CTRL | Qt::Key_F));
    fullScreenAction_ = item(viewMenu_, "MFullScreen", QStringLiteral("Celá obrazovka"));
    zoomSeparator_ = named(viewMenu_->addSeparator(), "MViewSep");
    QAction* background = item(viewMenu_, "MBackground", QStringLiteral("Pozadí"));
    QMenu* skinSwitch = named(viewMenu_->addMenu(QStringLiteral("Skinable")), "MSkinable");
    skinsOnAction_ = item(skinSwitch, "MSkinOn", QStringLiteral("Povoleno"));
    skinsOffAction_ = item(skinSwitch, "MSkinOff", QStringLiteral("Zakázané"));
    // These two share no action group, so choosing one does not clear the other by itself. Qt
    // flips the chosen item's own tick before setSkinsOn is called.
    skinsOnAction_->setCheckable(true);
    skinsOffAction_->setCheckable(true);
    // The submenu is created without entries here; the member keeps it reachable for adding them.
    skinMenu_ = named(viewMenu_->addMenu(QStringLiteral("Vybrat vzhled")), "MSkins");
    QMenu* side = named(viewMenu_->addMenu(QStringLiteral("Upravit panel")), "MPanel");
    panelRightAction_ = item(side, "MPanelRight", QStringLiteral("Vpravo"));
    panelLeftAction_ = item(side, "MPanelLeft", QStringLiteral("Vlevo"));
    // An action group is exclusive by default, so exactly one side carries the tick.
    auto* sideGroup = new QActionGroup(this);
    for (QAction* a : {panelRightAction_, panelLeftAction_}) {
        a->setCheckable(true);
        sideGroup->addAction(a);
    }
    // This matches the initial false of panelLeft_. Setting the tick from code does not emit
    // triggered, so setPanelLeft is not run by it.
    panelRightAction_->setChecked(true);
    connect(zoom100Action_, &QAction::triggered, this, &MainWindow::zoom100);
    connect(fitAction_, &QAction::triggered, this, &MainWindow::fitToWindow);
    connect(fullScreenAction_, &QAction::triggered, this, &MainWindow::fullScreen);
    connect(background, &QAction::triggered, this, &MainWindow::chooseBackground);
    connect(skinsOnAction_, &QAction::triggered, this, [this] { setSkinsOn(true); });
    connect(skinsOffAction_, &QAction::triggered, this, [this] { setSkinsOn(false); });
    connect(panelRightAction_, &QAction::triggered, this, [this] { setPanelLeft(false); });
    connect(panelLeftAction_, &QAction::triggered, this, [this] { setPanelLeft(true); });
}

void MainWindow::buildHelpMenu() {
    QMenu* helpMenu = menu(menuBar(), "MHelpMenu", QStringLiteral("Nápověda"));
    QAction* help = item(helpMenu, "MHelp", QStringLiteral("Nápověda"), QKeySequence(Qt::Key_F1));
    QAction* samples = item(helpMenu, "MSamples", QStringLiteral("Vzory efektů"));
    helpMenu->addSeparator();
    QAction* web = item(helpMenu, "MWeb", QStringLiteral("Vexlane na webu"));
    QAction* about = item(helpMenu, "MAbout", QStringLiteral("O Vexlane"));
    connect(help, &QAction::triggered, this, &MainWindow::openHelp);
    connect(samples, &QAction::triggered, this, [this] { openWebPage(0); });
    connect(web, &QAction::triggered, this, [this] { openWebPage(1); });
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::updateMenuEnabling() {
    // Only the width is tested: 2 pixels still disables the items, 3 enables them.
    const bool usable = doc_.workingImage().width() > 2;
    // The list holds a menu's direct entries, including separators and the entry of a submenu, but
    // not the items inside the submenu. All get the same state, so an item disabled here for
    // another reason would be enabled again when one of the connected menus opens.
    for (QMenu* m : {imageMenu_, effectsMenu_, decorationMenu_})
        for (QAction* a : m->actions()) a->setEnabled(usable);
    for (QAction* a : {zoom100Action_, fitAction_, fullScreenAction_, zoomSeparator_}) a->setEnabled(usable);
}

}  // namespace vx::ui
