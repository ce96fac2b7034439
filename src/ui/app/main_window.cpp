/*
 * Ties the desktop program together: it builds the tool bar, picture area, side panel, status bar
 * and menus around one document and passes commands between them. Buttons, menus and pages change
 * the document, which answers through observer calls such as imageChanged and historyChanged, and
 * these refresh the view, the texts and the undo items. The visible panel page and the mode are
 * separate state: showPage sets the first, setMode the second, and modeChangeStep brings the rest
 * in line with the mode. Construction order matters, because later builders use widgets made by
 * earlier ones.
 */
#include "ui/app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/fit_rule.h"
#include "core/base/arith.h"
#include "core/base/paths.h"
#include "ui/app/about_dialog.h"
#include "ui/app/full_screen_preview.h"
#include "ui/app/open_page.h"
#include "ui/app/processing_choice_dialog.h"
#include "ui/app/skins.h"
#include "ui/app/tool_icons.h"
#include "ui/app/view_panel.h"
#include "ui/decor/accent_controls.h"
#include "ui/decor/border_page.h"
#include "ui/decor/caption_page.h"
#include "ui/decor/cards_panel.h"
#include "ui/decor/clip_art_page.h"
#include "ui/decor/decoration_panel.h"
#include "ui/decor/frame_generator_page.h"
#include "ui/decor/frame_templates_page.h"
#include "ui/decor/mask_page.h"
#include "ui/decor/template_composer.h"
#include "ui/document/document_files.h"
#include "ui/editor/auto_enhance_dialog.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/image_menu_actions.h"
#include "ui/editor/resize_dialog.h"
#include "ui/gallery/effect_catalogue_dialog.h"
#include "ui/gallery/effects_page.h"
#include "ui/montage/collage_page.h"
#include "ui/montage/montage_mix_page.h"
#include "ui/montage/montage_panel.h"
#include "ui/widgets/background_work.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/status_progress.h"
#include "ui/widgets/texture_picker_dialog.h"

namespace vx::ui {

using vx::app::Mode;
using vx::app::PanelPage;
using vx::app::WorkButton;

namespace {

const char* const kSamplesUrl = "https://vexlane.org/effects";
const char* const kProductUrl = "https://vexlane.org/";

}  // namespace

// ---- creation --------------------------------------------------------------------------------

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainWindow");
    setWindowTitle(QStringLiteral("Vexlane"));
    QApplication::setApplicationName(QStringLiteral("Vexlane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vexlane"));
    setWindowIcon(toolIcon("app", 64));
    setAcceptDrops(true);
    resize(vx::document::kDesignWidth, vx::document::kDesignHeight);

    recent_ = vx::document::RecentList::loadDefault();
    files_ = new DocumentFiles(doc_, recent_, this);
    connect(files_, &DocumentFiles::opened, this, &MainWindow::onOpened);

    buildToolBar();
    auto* central = named(new QWidget(this), "Central");
    centralLayout_ = new QHBoxLayout(central);
    centralLayout_->setContentsMargins(0, 0, 0, 0);
    centralLayout_->setSpacing(2);
    // The image area comes first: buildPanel passes view_, templates_ and cardsPanel_ to its
    // pages. applySettings further down moves panel_ and imageArea_ and checks menu items, so it
    // has to follow all the builders.
    buildImageArea(central);
    buildPanel(central);
    setCentralWidget(central);
    buildStatusBar();
    buildMenus();
    auto status = std::make_unique<StatusProgress>(statusBar_, progressBar_, QList<QWidget*>{hintText_, sizeText_, zoomText_});
    // backgroundWork() gets a plain pointer while progress_ keeps the ownership. The destructor
    // therefore has to withdraw it.
    backgroundWork().setStatusProgress(status.get());  // work run off the GUI thread shows on `WAIT` too
    progress_ = std::move(status);

    applySettings(vx::document::loadSettings());
    // The view shows the document's layers: a 1 x 1 picture until a photo is opened.
    doc_.addObserver(this);
    view_->setLayers(&doc_.layers());
    view_->setBackground(QColor(128, 128, 128));
    // Needs skin_ as applySettings has just set it, so that the menu starts from the saved skin.
    skinItems_ = fillSkinMenu(skinMenu_, installedSkins(), skin_, this, [this](const QString& name) { chooseSkin(name); });
    applySkin(skinsOn_, skin_);
    doc_.setModified(false);
    setMode(Mode::Browse);
    createDialogs();

