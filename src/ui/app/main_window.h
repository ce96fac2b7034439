#pragma once
// The main window: menus, tool bar, the main view with its view panel, the right-hand panel of
// pages, the status bar and the switching between working modes. It holds no pixel work and no
// page's controls: each page and dialog is its own class, and the window connects them to the
// document.
#include <QMainWindow>
#include <QString>
#include <memory>

#include "core/app/modes.h"
#include "core/document/document.h"
#include "core/document/recent_list.h"
#include "core/document/settings.h"
#include "core/effects/progress.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace vx::ui {

class AboutDialog;
class AccentControls;
class BorderPage;
class CaptionPage;
class ClipArtPage;
class AutoEnhanceDialog;
class CardsPanel;
class DecorationPanel;
class DocumentFiles;
class EditorPage;
class EffectCatalogueDialog;
class EffectsPage;
class FrameGeneratorPage;
class FullScreenPreview;
class ImageMenuActions;
class ImageView;
class MaskPage;
class MontageMixPage;
class MontagePanel;
class OpenPage;
class ProcessingChoiceDialog;
class ResizeDialog;
class TemplateComposer;
class TexturePickerDialog;
class ViewPanel;

class MainWindow : public QMainWindow, public vx::document::DocumentObserver {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    vx::document::Document& document() { return doc_; }
    const vx::document::RecentList& recentList() const { return recent_; }
    /// Opening, saving, export and printing.
    DocumentFiles& files() { return *files_; }
    /// A picture to open once the start-up timer has shown the window (the command line).
    void setStartupFile(const QString& path) { startupFile_ = path; }

    // ---- commands of the menus, the tool bar and the panels ----------------------------------
    /// The Open page with the recent photos, as the "Otevřít" tool button shows it.
    void showOpenPage();
    /// Opens the photo selected on the Open page; false when none is selected or it cannot be read.
    bool openSelectedRecent();
    /// One of the four work buttons: settle the document, show its page, then what the mode needs.
    void switchMode(vx::app::WorkButton button);
    /// Menu "Efekty": item 0..6 ("Základní" ... "Příroda").
    void goToEffectCategory(int menuItem);
    /// The effect catalogue, and what its buttons do: a category of the effects page, or the montage.
    void showCatalogue();
    void showEffectCategory(int category);
    void showMontage();
    /// Menu "Dekorace": page 1..5.
    void goToDecorPage(int page);
    /// What every change of the decoration page does: a pending preview dropped, the working image
    /// committed, the page's hint in the status bar.
    void decorPageChanged(int page);
    /// The template galleries of the montage and decoration pages, filled once the window is shown.
    void fillTemplateGalleries();
    /// After an opening and after a processing choice: the decoration page of the mode, a pending
    /// preview dropped, the working image committed.
    void modeChangeStep();
    void showProcessingChoice();
    /// What the processing-choice timer does with the dialog's selected cell.
    void processingChoice();
    void showAbout();
    void openHelp();
    void openWebPage(int which);  ///< 0 effect samples, 1 the product page
    void undo();
    void redo();
    void restoreSource();
    void copyToClipboard();
    void zoom100();
    /// The fit rule on the main view.
    void fitToWindow();
    void fullScreen();
    void chooseBackground();
    void setSkinsOn(bool on);
    void chooseSkin(const QString& name);
    void setPanelLeft(bool left);
    void setViewPanelUnder(bool under);
    /// Conf.ini and Recent.lst, as written after the close query agreed.
    void saveSettingsAndRecent();
    /// The enable rule run when a menu opens: the image, effect and decoration items and the zoom
    /// items need a picture wider than 2 pixels.
    void updateMenuEnabling();

    // ---- state -------------------------------------------------------------------------------
    vx::app::Mode mode() const { return mode_; }
    void setMode(vx::app::Mode m);
    /// Long work reports its progress to the status bar's bar; input is blocked meanwhile.
    vx::effects::Progress* progress() { return progress_.get(); }
    int effectCategory() const { return effectCategory_; }
    int decorPage() const { return decorPage_; }
    CardsPanel* cardsPanel() const { return cardsPanel_; }
    MontagePanel* montagePanel() const { return montagePanel_; }
    DecorationPanel* decorationPanel() const { return decorationPanel_; }
    bool skinsOn() const { return skinsOn_; }
    QString skinName() const { return skin_; }
    bool panelLeft() const { return panelLeft_; }
    bool viewPanelUnder() const { return viewPanelUnder_; }

protected:
    // DocumentObserver
    void imageChanged() override;
    void historyChanged() override;
    void layersChanged() override;
    void requestRepaint() override;
    void requestFit() override;
    void requestScrollOnlyMouse() override;
    void editorPreviewRefresh() override;

