#pragma once
// The card panel over the top-left corner of the main view: one page of card templates per
// category folder, the preview / apply / cancel buttons, and room for the accent-frame controls.
#include <QFrame>

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace vx::ui {

class TemplateComposer;
class ThumbGrid;

class CardsPanel : public QFrame {
    Q_OBJECT
public:
    CardsPanel(TemplateComposer* composer, QWidget* parent = nullptr);

    /// One page per category folder of the card library (caption = folder name, grid `Im<n>`),
    /// each filled and its first cell selected; the "Универсальные" page is made active when it exists.
    void fillGalleries();
    QTabWidget* categories() const { return categories_; }
    /// The grid of the active category page; null without pages.
    ThumbGrid* activeGrid() const;
    /// The preview of the selected card of the active page (also a double-click on a card).
    void preview();
    /// The holder the accent-frame controls go into (an empty widget until they are put there).
    QWidget* accentArea() const { return accentArea_; }
    /// Puts `controls` into the accent area (the panel takes ownership).
    void setAccentControls(QWidget* controls);

protected:
    void showEvent(QShowEvent* e) override;

private:
    static constexpr int kPanelWidth = 360;
    /// Sizes the panel to what its controls need.
    void fitContents();

    TemplateComposer* composer_;
    QTabWidget* categories_ = nullptr;      // TabCards
    QPushButton* previewButton_ = nullptr;  // SeCard
    QPushButton* applyButton_ = nullptr;    // CardApply
    QPushButton* cancelButton_ = nullptr;   // CardCancel
    QWidget* accentArea_ = nullptr;         // AccentArea
    QVBoxLayout* accentLayout_ = nullptr;
};

}  // namespace vx::ui
