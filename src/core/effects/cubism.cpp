/*
 * Cuts the picture into polygons with random lines and paints them with averaged colours. Cubism
 * draws the lines as contours in a mask, labels the open regions between them, and averages the
 * source over those labels into a destination grid that is saved back to the image. The generator
 * is process-wide, so the result depends on its state at the call.
 */
#include "cubism.h"

#include <algorithm>

#include "core/base/random.h"
#include "binary_mask.h"
#include "index_mask.h"
#include "mosaic.h"
#include "pixel_grid.h"

namespace vx::effects {

namespace {

// Serial by nature: the draws come from one generator in a fixed order.
CubismLine nextLine(int width, int height) {
    CubismLine line;
    line.side1 = randomInt(4) + 1;
    RandomEdgePoint(width, height, line.side1, line.p);
    const int c = randomInt(3) + 1;
    // Skips side1 without drawing again: for side1 = 2, c = 1, 2, 3 becomes side 1, 3, 4.
    line.side2 = c >= line.side1 ? c + 1 : c;
    RandomEdgePoint(width, height, line.side2, line.q);
    return line;
}

}  // namespace

std::vector<CubismLine> CubismLines(int width, int height, int n) {
    std::vector<CubismLine> lines;
    for (int i = 0; i < n; ++i) lines.push_back(nextLine(width, height));
    return lines;
}

void Cubism(Image& img, int n, int a, bool smoothing, Seeding seeding) {
    if (!img.is24Bit() || img.empty()) return;
    if (seeding == Seeding::Clock) randomize();
    const int w = img.width(), h = img.height();
    PixelGrid source;
    source.loadFromImage(img, 1);
    PixelGrid dest;
    dest.allocate(w, h, smoothing ? 2 : 1, 255);
    BinaryMask mask;
    mask.reset(w, h, BinaryMask::kOpen);
    IndexMask labels;
    labels.reset(w, h, 0);
    for (int i = 0; i < n; ++i) {
        const CubismLine l = nextLine(w, h);
        mask.drawLine(l.p.x, l.p.y, l.q.x, l.q.y, std::max(a, 1), BinaryMask::kContour);
    }
    int regions = LabelRegions(mask, labels);
    // Must follow the labelling, because it hands the contour pixels to regions that already
    // exist.
    if (a <= 0) FillContourLabels(labels);
    if (regions == 0 && a <= 0) {
        // A single pixel is never a seed, so it forms no region; without contours it is one.
        labels.fill(1);
        regions = 1;
    }
    AverageRegions(regions, labels, source, dest);
    dest.saveToImage(img);
}

void Cubism(Image& img, int n, int a, bool smoothing, uint64_t seed) {
    seedRandom(seed);
    // Seeding::Current keeps the seed just set; Clock would replace it.
    Cubism(img, n, a, smoothing, Seeding::Current);
}

void applyCubism(Image& img, const CubismSettings& s) { Cubism(img, s.details, 0, true, Seeding::Clock); }

}  // namespace vx::effects
