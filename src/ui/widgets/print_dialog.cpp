/*
 * Lets the user place one picture on a page and prints it to a printer or a PDF file. The input
 * controls feed layoutValues, which gives inches whichever unit is shown. placePicture turns that
 * layout into a rectangle in page inches, which the preview widget scales to its window and
 * printTo scales to printer dots. The dialog's own QPrinter carries the page setup between the
 * setup dialogs, the preview and the print. A failed print leaves its reason in error_, which
 * onPrint shows while the dialog stays open.
 */
#include "ui/widgets/print_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QFileInfo>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ui/widgets/background_work.h"
#include "ui/widgets/prompts.h"

namespace vx::ui {

namespace {
constexpr double kCmPerInch = 2.54;

// Maps each colour channel through a 256-entry table of 255 * (v / 255)^(1 / gamma), so a gamma
// above 1 brightens: at gamma 2 a value of 128 becomes 181, while 0 and 255 stay put.
QImage withGamma(const QImage& src, double gamma) {
    // A gamma of 1 changes nothing, and zero or less would make the exponent 1 / gamma
    // meaningless. The source then comes back as it is, without a copy or a format change.
    if (gamma <= 0 || gamma == 1) return src;
    uchar lut[256];
    for (int v = 0; v < 256; ++v) lut[v] = uchar(std::lrint(255.0 * std::pow(v / 255.0, 1.0 / gamma)));
    // RGB32 gives one QRgb per pixel, which the cast below relies on. If src already has this
    // format the two images share pixels until the non-const scanLine detaches img, so the
    // caller's picture is not altered.
    QImage img = src.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) p[x] = qRgb(lut[qRed(p[x])], lut[qGreen(p[x])], lut[qBlue(p[x])]);
    }
    return img;
}
}  // namespace

// Returns the picture's rectangle in inches from the sheet's top-left corner, not from the
// margins. The result is empty when the picture has no pixels or the margins leave no room;
// callers test for that with isEmpty.
QRectF placePicture(const PrintLayout& l, QSizeF page, QSize pixels, double dpi) {
    // Margins wider than the page would give a negative size, so it is held at 0 and the area
    // counts as empty below.
    const QRectF area(l.left, l.top, std::max(0.0, page.width() - l.left - l.right),
                      std::max(0.0, page.height() - l.top - l.bottom));
    if (pixels.isEmpty() || area.isEmpty()) return {};
    QSizeF s;
    // With 1 inch margins on an 8.27 x 11.69 page the area is 6.27 x 9.69. FitPage makes a 3000 x
    // 2000 picture 6.27 x 4.18 there, and StretchPage ignores its proportions and fills the area.
    // Normal and Prescribed do not look at the area, so they can come out larger than it.
    switch (l.size) {
    case PrintSize::Normal: s = QSizeF(pixels.width() / dpi, pixels.height() / dpi); break;
    case PrintSize::FitPage: s = QSizeF(pixels).scaled(area.size(), Qt::KeepAspectRatio); break;
    case PrintSize::StretchPage: s = area.size(); break;
    case PrintSize::Prescribed: s = QSizeF(l.width, l.height); break;
    }
    // Positions run 0 to 8 row by row, so col and row are each 0, 1 or 2 and take none, half or
    // all of the free space. Position 4 puts the 6.27 x 4.18 picture at x = 1, y = 1 + 5.51 / 2 =
    // 3.755. When the picture is larger than the area the free space is negative, and a centred
    // picture sticks out equally on both sides.
    const int col = l.position % 3, row = l.position / 3;
    const double x = area.left() + (area.width() - s.width()) * col / 2.0;
    const double y = area.top() + (area.height() - s.height()) * row / 2.0;
    return QRectF(QPointF(x, y), s);
}

