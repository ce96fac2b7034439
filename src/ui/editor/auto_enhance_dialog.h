#pragma once
// The automatic enhancement dialog ("Autom. zlepšení obrázku"): six 200-pixel thumbnails of the
// picture, each with one automatic correction, filled in one after another; "ANO" or a double
// click applies the chosen one to the working image as one undo step.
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

protected:
    void showEvent(QShowEvent*) override;

private:
    ThumbGrid* variantGrid_ = nullptr;    // MV1
    QPushButton* okButton_ = nullptr;     // sButton1, "ANO"
    QPushButton* closeButton_ = nullptr;  // sButton2, "Zavřít"
    QLabel* busyLabel_ = nullptr;         // Waita

    vx::document::Document& doc_;
    std::function<const vx::imageops::Selection*()> scope_;
};

}  // namespace vx::ui
