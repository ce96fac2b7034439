#include "ui/app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ui/app/link_label.h"
#include "ui/app/about_dialog.h"
#include "ui/app/full_screen_preview.h"
#include "ui/document/jpeg_quality_dialog.h"
#include "ui/document/jpeg_optimise_dialog.h"
#include "ui/app/processing_choice_dialog.h"
#include "ui/app/tool_icons.h"
#include "core/base/arith.h"
#include "core/base/paths.h"
#include "core/app/fit_rule.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/image_menu_actions.h"
#include "ui/editor/auto_enhance_dialog.h"
#include "ui/editor/resize_dialog.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/print_dialog.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

namespace {

const char* const kSamplesUrl = "https://vexlane.org/effects";
const char* const kProductUrl = "https://vexlane.org/";

struct FormatEntry {
    const char* name;
    QStringList exts;
};

// The readers in the imaging layer's order; an entry is offered when its reader exists.
const QList<FormatEntry>& readFormats() {
    static const QList<FormatEntry> f = {
        {"TIFF", {"tif", "tiff"}}, {"GIF", {"gif"}}, {"JPEG", {"jpg", "jpeg", "jpe", "jfif"}},
        {"PCX", {"pcx"}}, {"BMP", {"bmp", "dib", "rle"}}, {"ICO", {"ico"}}, {"CUR", {"cur"}},
        {"PNG", {"png"}}, {"WMF", {"wmf"}}, {"EMF", {"emf"}}, {"Targa", {"tga", "targa", "vda", "icb", "vst"}},
        {"PXM/PPM/PGM/PBM", {"pxm", "ppm", "pgm", "pbm"}}, {"WBMP", {"wbmp"}},
        {"JPEG 2000", {"jp2", "j2k", "jpc", "j2c"}}, {"Multipage PCX", {"dcx"}},
        {"Camera RAW", {"crw", "cr2", "cr3", "nef", "nrw", "raw", "pef", "raf", "orf", "srf", "sr2", "arw", "mrw",
                        "dcr", "dng", "rw2", "x3f", "kdc", "3fr", "erf", "mef", "mos"}},
        {"Photoshop PSD", {"psd"}}, {"AVI", {"avi"}}, {"MPEG", {"mpg", "mpeg"}}, {"WMV", {"wmv"}},
    };
    return f;
}

// The writers, in the imaging layer's order; `key` is what the export items select.
struct WriteEntry {
    const char* key;
    const char* name;
    QStringList exts;
};
const QList<WriteEntry>& writeFormats() {
    static const QList<WriteEntry> f = {
        {"TIFF", "TIFF", {"tif", "tiff"}},
        {"GIF", "GIF", {"gif"}},
        {"JPEG", "JPEG", {"jpg", "jpeg", "jpe", "jfif"}},
        {"BMP", "Windows bitmap", {"bmp"}},
        {"PNG", "PNG", {"png"}},
    };
    return f;
}

QString filterText(const QString& name, const QStringList& exts) {
    QStringList pats;
    for (const QString& e : exts) pats << QStringLiteral("*.") + e;
    return QStringLiteral("%1 (%2)").arg(name, pats.join(' '));
}

bool isJpegExt(const QString& ext) {
    const QString e = ext.toLower();
    return e == "jpg" || e == "jpeg" || e == "jpe" || e == "jfif";
}

// Long work reports here: the bar fills the status bar and only painting and timers run meanwhile,
// so no second command can start.
class WaitProgress : public vx::effects::Progress {
public:
    WaitProgress(QStatusBar* bar, QProgressBar* wait, QList<QWidget*> panels)
        : bar_(bar), wait_(wait), panels_(std::move(panels)) {}
    void rows(int done, int total) override {
        if (!wait_->isVisible()) {
            for (QWidget* w : panels_) w->hide();
            wait_->show();
        }
        wait_->setRange(0, std::max(1, total));
        wait_->setValue(done);
        bar_->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void finished() override {
        wait_->setRange(0, 100);
        wait_->setValue(0);
        wait_->hide();
        for (QWidget* w : panels_) w->show();
    }

private:
    QStatusBar* bar_;
    QProgressBar* wait_;
    QList<QWidget*> panels_;
};

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& tip, const QString& icon, bool checkable) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(toolIcon(icon, 48));
    b->setIconSize(QSize(44, 44));
    b->setFixedSize(65, 65);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

QAction* item(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {}) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

LinkLabel* link(QWidget* parent, const char* name, const QString& text) {
    auto* l = new LinkLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A busy cursor for the commands that read or write a whole picture file.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// ---- creation --------------------------------------------------------------------------------

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainWindow");
    // 1. The application title.
    setWindowTitle(QStringLiteral("Vexlane"));
    QApplication::setApplicationName(QStringLiteral("Vexlane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vexlane"));
    setWindowIcon(toolIcon("app", 64));
    setAcceptDrops(true);
    resize(vx::document::kDesignWidth, vx::document::kDesignHeight);

    Moda = new QComboBox(this);
    Moda->setObjectName("Moda");
    Moda->addItems({QStringLiteral("Zobrazit fotografie"), QStringLiteral("Úprava"), QStringLiteral("Efekty"),
                    QStringLiteral("Šablony karet"), QStringLiteral("Šablony rámečků"),
                    QStringLiteral("Generátor rámečků"), QStringLiteral("Zvýraznění"),
                    QStringLiteral("Šablony koláží"), QStringLiteral("Masky"), QStringLiteral("Ohraničení"),
                    QStringLiteral("Ornamenty"), QStringLiteral("Nápisy")});
    Moda->hide();
    connect(Moda, &QComboBox::currentIndexChanged, this, [this](int i) { doc_.setModeIndex(i); });
    SKS = new QComboBox(this);
    SKS->setObjectName("SKS");
    SKS->hide();

    buildToolBar();
    auto* central = new QWidget(this);
    central->setObjectName("Central");
    centralLayout_ = new QHBoxLayout(central);
    centralLayout_->setContentsMargins(0, 0, 0, 0);
    centralLayout_->setSpacing(2);
    buildImageArea();
    sPanel2 = new QFrame(central);
    sPanel2->setObjectName("sPanel2");
    sPanel2->setFixedWidth(337);
    auto* panelLay = new QVBoxLayout(sPanel2);
    panelLay->setContentsMargins(0, 0, 0, 0);
    MegaTab = new QTabWidget(sPanel2);
    MegaTab->setObjectName("MegaTab");
    panelLay->addWidget(MegaTab);
    const char* pageNames[5] = {"TabOpen", "TabEdit", "TabEffects", "TabMontage", "TabDecor"};
    const QString pageCaptions[5] = {QStringLiteral("Otevřít"), QStringLiteral("Upravit"), QStringLiteral("Efekty"),
                                     QStringLiteral("Montáž"), QStringLiteral("Dekór")};
    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget(MegaTab);
        page->setObjectName(pageNames[i]);
        if (i == 0) buildOpenPage(page);
        if (i == 1) {
            auto* l = new QVBoxLayout(page);
            l->setContentsMargins(0, 0, 0, 0);
            Editor = new EditorPage(Imaga, doc_, page);
            l->addWidget(Editor);
        }
        MegaTab->addTab(page, pageCaptions[i]);
    }
    centralLayout_->addWidget(ImageArea, 1);
    centralLayout_->addWidget(sPanel2);
    setCentralWidget(central);
    buildStatusBar();
    buildMenu();

