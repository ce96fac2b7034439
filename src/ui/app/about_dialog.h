#pragma once
// `AboutDialog`: the About box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::ui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    QLabel* Icon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};

}  // namespace vx::ui
