#pragma once
// "JPEG komprese": the JPEG quality question of Save. Created once, so the last value stays for
// the next save in the same run.
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vx::ui {

class JpegQualityDialog : public QDialog {
    Q_OBJECT
public:
    explicit JpegQualityDialog(QWidget* parent = nullptr);
    /// Show modally; returns the quality in the box when it closes, by its button or by the
    /// close button alike.
    int ask();

protected:
    void showEvent(QShowEvent*) override;

private:
    QLabel* qualityCaption_ = nullptr;   // Label1, "Kvalita obrázku"
    QSpinBox* qualityBox_ = nullptr;     // JComp
    QPushButton* saveButton_ = nullptr;  // sButton1, "Ukládání"
};

}  // namespace vx::ui