    progress_ = std::make_unique<WaitProgress>(Stata, WAIT, QList<QWidget*>{StatusPanel0, StatusPanel1, StatusPanel2});

    // 2. The skin folder is `Skins` in the program folder (skinFolder()).
    // 3. The recent-file list.
    recent_ = vx::document::RecentList::loadDefault();
    // 4. No visible tabs; the Open page first.
    MegaTab->tabBar()->hide();
    MegaTab->setCurrentIndex(0);
    // 5. Conf.ini.
    applySettings(vx::document::loadSettings());
    // 6./8. The main view shows the document's layers: a 1 x 1 picture with empty copies.
    doc_.addObserver(this);
    Imaga->setLayers(&doc_.layers());
    Imaga->setBackground(QColor(128, 128, 128));
    // 7. + 9. The skin menu, then the skin in use.
    buildSkinMenu();
    applySkin();
    // 10. Not modified.
    doc_.setModified(false);
    // 11. Mode index 0.
    setModeIndex(0);
    // 15. Selections are kept in picture coordinates by the view.

    // The dialogs, once each, in the start-up order.
    Siza = new ResizeDialog(doc_, this);
    VisualJPEG = new JpegOptimiseDialog(this);
    About = new AboutDialog(this);
    ENH = new AutoEnhanceDialog(doc_, this);
    ImageActions = new ImageMenuActions(doc_, Siza, ENH, this);
    ImageActions->setScopeProvider([this] { return Editor->cropScope(); });
    ImageActions->connectMenuItems(this);
    connect(this, &MainWindow::editorEntered, Editor, &EditorPage::enterEditor);
    connect(this, &MainWindow::editorPreviewRefreshRequested, Editor, &EditorPage::refreshPreview);
    connect(this, &MainWindow::autoEnhanceRequested, ImageActions, &ImageMenuActions::autoEnhance);
    WhatDo = new ProcessingChoiceDialog(Imaga->background(), this);
    connect(WhatDo, &ProcessingChoiceDialog::chosen, this, [this] { MyProca->start(); });
    JpegSimple = new JpegQualityDialog(this);
    FullSC = new FullScreenPreview(this);
    FullSC->FSI->setBackground(Imaga->background());

    MyProca = new QTimer(this);
    MyProca->setObjectName("MyProca");
    MyProca->setSingleShot(true);
    MyProca->setInterval(100);
    connect(MyProca, &QTimer::timeout, this, &MainWindow::processingChoice);

    Tima = new QTimer(this);
    Tima->setObjectName("Tima");
    Tima->setSingleShot(true);
    Tima->setInterval(100);
    connect(Tima, &QTimer::timeout, this, &MainWindow::onStartupTimer);
    Tima->start();

    historyChanged();
}

MainWindow::~MainWindow() {
    // The view is a child and outlives the document member: let it forget the layers first.
    Imaga->setLayers(nullptr);
    doc_.removeObserver(this);
}

void MainWindow::buildToolBar() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setFixedHeight(81);
    ToolBar->setIconSize(QSize(44, 44));
    addToolBar(Qt::TopToolBarArea, ToolBar);

    OpenBT = toolButton(ToolBar, "OpenBT", QStringLiteral("Otevřít"), "open", true);
    SaveBT = toolButton(ToolBar, "SaveBT", QStringLiteral("Ukládání"), "save", false);
    BrowseBT = toolButton(ToolBar, "BrowseBT", QStringLiteral("Seznam efektů"), "catalogue", false);
    PreviewBT = toolButton(ToolBar, "PreviewBT", QStringLiteral("Náhled"), "preview", false);
    PrintBT = toolButton(ToolBar, "PrintBT", QStringLiteral("Tisk"), "print", false);
    ToolBar->addSeparator();
    EBT = toolButton(ToolBar, "EBT", QStringLiteral("Upravit"), "edit", true);
    FBT = toolButton(ToolBar, "FBT", QStringLiteral("Efekty"), "effects", true);
    MBT = toolButton(ToolBar, "MBT", QStringLiteral("Montáž"), "montage", true);
    DBT = toolButton(ToolBar, "DBT", QStringLiteral("Dekorace"), "decor", true);
    ToolBar->addSeparator();
    HelpBT = toolButton(ToolBar, "HelpBT", QStringLiteral("Nápověda"), "help", false);

    ModeGroup = new QButtonGroup(this);
    ModeGroup->setObjectName("ModeGroup");
    ModeGroup->setExclusive(true);
    ModeGroup->addButton(OpenBT, -1);
    ModeGroup->addButton(EBT, 0);
    ModeGroup->addButton(FBT, 1);
    ModeGroup->addButton(MBT, 2);
    ModeGroup->addButton(DBT, 3);

    connect(OpenBT, &QToolButton::clicked, this, [this] {
        OpenBT->setChecked(true);
        showOpenPage();
    });
    connect(SaveBT, &QToolButton::clicked, this, [this] { save(); });
    connect(BrowseBT, &QToolButton::clicked, this, &MainWindow::catalogueRequested);
    connect(PreviewBT, &QToolButton::clicked, this, &MainWindow::fullScreen);
    connect(PrintBT, &QToolButton::clicked, this, &MainWindow::print);
    connect(HelpBT, &QToolButton::clicked, this, &MainWindow::openHelp);
    QToolButton* modes[4] = {EBT, FBT, MBT, DBT};
    for (int i = 0; i < 4; ++i)
        connect(modes[i], &QToolButton::clicked, this, [this, i] { switchMode(i); });
}

