/*
 * Keeps a combo box of named colours and its current colour in step. Program code enters through
 * setColour(), which looks for a named entry and falls back to the custom one. The user enters
 * through choose(), which may ask for a colour and then emits colourChosen. Both record the entry
 * shown, so a cancelled dialog can return to it.
 */
#include "ui/gallery/colour_box.h"

#include <QPainter>
#include <QPixmap>

#include "ui/widgets/prompts.h"

namespace vx::ui {

namespace {

// The values carry no alpha byte; QColor's constructor from a QRgb ignores alpha and makes them
// opaque.
struct NamedColour {
    const char* name;
    QRgb rgb;
};

// The standard sixteen, then the extended four.
const NamedColour kColours[] = {
    {"Černá", 0x000000}, {"Kaštanová", 0x800000}, {"Zelená", 0x008000}, {"Olivová", 0x808000},
    {"Námořnická modř", 0x000080}, {"Purpurová", 0x800080}, {"Modrozelená", 0x008080}, {"Šedá", 0x808080},
    {"Stříbrná", 0xC0C0C0}, {"Červená", 0xFF0000}, {"Limetková", 0x00FF00}, {"Žlutá", 0xFFFF00},
    {"Modrá", 0x0000FF}, {"Fuchsiová", 0xFF00FF}, {"Azurová", 0x00FFFF}, {"Bílá", 0xFFFFFF},
    {"Mátová zelená", 0xC0DCC0}, {"Nebeská modř", 0xA6CAF0}, {"Krémová", 0xFFFBF0}, {"Středně šedá", 0xA0A0A4},
};

const char* const kCustomCaption = "Vlastní...";

QIcon swatch(const QColor& c, QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    if (c.isValid()) p.setBrush(c);
    else p.setBrush(Qt::NoBrush);  // no custom colour chosen yet
    // A one pixel pen draws its right and bottom lines just past the rectangle, so a 22 x 12
    // swatch gets a 21 x 11 rectangle and its outline stays inside.
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(22, 12));
    for (const NamedColour& c : kColours)
        addItem(swatch(QColor(c.rgb), iconSize()), QString::fromUtf8(c.name), QColor(c.rgb));
    addItem(swatch(QColor(), iconSize()), QString::fromUtf8(kCustomCaption), QColor());
    // Only a choice of the user reports a colour; setColour() does not come through here.
    connect(this, &QComboBox::activated, this, &ColourBox::choose);
}

void ColourBox::setColour(const QColor& c) {
    colour_ = c;
    // The search stops before the custom entry. rgb() leaves alpha out, so a translucent red still
    // selects the named red.
    for (int i = 0; i < customIndex(); ++i)
        if (itemData(i).value<QColor>().rgb() == c.rgb()) {
            setCurrentIndex(i);
            shownIndex_ = i;
            return;
        }
    showCustom(c);
}

void ColourBox::showCustom(const QColor& c) {
    setItemData(customIndex(), c);
    setItemIcon(customIndex(), swatch(c, iconSize()));
    setCurrentIndex(customIndex());
    shownIndex_ = customIndex();
}

void ColourBox::choose(int index) {
    if (index == customIndex()) {
        // Without a colour prompt the result is an invalid colour, handled just like a cancelled
        // dialog.
        const QColor picked = prompts().colour ? prompts().colour(this, colour_) : QColor();
        if (!picked.isValid()) {
            // The box has already moved to the custom entry by now, so the earlier entry is put
            // back.
            setCurrentIndex(shownIndex_);
            return;
        }
        colour_ = picked;
        // A picked colour stays on the custom entry even when it equals a named one.
        showCustom(picked);
    } else {
        colour_ = itemData(index).value<QColor>();
        shownIndex_ = index;
    }
    Q_EMIT colourChosen(colour_);
}

}  // namespace vx::ui
