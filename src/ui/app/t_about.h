/*
 * Declares a dialog whose icon, labels and button are public pointers, null until something
 * assigns them.
 */
#pragma once
// `TAbout`: the About box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::ui {

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);
    QLabel* Icon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};

}  // namespace vx::ui
