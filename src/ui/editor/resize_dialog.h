#pragma once
// `ResizeDialog` ("Změna velikosti"): the new width and height, linked by the picture's proportion while
// `Ratio` is checked, the resampling filter, and "ANO", which resizes the working image as one
// undo step. The filter and `Ratio` keep their values between openings.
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

    QSpinBox* DW = nullptr;
    QSpinBox* DH = nullptr;
    QComboBox* ResFilter = nullptr;
    QCheckBox* Ratio = nullptr;
    QPushButton* sButton1 = nullptr;  // "ANO"
    QPushButton* sButton2 = nullptr;  // "Zrušit"
    QLabel* Waita = nullptr;

protected:
    void showEvent(QShowEvent*) override;

private:
    void onWidth(int v);
    void onHeight(int v);
    void showFields();

    vx::document::Document& doc_;
    vx::editor::ResizeSettings s_;
    bool linking_ = false;  // one field is being set from the other: no echo back
};

}  // namespace vx::ui