    void closeEvent(QCloseEvent*) override;
    void showEvent(QShowEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void buildToolBar();
    void buildPanel(QWidget* central);
    void buildImageArea(QWidget* central);
    void buildStatusBar();
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildImageMenu();
    void buildEffectsMenu();
    void buildDecorationMenu();
    void buildViewMenu();
    void buildHelpMenu();
    void createDialogs();
    void connectEffectsPage();
    void connectDecorationPages();
    void applySettings(const vx::document::Settings& s);
    void onStartupTimer();
    void onOpened(const QString& path);
    void onViewChanged();
    void onDeleteKey();
    void showPage(vx::app::PanelPage page);
    void updateSizeTexts();

    vx::document::Document doc_;
    vx::document::RecentList recent_;
    vx::app::Mode mode_ = vx::app::Mode::Browse;
    std::unique_ptr<vx::effects::Progress> progress_;
    QString startupFile_;
    QString skin_;
    bool skinsOn_ = true;
    bool panelLeft_ = false;
    bool viewPanelUnder_ = true;
    bool maximizeOnShow_ = false;
    bool activated_ = false;
    bool decorationOpened_ = false;  // the decoration mode was opened once
    int effectCategory_ = 0;
    int decorPage_ = 0;

    // Controls, with their object names.
    QToolButton* openButton_ = nullptr;        // OpenBT
    QToolButton* editorButton_ = nullptr;      // EBT
    QToolButton* effectsButton_ = nullptr;     // FBT
    QToolButton* montageButton_ = nullptr;     // MBT
    QToolButton* decorationButton_ = nullptr;  // DBT
    QButtonGroup* modeButtons_ = nullptr;      // ModeGroup
    QFrame* panel_ = nullptr;                  // sPanel2
    QTabWidget* pages_ = nullptr;              // MegaTab
    OpenPage* openPage_ = nullptr;             // OpenPage
    EditorPage* editorPage_ = nullptr;         // EditorPage
    EffectsPage* effectsPage_ = nullptr;       // EffectsPage
    MontagePanel* montagePanel_ = nullptr;     // MontagePanel
    DecorationPanel* decorationPanel_ = nullptr;  // DecorationPanel
    CardsPanel* cardsPanel_ = nullptr;         // CardsPanel
    MontageMixPage* mixPage_ = nullptr;
    FrameGeneratorPage* frameGeneratorPage_ = nullptr;
    MaskPage* maskPage_ = nullptr;
    BorderPage* borderPage_ = nullptr;
    ClipArtPage* clipArtPage_ = nullptr;
    CaptionPage* captionPage_ = nullptr;
    AccentControls* accentControls_ = nullptr;
    TemplateComposer* templates_ = nullptr;
    QWidget* imageArea_ = nullptr;             // ImageArea
    ImageView* view_ = nullptr;                // Imaga
    ViewPanel* viewPanel_ = nullptr;           // ViewPana
    QHBoxLayout* centralLayout_ = nullptr;
    QVBoxLayout* imageLayout_ = nullptr;
    QStatusBar* statusBar_ = nullptr;          // Stata
    QLabel* hintText_ = nullptr;               // StatusPanel0
    QLabel* sizeText_ = nullptr;               // StatusPanel1
    QLabel* zoomText_ = nullptr;               // StatusPanel2
    QProgressBar* progressBar_ = nullptr;      // WAIT
    QTimer* startupTimer_ = nullptr;           // Tima
    QTimer* choiceTimer_ = nullptr;            // MyProca

    QMenu* imageMenu_ = nullptr;               // MImage
    QMenu* effectsMenu_ = nullptr;             // MEffects
    QMenu* decorationMenu_ = nullptr;          // MDecor
    QMenu* viewMenu_ = nullptr;                // MView
    QMenu* skinMenu_ = nullptr;                // MSkins
    QAction* undoAction_ = nullptr;            // MUndo
    QAction* redoAction_ = nullptr;            // MRedo
    QAction* zoom100Action_ = nullptr;         // MZoom100
    QAction* fitAction_ = nullptr;             // MFit
    QAction* fullScreenAction_ = nullptr;      // MFullScreen
    QAction* zoomSeparator_ = nullptr;         // MViewSep
    QAction* skinsOnAction_ = nullptr;         // MSkinOn
    QAction* skinsOffAction_ = nullptr;        // MSkinOff
    QAction* panelRightAction_ = nullptr;      // MPanelRight
    QAction* panelLeftAction_ = nullptr;       // MPanelLeft
    QActionGroup* skinItems_ = nullptr;        // SkinItems

    DocumentFiles* files_ = nullptr;
    ResizeDialog* resizeDialog_ = nullptr;
    AboutDialog* aboutDialog_ = nullptr;
    AutoEnhanceDialog* enhanceDialog_ = nullptr;
    ImageMenuActions* imageActions_ = nullptr;
    ProcessingChoiceDialog* choiceDialog_ = nullptr;
    FullScreenPreview* fullScreen_ = nullptr;
    EffectCatalogueDialog* catalogue_ = nullptr;
    TexturePickerDialog* texturePicker_ = nullptr;
};

}  // namespace vx::ui
