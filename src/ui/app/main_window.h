#pragma once
// `MainWindow`: the main window. Tool bar, the right-hand page control `MegaTab`, the main view
// `Imaga` with its view panel, the menu, the status bar `Stata`, mode switching, opening, saving,
// export, printing, settings and the recent-file list. The pixels are the Document's.
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/document/recent_list.h"
#include "core/document/settings.h"
#include "core/effects/progress.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace vx::ui {

class ImageView;
class LinkLabel;
class ThumbGrid;
class AboutDialog;
class EditorPage;
class ImageMenuActions;
class AutoEnhanceDialog;
class ResizeDialog;
class FullScreenPreview;
class JpegQualityDialog;
class JpegOptimiseDialog;
class ProcessingChoiceDialog;

class MainWindow : public QMainWindow, public vx::document::DocumentObserver {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    vx::document::Document& document() { return doc_; }
    const vx::document::RecentList& recentList() const { return recent_; }
    /// A picture to open once the start-up timer has shown the window (the command line).
    void setStartupFile(const QString& path) { startupFile_ = path; }

    // ---- commands (menu items, buttons) ------------------------------------------------------
    /// Opening with the dialog; a cancelled dialog changes nothing.
    void openWithDialog();
    /// The steps of opening with the dialog for a chosen file (drop, command line). False when the
    /// file could not be read (the document, history and recent list stay as they were).
    bool openFile(const QString& path);
    /// Opening from the recent-photo grid (the selected cell).
    bool openSelectedRecent();
    /// Save: true only when the picture was written.
    bool save();
    /// Select a format's entry in the save dialog ("BMP", "JPEG", "PNG", "GIF", "TIFF"), then Save.
    bool exportAs(const QString& format);
    void optimiseJpeg();
    void print();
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
    void showOpenPage();
    /// The four mode buttons: 0 editor, 1 effects, 2 montage, 3 decoration.
    void switchMode(int which);
    /// Menu "Efekty": category by its menu position 0..6 ("Základní" ... "Příroda").
    void goToEffectCategory(int menuItem);
    /// Menu "Dekorace": page 1..5.
    void goToDecorPage(int page);
    /// The mode-change step for the current mode index.
    void modeChangeStep();
    void showProcessingChoice();
    /// What the processing-choice timer does with the dialog's selected cell.
    void processingChoice();
    void showAbout();
    void openHelp();
    void openWebPage(int which);  ///< 0 effect samples, 1 the product page
    /// Close query: true when the window may close.
    bool closeQuery();
    /// Conf.ini and Recent.lst, as written after the close query agreed.
    void saveSettingsAndRecent();
    /// Rebuild the recent-photo grid from the list.
    void rebuildRecentGrid();
    /// The enable rule run when a menu opens (public for the key-only paths and tests).
    void updateMenuEnabling();

    /// Progress of long work on `WAIT`; input is blocked while it runs.
    vx::effects::Progress* progress();
    int modeIndex() const;
    void setModeIndex(int i);
    QString saveFilter() const { return saveFilter_; }
    QStringList saveFilters() const;
    QStringList openFilters() const;
    vx::document::JpegParams jpegParams() const { return jpeg_; }
    int effectCategory() const { return effectCategory_; }
    int decorPage() const { return decorPage_; }

    // ---- controls (each one's name is also its object name) -----------------------------------
    QToolBar* ToolBar = nullptr;
    QToolButton* OpenBT = nullptr;
    QToolButton* SaveBT = nullptr;
    QToolButton* BrowseBT = nullptr;
    QToolButton* PreviewBT = nullptr;
    QToolButton* PrintBT = nullptr;
    QToolButton* EBT = nullptr;
    QToolButton* FBT = nullptr;
    QToolButton* MBT = nullptr;
    QToolButton* DBT = nullptr;
    QToolButton* HelpBT = nullptr;
    QButtonGroup* ModeGroup = nullptr;

    QFrame* sPanel2 = nullptr;
    QTabWidget* MegaTab = nullptr;
    QLabel* OpenHeader = nullptr;
    LinkLabel* OpenNewLink = nullptr;
    LinkLabel* OpenHelpLink = nullptr;
    LinkLabel* WebLink = nullptr;
    QLabel* RecentLabel = nullptr;
    ThumbGrid* RecentPhoto = nullptr;
    QPushButton* OpenSelected = nullptr;
    QGroupBox* MainModa = nullptr;
    QPushButton* ModaEditor = nullptr;
    QPushButton* ModaEffects = nullptr;
    QPushButton* ModaMontage = nullptr;
    QPushButton* ModaDecor = nullptr;
    QComboBox* Moda = nullptr;

