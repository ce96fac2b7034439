#pragma once
// The resize dialog ("Změna velikosti"): the new width and height, linked by the picture's
// proportion while "keep ratio" is checked, the resampling filter, and "ANO", which resizes the
// working image as one undo step. The filter and the ratio check keep their values between
// openings.
#include <QDialog>

#include "core/document/document.h"
#include "core/editor/resize.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vx::ui {

class ResizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResizeDialog(vx::document::Document& doc, QWidget* parent = nullptr);

    /// Every activation: the fields take layer 0's size and the proportion is measured again.
    void activate();
    /// "ANO": resize (always one undo step), then close with OK; a refused size is reported and
    /// the dialog stays open.
    void pressOk();
    const vx::editor::ResizeSettings& settings() const { return s_; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void onWidth(int v);
    void onHeight(int v);
    void showFields();

    QSpinBox* widthBox_ = nullptr;         // DW
    QSpinBox* heightBox_ = nullptr;        // DH
    QComboBox* filterList_ = nullptr;      // ResFilter
    QCheckBox* keepRatioCheck_ = nullptr;  // Ratio
    QPushButton* okButton_ = nullptr;      // sButton1, "ANO"
    QPushButton* cancelButton_ = nullptr;  // sButton2, "Zrušit"
    QLabel* busyLabel_ = nullptr;          // Waita

    vx::document::Document& doc_;
    vx::editor::ResizeSettings s_;
    bool linking_ = false;  // one field is being set from the other: no echo back
};

}  // namespace vx::ui
