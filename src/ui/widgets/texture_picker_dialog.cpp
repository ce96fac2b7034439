/*
 * Builds a fixed-size modal dialog around a thumbnail grid and loads the textures into it once, in
 * the constructor. The grid holds the selection and the file paths, so choose() and
 * selectedTexture() read their answers from it, and the dialog object must be kept if the
 * selection is to last between showings.
 */
#include "ui/widgets/texture_picker_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/file_order.h"
#include "core/base/paths.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

namespace {

constexpr int kCellSide = 70;
constexpr int kGap = 4;
constexpr int kVisibleColumns = 6;
constexpr int kVisibleRows = 3;

}  // namespace

TexturePickerDialog::TexturePickerDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TexturePickerDialog");
    setWindowTitle(QStringLiteral("Textury"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    textureGrid_ = named(new ThumbGrid(this), "MV1");
    textureGrid_->setCellSize(QSize(kCellSide, kCellSide));
    textureGrid_->setGaps(kGap, kGap);
    textureGrid_->setBackground(Qt::white);
    textureGrid_->setCellBorders(false);
    // The scroll bar is always there, so the number of columns does not change with the library.
    textureGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int frame = 2 * textureGrid_->frameWidth();
    // Sized so that the grid's own column calculation gives exactly kVisibleColumns: the inner
    // width is 4 + 6 * 74 = 448, and (448 - 4) / 74 = 6. The height is 4 + 3 * 74 = 226 plus the
    // frame.
    textureGrid_->setFixedSize(kGap + kVisibleColumns * (kCellSide + kGap) + frame +
                                   textureGrid_->verticalScrollBar()->sizeHint().width(),
                               kGap + kVisibleRows * (kCellSide + kGap) + frame);

    okButton_ = named(new QPushButton(QStringLiteral("ANO"), this), "sButton32");
    okButton_->setDefault(true);
    cancelButton_ = named(new QPushButton(QStringLiteral("Zrušit"), this), "CancelButton");

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(textureGrid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The grid selects the cell before it sends this signal, so choose() finds the double-clicked
    // texture selected. Enter on a selected cell sends the same signal.
    connect(textureGrid_, &ThumbGrid::cellDoubleClicked, this, &QDialog::accept);

    // Must come after setCellSize(), since the thumbnails are loaded for the grid's cell size.
    fillGrid();
}

void TexturePickerDialog::fillGrid() {
    // Filled once: textures added while the program runs appear after a restart.
    textureGrid_->clear();
    const QDir dir(QString::fromStdString(vx::programPath("Textures")));
    QStringList names = dir.entryList(QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return vx::fileNameLess(a.toStdString(), b.toStdString()); });
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // Read directly on the calling thread, so a large folder delays the construction of the
        // dialog.
        const QImage picture = loadThumbnail(path, textureGrid_->cellSize());
        if (picture.isNull()) continue;  // only readable pictures get a cell
        textureGrid_->appendImage(picture, {}, path);
    }
    // The first texture is preselected, so "ANO" works without a click; an empty grid has -1 and
    // choose() then returns false.
    textureGrid_->setSelectedIndex(textureGrid_->count() > 0 ? 0 : -1);
}

bool TexturePickerDialog::choose() {
    const int before = textureGrid_->selectedIndex();
    const bool accepted = exec() == QDialog::Accepted;
    // "Zrušit" takes back a cell clicked in this showing, so the texture in use stays the same.
    if (!accepted) textureGrid_->setSelectedIndex(before);
    return accepted && textureGrid_->selectedIndex() >= 0;
}

// With no selection the index is -1, for which the grid returns an empty path.
QString TexturePickerDialog::selectedTexture() const { return textureGrid_->path(textureGrid_->selectedIndex()); }

}  // namespace vx::ui