    choiceTimer_ = named(new QTimer(this), "MyProca");
    choiceTimer_->setSingleShot(true);
    choiceTimer_->setInterval(100);
    connect(choiceTimer_, &QTimer::timeout, this, &MainWindow::processingChoice);
    // The window is shown by the start-up timer, once the event loop runs.
    startupTimer_ = named(new QTimer(this), "Tima");
    startupTimer_->setSingleShot(true);
    startupTimer_->setInterval(100);
    connect(startupTimer_, &QTimer::timeout, this, &MainWindow::onStartupTimer);
    startupTimer_->start();

    // Called once by hand, so the undo and redo items match the document's history before its
    // first change.
    historyChanged();
}

MainWindow::~MainWindow() {
    // The view is a child and outlives the document member: let it forget the layers first.
    view_->setLayers(nullptr);
    doc_.removeObserver(this);
    // Withdraws the pointer only if it is still this window's own. Left in place, it would dangle
    // once progress_ is destroyed; cleared without the test, it could remove one registered by
    // someone else.
    if (backgroundWork().statusProgress() == progress_.get()) backgroundWork().setStatusProgress(nullptr);
}

void MainWindow::createDialogs() {
    resizeDialog_ = new ResizeDialog(doc_, this);
    aboutDialog_ = new AboutDialog(this);
    enhanceDialog_ = new AutoEnhanceDialog(doc_, this);
    // Takes the resize and enhance dialogs as arguments, so both must be created before it.
    imageActions_ = new ImageMenuActions(doc_, resizeDialog_, enhanceDialog_, this);
    // The lambda asks the editor page at the time of use, so the scope is the one in force then
    // and not the one at start-up.
    imageActions_->setScopeProvider([this] { return editorPage_->cropScope(); });
    imageActions_->connectMenuItems(this);
    // Takes the view's background as it is now, which is why the constructor sets that colour
    // before it calls createDialogs.
    choiceDialog_ = new ProcessingChoiceDialog(view_->background(), this);
    // The choice is carried out by processingChoice when the 100 ms timer fires, not inside the
    // dialog's own signal.
    connect(choiceDialog_, &ProcessingChoiceDialog::chosen, this, [this] { choiceTimer_->start(); });
    fullScreen_ = new FullScreenPreview(this);
    catalogue_ = new EffectCatalogueDialog(this);
    connect(catalogue_, &EffectCatalogueDialog::categoryChosen, this, &MainWindow::showEffectCategory);
    connect(catalogue_, &EffectCatalogueDialog::montageChosen, this, &MainWindow::showMontage);
    // Must exist before the two connect calls below: the border page receives the pointer, and the
    // effects page opens the picker through its chooser.
    texturePicker_ = new TexturePickerDialog(this);
    connectEffectsPage();
    connectDecorationPages();
}

void MainWindow::connectDecorationPages() {
    borderPage_->setTexturePicker(texturePicker_);
    // The decoration and montage pages share one hint label and one progress object. The pages get
    // a bare pointer to the latter, and as child widgets they are destroyed after the window's
    // members, so their destructors must not use it.
    const auto toHint = [this](const QString& text) { hintText_->setText(text); };
    connect(mixPage_, &MontageMixPage::message, this, toHint);
    connect(frameGeneratorPage_, &FrameGeneratorPage::message, this, toHint);
    connect(maskPage_, &MaskPage::message, this, toHint);
    connect(borderPage_, &BorderPage::message, this, toHint);
    connect(clipArtPage_, &ClipArtPage::message, this, toHint);
    connect(captionPage_, &CaptionPage::message, this, toHint);
    connect(accentControls_, &AccentControls::message, this, toHint);
    mixPage_->setProgress(progress_.get());
    frameGeneratorPage_->setProgress(progress_.get());
    maskPage_->setProgress(progress_.get());
    borderPage_->setProgress(progress_.get());
    clipArtPage_->setProgress(progress_.get());
    captionPage_->setProgress(progress_.get());
    accentControls_->setProgress(progress_.get());
}

