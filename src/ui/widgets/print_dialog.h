#pragma once
// The print dialog "Print": margins, nine positions, size modes, gamma, units and a live page
// preview; prints one picture through Qt's print support (a PDF file when the printer says so).
#include <QDialog>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vx::ui {

enum class PrintSize { Normal = 0, FitPage = 1, StretchPage = 2, Prescribed = 3 };

struct PrintLayout {
    double top = 1, left = 1, right = 1, bottom = 1;  ///< margins, inches
    int position = 4;                                 ///< 0..8, row-major: 0 top-left, 4 centre, 8 bottom-right
    PrintSize size = PrintSize::FitPage;
    double width = 6, height = 4;                     ///< prescribed size, inches
    double gamma = 1;
};

/// Where the picture lands on a page of `page` inches, for a picture of `pixels` at `dpi` (the
/// size "Normální" prints at). Result in inches from the page's top-left corner.
QRectF placePicture(const PrintLayout& l, QSizeF page, QSize pixels, double dpi = 96);

class PagePreview;

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintDialog(QWidget* parent = nullptr);
    ~PrintDialog() override;
    /// The picture to print; the preview shows it at once.
    void setPicture(const QImage& picture);
    void setJobTitle(const QString& title) { jobTitle_ = title; }
    QString jobTitle() const { return jobTitle_; }
    /// Inches (true) or centimetres for every length box.
    void setInches(bool on);
    bool inches() const;
    PrintLayout layoutValues() const;
    /// Print the picture on `printer` with the current values (the painting runs off the GUI
    /// thread); false when nothing was printed, with the reason in printError().
    bool printTo(QPrinter& printer);
    /// Why the last printTo() printed nothing, in Czech for the user; empty after a success.
    QString printError() const { return error_; }
    QPrinter* printer() const { return printer_.get(); }

    QGroupBox* GroupMargins = nullptr;
    QDoubleSpinBox* MarginTop = nullptr;
    QDoubleSpinBox* MarginLeft = nullptr;
    QDoubleSpinBox* MarginRight = nullptr;
    QDoubleSpinBox* MarginBottom = nullptr;
    QGroupBox* GroupPosition = nullptr;
    QButtonGroup* Positions = nullptr;
    QGroupBox* GroupSize = nullptr;
    QComboBox* SizeMode = nullptr;
    QDoubleSpinBox* PrintWidth = nullptr;
    QDoubleSpinBox* PrintHeight = nullptr;
    QGroupBox* GroupGamma = nullptr;
    QDoubleSpinBox* Gamma = nullptr;
    QGroupBox* GroupUnits = nullptr;
    QRadioButton* UnitInches = nullptr;
    QRadioButton* UnitCm = nullptr;
    QGroupBox* GroupPreview = nullptr;
    PagePreview* Preview = nullptr;
    QPushButton* OkButton = nullptr;       // "ANO"
    QPushButton* CancelButton = nullptr;   // "Zrušit"
    QPushButton* SetupButton = nullptr;    // "Nastavení tisku": printer choice, PDF file
    QPushButton* PageSetupButton = nullptr;  // page size, orientation and margins of the printer

private:
    void updatePreview();
    void onSetup();
    void onPageSetup();
    void onPrint();
    double toInches(double v) const;

    QImage picture_;
    QString jobTitle_ = QStringLiteral("Vexlane");
    QString error_;
    std::unique_ptr<QPrinter> printer_;
    bool inches_ = true;
};

}  // namespace vx::ui
