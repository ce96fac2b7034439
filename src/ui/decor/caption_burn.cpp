#include "ui/decor/caption_burn.h"

#include <QImage>
#include <QPainter>

#include "core/imageops/colour.h"
#include "ui/decor/caption_object.h"

namespace vx::ui {

void burnCaptions(vx::Image& img, const std::vector<const CaptionObject*>& captions,
                  vx::effects::Progress* progress) {
    if (img.empty() || captions.empty()) return;
    QRect area;
    for (const CaptionObject* c : captions) area |= c->paintedRect().toAlignedRect();
    area &= QRect(0, 0, img.width(), img.height());
    if (area.isEmpty()) return;
    const vx::effects::ProgressScope scope(progress);
    // One step per caption (its outline and full-size shadow are made while it is drawn), one
    // for copying the part back.
    const int steps = int(captions.size()) + 1;
    if (progress) progress->rows(0, steps);
    if (img.isBW()) vx::imageops::ConvertTo24Bit(img);
    // Only the covered part goes through Qt's painter: a 24-megapixel photo is not copied whole.
    QImage part(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const uint8_t* s = img.row(area.top() + y) + size_t(area.left()) * 3;
        auto* d = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < area.width(); ++x, s += 3) d[x] = qRgb(s[2], s[1], s[0]);
    }
    {
        QPainter p(&part);
        p.translate(-area.topLeft());
        for (size_t i = 0; i < captions.size(); ++i) {
            captions[i]->render(p);
            if (progress) progress->rows(int(i) + 1, steps);
        }
    }
    for (int y = 0; y < area.height(); ++y) {
        uint8_t* d = img.row(area.top() + y) + size_t(area.left()) * 3;
        const auto* s = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < area.width(); ++x, d += 3) {
            d[0] = uint8_t(qBlue(s[x]));
            d[1] = uint8_t(qGreen(s[x]));
            d[2] = uint8_t(qRed(s[x]));
        }
    }
    if (progress) progress->rows(steps, steps);
}

}  // namespace vx::ui