void MainWindow::connectEffectsPage() {
    effectsPage_->setProgress(progress_.get());
    // An empty string tells the effects page that the picker was left without a choice.
    effectsPage_->setTextureChooser(
        [this] { return texturePicker_->choose() ? texturePicker_->selectedTexture() : QString(); });
    // effectCategory_ was read and clamped by applySettings. The connection below keeps it in step
    // with the page, so that saveSettingsAndRecent stores the category last shown.
    effectsPage_->setInitialCategory(effectCategory_);
    connect(effectsPage_, &EffectsPage::categoryChanged, this, [this](int k) { effectCategory_ = k; });
    connect(effectsPage_, &EffectsPage::message, hintText_, &QLabel::setText);
}

void MainWindow::buildPanel(QWidget* central) {
    panel_ = named(new QFrame(central), "sPanel2");
    panel_->setFixedWidth(337);
    auto* lay = new QVBoxLayout(panel_);
    lay->setContentsMargins(0, 0, 0, 0);
    pages_ = named(new QTabWidget(panel_), "MegaTab");
    lay->addWidget(pages_);
    openPage_ = new OpenPage(pages_);
    editorPage_ = new EditorPage(view_, doc_, pages_);
    editorPage_->setObjectName("EditorPage");
    effectsPage_ = new EffectsPage(view_, doc_, pages_);
    montagePanel_ = new MontagePanel(templates_, pages_);
    decorationPanel_ = new DecorationPanel(templates_, pages_);
    mixPage_ = new MontageMixPage(view_, doc_);
    montagePanel_->setMixPage(mixPage_);
    frameGeneratorPage_ = new FrameGeneratorPage(view_, doc_);
    maskPage_ = new MaskPage(view_, doc_);
    borderPage_ = new BorderPage(view_, doc_);
    clipArtPage_ = new ClipArtPage(view_, doc_);
    // These indices are the page numbers that goToDecorPage and decorPage_ work with, and
    // onDeleteKey relies on clip art being 4. Page 0, the frame templates, is not set here.
    decorationPanel_->setPage(1, frameGeneratorPage_);
    decorationPanel_->setPage(2, maskPage_);
    decorationPanel_->setPage(3, borderPage_);
    decorationPanel_->setPage(4, clipArtPage_);
    captionPage_ = new CaptionPage(view_, doc_);
    decorationPanel_->setPage(5, captionPage_);
    captionPage_->fillFontBox();
    accentControls_ = new AccentControls(view_, doc_);
    cardsPanel_->setAccentControls(accentControls_);
    // The rows must stand in the order of PanelPage, because showPage uses the enum value directly
    // as the tab index. A surplus row does not compile, but a missing one leaves a null page that
    // the loop below would dereference.
    const struct {
        QWidget* page;
        const char* name;
        const char* caption;
    } pages[vx::app::kPanelPageCount] = {{openPage_, "TabOpen", "Otevřít"},
                                         {editorPage_, "TabEdit", "Upravit"},
                                         {effectsPage_, "TabEffects", "Efekty"},
                                         {montagePanel_, "TabMontage", "Montáž"},
                                         {decorationPanel_, "TabDecor", "Dekór"}};
    for (const auto& p : pages) {
        // Each page sits in a holder carrying the page's tab name.
        auto* holder = named(new QWidget(pages_), p.name);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        p.page->setParent(holder);
        holderLayout->addWidget(p.page);
        pages_->addTab(holder, QString::fromUtf8(p.caption));
    }
    // The pages are chosen by the tool bar and the menus, never by tabs.
    pages_->tabBar()->hide();
    pages_->setCurrentIndex(0);
    centralLayout_->addWidget(panel_);

    connect(decorationPanel_, &DecorationPanel::pageChanged, this, &MainWindow::decorPageChanged);

    connect(openPage_, &OpenPage::openFileRequested, files_, &DocumentFiles::openWithDialog);
    connect(openPage_, &OpenPage::helpRequested, this, &MainWindow::openHelp);
    connect(openPage_, &OpenPage::webPageRequested, this, [this] { openWebPage(1); });
    connect(openPage_, &OpenPage::recentChosen, this, [this](const QString& path) { files_->openFile(path, false); });
    connect(openPage_, &OpenPage::workButtonClicked, this, [this](WorkButton b) {
        // The button ids are the WorkButton values. Checking a button from code emits no clicked
        // signal, so switchMode is called explicitly.
        modeButtons_->button(static_cast<int>(b))->setChecked(true);
        switchMode(b);
    });
}

