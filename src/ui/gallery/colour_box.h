#pragma once
// A small drop-down of colours: the sixteen standard colours and four extended ones, each with its
// swatch and name, and a last entry "Vlastní..." that asks the colour dialog of the prompts table.
#include <QColor>
#include <QComboBox>

namespace vx::ui {

class ColourBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColourBox(QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    /// Shows `c`: its named entry, or the custom entry carrying it. Reports nothing.
    void setColour(const QColor& c);
    /// Index of the custom entry (the last one).
    int customIndex() const { return count() - 1; }

signals:
    /// The user chose a colour: a named one, or one from the colour dialog (a cancelled dialog
    /// leaves the box as it was and reports nothing).
    void colourChosen(const QColor& c);

private:
    void choose(int index);
    void showCustom(const QColor& c);

    QColor colour_;
    int shownIndex_ = -1;  // the entry showing colour_, to go back to when the dialog is cancelled
};

}  // namespace vx::ui
