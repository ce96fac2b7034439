#pragma once
// Cubism: the picture cut by random straight lines from one edge to another, every polygon
// painted with the mean colour of the pixels it covers.
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "vec_math.h"

namespace vx::effects {

/// The settings panel `CubPanel`.
struct CubismSettings {
    int details = 200;  ///< `CubPos`, 5..400: the number of lines
};

/// How `Cubism` seeds the process-wide generator before drawing its lines.
enum class Seeding {
    Clock,    ///< from the clock, as the gallery does: every run differs
    Current,  ///< as it stands (seeded by the caller: --seed, a test)
};

/// One cut: from a point on side `side1` to a point on another side `side2` (1 top, 2 right,
/// 3 bottom, 4 left).
struct CubismLine {
    int side1 = 0, side2 = 0;
    Point p, q;
};

/// The n random lines of a W x H picture, drawn from the generator in the order side1, P, c, Q;
/// side2 is one of the three other sides, each equally likely.
std::vector<CubismLine> CubismLines(int width, int height, int n);

/// `Cubism`(img, n, thickness a, smoothing): n random lines of thickness max(a, 1) drawn into
/// a contour mask, regions labelled and painted with their mean colours; a <= 0 gives the line
/// pixels to the neighbouring polygons first, so no black line remains. With smoothing the
/// destination is supersampled by 2 and averaged down (soft polygon borders). Only 24-bit
/// pictures are changed.
void Cubism(Image& img, int n, int a, bool smoothing, Seeding seeding = Seeding::Clock);
/// The same with the generator seeded by `seed` first (the same seed gives the same picture).
void Cubism(Image& img, int n, int a, bool smoothing, uint64_t seed);

/// Apply cubism: `Cubism`(CubPos lines, thickness 0, smoothing on), seeded from the clock.
void applyCubism(Image& img, const CubismSettings& s);

}  // namespace vx::effects