void MainWindow::buildImageArea(QWidget* central) {
    imageArea_ = named(new QWidget(central), "ImageArea");
    imageLayout_ = new QVBoxLayout(imageArea_);
    imageLayout_->setContentsMargins(0, 0, 0, 0);
    imageLayout_->setSpacing(0);
    view_ = named(new ImageView(imageArea_), "Imaga");
    connect(view_, &ImageView::viewChanged, this, &MainWindow::onViewChanged);
    connect(view_, &ImageView::deletePressed, this, &MainWindow::onDeleteKey);
    templates_ = new TemplateComposer(view_, doc_, this);
    connect(templates_, &TemplateComposer::message, this, [this](const QString& text) { hintText_->setText(text); });
    connect(templates_, &TemplateComposer::cancelled, this, &MainWindow::updateSizeTexts);
    // The card panel lies over the top-left corner of the view, shown by the card and frame modes.
    cardsPanel_ = new CardsPanel(templates_, view_);
    cardsPanel_->move(0, 0);
    cardsPanel_->hide();
    viewPanel_ = new ViewPanel(imageArea_);
    connect(viewPanel_, &ViewPanel::zoomChosen, this, [this](int percent) {
        // If the slider reports back the value that onViewChanged has just given it, nothing
        // happens, and the two cannot keep triggering each other.
        if (view_->zoom() != percent) view_->setZoom(percent);
    });
    connect(viewPanel_, &ViewPanel::fitClicked, this, &MainWindow::fitToWindow);
    connect(viewPanel_, &ViewPanel::actualSizeClicked, this, &MainWindow::zoom100);
    connect(viewPanel_, &ViewPanel::undoClicked, this, &MainWindow::undo);
    connect(viewPanel_, &ViewPanel::redoClicked, this, &MainWindow::redo);
    connect(viewPanel_, &ViewPanel::placeUnderRequested, this, &MainWindow::setViewPanelUnder);
    // Stays hidden until onOpened shows it with the first photo.
    viewPanel_->hide();
    imageLayout_->addWidget(view_, 1);
    imageLayout_->addWidget(viewPanel_);
    centralLayout_->addWidget(imageArea_, 1);
}

