#pragma once
// The collage templates ("Koláž"): a gallery of templates with one photo window each, the preview
// that puts the photo into the window, "Použít" and "Zrušit".
#include <QWidget>

class QPushButton;

namespace vx::ui {

class TemplateComposer;
class ThumbGrid;

class CollagePage : public QWidget {
    Q_OBJECT
public:
    CollagePage(TemplateComposer* composer, QWidget* parent = nullptr);

    /// Fills the gallery from the collage-template folder, first cell selected.
    void fillGallery();
    ThumbGrid* gallery() const { return gallery_; }
    /// The preview of the selected template (also the gallery's double-click).
    void preview();

private:
    TemplateComposer* composer_;
    ThumbGrid* gallery_ = nullptr;          // MV
    QPushButton* previewButton_ = nullptr;  // sButton17
    QPushButton* applyButton_ = nullptr;    // sButton28
    QPushButton* cancelButton_ = nullptr;   // sButton19
};

}  // namespace vx::ui