void MainWindow::buildOpenPage(QWidget* page) {
    auto* lay = new QVBoxLayout(page);
    OpenHeader = new QLabel(QStringLiteral("Otevřít fotografie  "), page);
    OpenHeader->setObjectName("OpenHeader");
    QFont hf = OpenHeader->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    OpenHeader->setFont(hf);
    lay->addWidget(OpenHeader);
    OpenNewLink = link(page, "OpenNewLink", QStringLiteral("Otevřít nový soubor"));
    OpenHelpLink = link(page, "OpenHelpLink", QStringLiteral("Otevřít nápovědu"));
    WebLink = link(page, "WebLink", QStringLiteral("Navštívit webovou stránku"));
    connect(OpenNewLink, &LinkLabel::activated, this, [this] { openWithDialog(); });
    connect(OpenHelpLink, &LinkLabel::activated, this, [this] { openHelp(); });
    connect(WebLink, &LinkLabel::activated, this, [this] { openWebPage(1); });
    lay->addWidget(OpenNewLink);
    lay->addWidget(OpenHelpLink);
    lay->addWidget(WebLink);
    lay->addSpacing(8);
    RecentLabel = new QLabel(QStringLiteral("Poslední soubory:"), page);
    RecentLabel->setObjectName("RecentLabel");
    lay->addWidget(RecentLabel);
    RecentPhoto = new ThumbGrid(page);
    RecentPhoto->setObjectName("RecentPhoto");
    RecentPhoto->setFixedSize(297, 265);
    RecentPhoto->setCellSize(QSize(90, 80));
    RecentPhoto->setBackground(Qt::white);
    RecentPhoto->setCellBorders(true);
    RecentPhoto->setSelectionFrameWidth(3);
    RecentPhoto->setScrollBarsShown(false);
    lay->addWidget(RecentPhoto, 0, Qt::AlignHCenter);
    connect(RecentPhoto, &ThumbGrid::cellDoubleClicked, this, [this](int) {
        if (RecentPhoto->selectedIndex() >= 0) openSelectedRecent();
    });
    OpenSelected = new QPushButton(QStringLiteral("Otevřít vybrané soubory"), page);
    OpenSelected->setObjectName("OpenSelected");
    OpenSelected->setEnabled(false);
    connect(OpenSelected, &QPushButton::clicked, this, [this] { openSelectedRecent(); });
    lay->addWidget(OpenSelected);
    lay->addSpacing(8);

    MainModa = new QGroupBox(QStringLiteral("Vybrat režim"), page);
    MainModa->setObjectName("MainModa");
    auto* g = new QGridLayout(MainModa);
    ModaEditor = new QPushButton(QStringLiteral("Editor      "), MainModa);
    ModaEditor->setObjectName("ModaEditor");
    ModaEffects = new QPushButton(QStringLiteral("Efekty"), MainModa);
    ModaEffects->setObjectName("ModaEffects");
    ModaMontage = new QPushButton(QStringLiteral("Montáž"), MainModa);
    ModaMontage->setObjectName("ModaMontage");
    ModaDecor = new QPushButton(QStringLiteral("Dekorace"), MainModa);
    ModaDecor->setObjectName("ModaDecor");
    const char* icons[4] = {"edit", "effects", "montage", "decor"};
    QPushButton* bs[4] = {ModaEditor, ModaEffects, ModaMontage, ModaDecor};
    QToolButton* tb[4] = {EBT, FBT, MBT, DBT};
    for (int i = 0; i < 4; ++i) {
        bs[i]->setIcon(toolIcon(icons[i], 32));
        bs[i]->setIconSize(QSize(28, 28));
        bs[i]->setMinimumHeight(40);
        connect(bs[i], &QPushButton::clicked, this, [this, i, tb] {
            tb[i]->setChecked(true);
            switchMode(i);
        });
    }
    // Two columns: Editor / Montáž and Efekty / Dekorace.
    g->addWidget(ModaEditor, 0, 0, Qt::AlignLeft);
    g->addWidget(ModaEffects, 0, 1, Qt::AlignLeft);
    g->addWidget(ModaMontage, 1, 0, Qt::AlignLeft);
    g->addWidget(ModaDecor, 1, 1, Qt::AlignLeft);
    MainModa->hide();
    lay->addWidget(MainModa);
    lay->addStretch();
}

void MainWindow::buildImageArea() {
    ImageArea = new QWidget(this);
    ImageArea->setObjectName("ImageArea");
    imageLayout_ = new QVBoxLayout(ImageArea);
    imageLayout_->setContentsMargins(0, 0, 0, 0);
    imageLayout_->setSpacing(0);
    Imaga = new ImageView(ImageArea);
    Imaga->setObjectName("Imaga");
    connect(Imaga, &ImageView::viewChanged, this, &MainWindow::onViewChanged);
    connect(Imaga, &ImageView::deletePressed, this, &MainWindow::deleteKeyOnView);

    ViewPana = new QFrame(ImageArea);
    ViewPana->setObjectName("ViewPana");
    ViewPana->setFixedHeight(40);
    ViewPana->setFrameShape(QFrame::StyledPanel);
    auto* v = new QHBoxLayout(ViewPana);
    v->setContentsMargins(6, 2, 6, 2);
    DetailsLabel = new QLabel(QStringLiteral("Detaily"), ViewPana);
    DetailsLabel->setObjectName("DetailsLabel");
    ISC = new QSlider(Qt::Horizontal, ViewPana);
    ISC->setObjectName("ISC");
    ISC->setRange(vx::document::kMinZoom, vx::document::kMaxZoom);
    ISC->setValue(50);
    ISC->setMinimumWidth(80);
    FitBT = new QPushButton(QStringLiteral("Celý obrázek"), ViewPana);
    FitBT->setObjectName("FitBT");
    ZoomBT = new QPushButton(QStringLiteral("100%   "), ViewPana);
    ZoomBT->setObjectName("ZoomBT");
    auto* sep = new QFrame(ViewPana);
    sep->setObjectName("ViewSeparator");
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    UndoBT = new QPushButton(QStringLiteral("Vrátit"), ViewPana);
    UndoBT->setObjectName("UndoBT");
    RedoBT = new QPushButton(QStringLiteral("Obnovit"), ViewPana);
    RedoBT->setObjectName("RedoBT");
    UpBT = new QPushButton(QStringLiteral("Nahoru"), ViewPana);
    UpBT->setObjectName("UpBT");
    DownBT = new QPushButton(QStringLiteral("Dolů"), ViewPana);
    DownBT->setObjectName("DownBT");
    v->addWidget(DetailsLabel);
    v->addWidget(ISC);
    v->addWidget(FitBT);
    v->addWidget(ZoomBT);
    v->addWidget(sep);
    v->addWidget(UndoBT);
    v->addWidget(RedoBT);
    v->addStretch();
    v->addWidget(UpBT);
    v->addWidget(DownBT);
    connect(ISC, &QSlider::valueChanged, this, [this](int pos) {
        if (Imaga->zoom() != pos) Imaga->setZoom(pos);
    });
    connect(FitBT, &QPushButton::clicked, this, &MainWindow::fitToWindow);
    connect(ZoomBT, &QPushButton::clicked, this, &MainWindow::zoom100);
    connect(UndoBT, &QPushButton::clicked, this, &MainWindow::undo);
    connect(RedoBT, &QPushButton::clicked, this, &MainWindow::redo);
    connect(UpBT, &QPushButton::clicked, this, [this] { setViewPanelUnder(false); });
    connect(DownBT, &QPushButton::clicked, this, [this] { setViewPanelUnder(true); });
    ViewPana->hide();
    imageLayout_->addWidget(Imaga, 1);
    imageLayout_->addWidget(ViewPana);
}

