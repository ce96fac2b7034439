#pragma once
// `JpegQualityDialog`: the JPEG quality question of Save. Created once, so the last value stays for the
// next save in the same run.
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vx::ui {

class JpegQualityDialog : public QDialog {
    Q_OBJECT
public:
    explicit JpegQualityDialog(QWidget* parent = nullptr);
    /// Show modally; returns `JComp` when it closes, by its button or by the close button alike.
    int ask();

    QLabel* Label1 = nullptr;
    QSpinBox* JComp = nullptr;
    QPushButton* sButton1 = nullptr;

protected:
    void showEvent(QShowEvent*) override;
};

}  // namespace vx::ui
