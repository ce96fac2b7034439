#pragma once
// "Optimalizovat JPEG": the picture beside a JPEG-compressed copy of it, the three JPEG settings,
// and saving that copy. The copy is compressed in memory: no temporary file is written.
#include <QDialog>

#include "core/base/image.h"
#include "core/document/picture_io.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QStatusBar;

namespace vx::ui {

class FitImageView;

class JpegOptimiseDialog : public QDialog {
    Q_OBJECT
public:
    explicit JpegOptimiseDialog(QWidget* parent = nullptr);
    /// Load `picture` as the source, write its size, compress it, then show modally.
    void showFor(const vx::Image& picture);
    /// Everything showFor does before it shows.
    void prepare(const vx::Image& picture);
    /// "Náhled": compress the source with the three controls and show the result on the right.
    void compress();
    /// "Ukládání": choose a name, write the JPEG, close.
    void saveClick();
    vx::document::JpegParams params() const;

    const vx::Image& source() const { return source_; }
    const vx::Image& compressed() const { return compressed_; }

private:
    QLabel* sourceCaption_ = nullptr;         // Label1, "Zdroj obrázku"
    QLabel* compressedCaption_ = nullptr;     // Label2, "JPEG obrázek"
    FitImageView* sourceView_ = nullptr;      // SR
    FitImageView* compressedView_ = nullptr;  // DS
    QLabel* sourceSizeLabel_ = nullptr;       // Source
    QLabel* compressedSizeLabel_ = nullptr;   // Dest
    QLabel* qualityCaption_ = nullptr;        // Label3, "Kvalita obrázku"
    QSlider* qualitySlider_ = nullptr;        // Compress
    QLabel* smoothingCaption_ = nullptr;      // Label4, "Úroveň vyhlazení"
    QSlider* smoothingSlider_ = nullptr;      // Smooth
    QCheckBox* optimalCheck_ = nullptr;       // Optimal
    QPushButton* previewButton_ = nullptr;    // sButton1, "Náhled"
    QPushButton* saveButton_ = nullptr;       // sButton2, "Ukládání"
    QPushButton* closeButton_ = nullptr;      // sButton3, "Zavřít"
    QStatusBar* statusBar_ = nullptr;         // sStatusBar1

    vx::Image source_;      // shown on the left
    vx::Image compressed_;  // shown on the right, as the file will hold it
};

}  // namespace vx::ui
