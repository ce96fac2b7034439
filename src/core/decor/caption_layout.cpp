#include "core/decor/caption_layout.h"

#include <algorithm>
#include <cmath>

#include "core/base/arith.h"

namespace vx::decor {

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;

// The point at arc length s of the polyline whose cumulative lengths are `acc`; outside 0..length
// the first or last segment runs on.
CurvePoint pointAt(const std::vector<CurvePoint>& c, const std::vector<double>& acc, double s) {
    const size_t n = c.size();
    size_t i = 0;
    if (s <= 0) i = 0;
    else if (s >= acc.back()) i = n - 2;
    else i = size_t(std::upper_bound(acc.begin(), acc.end(), s) - acc.begin()) - 1;
    i = std::min(i, n - 2);
    // Zero-length segments (repeated points) cannot give a direction: step to the next one.
    while (i + 2 < n && acc[i + 1] - acc[i] <= 0) ++i;
    const double segment = acc[i + 1] - acc[i];
    if (segment <= 0) return c[i];
    const double t = (s - acc[i]) / segment;
    return {c[i].x + (c[i + 1].x - c[i].x) * t, c[i].y + (c[i + 1].y - c[i].y) * t};
}

}  // namespace

CaptionBox newCaptionBox(int width, int height) {
    return {int(Round(0.1 * width)), int(Round(0.7 * height)), int(Round(0.9 * width)), int(Round(0.8 * height))};
}

int newCaptionFontSize(int layerWidth) {
    const long size = Round(layerWidth / 100.0) + 14;
    return int(std::clamp<long>(size, kCaptionFontSizeMin, kCaptionFontSizeMax));
}

double captionPixelSize(int points) { return points * 96.0 / 72.0; }

std::vector<CurvePoint> captionCurve(CaptionShape shape) {
    std::vector<CurvePoint> pts;
    switch (shape) {
    case CaptionShape::Straight: break;
    case CaptionShape::UpperArc:
        for (int deg = 270; deg >= 90; --deg)
            pts.push_back({0.5 + std::sin(deg * kRadiansPerDegree) / 2, 0.5 + std::cos(deg * kRadiansPerDegree) / 2});
        break;
    case CaptionShape::LowerArc:
        for (int deg = -90; deg <= 90; ++deg)
            pts.push_back({0.5 + std::sin(deg * kRadiansPerDegree) / 2, 0.5 + std::cos(deg * kRadiansPerDegree) / 2});
        break;
    case CaptionShape::Cosine:
        for (int k = 1; k <= 361; ++k) {
            const int deg = 360 - (k - 1);
            pts.push_back({k / 360.0, 0.5 + std::cos(deg * kRadiansPerDegree) / 2});
        }
        break;
    }
    return pts;
}

std::vector<CurvePoint> captionMidline(CaptionShape shape, double left, double top, double width, double height,
                                       double rise) {
    double l = left, t = top, w = width, h = height;
    switch (shape) {
    case CaptionShape::Straight: {
        const double y = top + height - rise;
        return {{left, y}, {left + width, y}};
    }
    case CaptionShape::UpperArc:
        l -= rise, t -= rise, w += 2 * rise, h += 2 * rise;
        break;
    case CaptionShape::LowerArc: {
        // Never shrink through the centre: a flat box keeps a thin ellipse.
        const double dx = std::min(rise, w / 2 * 0.9), dy = std::min(rise, h / 2 * 0.9);
        l += dx, t += dy, w -= 2 * dx, h -= 2 * dy;
        break;
    }
    case CaptionShape::Cosine: t -= rise; break;
    }
    std::vector<CurvePoint> pts = captionCurve(shape);
    for (CurvePoint& p : pts) p = {l + p.x * w, t + p.y * h};
    return pts;
}

double curveLength(const std::vector<CurvePoint>& c) {
    double len = 0;
    for (size_t i = 1; i < c.size(); ++i) len += std::hypot(c[i].x - c[i - 1].x, c[i].y - c[i - 1].y);
    return len;
}

std::vector<GlyphPlacement> placeAlongCurve(const std::vector<CurvePoint>& midline, const std::vector<double>& advances,
                                            CaptionAlign align, double rise) {
    std::vector<GlyphPlacement> out;
    if (midline.size() < 2 || advances.empty()) return out;
    std::vector<double> acc(midline.size(), 0.0);
    for (size_t i = 1; i < midline.size(); ++i)
        acc[i] = acc[i - 1] + std::hypot(midline[i].x - midline[i - 1].x, midline[i].y - midline[i - 1].y);
    const double length = acc.back();
    double total = 0;
    for (double a : advances) total += a;
    const double spare = length - total;
    double s = 0, gap = 0;
    switch (align) {
    case CaptionAlign::Left: s = 0; break;
    case CaptionAlign::Right: s = spare; break;
    case CaptionAlign::Centre: s = spare / 2; break;
    case CaptionAlign::Justify:
        if (spare > 0 && advances.size() > 1) gap = spare / double(advances.size() - 1);
        else s = spare / 2;  // nothing to spread: centred, as a single word would be
        break;
    }
    out.reserve(advances.size());
    for (double adv : advances) {
        const CurvePoint a = pointAt(midline, acc, s);
        // A glyph without width (a combining mark) still needs a direction: look a little ahead.
        const CurvePoint b = pointAt(midline, acc, s + std::max(adv, 1e-3));
        double dx = b.x - a.x, dy = b.y - a.y;
        const double d = std::hypot(dx, dy);
        if (d > 0) dx /= d, dy /= d;
        else dx = 1, dy = 0;
        // The glyph's up is (dy, -dx) with y pointing down; its baseline lies `rise` the other way.
        out.push_back({a.x - rise * dy, a.y + rise * dx, std::atan2(dy, dx) / kRadiansPerDegree});
        s += adv + gap;
    }
    return out;
}

}  // namespace vx::decor
