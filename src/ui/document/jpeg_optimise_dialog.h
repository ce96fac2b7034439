#pragma once
// `JpegOptimiseDialog`: compare the picture with a JPEG-compressed copy and save that copy.
// The copy is compressed in memory, so nothing is written beside the program.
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
    /// Copy `picture` into `SR`, write the source size, compress, then show modally.
    void showFor(const vx::Image& picture);
    /// Load the source without showing (the showing steps 1-3).
    void prepare(const vx::Image& picture);
    /// "Náhled": compress `SR`'s picture with the three controls and show the result in `DS`.
    void compress();
    /// "Ukládání": choose a name, write the JPEG, close.
    void saveClick();
    vx::document::JpegParams params() const;

    QLabel* Label1 = nullptr;  // "Zdroj obrázku"
    QLabel* Label2 = nullptr;  // "JPEG obrázek"
    FitImageView* SR = nullptr;
    FitImageView* DS = nullptr;
    QLabel* Source = nullptr;
    QLabel* Dest = nullptr;
    QLabel* Label3 = nullptr;  // "Kvalita obrázku"
    QSlider* Compress = nullptr;
    QLabel* Label4 = nullptr;  // "Úroveň vyhlazení"
    QSlider* Smooth = nullptr;
    QCheckBox* Optimal = nullptr;
    QPushButton* sButton1 = nullptr;  // "Náhled"
    QPushButton* sButton2 = nullptr;  // "Ukládání"
    QPushButton* sButton3 = nullptr;  // "Zavřít"
    QStatusBar* sStatusBar1 = nullptr;

    const vx::Image& source() const { return source_; }
    const vx::Image& compressed() const { return compressed_; }

private:
    vx::Image source_;      // `SR`'s picture
    vx::Image compressed_;  // `DS`'s picture
};

}  // namespace vx::ui
