#include "mosaic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "vec_math.h"

namespace vx::effects {

int mosaicCellCount(int width, int height, int elements) {
    const double s = elements / 500.0;
    return int(Round(double(width) * height * (s * s)));
}

void applyMosaic(Image& img, const MosaicSettings& s) {
    const int n = mosaicCellCount(img.width(), img.height(), s.elements);
    switch (s.cells) {
        case MosaicSettings::Cells::Hexagon: Mosaic(img, n, 0, s.smoothing, s.contour, MosaicShape::Hexagon); break;
        case MosaicSettings::Cells::Square: Mosaic(img, n, 0, s.smoothing, s.contour, MosaicShape::Square); break;
        case MosaicSettings::Cells::Diamond: Mosaic(img, n, 45, s.smoothing, s.contour, MosaicShape::Square); break;
    }
}

void drawMosaicLattice(BinaryMask& mask, int n, double angle, int k, MosaicShape shape) {
    const int w = mask.width(), h = mask.height();
    if (w == 0 || h == 0 || n < 1) return;
    const double area = double(w) * h / n;
    const int m = std::max(w, h);
    // A side below one pixel (more cells than a quarter of the pixels) would make the lattice
    // range infinite; one-pixel cells are the most the picture can show.
    if (shape == MosaicShape::Square) {
        const int q = std::max(1, int(Round(std::sqrt(area))));
        const Point centre{q / 2, q / 2};
        const Point p0 = RotatePoint({0, 0}, centre, angle), p1 = RotatePoint({q, 0}, centre, angle);
        const Point p2 = RotatePoint({q, q}, centre, angle), p3 = RotatePoint({0, q}, centre, angle);
        const Point e1 = VecSub(p0, p1), e2 = VecSub(p0, p3);
        const int range = int(Round(2.0 * m / q));
        for (int j = -range; j <= range; ++j)
            for (int i = -range; i <= range; ++i) {
                const Point o = i * e1 + j * e2;
                const Point a = p0 + o, b = p1 + o, c = p2 + o;
                mask.drawLine(a.x, a.y, b.x, b.y, k, BinaryMask::kContour);
                mask.drawLine(b.x, b.y, c.x, c.y, k, BinaryMask::kContour);
            }
        return;
    }
    const int t = std::max(1, int(Round(std::sqrt(area * 2 / 5.196152422706632))));
    const int hh = int(Round(t * 1.7320508075688772 / 2));
    const int t2 = t / 2;
    const Point centre{t2 / 2 + t, hh};
    const Point p0 = RotatePoint({t2, 0}, centre, angle), p1 = RotatePoint({t2 + t, 0}, centre, angle);
    const Point p2 = RotatePoint({2 * t, hh}, centre, angle), p3 = RotatePoint({t2 + t, 2 * hh}, centre, angle);
    const Point p4 = RotatePoint({t2, 2 * hh}, centre, angle), p5 = RotatePoint({0, hh}, centre, angle);
    const Point u = VecSub(p5, p1), v = VecSub(p0, p4);
    const int range = int(Round(m * 1.4142135623730951 / t));
    for (int j = -range - 1; j <= range - 1; ++j)
        for (int i = -range - 1; i <= range - 1; ++i) {
            const Point o = i * u + j * v + Point{-t2, -hh};
            const Point a = p0 + o, b = p1 + o, c = p2 + o, d = p3 + o;
            mask.drawLine(a.x, a.y, b.x, b.y, k, BinaryMask::kContour);
            mask.drawLine(b.x, b.y, c.x, c.y, k, BinaryMask::kContour);
            mask.drawLine(c.x, c.y, d.x, d.y, k, BinaryMask::kContour);
        }
}

void Mosaic(Image& img, int n, double angle, bool smoothing, int k, MosaicShape shape) {
    if (!img.is24Bit() || img.empty()) return;
    if (shape != MosaicShape::Square && shape != MosaicShape::Hexagon) return;
    const int w = img.width(), h = img.height();
    PixelGrid source;
    source.loadFromImage(img, 1);
    PixelGrid dest;
    dest.allocate(w, h, smoothing ? 2 : 1, 255);
    IndexMask labels;
    labels.reset(w, h, 0);
    int regions = 0;
    if (n <= 0) {
        // No cell count means an infinite cell: the whole picture is one region.
        labels.fill(1);
        regions = 1;
    } else {
        BinaryMask mask;
        mask.reset(w, h, BinaryMask::kOpen);
        drawMosaicLattice(mask, n, angle, k, shape);
        regions = LabelRegions(mask, labels);
        if (k < 1) FillContourLabels(labels);
        if (regions == 0 && k < 1) {
            // A single pixel is never a seed, so it forms no region; without contours it is one.
            labels.fill(1);
            regions = 1;
        }
    }
    AverageRegions(regions, labels, source, dest);
    dest.saveToImage(img);
}

int LabelRegions(BinaryMask& mask, IndexMask& labels) {
    const int w = mask.width(), h = mask.height();
    if (labels.width() != w || labels.height() != h) labels.reset(w, h, 0);
    else labels.fill(0);
    if (w == 0 || h == 0) return 0;
    uint8_t* open = mask.row(0);
    int32_t* lab = labels.row(0);
    const long long total = (long long)w * h;

    // Serial on purpose: every region closes the pixels that the seed search and the regions
    // after it read, so the result is defined by this walk.
    std::vector<Point> front, next;
    int count = 0;
    long long pos = 0;
    for (;;) {
        ++pos;  // (0, 0) is never a seed: the search always starts one step on
        while (pos < total && open[pos] == BinaryMask::kContour) ++pos;
        if (pos >= total) break;
        const int32_t label = ++count;
        open[pos] = BinaryMask::kContour;
        lab[pos] = label;
        front.assign(1, Point{int32_t(pos % w), int32_t(pos / w)});
        const auto grow = [&](int x, int y) {
            if (x < 0 || x >= w || y >= h) return;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (open[i] == BinaryMask::kContour) return;
            open[i] = BinaryMask::kContour;
            lab[i] = label;
            next.push_back({x, y});
        };
        while (!front.empty()) {
            next.clear();
            for (size_t i = 0; i < front.size(); ++i) {
                const Point p = front[i];
                if (i == 0) grow(p.x - 1, p.y);
                grow(p.x, p.y + 1);
                grow(p.x + 1, p.y);
            }
            front.swap(next);
        }
    }
    return count;
}

void FillContourLabels(IndexMask& labels) {
    const size_t total = size_t(labels.width()) * size_t(labels.height());
    if (total == 0) return;
    int32_t* lab = labels.row(0);
    // The walk carries the label of the pixel before; pixels before the first labelled one have
    // none, so they take that first label instead of staying black.
    size_t first = 0;
    while (first < total && lab[first] <= 0) ++first;
    if (first == total) return;
    int32_t v = lab[first];
    for (size_t i = 0; i < total; ++i) {
        if (lab[i] <= 0) lab[i] = v;
        v = lab[i];
    }
}

void AverageRegions(int regionCount, const IndexMask& labels, const PixelGrid& source, PixelGrid& destination) {
    const int w = std::min({labels.width(), source.width(), destination.width()});
    const int h = std::min({labels.height(), source.height(), destination.height()});
    if (w <= 0 || h <= 0) return;
    const int regions = std::max(0, regionCount);
    const int ss = source.scale();

    // Sums per band of rows, each over the label range its rows hold (regions are local, so the
    // bands together need about one table), then added up: integer sums, so any banding gives
    // the same means.
    struct Partial {
        int32_t lo = 1, hi = 0;
        std::vector<int64_t> sums;  // count, b, g, r per label lo..hi
    };
    const int bands = std::min(threadCount(), h);
    std::vector<Partial> parts(size_t(std::max(bands, 1)));
    forEachRow(bands, [&](int t) {
        const int y0 = int(int64_t(h) * t / bands), y1 = int(int64_t(h) * (t + 1) / bands);
        int32_t lo = INT32_MAX, hi = 0;
        for (int y = y0; y < y1; ++y) {
            const int32_t* lr = labels.row(y);
            for (int x = 0; x < w; ++x)
                if (lr[x] >= 1 && lr[x] <= regions) lo = std::min(lo, lr[x]), hi = std::max(hi, lr[x]);
        }
        Partial& part = parts[size_t(t)];
        if (hi < lo) return;
        part.lo = lo;
        part.hi = hi;
        part.sums.assign(size_t(hi - lo + 1) * 4, 0);
        for (int y = y0; y < y1; ++y) {
            const int32_t* lr = labels.row(y);
            const uint8_t* sr = source.row(y * ss);
            for (int x = 0; x < w; ++x) {
                const int32_t l = lr[x];
                if (l < 1 || l > regions) continue;
                int64_t* s = &part.sums[size_t(l - lo) * 4];
                const uint8_t* p = sr + size_t(x) * size_t(ss) * 3;
                s[0] += 1, s[1] += p[0], s[2] += p[1], s[3] += p[2];
            }
        }
    });
    std::vector<int64_t> sums(size_t(regions + 1) * 4, 0);
    for (const Partial& part : parts)
        for (int32_t l = part.lo; l <= part.hi; ++l)
            for (int c = 0; c < 4; ++c) sums[size_t(l) * 4 + c] += part.sums[size_t(l - part.lo) * 4 + c];
    std::vector<Bgr> mean(size_t(regions + 1), Bgr{0, 0, 0});
    for (int l = 1; l <= regions; ++l) {
        const int64_t* s = &sums[size_t(l) * 4];
        if (s[0] > 0) mean[size_t(l)] = Bgr{uint8_t(s[1] / s[0]), uint8_t(s[2] / s[0]), uint8_t(s[3] / s[0])};
    }
    forEachRow(h, [&](int y) {
        const int32_t* lr = labels.row(y);
        for (int x = 0; x < w; ++x) {
            const int32_t l = lr[x];
            destination.setPixel(x, y, l >= 1 && l <= regions ? mean[size_t(l)] : Bgr{0, 0, 0});
        }
    });
}

}  // namespace vx::effects
