/*
 * Turns integer points by an angle in degrees and picks random edge points; only the turned offset
 * is rounded, and the whole-number centre is added afterwards.
 */
#include "vec_math.h"

#include <cmath>
#include <numbers>

#include "core/base/arith.h"
#include "core/base/random.h"

namespace vx::effects {

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
}  // namespace

Point RotatePoint(Point p, Point centre, double angle) {
    const double a = radians(angle), c = std::cos(a), s = std::sin(a);
    const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
    return {centre.x + int32_t(Round(c * dx - s * dy)), centre.y + int32_t(Round(s * dx + c * dy))};
}

// The negated angle makes this turn opposite to RotatePoint: (3, 0) by 90 gives (0, -3), not (0,
// 3).
Point RotateVector(Point v, double angle) {
    const double a = -radians(angle), c = std::cos(a), s = std::sin(a);
    return {int32_t(Round(c * v.x - s * v.y)), int32_t(Round(s * v.x + c * v.y))};
}

void RandomEdgePoint(int width, int height, int side, Point& p) {
    switch (side) {
        // With width 5, x runs from 0 to 3; the corner (4, 0) comes from side 2.
        case 1: p = {randomInt(width - 1), 0}; break;
        case 2: p = {width - 1, randomInt(height - 1)}; break;
        case 3: p = {randomInt(width - 1), height - 1}; break;
        case 4: p = {0, randomInt(height - 1)}; break;
        default: break;
    }
}

}  // namespace vx::effects
