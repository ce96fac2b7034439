#pragma once
// `AutoEnhanceDialog` ("Autom. zlepšení obrázku"): six 200-pixel thumbnails of the picture, each with one
// automatic correction, filled in one after another; "ANO" or a double click applies the chosen
// one to the working image as one undo step.
#include <QDialog>
#include <functional>

#include "core/document/document.h"
#include "core/imageops/selection.h"

class QLabel;
class QPushButton;

namespace vx::ui {

class ThumbGrid;

class AutoEnhanceDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutoEnhanceDialog(vx::document::Document& doc, QWidget* parent = nullptr);

    /// Where the correction is confined to (the editor's crop rectangle while it is open); none
    /// by default.
    void setScopeProvider(std::function<const vx::imageops::Selection*()> scope) { scope_ = std::move(scope); }

    /// Every activation: the thumbnails are built again from the working image.
    void activate();
    /// "ANO": the selected variant on the working image, then close with OK. No thumbnail
    /// selected: nothing.
    void pressOk();

    ThumbGrid* MV1 = nullptr;
    QPushButton* sButton1 = nullptr;  // "ANO"
    QPushButton* sButton2 = nullptr;  // "Zavřít"
    QLabel* Waita = nullptr;

protected:
    void showEvent(QShowEvent*) override;

private:
    vx::document::Document& doc_;
    std::function<const vx::imageops::Selection*()> scope_;
};

}  // namespace vx::ui
