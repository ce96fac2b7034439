/*
 * Builds a fixed-size dialog of picture buttons from the gallery's button list. The constructor
 * does all the work: it renders each picture from one shared sample, places the button by its row
 * and column, and wires its click. A click emits the montage or category signal and then accepts
 * the dialog. The separator and the close button are placed from the lowest picture button.
 */
#include "ui/gallery/effect_catalogue_dialog.h"

#include <QFrame>
#include <algorithm>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "core/gallery/catalogue.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {

using vx::gallery::CatalogueButton;
using vx::gallery::CatalogueTarget;

// The client area is fixed; the buttons sit on a grid with equal margins and gaps.
constexpr QSize kClientSize(760, 408);
// The 153 pixels of height hold the 120 pixel picture with the caption under it.
constexpr QSize kButtonSize(177, 153);
constexpr QSize kPictureSize(160, 120);  // the 200 x 150 thumbnails at 4 : 5
constexpr int kMargin = 11;
constexpr int kGap = 10;  // 2 x 11 + 4 x 177 + 3 x 10 = 760


// Columns and rows count from 1. Column 4 in row 2 gives x = 11 + 3 x 187 = 572 and y = 11 + 163 =
// 174; its right edge at 749 leaves the 11 pixel margin.
QPoint buttonPosition(const CatalogueButton& b) {
    return {kMargin + (b.column - 1) * (kButtonSize.width() + kGap),
            kMargin + (b.row - 1) * (kButtonSize.height() + kGap)};
}

}  // namespace

EffectCatalogueDialog::EffectCatalogueDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("EffectCatalogueDialog");
    setWindowTitle(u8("Seznam efektů"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(kClientSize);

    QFont captionFont = font();
    captionFont.setBold(true);

    // Once, at creation, never again on a showing: 40 to 60 ms on the 15-core build machine,
    // reading the 1600 x 1200 sample included.
    const vx::Image sample = vx::gallery::catalogueSample();
    int lowestButton = 0;
    for (const CatalogueButton& b : vx::gallery::catalogueButtons()) {
        // The close entry has no picture; its button is made separately after the loop.
        if (b.target == CatalogueTarget::Close) continue;
        const QByteArray name = b.target == CatalogueTarget::Montage
                                    ? QByteArray("MontageButton")
                                    : "CategoryButton" + QByteArray::number(b.category);
        auto* button = named(new QToolButton(this), name.constData());
        button->setText(u8(b.caption));
        button->setFont(captionFont);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(kPictureSize);
        const QImage picture = toQImage(vx::gallery::catalogueButtonPicture(b, sample));
        button->setIcon(QPixmap::fromImage(picture.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        button->setGeometry(QRect(buttonPosition(b), kButtonSize));
        button->setCursor(Qt::PointingHandCursor);
        // bottom() is the last pixel row inside the button: 174 + 153 - 1 = 326 for a button in
        // row 2.
        lowestButton = std::max(lowestButton, button->geometry().bottom());
        // The lambda holds its own copy because the loop's reference is gone when the click comes.
        const CatalogueButton target = b;
        connect(button, &QToolButton::clicked, this, [this, target] {
            // The signal goes out before accept(), so directly connected slots run before exec()
            // returns to the caller.
            if (target.target == CatalogueTarget::Montage) Q_EMIT montageChosen();
            else Q_EMIT categoryChosen(target.category);
            accept();
        });
        pictureButtons_.push_back(button);
    }

    separator_ = named(new QFrame(this), "Bevel1");
    separator_->setFrameShape(QFrame::HLine);
    separator_->setFrameShadow(QFrame::Sunken);
    // With 326 as the lowest row, the line starts at 326 + 1 + 10 = 337 and covers two rows.
    separator_->setGeometry(kMargin, lowestButton + 1 + kGap, kClientSize.width() - 2 * kMargin, 2);

    // "Zavřít" closes with OK as the picture buttons do, without an action of its own.
    closeButton_ = named(new QPushButton(u8("Zavřít"), this), "CloseButton");
    closeButton_->setDefault(true);
    // The minimum of 90 x 28 gives way when the caption needs more in the current font.
    const QSize closeSize = closeButton_->sizeHint().expandedTo(QSize(90, 28));
    const int belowSeparator = separator_->geometry().bottom() + 1;
    // Right-aligned to the margin and centred in the space below the line. From 339 to 408 there
    // are 69 pixels, so a 28 pixel high button starts at 339 + 20 = 359.
    closeButton_->setGeometry(kClientSize.width() - kMargin - closeSize.width(),
                              belowSeparator + (kClientSize.height() - belowSeparator - closeSize.height()) / 2,
                              closeSize.width(), closeSize.height());
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace vx::ui
