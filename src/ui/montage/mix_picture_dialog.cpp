#include "ui/montage/mix_picture_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/decor/template_library.h"
#include "core/montage/blend_montage.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

namespace {

constexpr int kGap = 4;
constexpr int kVisibleColumns = 5;
constexpr int kVisibleRows = 4;

}  // namespace

MixPictureDialog::MixPictureDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TSelectMix");
    setWindowTitle(QStringLiteral("Vybrat obrázek"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    const decor::GallerySource source = decor::gallerySource(decor::TemplateKind::MontagePicture);
    pictureGrid_ = named(new ThumbGrid(this), "MV1");
    pictureGrid_->setCellSize(QSize(source.cellWidth, source.cellHeight));
    pictureGrid_->setGaps(kGap, kGap);
    pictureGrid_->setBackground(Qt::white);
    pictureGrid_->setCellBorders(false);
    // The scroll bar is always there, so the number of columns does not change with the library.
    pictureGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int frame = 2 * pictureGrid_->frameWidth();
    pictureGrid_->setFixedSize(kGap + kVisibleColumns * (source.cellWidth + kGap) + frame +
                                   pictureGrid_->verticalScrollBar()->sizeHint().width(),
                               kGap + kVisibleRows * (source.cellHeight + kGap) + frame);

    okButton_ = named(new QPushButton(QStringLiteral("ANO"), this), "OkButton");
    okButton_->setDefault(true);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pictureGrid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Filled once: pictures added while the program runs appear after a restart. Cells carry only
    // the path and no caption; the grid reads a picture when its cell first shows.
    const std::vector<std::string> files = decor::listGallery(decor::TemplateKind::MontagePicture);
    for (const std::string& f : files) pictureGrid_->appendPath(QString::fromStdString(f));
    pictureGrid_->setSelectedIndex(montage::initialChooserCell(int(files.size())));
}

bool MixPictureDialog::choose() { return exec() == QDialog::Accepted; }

QString MixPictureDialog::selectedPicture() const {
    const int i = pictureGrid_->selectedIndex();
    return i >= 0 ? pictureGrid_->path(i) : QString();
}

}  // namespace vx::ui