// Draws the sheet, its margins and the picture, scaled to the widget. It computes nothing about
// the print itself: PrintDialog writes the three public fields and then calls update().
class PagePreview : public QWidget {
public:
    explicit PagePreview(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 300); }
    QSizeF page{8.27, 11.69};
    PrintLayout layout;
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        // An empty page would make the scale below divide by zero.
        if (page.isEmpty()) return;
        // The 12 pixels leave a 6 pixel rim for the sheet's shadow. k is widget pixels per inch: a
        // 240 x 300 widget leaves 228 x 288, an 8.27 x 11.69 page fits as about 203.7 x 288, and k
        // is about 24.6.
        const QSizeF fit = page.scaled(QSizeF(width() - 12, height() - 12), Qt::KeepAspectRatio);
        const double k = fit.width() / page.width();
        const QRectF sheet(QPointF((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit);
        p.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(sheet, Qt::white);
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(QRectF(sheet.left() + layout.left * k, sheet.top() + layout.top * k,
                          (page.width() - layout.left - layout.right) * k,
                          (page.height() - layout.top - layout.bottom) * k));
        const QRectF r = placePicture(layout, page, picture.size());
        if (!r.isEmpty() && !picture.isNull()) {
            p.save();
            // A picture larger than the page is cut at the paper's edge here; the margins do not
            // clip it.
            p.setClipRect(sheet);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(sheet.left() + r.left() * k, sheet.top() + r.top() * k, r.width() * k, r.height() * k),
                        picture);
            p.restore();
        }
        p.setPen(Qt::black);
        p.drawRect(sheet);
    }
};