void MainWindow::buildStatusBar() {
    statusBar_ = named(new QStatusBar(this), "Stata");
    setStatusBar(statusBar_);
    hintText_ = named(new QLabel(statusBar_), "StatusPanel0");
    hintText_->setMinimumWidth(200);
    sizeText_ = named(new QLabel(statusBar_), "StatusPanel1");
    sizeText_->setMinimumWidth(150);
    zoomText_ = named(new QLabel(statusBar_), "StatusPanel2");
    zoomText_->setMinimumWidth(50);
    for (QLabel* l : {hintText_, sizeText_, zoomText_}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    // Ignores the width of the text, so a long file path shown as a hint cannot force the window
    // wider; the label takes whatever the stretch gives it.
    hintText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar_->addWidget(hintText_, 1);
    statusBar_->addWidget(sizeText_);
    statusBar_->addWidget(zoomText_);
    progressBar_ = named(new QProgressBar(statusBar_), "WAIT");
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->hide();
    statusBar_->addWidget(progressBar_, 1);
}

void MainWindow::applySettings(const vx::document::Settings& s) {
    using vx::document::SkinSwitch;
    // Only remembered here, since the window is not shown yet; onStartupTimer acts on it. The size
    // set below is what the window returns to when it is restored.
    maximizeOnShow_ = s.window == vx::document::WindowState::Maximized;
    setViewPanelUnder(s.viewPanelUnder);
    if (s.bounds) {
        // Conf.ini may hold any whole numbers: the window is kept on the screen its corner is on.
        QScreen* on = QGuiApplication::screenAt(QPoint(s.bounds->left, s.bounds->top));
        // screenAt gives null when the saved corner lies on no screen, for example after a monitor
        // was unplugged; the primary screen then takes over.
        if (!on) on = QGuiApplication::primaryScreen();
        const QRect a = on ? on->availableGeometry() : QRect();
        const auto b = vx::document::fitToScreen(*s.bounds, {a.x(), a.y(), a.width(), a.height()});
        resize(b.width, b.height);
        move(b.left, b.top);
    } else if (QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect a = sc->availableGeometry();
        const auto b = vx::document::designBounds(a.width(), a.height());
        resize(b.width, b.height);
        // designBounds knows only the size of the free area, so the area's own corner is added
        // back. With a task bar 60 pixels wide on the left and b.left = 100, the window starts at
        // x = 160.
        move(a.left() + b.left, a.top() + b.top);
    }
    setPanelLeft(s.panelLeft);
    frameGeneratorPage_->setKeepProportions(s.keepProportions);
    skinsOn_ = s.skinsOn();
    // With the setting absent skins stay on, and neither item is checked.
    skinsOnAction_->setChecked(s.skins == SkinSwitch::On);
    skinsOffAction_->setChecked(s.skins == SkinSwitch::Off);
    if (s.skins != SkinSwitch::Off) openPage_->alignModeButtons(true);
    // The stored number may be anything, so it is forced into the range of categories: -3 becomes
    // 0, and a value too large becomes the last category.
    effectCategory_ = std::clamp(s.effectPage, 0, vx::app::kEffectCategoryCount - 1);
    skin_ = QString::fromStdString(s.skin);
}

void MainWindow::saveSettingsAndRecent() {
    using vx::document::WindowState;
    vx::document::Settings s;
    if (isMinimized()) s.window = WindowState::Minimized;
    else if (isMaximized()) s.window = WindowState::Maximized;
    else {
        s.window = WindowState::Normal;
        // Bounds are handed over for a normal window only. For a minimized or maximized one they
        // stay unset, as its geometry is not the size the user chose.
        s.bounds = vx::document::WindowBounds{x(), y(), width(), height()};
    }
    const QColor bg = view_->background();
    s.color = vx::RGBToColor(vx::rgb(bg.red(), bg.green(), bg.blue()));
    s.skin = skin_.toStdString();
    s.viewPanelUnder = viewPanelUnder_;
    s.panelLeft = panelLeft_;
    s.keepProportions = frameGeneratorPage_->keepProportions();
    // skinsOn_ has just two states, so a setting that was absent at start-up is written as an
    // explicit On or Off from now on.
    s.skins = skinsOn_ ? vx::document::SkinSwitch::On : vx::document::SkinSwitch::Off;
    s.effectPage = effectCategory_;
    vx::document::saveSettings(s);
    recent_.saveDefault();
}

// ---- start-up and the Open page ----------------------------------------------------------------

void MainWindow::onStartupTimer() {
    startupTimer_->stop();
    // Showing the window runs showEvent, which brings up the Open page and clears the hint. The
    // start-up photo must be opened after that, or its path would be wiped from the status bar.
    show();
    if (maximizeOnShow_) showMaximized();
    // Filled after the window is shown, so the galleries do not delay its appearance.
    fillTemplateGalleries();
    if (!startupFile_.isEmpty()) {
        const QString f = startupFile_;
        // Cleared before opening, so the name is used only once, whatever openFile leads to.
        startupFile_.clear();
        files_->openFile(f);
    }
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Only the first showing counts; a modal dialog closing hands the focus back without this.
    if (!activated_) {
        activated_ = true;
        showOpenPage();
    }
}

void MainWindow::showOpenPage() {
    hintText_->clear();
    showPage(PanelPage::Open);
    // A preview that was not applied is dropped on the way to the Open page, not committed.
    if (doc_.previewPending()) doc_.discardPreview();
    openPage_->showRecent(recent_);
}

bool MainWindow::openSelectedRecent() {
    const QString path = openPage_->selectedRecentPath();
    // With nothing selected the path is empty, and the result is false without an attempt to open.
    return !path.isEmpty() && files_->openFile(path, false);
}

void MainWindow::fillTemplateGalleries() {
    cardsPanel_->fillGalleries();
    decorationPanel_->frameTemplates()->fillGallery();
    montagePanel_->collagePage()->fillGallery();
}

void MainWindow::onOpened(const QString& path) {
    hintText_->setText(path);
    cardsPanel_->hide();
    // The mode has to be set first, because modeChangeStep reads mode_ to decide what to show.
    setMode(Mode::Edit);
    modeChangeStep();
    // The editor page, when it shows, follows the new photo: what "Použít" changes is what it previews.
    if (pages_->currentIndex() == static_cast<int>(PanelPage::Editor)) editorPage_->enterEditor();
    // Must be worked out before the next two calls, which change exactly what it tests.
    const bool firstShow = !openPage_->modePanelShown() || viewPanel_->isHidden();
    openPage_->showModePanel();
    viewPanel_->show();
    if (firstShow) {
        // The view panel takes 40 pixels from the view: fit again once the layout has settled.
        imageLayout_->activate();
        centralLayout_->activate();
        // The two activate() calls make Qt lay out now and not at a later event, so clientSize()
        // already has the reduced height when the zoom is computed.
        fitToWindow();
    }
    updateSizeTexts();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    const QMimeData* m = e->mimeData();
    // Only the first file counts, here and in dropEvent: of three photos dragged together, the
    // first is judged and opened.
    if (m->hasUrls() && !m->urls().isEmpty() && m->urls().first().isLocalFile() &&
        DocumentFiles::canOpen(m->urls().first().toLocalFile()))
        e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    const QMimeData* m = e->mimeData();
    if (!m->hasUrls() || m->urls().isEmpty()) return;
    e->acceptProposedAction();
    const QString path = m->urls().first().toLocalFile();
    // Opened after the drop has finished, so an error box does not hold the drag source.
    QTimer::singleShot(0, this, [this, path] { files_->openFile(path); });
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!files_->closeQuery()) {
        // Ignoring the event keeps the window open. Settings are saved only after closeQuery has
        // agreed, so a cancelled close writes nothing.
        e->ignore();
        return;
    }
    saveSettingsAndRecent();
    e->accept();
}