    QWidget* ImageArea = nullptr;
    ImageView* Imaga = nullptr;
    QFrame* ViewPana = nullptr;
    QLabel* DetailsLabel = nullptr;
    QSlider* ISC = nullptr;
    QPushButton* FitBT = nullptr;
    QPushButton* ZoomBT = nullptr;
    QPushButton* UndoBT = nullptr;
    QPushButton* RedoBT = nullptr;
    QPushButton* UpBT = nullptr;    // "Nahoru"
    QPushButton* DownBT = nullptr;  // "Dolů"

    QStatusBar* Stata = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QProgressBar* WAIT = nullptr;

    QTimer* Tima = nullptr;
    QTimer* MyProca = nullptr;
    QComboBox* SKS = nullptr;

    // Menu.
    QMenu* MFile = nullptr;
    QMenu* MEdit = nullptr;
    QMenu* MImage = nullptr;
    QMenu* MEffects = nullptr;
    QMenu* MDecor = nullptr;
    QMenu* MView = nullptr;
    QMenu* MHelpMenu = nullptr;
    QMenu* MExport = nullptr;
    QMenu* MSkins = nullptr;
    QAction* MOpen = nullptr;
    QAction* MChoose = nullptr;
    QAction* MSave = nullptr;
    QAction* MOptimize = nullptr;
    QAction* MPrint = nullptr;
    QAction* MExit = nullptr;
    QAction* MUndo = nullptr;
    QAction* MRedo = nullptr;
    QAction* MRestore = nullptr;
    QAction* MCopy = nullptr;
    QAction* MZoom100 = nullptr;
    QAction* MFit = nullptr;
    QAction* MFullScreen = nullptr;
    QAction* MViewSep = nullptr;
    QAction* MBackground = nullptr;
    QAction* MSkinOn = nullptr;
    QAction* MSkinOff = nullptr;
    QAction* MPanelRight = nullptr;
    QAction* MPanelLeft = nullptr;
    QActionGroup* SkinItems = nullptr;

    // Dialogs, created once in the start-up order.
    ResizeDialog* Siza = nullptr;
    JpegOptimiseDialog* VisualJPEG = nullptr;
    AboutDialog* About = nullptr;
    AutoEnhanceDialog* ENH = nullptr;
    ImageMenuActions* ImageActions = nullptr;
    /// Page 1 of `MegaTab`, the photo editor.
    EditorPage* Editor = nullptr;
    ProcessingChoiceDialog* WhatDo = nullptr;
    JpegQualityDialog* JpegSimple = nullptr;
    FullScreenPreview* FullSC = nullptr;

    /// The skin folder, `Skins` in the program folder.
    QString skinFolder() const;
    bool skinsOn() const { return skinsOn_; }
    QString skinName() const { return skin_; }
    bool panelLeft() const { return panelLeft_; }
    bool viewPanelUnder() const { return viewPanelUnder_; }

signals:
    /// Hooks for the pages of the later modes.
    void editorEntered();
    void effectsEntered();
    void effectCategoryRequested(int page);
    void autoEnhanceRequested();
    void catalogueRequested();
    /// Undo, Redo, Restore source and the image commands in mode 1.
    void editorPreviewRefreshRequested();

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
    void buildMenu();
    void buildToolBar();
    void buildOpenPage(QWidget* page);
    void buildImageArea();
    void buildStatusBar();
    void buildSkinMenu();
    void applySettings(const vx::document::Settings& s);
    void onViewChanged();
    void onStartupTimer();
    void activateSteps();
    void afterOpen(const QString& path);
    void updateSizeTexts();
    void updateModePanelWidths();
    void applySkin();
    void deleteKeyOnView();
    void showError(const std::exception& e);

    vx::document::Document doc_;
    vx::document::RecentList recent_;
    vx::document::JpegParams jpeg_;
    std::unique_ptr<vx::effects::Progress> progress_;
    QString saveFilter_;
    QString saveName_;
    QString openFilter_;
    QString startupFile_;
    QString skin_;
    bool skinsOn_ = true;
    bool panelLeft_ = false;
    bool viewPanelUnder_ = true;
    bool keepProportions_ = true;
    bool maximizeOnShow_ = false;
    bool activated_ = false;
    int effectCategory_ = 0;
    int decorPage_ = 0;
    QHBoxLayout* centralLayout_ = nullptr;
    QVBoxLayout* imageLayout_ = nullptr;
};

}  // namespace vx::ui
