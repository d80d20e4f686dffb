/*
 * Finds crossings between segments from the signs of signed areas; crossRect() rejects by bounding
 * box first, then tries crossLine() on the four sides.
 */
#include "game/Line.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

bool negative(int v) {
    return v < 0;
}

}  // namespace

bool Line::crossLine(const Line& o) const {
    const float ax = x1, ay = y1, bx = x2, by = y2;
    const float cx = o.x1, cy = o.y1, dx = o.x2, dy = o.y2;
    // Twice the signed area of a, b and one end of the other segment. With a (0,0), b (10,0) and
    // the other from (5,-5) to (5,5), d1 is 50 and d2 is -50: opposite sides.
    const int d1 = static_cast<int>(ax * (cy - by) + bx * (ay - cy) + cx * (by - ay));
    const int d2 = static_cast<int>(ax * (dy - by) + bx * (ay - dy) + dx * (by - ay));
    if (negative(d1) == negative(d2) && !(d1 == 0 && d2 == 0)) return false;
    const int d3 = static_cast<int>(cx * (ay - dy) + dx * (cy - ay) + ax * (dy - cy));
    const int d4 = static_cast<int>(cx * (by - dy) + dx * (cy - by) + bx * (dy - cy));
    return negative(d3) != negative(d4) || (d3 == 0 && d4 == 0);
}

bool Line::crossRect(const engine::Rect& rect) const {
    const engine::Rect bounds(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1),
                              std::fabs(y2 - y1));
    // Needed for more than speed: crossLine() also accepts collinear segments that lie apart.
    if (!bounds.intersectsRect(rect)) return false;
    const float minX = rect.getMinX(), minY = rect.getMinY();
    const float maxX = rect.getMaxX(), maxY = rect.getMaxY();
    const Line sides[] = {Line(minX, minY, minX, maxY), Line(minX, minY, maxX, minY),
                          Line(maxX, maxY, minX, maxY), Line(maxX, maxY, maxX, minY)};
    for (const Line& side : sides)
        if (crossLine(side)) return true;
    return false;
}

}  // namespace game