// ---- document events ---------------------------------------------------------------------------

void MainWindow::imageChanged() {
    view_->imageChanged();
    updateSizeTexts();
}

void MainWindow::historyChanged() {
    const auto& h = doc_.history();
    undoAction_->setEnabled(h.undoMenu);
    redoAction_->setEnabled(h.redoMenu);
    // The history holds separate flags for the menu items and for the buttons of the view panel,
    // so the two pairs can differ.
    viewPanel_->setHistoryButtons(h.undoButton, h.redoButton);
    undoAction_->setText(QString::fromStdString(h.undoCaption));
    redoAction_->setText(QString::fromStdString(h.redoCaption));
}

void MainWindow::layersChanged() { view_->imageChanged(); }
void MainWindow::requestRepaint() {
    // A cancel repaints the base copy in place, which may have another size than what it replaces.
    view_->imageChanged();
    updateSizeTexts();
}
void MainWindow::requestFit() { fitToWindow(); }
void MainWindow::editorPreviewRefresh() { editorPage_->refreshPreview(); }
void MainWindow::requestScrollOnlyMouse() { view_->setMouseMode(ImageView::MouseMode::Scroll); }

void MainWindow::updateSizeTexts() {
    // Until a photo is opened the view is empty, and the size of the placeholder picture is not
    // worth showing.
    if (view_->isEmptyPicture()) return;
    const vx::Image& p = doc_.workingImage();
    sizeText_->setText(QStringLiteral("%1 x %2").arg(p.width()).arg(p.height()));
    zoomText_->setText(QStringLiteral("Scale: %1%").arg(vx::Round(view_->zoom())));
}

void MainWindow::onViewChanged() {
    updateSizeTexts();
    // The slider shows whole percents and the view follows it.
    const int pos = std::clamp<int>(int(vx::Round(view_->zoom())), vx::app::kMinZoom, vx::app::kMaxZoom);
    viewPanel_->showZoom(pos);
    if (view_->zoom() != pos) view_->setZoom(pos);
}

// ---- modes -----------------------------------------------------------------------------------

void MainWindow::setMode(Mode m) {
    // Records the mode and tells the document whether the editor is active, nothing more. Pages
    // and the card panel follow in modeChangeStep, which onOpened and processingChoice call next.
    mode_ = m;
    doc_.setEditorActive(m == Mode::Edit);
}

void MainWindow::showPage(PanelPage page) {
    pages_->setCurrentIndex(static_cast<int>(page));
    // The texture picker's "ANO" borders the picture at once only while the decoration pages show.
    borderPage_->setDecorationModeActive(page == PanelPage::Decoration);
    // The card panel belongs to the decoration pages: another page leaves the view to itself.
    if (page != PanelPage::Decoration) cardsPanel_->hide();
}