// Builds the controls, connects them and lays them out. The printer comes first because
// updatePreview reads its page. Starting values are set before the signals are connected, so the
// preview gets its first layout from the call at the end.
PrintDialog::PrintDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PrintDialog");
    setWindowTitle(QStringLiteral("Print"));
    setModal(true);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(jobTitle_);

    auto makeLen = [this](const char* name, double v) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(name);
        s->setRange(0, 100);
        s->setDecimals(2);
        s->setSingleStep(0.1);
        s->setValue(v);
        connect(s, &QDoubleSpinBox::valueChanged, this, &PrintDialog::updatePreview);
        return s;
    };

    GroupMargins = new QGroupBox(QStringLiteral(" Okraje (palce) "), this);
    GroupMargins->setObjectName("GroupMargins");
    auto* mf = new QFormLayout(GroupMargins);
    MarginTop = makeLen("MarginTop", 1);
    MarginLeft = makeLen("MarginLeft", 1);
    MarginRight = makeLen("MarginRight", 1);
    MarginBottom = makeLen("MarginBottom", 1);
    mf->addRow(QStringLiteral("Nahoru"), MarginTop);
    mf->addRow(QStringLiteral("Vlevo"), MarginLeft);
    mf->addRow(QStringLiteral("Vpravo"), MarginRight);
    mf->addRow(QStringLiteral("Dolů"), MarginBottom);

    GroupPosition = new QGroupBox(QStringLiteral(" Pozice "), this);
    GroupPosition->setObjectName("GroupPosition");
    auto* pg = new QGridLayout(GroupPosition);
    // The button ids are the position numbers that placePicture splits into column and row, so the
    // grid cell (i / 3, i % 3) and the id must stay in step. Id 4 is the centre.
    Positions = new QButtonGroup(this);
    Positions->setObjectName("Positions");
    Positions->setExclusive(true);
    static const char* arrows[9] = {"↖", "↑", "↗", "←", "•", "→", "↙", "↓", "↘"};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(GroupPosition);
        b->setObjectName(QStringLiteral("Position%1").arg(i));
        b->setText(QString::fromUtf8(arrows[i]));
        b->setCheckable(true);
        b->setFixedSize(28, 28);
        Positions->addButton(b, i);
        pg->addWidget(b, i / 3, i % 3);
    }
    Positions->button(4)->setChecked(true);
    connect(Positions, &QButtonGroup::idClicked, this, &PrintDialog::updatePreview);

    GroupSize = new QGroupBox(QStringLiteral(" Velikost "), this);
    GroupSize->setObjectName("GroupSize");
    auto* sf = new QFormLayout(GroupSize);
    SizeMode = new QComboBox(this);
    SizeMode->setObjectName("SizeMode");
    // layoutValues casts the chosen index straight to PrintSize, so the items have to stay in the
    // order of that enum's values.
    SizeMode->addItems({QStringLiteral("Normální"), QStringLiteral("Přizpůsobit stránku"),
                        QStringLiteral("Přizpůsobit stránce"), QStringLiteral("Předepsaná velikost")});
    SizeMode->setCurrentIndex(int(PrintSize::FitPage));
    connect(SizeMode, &QComboBox::currentIndexChanged, this, &PrintDialog::updatePreview);
    PrintWidth = makeLen("PrintWidth", 6);
    PrintHeight = makeLen("PrintHeight", 4);
    sf->addRow(SizeMode);
    sf->addRow(QStringLiteral("Šířka"), PrintWidth);
    sf->addRow(QStringLiteral("Výška"), PrintHeight);
    auto* unitLabel = new QLabel(QStringLiteral("palce"), this);
    unitLabel->setObjectName("SizeUnit");
    sf->addRow(unitLabel);

    GroupGamma = new QGroupBox(QStringLiteral(" Gama korekce "), this);
    GroupGamma->setObjectName("GroupGamma");
    auto* gf = new QFormLayout(GroupGamma);
    Gamma = new QDoubleSpinBox(this);
    Gamma->setObjectName("Gamma");
    // The lower limit keeps the gamma above zero, which withGamma needs for its exponent.
    Gamma->setRange(0.1, 5);
    Gamma->setSingleStep(0.1);
    Gamma->setValue(1);
    connect(Gamma, &QDoubleSpinBox::valueChanged, this, &PrintDialog::updatePreview);
    gf->addRow(QStringLiteral("Hodnota"), Gamma);

    GroupUnits = new QGroupBox(QStringLiteral(" Měrné jednotky "), this);
    GroupUnits->setObjectName("GroupUnits");
    auto* uf = new QHBoxLayout(GroupUnits);
    UnitInches = new QRadioButton(QStringLiteral("Palce"), this);
    UnitInches->setObjectName("UnitInches");
    UnitCm = new QRadioButton(QStringLiteral("cm"), this);
    UnitCm->setObjectName("UnitCm");
    UnitInches->setChecked(true);
    uf->addWidget(UnitInches);
    uf->addWidget(UnitCm);
    // The two radio buttons exclude each other, so listening to UnitCm alone catches a switch in
    // either direction. The guard skips a signal that brings no change of unit, which would
    // otherwise convert the numbers twice.
    connect(UnitCm, &QRadioButton::toggled, this, [this, unitLabel](bool cm) {
        if (cm == !inches_) return;
        const double k = cm ? kCmPerInch : 1 / kCmPerInch;
        // Must be set before the loop: each setValue that changes a number runs updatePreview,
        // which reads all the fields in the current unit. Set afterwards, the last update would
        // take 2.54 cm for 2.54 inches. Half-converted layouts inside the loop are not painted, as
        // update() only schedules a repaint.
        inches_ = !cm;
        for (QDoubleSpinBox* s : {MarginTop, MarginLeft, MarginRight, MarginBottom, PrintWidth, PrintHeight})
            s->setValue(s->value() * k);
        GroupMargins->setTitle(cm ? QStringLiteral(" Okraje (cm) ") : QStringLiteral(" Okraje (palce) "));
        unitLabel->setText(cm ? QStringLiteral("cm") : QStringLiteral("palce"));
    });

    GroupPreview = new QGroupBox(QStringLiteral(" Náhled "), this);
    GroupPreview->setObjectName("GroupPreview");
    auto* pv = new QVBoxLayout(GroupPreview);
    Preview = new PagePreview(this);
    Preview->setObjectName("Preview");
    pv->addWidget(Preview);

    OkButton = new QPushButton(QStringLiteral("ANO"), this);
    OkButton->setObjectName("OkButton");
    CancelButton = new QPushButton(QStringLiteral("Zrušit"), this);
    CancelButton->setObjectName("CancelButton");
    SetupButton = new QPushButton(QStringLiteral("Nastavení tisku"), this);
    SetupButton->setObjectName("SetupButton");
    SetupButton->setToolTip(QStringLiteral("Výběr tiskárny, nebo tisk do souboru PDF"));
    PageSetupButton = new QPushButton(QStringLiteral("Vzhled stránky"), this);
    PageSetupButton->setObjectName("PageSetupButton");
    connect(PageSetupButton, &QPushButton::clicked, this, &PrintDialog::onPageSetup);
    // OK is not wired to accept(): the dialog is accepted only after onPrint has printed
    // successfully.
    connect(OkButton, &QPushButton::clicked, this, &PrintDialog::onPrint);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SetupButton, &QPushButton::clicked, this, &PrintDialog::onSetup);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupMargins);
    left->addWidget(GroupPosition);
    left->addWidget(GroupSize);
    left->addWidget(GroupGamma);
    left->addWidget(GroupUnits);
    left->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SetupButton);
    buttons->addWidget(PageSetupButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupPreview, 1);
    right->addLayout(buttons);
    // This layout belongs to the dialog and takes over the nested ones, which were made without a
    // parent. The stretch of 1 gives extra width to the preview side.
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addLayout(right, 1);
    resize(720, 560);
    updatePreview();
}

