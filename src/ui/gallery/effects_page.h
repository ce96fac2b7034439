#pragma once
// The "Efekty" page: the effect area and transparency, the seven category pages with their mode
// lists and live thumbnail grids (or settings panels), "ANO", "Zrušit" and "Nastaveni". The
// rules are vx::gallery's; this page turns controls into its calls and shows the cells.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/document/document.h"
#include "core/effects/progress.h"
#include "core/gallery/gallery.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

namespace vx::gallery {
class ThumbnailJob;
struct ReadyCell;
}  // namespace vx::gallery

namespace vx::ui {

class EffectSettingsDialog;
class EffectSettingsPanel;
class ImageView;
class ThumbGrid;

class EffectsPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view, `doc` its document.
    EffectsPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);
    ~EffectsPage() override;

    /// Where full-size applies report their progress (the status bar's bar); may be null.
    void setProgress(vx::effects::Progress* progress);
    /// Used by the pencil panel's "Nahrát texturu".
    void setTextureChooser(std::function<QString()> choose);
    /// The category page shown first (the settings file's), without a rebuild.
    void setInitialCategory(int category);
    int category() const;
    /// Entering the effects mode: rebuild the current category.
    void enterEffects();
    /// The menu "Efekty" and the catalogue: show category `category`, commit, rebuild.
    void showCategory(int category);
    /// The headless gallery state (settings, modes, the grids' cells).
    const vx::gallery::Gallery& gallery() const;
    /// True while thumbnails are still being computed.
    bool rebuilding() const;

signals:
    /// The shown category changed (it is stored in the settings file).
    void categoryChanged(int category);
    /// A message for the status bar (a missing data picture, nothing to apply, ...).
    void message(const QString& text);

private:
    // One rebuild whose cells are being computed; `generation` tells its cells from a newer one's.
    struct Rebuild {
        quint64 generation = 0;
        std::unique_ptr<vx::gallery::ThumbnailJob> job;
    };

    QWidget* buildCategoryPage(int k);
    void syncTabButtons();
    void onTabChanged(int k);
    void onModeChanged(int k, int m);
    void onAreaChanged(int area);
    void onTransparencyToggled(bool on);
    void syncTransparencyControls();
    /// The GUI-thread half of a rebuild has run (the engine's begin...()): show its button and
    /// panel state, and start the cells' job when there are cells to compute.
    void startRebuild(const std::optional<vx::gallery::CellPlan>& plan);
    void cancelRebuild();
    void onCellReady(quint64 generation, const std::shared_ptr<vx::gallery::ReadyCell>& cell);
    void onRebuildFinished(quint64 generation);
    void showPanels(int k);
    /// "ANO", a double click, the settings dialog's "ANO", a panel's double click: apply the
    /// selected variant; while the active grid is still being filled, once it is full.
    void requestApply();
    void apply();
    void onSetup();
    void sayOutcome(const std::string& text);

    QLabel* headerLabel_ = nullptr;            // EffectsHeader, "Efekty a filtry"
    QComboBox* areaList_ = nullptr;            // AreaBox
    QCheckBox* transparencyCheck_ = nullptr;   // OpasCheck, "Průhlednost"
    QSlider* transparencyBar_ = nullptr;       // OpasBar
    QWidget* tabRow_ = nullptr;                // the category tabs, on as many lines as they need
    QButtonGroup* tabButtons_ = nullptr;
    QTabWidget* categoryTabs_ = nullptr;       // MegaTabs (its own tab bar hidden)
    std::array<QComboBox*, vx::gallery::kCategoryCount> modeLists_{};    // ColorModa, SvetoModa, ...
    std::array<ThumbGrid*, vx::gallery::kCategoryCount> grids_{};        // ColorPR, SvetaPR, ...
    std::array<std::vector<EffectSettingsPanel*>, vx::gallery::kCategoryCount> panels_{};  // BlurPana, ...
    QPushButton* applyButton_ = nullptr;       // OkFilter, "ANO"
    QPushButton* undoButton_ = nullptr;        // EffectsUndo, "Zrušit"
    QPushButton* setupButton_ = nullptr;       // ButSetup, "Nastaveni"
    EffectSettingsDialog* settingsDialog_ = nullptr;

    ImageView* view_;
    vx::document::Document& doc_;
    vx::gallery::Gallery gallery_;
    vx::effects::Progress* progress_ = nullptr;
    bool syncing_ = false;  // controls being set from the engine's state: no handlers

    quint64 generation_ = 0;                  // of the newest rebuild begun
    std::optional<vx::gallery::CellPlan> plan_;  // of the rebuild whose cells are coming in
    Rebuild current_;                         // its job, while it runs
    std::vector<Rebuild> cancelled_;          // jobs told to stop, kept until their threads end
    std::optional<int> applyWhenBuilt_;       // the cell an apply asked for during the rebuild
};

}  // namespace vx::ui