void MainWindow::switchMode(WorkButton button) {
    showPage(vx::app::pageOf(button));
    // The document settles what the old page left before the new page starts on it, so enterEditor
    // and enterEffects must come later. mode_ is not set here: the work buttons change the page,
    // not the mode.
    doc_.settleOnModeChange();
    view_->removeSelection();
    if (button == WorkButton::Editor) {
        hintText_->setText(QStringLiteral("Photo Editing"));
        editorPage_->enterEditor();
    } else if (button == WorkButton::Effects) {
        effectsPage_->enterEffects();
    } else if (button == WorkButton::Decoration && !decorationOpened_) {
        // The frame templates have no tab: the decoration mode opens on them the first time.
        decorationOpened_ = true;
        // Set by hand, since decorPageChanged is not called on this path. Later visits skip this
        // branch and find the panel on the page it was left on.
        decorPage_ = 0;
        decorationPanel_->showPageQuietly(0);
    }
}

void MainWindow::goToEffectCategory(int menuItem) { showEffectCategory(vx::app::effectCategoryForMenuItem(menuItem)); }

void MainWindow::showCatalogue() { catalogue_->exec(); }

void MainWindow::showEffectCategory(int category) {
    // Checking the button from code does not count as a click, so the page is switched explicitly
    // below. showMontage and goToDecorPage do the same.
    effectsButton_->setChecked(true);
    showPage(PanelPage::Effects);
    effectsPage_->showCategory(category);  // commits and rebuilds
}

void MainWindow::showMontage() {
    montageButton_->setChecked(true);
    showPage(PanelPage::Montage);
    // A montage run starts from the base copy, so the present picture has to become the base
    // first.
    doc_.commitToBase();
}

void MainWindow::goToDecorPage(int page) {
    decorationButton_->setChecked(true);
    showPage(PanelPage::Decoration);
    decorationPanel_->showPageQuietly(page);
    decorPageChanged(page);
}

void MainWindow::decorPageChanged(int page) {
    decorPage_ = page;
    // Captions not yet burnt in are a preview too: leaving their page drops them.
    view_->clearObjects();
    // The order matters: a preview still pending must be discarded before the commit, or it would
    // end up in the base picture.
    if (doc_.previewPending()) doc_.discardPreview();
    doc_.commitToBase();
    // A page without a hint has an empty text, and the status bar then keeps what it shows.
    if (const char* hint = vx::app::decorationPageHint(page); *hint) hintText_->setText(QString::fromUtf8(hint));
}

void MainWindow::modeChangeStep() {
    // Empty for modes without a decoration page; the decoration panel then stays on its present
    // page.
    if (const auto page = vx::app::decorationPageForMode(mode_)) {
        decorPage_ = *page;
        decorationPanel_->showPageQuietly(*page);
    }
    view_->clearObjects();
    doc_.modeChangeStep();
    if (mode_ == Mode::Captions) captionPage_->repaintFontBox();
    // This step only shows the card panel. Hiding it is left to showPage and onOpened.
    if (vx::app::showsCardPanel(mode_)) {
        cardsPanel_->show();
        cardsPanel_->raise();
    }
    if (mode_ == Mode::Effects) view_->setFocus();
}

void MainWindow::showProcessingChoice() { choiceDialog_->exec(); }

void MainWindow::processingChoice() {
    choiceTimer_->stop();
    const int cell = choiceDialog_->selectedCell();
    // Auto-enhance is a single action and not a mode, so mode_ stays as it was and modeChangeStep
    // is skipped.
    if (cell == vx::app::kAutoEnhanceChoiceCell) {
        imageActions_->autoEnhance();
        return;
    }
    // A cell that stands for no mode leaves mode_ alone, and the step below then runs for the
    // current mode.
    if (const auto mode = vx::app::modeForChoiceCell(cell)) setMode(*mode);
    modeChangeStep();
}

void MainWindow::onDeleteKey() {
    // Delete removes the current clip while clip art is being placed.
    // The clip-art page reached from the menu counts too: the clips on the view are the same.
    const bool clipPageShown = pages_->currentIndex() == static_cast<int>(PanelPage::Decoration) && decorPage_ == 4;
    if (mode_ == Mode::ClipArt || clipPageShown) clipArtPage_->deleteCurrentClip();
}

// ---- history and clipboard ------------------------------------------------------------------------

void MainWindow::undo() { doc_.undo(); }
void MainWindow::redo() { doc_.redo(); }

