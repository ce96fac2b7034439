/*
 * Copies pixels row by row between the two raster classes, choosing the layout by kind: 1-bit,
 * colour with alpha, or plain colour in blue, green, red byte order. Each row is addressed on its
 * own on both sides, so their row padding may differ.
 */
#include "ui/widgets/image_qt.h"

#include <cstring>

namespace vx::ui {

QImage toQImage(const vx::Image& img) {
    if (img.empty()) return {};
    const int w = img.width(), h = img.height();
    // Tested first because such a row holds one byte per pixel, while the branches below read
    // three.
    if (img.isBW()) {
        QImage out(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = img.row(y);
            uchar* d = out.scanLine(y);
            for (int x = 0; x < w; ++x) d[x] = s[x] ? 255 : 0;
        }
        return out;
    }
    if (img.hasAlpha()) {
        QImage out(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = img.row(y);
            const uint8_t* a = img.alphaRow(y);
            auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) d[x] = qRgba(s[3 * x + 2], s[3 * x + 1], s[3 * x], a[x]);
        }
        return out;
    }
    QImage out(w, h, QImage::Format_BGR888);
    // QImage pads its rows to four bytes: five pixels use 15 of 16, so a single copy of the whole
    // block could shift the rows.
    for (int y = 0; y < h; ++y) std::memcpy(out.scanLine(y), img.row(y), size_t(w) * 3);
    return out;
}

vx::Image fromQImage(const QImage& src) {
    if (src.isNull()) return {};
    const bool alpha = src.hasAlphaChannel();
    // Premultiplied sources become straight alpha in this conversion, and grey ones gain three
    // channels.
    const QImage q = src.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    vx::Image out(q.width(), q.height());
    if (alpha) out.ensureAlpha();
    for (int y = 0; y < q.height(); ++y) {
        if (alpha) {
            const auto* s = reinterpret_cast<const QRgb*>(q.constScanLine(y));
            uint8_t* d = out.row(y);
            uint8_t* a = out.alphaRow(y);
            for (int x = 0; x < q.width(); ++x) {
                d[3 * x] = uint8_t(qBlue(s[x]));
                d[3 * x + 1] = uint8_t(qGreen(s[x]));
                d[3 * x + 2] = uint8_t(qRed(s[x]));
                a[x] = uint8_t(qAlpha(s[x]));
            }
        } else {
            std::memcpy(out.row(y), q.constScanLine(y), size_t(q.width()) * 3);
        }
    }
    return out;
}

}  // namespace vx::ui
