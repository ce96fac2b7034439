#pragma once
// "O programu": Vexlane's icon and name, and a few words about it.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::ui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

private:
    QLabel* iconLabel_ = nullptr;         // Icon
    QLabel* productNameLabel_ = nullptr;  // ProductName
    QLabel* descriptionLabel_ = nullptr;  // Comments
    QPushButton* okButton_ = nullptr;     // OKButton, "ANO"
};

}  // namespace vx::ui