// The printer is no QObject child: the dialog owns it.
PrintDialog::~PrintDialog() = default;

// Keeps the full picture for printing and hands the preview a reduced one: 6000 x 4000 becomes 800
// x 533, while a picture within 800 x 800 is used as it is.
void PrintDialog::setPicture(const QImage& picture) {
    picture_ = picture;
    // The preview needs no more than a few hundred pixels.
    Preview->picture = picture.width() > 800 || picture.height() > 800
                           ? picture.scaled(800, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : picture;
    updatePreview();
}

// Goes through the radio button so that the toggled handler converts the fields and changes the
// labels. Asking for the unit already in use does nothing.
void PrintDialog::setInches(bool on) { (on ? UnitInches : UnitCm)->setChecked(true); }
bool PrintDialog::inches() const { return inches_; }

double PrintDialog::toInches(double v) const { return inches_ ? v : v / kCmPerInch; }

// Collects the controls into a layout whose lengths are all in inches, so placePicture and the
// preview need not know the unit shown: a margin of 2.54 in cm mode gives 1.
PrintLayout PrintDialog::layoutValues() const {
    PrintLayout l;
    l.top = toInches(MarginTop->value());
    l.left = toInches(MarginLeft->value());
    l.right = toInches(MarginRight->value());
    l.bottom = toInches(MarginBottom->value());
    // checkedId() is -1 when no button is checked; that falls back to position 0, the top-left
    // corner.
    l.position = std::max(0, Positions->checkedId());
    l.size = PrintSize(SizeMode->currentIndex());
    l.width = toInches(PrintWidth->value());
    l.height = toInches(PrintHeight->value());
    l.gamma = Gamma->value();
    return l;
}

// Reads the page from the printer every time, because the setup dialogs may have changed the paper
// or its orientation. The full sheet is used, without the printer's own margins, to match the
// full-page mode of printTo.
void PrintDialog::updatePreview() {
    if (!Preview) return;
    Preview->page = printer_->pageLayout().fullRect(QPageLayout::Inch).size();
    Preview->layout = layoutValues();
    Preview->update();
}

// The dialog works directly on printer_, so the choice is kept there for onPrint. Selection, page
// range and current page are switched off because a job is a single picture on one page.
void PrintDialog::onSetup() {
    // Qt's own printer choice: any installed printer, or a PDF file.
    QPrintDialog dlg(printer_.get(), this);
    dlg.setWindowTitle(QStringLiteral("Nastavení tisku"));
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dlg.exec();
    updatePreview();
}

void PrintDialog::onPageSetup() {
    QPageSetupDialog dlg(printer_.get(), this);
    dlg.exec();
    updatePreview();
}

namespace {

// Why the painter could not start or finish on `printer`, in words a user can act on.
QString printFailure(const QPrinter& printer) {
    // For a PDF the causes are tried from the most specific down: no file name, then a missing
    // folder, and only then the general message that the file cannot be written.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (file.isEmpty()) return QStringLiteral("Není zadán soubor PDF, do kterého se má tisknout.");
        const QFileInfo info(file);
        if (!info.dir().exists())
            return QStringLiteral("Soubor PDF „%1“ nelze vytvořit: složka „%2“ neexistuje.")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(info.absolutePath()));
        return QStringLiteral("Soubor PDF „%1“ nelze zapsat (chybí oprávnění nebo místo na disku).")
            .arg(QDir::toNativeSeparators(file));
    }
    const QString name = printer.printerName().isEmpty() ? QStringLiteral("(žádná)") : printer.printerName();
    if (printer.printerState() == QPrinter::Aborted) return QStringLiteral("Tisk na tiskárnu „%1“ byl přerušen.").arg(name);
    return QStringLiteral("Tiskárna „%1“ úlohu nepřijala. Zkontrolujte, zda je zapnutá a připojená, nebo tiskněte do souboru PDF.")
        .arg(name);
}

}  // namespace

