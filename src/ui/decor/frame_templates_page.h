#pragma once
// The frame templates: the decoration page shown when the decoration mode is first opened. A
// gallery of templates, "Pohled" to place the photo under the chosen one, "Použít", "Zrušit" and
// the portrait switch that turns a landscape frame upright.
#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace vx::ui {

class TemplateComposer;
class ThumbGrid;

class FrameTemplatesPage : public QWidget {
    Q_OBJECT
public:
    FrameTemplatesPage(TemplateComposer* composer, QWidget* parent = nullptr);

    /// Fills the gallery from the frame-template folder, first cell selected.
    void fillGallery();
    ThumbGrid* gallery() const { return gallery_; }
    /// The preview of the selected cell (also the gallery's double-click).
    void preview();

private:
    TemplateComposer* composer_;
    ThumbGrid* gallery_ = nullptr;       // MV1
    QPushButton* previewButton_ = nullptr;  // sButton10
    QPushButton* applyButton_ = nullptr;    // sButton11
    QPushButton* cancelButton_ = nullptr;   // sButton2
    QCheckBox* portrait_ = nullptr;         // PortFrame
};

/// Fills a gallery with `paths` and selects the first cell (none when empty).
void fillGrid(ThumbGrid* grid, const std::vector<std::string>& paths);

}  // namespace vx::ui