void MainWindow::buildStatusBar() {
    Stata = new QStatusBar(this);
    Stata->setObjectName("Stata");
    setStatusBar(Stata);
    StatusPanel0 = new QLabel(Stata);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel0->setMinimumWidth(200);
    StatusPanel0->resize(620, StatusPanel0->height());
    StatusPanel1 = new QLabel(Stata);
    StatusPanel1->setObjectName("StatusPanel1");
    StatusPanel1->setMinimumWidth(150);
    StatusPanel2 = new QLabel(Stata);
    StatusPanel2->setObjectName("StatusPanel2");
    StatusPanel2->setMinimumWidth(50);
    for (QLabel* l : {StatusPanel0, StatusPanel1, StatusPanel2}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    StatusPanel0->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Stata->addWidget(StatusPanel0, 1);
    Stata->addWidget(StatusPanel1);
    Stata->addWidget(StatusPanel2);
    WAIT = new QProgressBar(Stata);
    WAIT->setObjectName("WAIT");
    WAIT->setRange(0, 100);
    WAIT->setValue(0);
    WAIT->hide();
    Stata->addWidget(WAIT, 1);
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");

    MFile = bar->addMenu(QStringLiteral("Soubor"));
    MFile->setObjectName("MFile");
    MOpen = item(MFile, "MOpen", QStringLiteral("Otevřít"), QKeySequence(Qt::CTRL | Qt::Key_O));
    MSave = item(MFile, "MSave", QStringLiteral("Ukládání"), QKeySequence(Qt::CTRL | Qt::Key_S));
    MOptimize = item(MFile, "MOptimize", QStringLiteral("Optimalizovat JPEG"));
    MFile->addSeparator();
    MPrint = item(MFile, "MPrint", QStringLiteral("Tisk"), QKeySequence(Qt::CTRL | Qt::Key_P));
    MExport = MFile->addMenu(QStringLiteral("Export do..."));
    MExport->setObjectName("MExport");
    for (const char* f : {"BMP", "JPEG", "PNG", "GIF", "TIFF"}) {
        QAction* a = MExport->addAction(QString::fromLatin1(f));
        a->setObjectName(QStringLiteral("MExport") + QString::fromLatin1(f));
        const QString fmt = QString::fromLatin1(f);
        connect(a, &QAction::triggered, this, [this, fmt] { exportAs(fmt); });
    }
    MFile->addSeparator();
    MExit = item(MFile, "MExit", QStringLiteral("Konec"), QKeySequence(Qt::Key_F10));
    // The hidden item: not in the menu, but its shortcut works.
    MChoose = new QAction(QStringLiteral("Vyberte si zpracování"), this);
    MChoose->setObjectName("MChoose");
    MChoose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    MChoose->setShortcutContext(Qt::WindowShortcut);
    addAction(MChoose);
    connect(MOpen, &QAction::triggered, this, &MainWindow::openWithDialog);
    connect(MChoose, &QAction::triggered, this, &MainWindow::showProcessingChoice);
    connect(MSave, &QAction::triggered, this, [this] { save(); });
    connect(MOptimize, &QAction::triggered, this, &MainWindow::optimiseJpeg);
    connect(MPrint, &QAction::triggered, this, &MainWindow::print);
    connect(MExit, &QAction::triggered, this, &QWidget::close);

    MEdit = bar->addMenu(QStringLiteral("Upravit"));
    MEdit->setObjectName("MEdit");
    MUndo = item(MEdit, "MUndo", QStringLiteral("Vrátit"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    MRedo = item(MEdit, "MRedo", QStringLiteral("Obnovit"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    MEdit->addSeparator();
    MRestore = item(MEdit, "MRestore", QStringLiteral("Obnovit zdroj"));
    MCopy = item(MEdit, "MCopy", QStringLiteral("Kopírovat"), QKeySequence(Qt::CTRL | Qt::Key_C));
    MUndo->setEnabled(false);
    MRedo->setEnabled(false);
    connect(MUndo, &QAction::triggered, this, &MainWindow::undo);
    connect(MRedo, &QAction::triggered, this, &MainWindow::redo);
    connect(MRestore, &QAction::triggered, this, &MainWindow::restoreSource);
    connect(MCopy, &QAction::triggered, this, &MainWindow::copyToClipboard);

    // The image commands belong to the editor; their handlers come with it.
    MImage = bar->addMenu(QStringLiteral("Obrázek"));
    MImage->setObjectName("MImage");
    QMenu* flip = MImage->addMenu(QStringLiteral("Překlopení"));
    flip->setObjectName("MFlip");
    flip->menuAction()->setObjectName("MFlipItem");
    item(flip, "MMirror", QStringLiteral("Zrcadlově"));
    item(flip, "MFlipV", QStringLiteral("Svisle"));
    item(MImage, "MResize", QStringLiteral("Změna velikosti"));
    item(MImage, "MAutoEnhance", QStringLiteral("Autom. zlepšení obrázku"));
    MImage->addSeparator();
    item(MImage, "MGray", QStringLiteral("Šedá škála"));
    item(MImage, "MSharpen", QStringLiteral("Zaostření"));
    item(MImage, "MShadow", QStringLiteral("Přidat stín"));

    MEffects = bar->addMenu(QStringLiteral("Efekty"));
    MEffects->setObjectName("MEffects");
    const char* effNames[7] = {"MEffBasic", "MEffColour", "MEffLight", "MEffGeom", "MEffArt", "MEffWhole", "MEffNature"};
    const QString effCaps[7] = {QStringLiteral("Základní"), QStringLiteral("Barva"), QStringLiteral("Osvětlení"),
                                QStringLiteral("Geometrické"), QStringLiteral("Umělecký"), QStringLiteral("Celek"),
                                QStringLiteral("Příroda")};
    for (int i = 0; i < 7; ++i) {
        QAction* a = item(MEffects, effNames[i], effCaps[i]);
        connect(a, &QAction::triggered, this, [this, i] { goToEffectCategory(i); });
        if (i == 2) MEffects->addSeparator();
    }
    MEffects->addSeparator();
    QAction* cat = item(MEffects, "MCatalogue", QStringLiteral("Seznam efektů"));
    connect(cat, &QAction::triggered, this, &MainWindow::catalogueRequested);

    MDecor = bar->addMenu(QStringLiteral("Dekorace"));
    MDecor->setObjectName("MDecor");
    const char* decNames[5] = {"MDecFrames", "MDecMasks", "MDecBorders", "MDecClip", "MDecText"};
    const QString decCaps[5] = {QStringLiteral("Rámečky"), QStringLiteral("Masky"), QStringLiteral("Ohraničení"),
                                QStringLiteral("Klip art"), QStringLiteral("Titulky")};
    for (int i = 0; i < 5; ++i) {
        QAction* a = item(MDecor, decNames[i], decCaps[i]);
        connect(a, &QAction::triggered, this, [this, i] { goToDecorPage(i + 1); });
        if (i == 2) MDecor->addSeparator();
    }

    MView = bar->addMenu(QStringLiteral("Prohlížet"));
    MView->setObjectName("MView");
    MZoom100 = item(MView, "MZoom100", QStringLiteral("Aktuální velikost"), QKeySequence(Qt::CTRL | Qt::Key_A));
    MFit = item(MView, "MFit", QStringLiteral("Přizpůsobit okno"), QKeySequence(Qt::CTRL | Qt::Key_F));
    MFullScreen = item(MView, "MFullScreen", QStringLiteral("Celá obrazovka"));
    MViewSep = MView->addSeparator();
    MViewSep->setObjectName("MViewSep");
    MBackground = item(MView, "MBackground", QStringLiteral("Pozadí"));
    QMenu* skinable = MView->addMenu(QStringLiteral("Skinable"));
    skinable->setObjectName("MSkinable");
    MSkinOn = item(skinable, "MSkinOn", QStringLiteral("Povoleno"));
    MSkinOff = item(skinable, "MSkinOff", QStringLiteral("Zakázané"));
    MSkinOn->setCheckable(true);
    MSkinOff->setCheckable(true);
    MSkins = MView->addMenu(QStringLiteral("Vybrat vzhled"));
    MSkins->setObjectName("MSkins");
    QMenu* panel = MView->addMenu(QStringLiteral("Upravit panel"));
    panel->setObjectName("MPanel");
    MPanelRight = item(panel, "MPanelRight", QStringLiteral("Vpravo"));
    MPanelLeft = item(panel, "MPanelLeft", QStringLiteral("Vlevo"));
    auto* panelGroup = new QActionGroup(this);
    for (QAction* a : {MPanelRight, MPanelLeft}) {
        a->setCheckable(true);
        panelGroup->addAction(a);
    }
    MPanelRight->setChecked(true);
    connect(MZoom100, &QAction::triggered, this, &MainWindow::zoom100);
    connect(MFit, &QAction::triggered, this, &MainWindow::fitToWindow);
    connect(MFullScreen, &QAction::triggered, this, &MainWindow::fullScreen);
    connect(MBackground, &QAction::triggered, this, &MainWindow::chooseBackground);
    connect(MSkinOn, &QAction::triggered, this, [this] { setSkinsOn(true); });
    connect(MSkinOff, &QAction::triggered, this, [this] { setSkinsOn(false); });
    connect(MPanelRight, &QAction::triggered, this, [this] { setPanelLeft(false); });
    connect(MPanelLeft, &QAction::triggered, this, [this] { setPanelLeft(true); });

    MHelpMenu = bar->addMenu(QStringLiteral("Nápověda"));
    MHelpMenu->setObjectName("MHelpMenu");
    QAction* help = item(MHelpMenu, "MHelp", QStringLiteral("Nápověda"), QKeySequence(Qt::Key_F1));
    QAction* samples = item(MHelpMenu, "MSamples", QStringLiteral("Vzory efektů"));
    MHelpMenu->addSeparator();
    QAction* web = item(MHelpMenu, "MWeb", QStringLiteral("Vexlane na webu"));
    QAction* about = item(MHelpMenu, "MAbout", QStringLiteral("O Vexlane"));
    connect(help, &QAction::triggered, this, &MainWindow::openHelp);
    connect(samples, &QAction::triggered, this, [this] { openWebPage(0); });
    connect(web, &QAction::triggered, this, [this] { openWebPage(1); });
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);

    for (QMenu* m : {MImage, MEffects, MDecor, MView})
        connect(m, &QMenu::aboutToShow, this, &MainWindow::updateMenuEnabling);
}

void MainWindow::updateMenuEnabling() {
    const bool usable = doc_.workingImage().width() > 2;
    for (QMenu* m : {MImage, MEffects, MDecor})
        for (QAction* a : m->actions()) a->setEnabled(usable);
    for (QAction* a : {MZoom100, MFit, MFullScreen, MViewSep}) a->setEnabled(usable);
}

QString MainWindow::skinFolder() const { return QString::fromStdString(vx::programPath("Skins")); }

void MainWindow::buildSkinMenu() {
    // Names of the skins: style sheets `<name>.qss`, or folders holding `<name>/skin.qss`.
    QDir dir(skinFolder());
    QStringList names;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isFile() && fi.suffix().compare("qss", Qt::CaseInsensitive) == 0) names << fi.completeBaseName();
        else if (fi.isDir() && QFileInfo(fi.filePath() + "/skin.qss").isFile()) names << fi.fileName();
    }
    SKS->clear();
    SKS->addItems(names);

    SkinItems = new QActionGroup(this);
    SkinItems->setObjectName("SkinItems");
    SkinItems->setExclusive(true);
    // A menu in columns of 7: one grid of menu-like buttons, each bound to its radio item.
    auto* host = new QWidget(MSkins);
    host->setObjectName("SkinColumns");
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    for (int i = 0; i < names.size(); ++i) {
        auto* a = new QAction(names[i], this);
        a->setObjectName(QStringLiteral("Skin_") + names[i]);
        a->setCheckable(true);
        a->setChecked(names[i] == skin_);
        SkinItems->addAction(a);
        auto* b = new QToolButton(host);
        b->setObjectName(QStringLiteral("SkinButton_") + names[i]);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setProperty("skinColumn", i / 7);
        grid->addWidget(b, i % 7, i / 7);
        const QString name = names[i];
        connect(a, &QAction::triggered, this, [this, name] {
            chooseSkin(name);
            MSkins->close();
            MView->close();
        });
    }
    auto* wa = new QWidgetAction(MSkins);
    wa->setObjectName("SkinGrid");
    wa->setDefaultWidget(host);
    MSkins->addAction(wa);
    MSkins->setEnabled(!names.isEmpty());
}

void MainWindow::applySkin() {
    QString sheet;
    if (skinsOn_ && !skin_.isEmpty()) {
        QFile f(skinFolder() + "/" + skin_ + ".qss");
        if (!f.exists()) f.setFileName(skinFolder() + "/" + skin_ + "/skin.qss");
        if (f.open(QIODevice::ReadOnly)) sheet = QString::fromUtf8(f.readAll());
    }
    qApp->setStyleSheet(sheet);
}

void MainWindow::updateModePanelWidths() {
    ModaEditor->setMinimumWidth(0);
    ModaDecor->setMinimumWidth(0);
    if (skinsOn_) {
        ModaEffects->setFixedWidth(ModaDecor->sizeHint().width());
        ModaMontage->setFixedWidth(ModaEditor->sizeHint().width());
    }
    ModaEffects->update();
    ModaMontage->update();
}

void MainWindow::applySettings(const vx::document::Settings& s) {
    using vx::document::WindowState;
    maximizeOnShow_ = s.window == WindowState::Maximized;
    setViewPanelUnder(s.viewPanelUnder);
    if (s.bounds) {
        resize(s.bounds->width, s.bounds->height);
        move(s.bounds->left, s.bounds->top);
    } else if (QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect a = sc->availableGeometry();
        const auto b = vx::document::designBounds(a.width(), a.height());
        resize(b.width, b.height);
        move(a.left() + b.left, a.top() + b.top);
    }
    setPanelLeft(s.panelLeft);
    keepProportions_ = s.keepProportions;
    skinsOn_ = s.skinsOn();
    MSkinOn->setChecked(s.skins == vx::document::SkinSwitch::On);
    MSkinOff->setChecked(s.skins == vx::document::SkinSwitch::Off);
    if (s.skins != vx::document::SkinSwitch::Off) updateModePanelWidths();
    effectCategory_ = std::clamp(s.effectPage, 0, 6);
    skin_ = QString::fromStdString(s.skin);
}

// ---- start-up --------------------------------------------------------------------------------

void MainWindow::onStartupTimer() {
    Tima->stop();
    show();
    if (maximizeOnShow_) showMaximized();
    // The template galleries of the decoration pages are filled here once they exist.
    if (!startupFile_.isEmpty()) {
        const QString f = startupFile_;
        startupFile_.clear();
        openFile(f);
    }
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!activated_) {
        activated_ = true;
        StatusPanel0->clear();
        activateSteps();
    }
}

void MainWindow::activateSteps() {
    MegaTab->setCurrentIndex(0);
    if (doc_.previewPending()) doc_.discardPreview();
    rebuildRecentGrid();
}

void MainWindow::showOpenPage() {
    StatusPanel0->clear();
    activateSteps();
}

void MainWindow::rebuildRecentGrid() {
    RecentPhoto->clear();
    for (const std::string& p : recent_.paths()) {
        const int i = RecentPhoto->appendPath(QString::fromStdString(p));
        RecentPhoto->setSelectedIndex(i);
    }
    OpenSelected->setEnabled(RecentPhoto->count() > 0);
}

// ---- document events ---------------------------------------------------------------------------

void MainWindow::imageChanged() {
    Imaga->imageChanged();
    updateSizeTexts();
}

void MainWindow::historyChanged() {
    const auto& h = doc_.history();
    MUndo->setEnabled(h.undoMenu);
    MRedo->setEnabled(h.redoMenu);
    UndoBT->setEnabled(h.undoButton);
    RedoBT->setEnabled(h.redoButton);
    MUndo->setText(QString::fromStdString(h.undoCaption));
    MRedo->setText(QString::fromStdString(h.redoCaption));
}

void MainWindow::layersChanged() { Imaga->imageChanged(); }
void MainWindow::requestRepaint() { Imaga->imageChanged(); }
void MainWindow::requestFit() { fitToWindow(); }
void MainWindow::editorPreviewRefresh() { Q_EMIT editorPreviewRefreshRequested(); }
void MainWindow::requestScrollOnlyMouse() { Imaga->setMouseMode(ImageView::MouseMode::Scroll); }

void MainWindow::updateSizeTexts() {
    if (Imaga->isEmptyPicture()) return;
    const vx::Image& p = doc_.workingImage();
    StatusPanel1->setText(QStringLiteral("%1 x %2").arg(p.width()).arg(p.height()));
    StatusPanel2->setText(QStringLiteral("Scale: %1%").arg(vx::Round(Imaga->zoom())));
}

void MainWindow::onViewChanged() {
    updateSizeTexts();
    const int pos = std::clamp<int>(int(vx::Round(Imaga->zoom())), vx::document::kMinZoom, vx::document::kMaxZoom);
    if (ISC->value() != pos) ISC->setValue(pos);  // the slider's change sets the whole zoom
    else if (Imaga->zoom() != pos) Imaga->setZoom(pos);
}

// ---- modes -----------------------------------------------------------------------------------

int MainWindow::modeIndex() const { return Moda->currentIndex(); }

void MainWindow::setModeIndex(int i) {
    Moda->setCurrentIndex(i);
    doc_.setModeIndex(i);
}

void MainWindow::switchMode(int which) {
    static const int pages[4] = {1, 2, 3, 4};
    MegaTab->setCurrentIndex(pages[which]);
    doc_.settleOnModeChange();
    if (which == 0) {
        StatusPanel0->setText(QStringLiteral("Photo Editing"));
        Imaga->removeSelection();
        Q_EMIT editorEntered();
    } else {
        Imaga->removeSelection();
        if (which == 1) Q_EMIT effectsEntered();
    }
}

void MainWindow::goToEffectCategory(int menuItem) {
    // Menu order Základní, Barva, Osvětlení, Geometrické, Umělecký, Celek, Příroda -> category page.
    static const int page[7] = {3, 0, 1, 2, 5, 4, 6};
    FBT->setChecked(true);
    MegaTab->setCurrentIndex(2);
    effectCategory_ = page[menuItem];
    doc_.commitToBase();
    Q_EMIT effectCategoryRequested(effectCategory_);
}

void MainWindow::goToDecorPage(int p) {
    static const QString hints[6] = {QString(),
                                     QStringLiteral("Please select a frame and press OK"),
                                     QStringLiteral("Please select a mask and press OK"),
                                     QStringLiteral("In order to apply press OK"),
                                     QStringLiteral("Please select Clip and press Add"),
                                     QStringLiteral("In order to add the text press Add New Caption")};
    DBT->setChecked(true);
    MegaTab->setCurrentIndex(4);
    decorPage_ = p;
    if (doc_.previewPending()) doc_.discardPreview();
    doc_.commitToBase();
    if (p >= 1 && p <= 5) StatusPanel0->setText(hints[p]);
}

void MainWindow::modeChangeStep() {
    const int m = modeIndex();
    if (m >= 0 && m <= 5) decorPage_ = m;
    doc_.modeChangeStep();
    if (m == 2) Imaga->setFocus();
}

void MainWindow::showProcessingChoice() { WhatDo->exec(); }

void MainWindow::processingChoice() {
    MyProca->stop();
    const int cell = WhatDo->Grid->selectedIndex();
    if (cell == 1) {
        Q_EMIT autoEnhanceRequested();
        return;
    }
    const int mode = ProcessingChoiceDialog::modeFor(cell);
    if (mode >= 0) setModeIndex(mode);
    modeChangeStep();
}

// ---- opening ---------------------------------------------------------------------------------

QStringList MainWindow::openFilters() const {
    QStringList all, entries;
    for (const FormatEntry& f : readFormats()) {
        if (!vx::document::canReadExtension(f.exts.first().toStdString())) continue;
        for (const QString& e : f.exts) all << QStringLiteral("*.") + e;
        entries << filterText(QString::fromLatin1(f.name), f.exts);
    }
    return QStringList{QStringLiteral("Všechny obrázky (%1)").arg(all.join(' ')), QStringLiteral("Všechny soubory (*)")} +
           entries;
}

void MainWindow::openWithDialog() {
    const QString name = prompts().openPicture(this, QStringLiteral("Выбрать фотографию"),
                                               QString::fromStdString(doc_.sourcePath()), openFilters(), &openFilter_);
    if (name.isEmpty()) return;
    openFile(name);
}

void MainWindow::showError(const std::exception& e) {
    prompts().error(this, QStringLiteral("Vexlane"), QString::fromLocal8Bit(e.what()));
}

bool MainWindow::openFile(const QString& path) {
    try {
        BusyCursor busy;
        doc_.openPicture(path.toStdString());
    } catch (const std::exception& e) {
        // Nothing was changed: the document keeps its picture, history and flags.
        showError(e);
        return false;
    }
    recent_.add(path.toStdString());
    afterOpen(path);
    return true;
}

bool MainWindow::openSelectedRecent() {
    const int i = RecentPhoto->selectedIndex();
    if (i < 0) return false;
    const QString path = RecentPhoto->path(i);
    try {
        BusyCursor busy;
        doc_.openPicture(path.toStdString());
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    // The card panel of the decoration modes is hidden here once it exists.
    afterOpen(path);
    return true;
}

void MainWindow::afterOpen(const QString& path) {
    StatusPanel0->setText(path);
    setModeIndex(1);
    modeChangeStep();
    const bool firstShow = MainModa->isHidden() || ViewPana->isHidden();
    MainModa->show();
    ViewPana->show();
    if (firstShow) {
        // The view panel takes 40 pixels from the view: fit again once the layout has settled.
        imageLayout_->activate();
        centralLayout_->activate();
        fitToWindow();
    }
    updateSizeTexts();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    const QMimeData* m = e->mimeData();
    if (m->hasUrls() && !m->urls().isEmpty() && m->urls().first().isLocalFile()) {
        const QString ext = QFileInfo(m->urls().first().toLocalFile()).suffix().toLower();
        if (vx::document::canReadExtension(ext.toStdString())) e->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* e) {
    const QMimeData* m = e->mimeData();
    if (!m->hasUrls() || m->urls().isEmpty()) return;
    e->acceptProposedAction();
    const QString path = m->urls().first().toLocalFile();
    // Opened after the drop has finished, so an error box does not hold the drag source.
    QTimer::singleShot(0, this, [this, path] { openFile(path); });
}

// ---- history commands --------------------------------------------------------------------------

void MainWindow::undo() {
    doc_.undo();
}

void MainWindow::redo() {
    doc_.redo();
}

void MainWindow::restoreSource() {
    try {
        doc_.restoreSource();
    } catch (const std::exception& e) {
        showError(e);
    }
    Imaga->setMouseMode(ImageView::MouseMode::Scroll);
}

void MainWindow::copyToClipboard() {
    auto* mime = new QMimeData;
    mime->setImageData(toQImage(doc_.workingImage()));
    QGuiApplication::clipboard()->setMimeData(mime);
}

// ---- saving ----------------------------------------------------------------------------------

QStringList MainWindow::saveFilters() const {
    QStringList out;
    for (const WriteEntry& f : writeFormats())
        if (vx::document::canWriteExtension(f.exts.first().toStdString()))
            out << filterText(QString::fromLatin1(f.name), f.exts);
    return out;
}

bool MainWindow::save() {
    const QStringList filters = saveFilters();
    if (saveFilter_.isEmpty()) {
        for (const QString& f : filters)
            if (f.startsWith("JPEG")) saveFilter_ = f;
    }
    QString name = prompts().savePicture(this, QString(), saveName_, filters, &saveFilter_);
    if (name.isEmpty()) return false;  // cancelled: the picture stays unsaved and modified
    QString ext = QFileInfo(name).suffix();
    if (ext.isEmpty()) {
        // A name typed without extension takes the chosen type's.
        for (const WriteEntry& f : writeFormats())
            if (saveFilter_.startsWith(QString::fromLatin1(f.name))) ext = f.exts.first();
        if (!ext.isEmpty()) name += "." + ext;
    }
    saveName_ = name;
    vx::document::JpegParams params = jpeg_;
    if (isJpegExt(ext)) {
        params.quality = JpegSimple->ask();
        jpeg_ = params;
    }
    try {
        BusyCursor busy;
        // A JPEG saved as JPEG keeps the photo's EXIF (orientation reset, thumbnail made anew).
        vx::document::writeImage(name.toStdString(), doc_.workingImage(), params, &doc_.pictureMeta());
    } catch (const std::exception& e) {
        showError(e);
        return false;  // a failed write keeps the modified flag
    }
    doc_.setModified(false);
    return true;
}

bool MainWindow::exportAs(const QString& format) {
    for (const WriteEntry& f : writeFormats())
        if (format == QString::fromLatin1(f.key)) saveFilter_ = filterText(QString::fromLatin1(f.name), f.exts);
    return save();
}

void MainWindow::optimiseJpeg() { VisualJPEG->showFor(doc_.workingImage()); }

void MainWindow::print() {
    const vx::Image& img = doc_.workingImage();
    if (img.width() <= 1 && img.height() < 2) return;
    PrintDialog dlg(this);
    dlg.setInches(true);
    dlg.setJobTitle(QStringLiteral("Vexlane"));
    dlg.setPicture(toQImage(img));
    dlg.exec();
}

bool MainWindow::closeQuery() {
    if (!doc_.modified()) return true;
    const auto answer = prompts().question(this, QStringLiteral("Potvrdit"), QStringLiteral("Save the image with effects?"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) return true;
    if (answer == QMessageBox::Yes) return save();  // a cancelled or failed save keeps the window open
    return false;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!closeQuery()) {
        e->ignore();
        return;
    }
    saveSettingsAndRecent();
    e->accept();
}

void MainWindow::saveSettingsAndRecent() {
    using vx::document::WindowState;
    vx::document::Settings s;
    if (isMinimized()) s.window = WindowState::Minimized;
    else if (isMaximized()) s.window = WindowState::Maximized;
    else {
        s.window = WindowState::Normal;
        s.bounds = vx::document::WindowBounds{x(), y(), width(), height()};
    }
    const QColor bg = Imaga->background();
    s.color = vx::RGBToColor(vx::rgb(bg.red(), bg.green(), bg.blue()));
    s.skin = skin_.toStdString();
    s.viewPanelUnder = viewPanelUnder_;
    s.panelLeft = panelLeft_;
    s.keepProportions = keepProportions_;
    s.skins = skinsOn_ ? vx::document::SkinSwitch::On : vx::document::SkinSwitch::Off;
    s.effectPage = effectCategory_;
    vx::document::saveSettings(s);
    recent_.saveDefault();
}

// ---- view --------------------------------------------------------------------------------------

void MainWindow::zoom100() { Imaga->setZoom(100); }

void MainWindow::fitToWindow() {
    const vx::Image& p = doc_.workingImage();
    const QSize c = Imaga->clientSize();
    Imaga->setZoom(vx::document::fitZoom(p.width(), p.height(), c.width(), c.height()));
    onViewChanged();
}

void MainWindow::fullScreen() {
    FullSC->FSI->setBackground(Imaga->background());
    FullSC->showPicture(toQImage(doc_.workingImage()));
}

void MainWindow::chooseBackground() {
    const QColor c = prompts().colour(this, Imaga->background());
    if (!c.isValid()) return;
    Imaga->setBackground(c);
    doc_.setBackground(vx::rgb(c.red(), c.green(), c.blue()));
}

void MainWindow::setSkinsOn(bool on) {
    skinsOn_ = on;
    MSkinOn->setChecked(on);
    MSkinOff->setChecked(!on);
    if (on) updateModePanelWidths();
    applySkin();
}

void MainWindow::chooseSkin(const QString& name) {
    skin_ = name;
    for (QAction* a : SkinItems->actions()) a->setChecked(a->text() == name);
    applySkin();
}

void MainWindow::setPanelLeft(bool left) {
    panelLeft_ = left;
    (left ? MPanelLeft : MPanelRight)->setChecked(true);
    centralLayout_->removeWidget(sPanel2);
    centralLayout_->removeWidget(ImageArea);
    if (left) {
        centralLayout_->addWidget(sPanel2);
        centralLayout_->addWidget(ImageArea, 1);
    } else {
        centralLayout_->addWidget(ImageArea, 1);
        centralLayout_->addWidget(sPanel2);
    }
}

void MainWindow::setViewPanelUnder(bool under) {
    viewPanelUnder_ = under;
    imageLayout_->removeWidget(ViewPana);
    imageLayout_->insertWidget(under ? 1 : 0, ViewPana);
    UpBT->setVisible(under);
    DownBT->setVisible(!under);
}

void MainWindow::deleteKeyOnView() {
    if (modeIndex() != 10 || doc_.layers().count() < 2) return;
    doc_.layers().remove(doc_.layers().currentIndex());
    doc_.notifyLayersChanged();
}

vx::effects::Progress* MainWindow::progress() { return progress_.get(); }

// ---- help ----------------------------------------------------------------------------------------

void MainWindow::showAbout() {
    About->move(screen() ? screen()->availableGeometry().center() - About->rect().center() : QPoint());
    About->exec();
}

void MainWindow::openHelp() {
    // The help ships as a page any browser opens; a Help.chm beside the program is the fallback.
    const QString html = QString::fromStdString(vx::programPath("Help.html"));
    prompts().openExternal(QFileInfo(html).isFile() ? html : QString::fromStdString(vx::programPath("Help.chm")));
}

void MainWindow::openWebPage(int which) {
    prompts().openExternal(QString::fromLatin1(which == 0 ? kSamplesUrl : kProductUrl));
}

}  // namespace vx::ui