// Prints the picture on the given printer with the layout now in the controls. On failure it
// returns false with the reason in error_, which is cleared at the start so that an old message
// cannot outlive a later success.
bool PrintDialog::printTo(QPrinter& printer) {
    error_.clear();
    if (picture_.isNull()) {
        error_ = QStringLiteral("Není co tisknout.");
        return false;
    }
    printer.setDocName(jobTitle_);
    // Puts the painter's origin at the corner of the paper instead of the printable area.
    // placePicture measures from that corner, so without this the picture would be shifted by the
    // printer's margins.
    printer.setFullPage(true);
    const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    const PrintLayout layout = layoutValues();
    const QRectF r = placePicture(layout, page, picture_.size());
    if (r.isEmpty()) {
        error_ = QStringLiteral("Obrázek se s těmito okraji na stránku nevejde.");
        return false;
    }
    // Painting on a printer is allowed off the GUI thread; a large photo takes a while to send.
    const QImage picture = picture_;
    // The job borrows printer and picture by reference, so both must live until it has finished.
    // picture shares its pixels with picture_ but stays unchanged if picture_ is replaced.
    const bool ok = backgroundWork().run([&printer, &picture, r, gamma = layout.gamma](vx::effects::Progress*) {
        QPainter p;
        if (!p.begin(&printer)) return false;
        // The resolution is in dots per inch, so it turns the rectangle into device pixels: a left
        // edge at 1 inch on a 600 dpi printer lands at 600.
        const double dpi = printer.resolution();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(r.left() * dpi, r.top() * dpi, r.width() * dpi, r.height() * dpi), withGamma(picture, gamma));
        // end() comes first because it finishes the job; only then can the printer's state tell
        // whether it failed or was aborted.
        return p.end() && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
    });
    if (!ok) error_ = printFailure(printer);
    return ok;
}

void PrintDialog::onPrint() {
    if (printTo(*printer_)) {
        accept();
        return;
    }
    // The dialog stays open, so the user can choose another printer or a PDF file.
    prompts().error(this, windowTitle(), error_);
}

}  // namespace vx::ui