void MainWindow::restoreSource() {
    try {
        // The file is read on a worker; the document then changes in one step.
        if (doc_.sourcePath().empty()) {
            doc_.restoreSource();
        } else {
            // The path is copied into the lambda, so the reading does not touch doc_. If it fails
            // with an exception, restoreSourceWith is not reached and the document stays as it
            // was.
            auto [picture, meta] = backgroundWork().run([file = doc_.sourcePath()](vx::effects::Progress* progress) {
                vx::document::PictureMeta m;
                vx::Image img = vx::document::readImage(file, &m, progress);
                return std::pair<vx::Image, vx::document::PictureMeta>(std::move(img), std::move(m));
            });
            doc_.restoreSourceWith(std::move(picture), std::move(meta));
        }
    } catch (const std::exception& e) {
        prompts().error(this, QStringLiteral("Vexlane"), QString::fromLocal8Bit(e.what()));
    }
    view_->setMouseMode(ImageView::MouseMode::Scroll);
}

void MainWindow::copyToClipboard() {
    auto* mime = new QMimeData;
    mime->setImageData(toQImage(doc_.workingImage()));
    // The clipboard takes ownership of mime, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// ---- view --------------------------------------------------------------------------------------

void MainWindow::zoom100() { view_->setZoom(100); }

void MainWindow::fitToWindow() {
    const vx::Image& p = doc_.workingImage();
    const QSize c = view_->clientSize();
    view_->setZoom(vx::app::fitZoom(p.width(), p.height(), c.width(), c.height()));
    // Called directly so that the fitted zoom, which is seldom a whole percent, is rounded and
    // shown on the slider at once.
    onViewChanged();
}

void MainWindow::fullScreen() {
    fullScreen_->setBackground(view_->background());
    fullScreen_->showPicture(toQImage(doc_.workingImage()));
}

void MainWindow::chooseBackground() {
    const QColor c = prompts().colour(this, view_->background());
    // An invalid colour means that none was picked; the old background stays.
    if (!c.isValid()) return;
    view_->setBackground(c);
    // The view and the document each keep a background colour, so both are set together.
    doc_.setBackground(vx::rgb(c.red(), c.green(), c.blue()));
}

void MainWindow::setSkinsOn(bool on) {
    skinsOn_ = on;
    skinsOnAction_->setChecked(on);
    skinsOffAction_->setChecked(!on);
    if (on) openPage_->alignModeButtons(true);
    applySkin(skinsOn_, skin_);
}

void MainWindow::chooseSkin(const QString& name) {
    skin_ = name;
    // The items are matched by their text, so the menu text must stay identical to the skin name.
    for (QAction* a : skinItems_->actions()) a->setChecked(a->text() == name);
    applySkin(skinsOn_, skin_);
}

void MainWindow::setPanelLeft(bool left) {
    panelLeft_ = left;
    (left ? panelLeftAction_ : panelRightAction_)->setChecked(true);
    // A box layout shows its widgets in the order they were added, so changing sides means taking
    // both out and adding them again. The stretch of 1 has to be repeated, or the picture area
    // would no longer take the spare width.
    centralLayout_->removeWidget(panel_);
    centralLayout_->removeWidget(imageArea_);
    if (left) {
        centralLayout_->addWidget(panel_);
        centralLayout_->addWidget(imageArea_, 1);
    } else {
        centralLayout_->addWidget(imageArea_, 1);
        centralLayout_->addWidget(panel_);
    }
}

void MainWindow::setViewPanelUnder(bool under) {
    viewPanelUnder_ = under;
    imageLayout_->removeWidget(viewPanel_);
    // After the removal the view is the only item left, so index 1 puts the panel below it and
    // index 0 above.
    imageLayout_->insertWidget(under ? 1 : 0, viewPanel_);
    viewPanel_->setPlacedUnder(under);
}

// ---- help --------------------------------------------------------------------------------------

void MainWindow::showAbout() {
    // move() sets the top-left corner, so half the box is subtracted from the screen's centre:
    // with the centre at x = 960, a box 400 wide starts at 761.
    aboutDialog_->move(screen() ? screen()->availableGeometry().center() - aboutDialog_->rect().center() : QPoint());
    aboutDialog_->exec();
}

void MainWindow::openHelp() {
    // The help ships as a page any browser opens; a Help.chm beside the program is the fallback.
    const QString html = QString::fromStdString(vx::programPath("Help.html"));
    prompts().openExternal(QFileInfo(html).isFile() ? html : QString::fromStdString(vx::programPath("Help.chm")));
}

void MainWindow::openWebPage(int which) {
    // 0 opens the samples page, any other number the product page.
    prompts().openExternal(QString::fromLatin1(which == 0 ? kSamplesUrl : kProductUrl));
}

}  // namespace vx::ui
