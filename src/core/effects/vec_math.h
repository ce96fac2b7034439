#pragma once
// Integer points and the few vector routines the cell effects (mosaic, cubism) need.
#include <cstdint>

namespace vx::effects {

struct Point {
    int32_t x = 0, y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point operator*(int k, Point a) { return {k * a.x, k * a.y}; }

/// `VecSub`(a, b): b - a (note the order: the vector from a to b).
constexpr Point VecSub(Point a, Point b) { return {b.x - a.x, b.y - a.y}; }

/// `RotatePoint`(p, centre, angle in degrees): centre + (Round(cos dx - sin dy), Round(sin dx + cos dy))
/// with d = p - centre. Positive angles turn from +x towards +y (clockwise on screen, rows grow down).
Point RotatePoint(Point p, Point centre, double angle);

/// `RotateVector`(v, angle in degrees): v turned by -angle, each coordinate rounded.
Point RotateVector(Point v, double angle);

/// `RandomEdgePoint`(width, height, side): a random point on one edge, drawn from the process-wide
/// generator. Side 1 top (x in 0..width - 2, y 0), 2 right (x width - 1, y in 0..height - 2),
/// 3 bottom, 4 left; any other side leaves `p` as it is.
void RandomEdgePoint(int width, int height, int side, Point& p);

}  // namespace vx::effects
