/*
 * Stores circles and rectangles in order of insertion and reports the ids of those that touch a
 * point, circle, rectangle or thick segment. Adding or changing a shape only marks the grid as
 * stale; the next query rebuilds it. A query runs begin(), which tests the shapes kept outside the
 * cells, then scans the cells it may touch, then calls finish(), which turns indexes into ids. The
 * grid only picks candidates, and the static overlap tests decide. Queries are const but write
 * shared marks and counters, so two of them must not run on one grid at the same time.
 */
#include "engine/physics/CollisionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Used as the bounds of a shape with an invalid size: comparisons with it are false, so the shape
// keeps its handle but is never hit.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Bounds tests are written with <= and && so that NaN anywhere means "no overlap".
bool boundsOverlap(const CollisionGrid::Shape& s, float minX, float minY, float maxX, float maxY) {
    return s.minX <= maxX && minX <= s.maxX && s.minY <= maxY && minY <= s.maxY;
}

bool isNaN(Vec2 p) {
    return std::isnan(p.x) || std::isnan(p.y);
}

double square(double v) {
    return v * v;
}

// Both ends are inclusive, so a range whose x1 is below x0 holds no cells.
struct CellRange {
    int x0, y0, x1, y1;
};

// Squared distance from p to the rectangle [minX, maxX] x [minY, maxY]; 0 inside.
double rectDistance2(double px, double py, const CollisionGrid::Shape& r) {
    // Clamping gives the nearest point of the rectangle. For [0, 4] x [0, 4] and p = (7, 8) that
    // is (4, 4), so the result is 9 + 16 = 25.
    double cx = std::clamp(px, double(r.minX), double(r.maxX));
    double cy = std::clamp(py, double(r.minY), double(r.maxY));
    return square(px - cx) + square(py - cy);
}

// Squared distance from p to the segment ab.
double segmentDistance2(double px, double py, Vec2 a, Vec2 b) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double fx = px - a.x, fy = py - a.y;
    double len2 = dx * dx + dy * dy;
    // t is the place of the nearest point along ab, held between the ends; a segment of no length
    // uses a. From (0, 0) to (10, 0) with p = (13, 4), t = 1.3 becomes 1 and the result is 9 + 16
    // = 25.
    double t = len2 > 0 ? std::clamp((fx * dx + fy * dy) / len2, 0.0, 1.0) : 0.0;
    return square(fx - t * dx) + square(fy - t * dy);
}

// Whether the segment ab meets the rectangle (touching included): the segment clipped
// against each pair of sides in turn.
bool segmentTouchesRect(Vec2 a, Vec2 b, const CollisionGrid::Shape& r) {
    double t0 = 0, t1 = 1;
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // A point at t along ab lies within side i when t * p[i] <= q[i]. For a = (-2, 1), b = (6, 1)
    // and the rectangle [0, 4] x [0, 4], the left side gives t >= 0.25 and the right side t <=
    // 0.75, so a stretch remains and they touch.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - r.minX, double(r.maxX) - a.x, double(a.y) - r.minY,
                         double(r.maxY) - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this pair of sides: no t changes the answer, so a start outside settles it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        // A negative p[i] means the segment is entering through this side, which raises the lower
        // limit; otherwise it is leaving, which reduces the upper one.
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

CollisionGrid::Shape CollisionGrid::Shape::circle(int id, Vec2 centre, float radius) {
    Shape s;
    s.id = id;
    s.isCircle = true;
    s.centre = centre;
    s.radius = radius;
    // Written so that a NaN radius fails as well as a negative one. A radius of 0 is valid and
    // acts as a point.
    if (radius >= 0) {
        s.minX = centre.x - radius;
        s.maxX = centre.x + radius;
        s.minY = centre.y - radius;
        s.maxY = centre.y + radius;
    } else {
        s.minX = s.maxX = s.minY = s.maxY = kNaN;
    }
    return s;
}

CollisionGrid::Shape CollisionGrid::Shape::box(int id, const Rect& rect) {
    Shape s;
    s.id = id;
    s.isCircle = false;
    s.rect = rect;
    if (rect.size.width >= 0 && rect.size.height >= 0) {
        s.minX = rect.getMinX();
        s.maxX = rect.getMaxX();
        s.minY = rect.getMinY();
        s.maxY = rect.getMaxY();
    } else {
        s.minX = s.maxX = s.minY = s.maxY = kNaN;
    }
    return s;
}

bool CollisionGrid::overlapsPoint(const Shape& s, Vec2 p) {
    if (!boundsOverlap(s, p.x, p.y, p.x, p.y)) return false;
    // The bounds of a rectangle are the rectangle itself, so the test above was already exact.
    if (!s.isCircle) return true;
    return square(double(p.x) - s.centre.x) + square(double(p.y) - s.centre.y) <= square(s.radius);
}

bool CollisionGrid::overlapsCircle(const Shape& s, Vec2 centre, float radius) {
    if (!(radius >= 0)) return false;
    if (!boundsOverlap(s, centre.x - radius, centre.y - radius, centre.x + radius,
                       centre.y + radius))
        return false;
    // Overlapping bounds are not enough near a corner: for the box [0, 4] x [0, 4] and a circle at
    // (6, 6) with radius 2.5 the bounds overlap, but the squared distance 8 exceeds 6.25.
    if (!s.isCircle) return rectDistance2(centre.x, centre.y, s) <= square(radius);
    return square(double(centre.x) - s.centre.x) + square(double(centre.y) - s.centre.y) <=
           square(double(radius) + s.radius);
}

bool CollisionGrid::overlapsRect(const Shape& s, const Rect& rect) {
    // The id 0 is a filler that the test does not read. A rectangle of negative size gets NaN
    // bounds and so overlaps nothing.
    return overlapsBox(s, Shape::box(0, rect));
}

bool CollisionGrid::overlapsBox(const Shape& s, const Shape& r) {
    if (!boundsOverlap(s, r.minX, r.minY, r.maxX, r.maxY)) return false;
    if (!s.isCircle) return true;
    return rectDistance2(s.centre.x, s.centre.y, r) <= square(s.radius);
}

// The beam is all points within halfWidth of ab, so its ends are round. Touching counts as
// overlap.
bool CollisionGrid::overlapsSegment(const Shape& s, Vec2 a, Vec2 b, float halfWidth) {
    if (!(halfWidth >= 0) || isNaN(a) || isNaN(b)) return false;
    if (!boundsOverlap(s, std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth,
                       std::max(a.x, b.x) + halfWidth, std::max(a.y, b.y) + halfWidth))
        return false;
    if (s.isCircle)
        return segmentDistance2(s.centre.x, s.centre.y, a, b) <=
               square(double(s.radius) + halfWidth);
    if (segmentTouchesRect(a, b, s)) return true;
    if (halfWidth == 0) return false;
    // Apart: the nearest points are an end of the segment or a corner of the rectangle.
    const double hw2 = square(halfWidth);
    if (rectDistance2(a.x, a.y, s) <= hw2 || rectDistance2(b.x, b.y, s) <= hw2) return true;
    // Needed when the beam passes a corner: for the box [0, 2] x [0, 2] and a segment from (1, 5)
    // to (5, 1), both ends are at squared distance 9, but the corner (2, 2) is at 2, which a half
    // width of 1.5 reaches.
    for (double x : {double(s.minX), double(s.maxX)})
        for (double y : {double(s.minY), double(s.maxY)})
            if (segmentDistance2(x, y, a, b) <= hw2) return true;
    return false;
}

// A cell size that is zero, negative, NaN or infinite is replaced by the default, so build() can
// divide by it.
CollisionGrid::CollisionGrid(float cellSize)
    : cellSize_(cellSize > 0 && std::isfinite(cellSize) ? cellSize : kDefaultCellSize) {}

// Handles given out before are void afterwards, since numbering starts again at 0. The old cell
// lists stay until the next query rebuilds them.
void CollisionGrid::clear() {
    shapes_.clear();
    built_ = false;
}

// The handle is the index in shapes_, not the id. Ids are not checked for duplicates; two shapes
// with the same id can both be reported.
int CollisionGrid::addCircle(int id, Vec2 centre, float radius) {
    shapes_.push_back(Shape::circle(id, centre, radius));
    built_ = false;
    return static_cast<int>(shapes_.size() - 1);
}

int CollisionGrid::addRect(int id, const Rect& rect) {
    shapes_.push_back(Shape::box(id, rect));
    built_ = false;
    return static_cast<int>(shapes_.size() - 1);
}

// Refuses a handle that is out of range or belongs to a rectangle. The shape keeps its id and its
// index, and so its place in the order of results.
bool CollisionGrid::updateCircle(int handle, Vec2 centre, float radius) {
    if (handle < 0 || handle >= static_cast<int>(shapes_.size()) || !shapes_[handle].isCircle)
        return false;
    shapes_[handle] = Shape::circle(shapes_[handle].id, centre, radius);
    built_ = false;
    return true;
}

bool CollisionGrid::updateRect(int handle, const Rect& rect) {
    if (handle < 0 || handle >= static_cast<int>(shapes_.size()) || shapes_[handle].isCircle)
        return false;
    shapes_[handle] = Shape::box(shapes_[handle].id, rect);
    built_ = false;
    return true;
}

int CollisionGrid::cellX(double x) const {
    // By the inverse: monotonic like the quotient, and shapes and queries share it.
    double f = (x - originX_) * inverseCellW_;
    // Also catches NaN. Both limits are tested before the cast, because converting a double that
    // does not fit an int is undefined. With origin 10, cell size 5 and 3 columns, x = 22 gives
    // 2.4 and column 2, x = 25 is held at column 2 and x = 4 at column 0.
    if (!(f >= 0)) return 0;
    if (f >= columns_) return columns_ - 1;
    return static_cast<int>(f);
}

int CollisionGrid::cellY(double y) const {
    double f = (y - originY_) * inverseCellH_;
    if (!(f >= 0)) return 0;
    if (f >= rows_) return rows_ - 1;
    return static_cast<int>(f);
}

void CollisionGrid::build() const {
    built_ = true;
    unbounded_.clear();
    cellShapes_.clear();
    // Marks and stamp restart together at 0; begin() raises the stamp before using it, so no shape
    // starts out as seen.
    seen_.assign(shapes_.size(), 0);
    queryStamp_ = 0;

    // The cells cover the finite shapes but for a few far out on each side, which go into
    // the border cells; shapes with infinite bounds are tested by every query.
    std::vector<float> lowX, lowY, highX, highY;
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const Shape& s = shapes_[i];
        if (!(s.minX <= s.maxX && s.minY <= s.maxY)) continue;  // overlaps nothing
        if (!std::isfinite(s.minX) || !std::isfinite(s.maxX) || !std::isfinite(s.minY) ||
            !std::isfinite(s.maxY)) {
            unbounded_.push_back(static_cast<int>(i));
            continue;
        }
        lowX.push_back(s.minX);
        lowY.push_back(s.minY);
        highX.push_back(s.maxX);
        highY.push_back(s.maxY);
    }
    const std::size_t finite = lowX.size();
    // With fewer than 64 finite shapes nothing is left out; with 200 it is 3, so the fourth lowest
    // minX becomes the left edge of the grid.
    const std::size_t outliers = finite / 64;
    // nth_element reorders the list it works on, which is why the four bounds are gathered in
    // lists of their own.
    const auto lowest = [outliers](std::vector<float>& v) {
        std::nth_element(v.begin(), v.begin() + outliers, v.end());
        return double(v[outliers]);
    };
    const auto highest = [outliers](std::vector<float>& v) {
        std::nth_element(v.begin(), v.end() - 1 - outliers, v.end());
        return double(v[v.size() - 1 - outliers]);
    };
    columns_ = rows_ = 0;
    if (finite == 0) {
        // With no columns the queries skip the cell scan, but the shapes in unbounded_ are still
        // tested.
        cellStart_.assign(1, 0);
        return;
    }

    const double minX = lowest(lowX), minY = lowest(lowY);
    const double maxX = std::max(minX, highest(highX)), maxY = std::max(minY, highest(highY));
    // Square cells of the asked size, made larger while there would be too many of them.
    const double maxCells = 4.0 * double(finite) + 64;
    double size = cellSize_;
    double cols = 1, rows = 1;
    for (;;) {
        cols = std::max(1.0, std::ceil((maxX - minX) / size));
        rows = std::max(1.0, std::ceil((maxY - minY) / size));
        if (cols * rows <= maxCells) break;
        size *= 2;
    }
    originX_ = minX;
    originY_ = minY;
    cellW_ = cellH_ = size;
    inverseCellW_ = inverseCellH_ = 1.0 / size;
    columns_ = static_cast<int>(cols);
    rows_ = static_cast<int>(rows);
    const int cellCount = columns_ * rows_;
    // A shape over a large part of the grid is cheaper to test every time than to list.
    // The bound also keeps the cell lists within 64 entries a shape.
    const long largeArea = std::clamp(static_cast<long>(cellCount) / 4, 16L, 64L);

    // Two passes in the order of insertion, so each cell lists its shapes in that order.
    cellStart_.assign(static_cast<std::size_t>(cellCount) + 1, 0);
    // Shapes skipped below keep this empty range, so the second pass does nothing for them.
    std::vector<CellRange> ranges(shapes_.size(), CellRange{0, 0, -1, -1});
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const Shape& s = shapes_[i];
        if (!(s.minX <= s.maxX && s.minY <= s.maxY) || !std::isfinite(s.minX) ||
            !std::isfinite(s.maxX) || !std::isfinite(s.minY) || !std::isfinite(s.maxY))
            continue;
        // cellX() and cellY() clamp, so a shape beyond the edge lands in the border cells.
        CellRange r{cellX(s.minX), cellY(s.minY), cellX(s.maxX), cellY(s.maxY)};
        long area = long(r.x1 - r.x0 + 1) * long(r.y1 - r.y0 + 1);
        // With 169 cells the limit is 42: a shape over 7 x 6 cells is listed, one over 7 x 7 is
        // tested by every query instead.
        if (area > largeArea) {
            unbounded_.push_back(static_cast<int>(i));
            continue;
        }
        ranges[i] = r;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) ++cellStart_[y * columns_ + x + 1];
    }
    // The counts were stored one place further on, so the running sum turns them into start
    // positions. Counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5: the third cell owns
    // entries 2 to 4.
    for (int c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
    cellShapes_.resize(cellStart_[cellCount]);
    // The next free entry of each cell, in a copy because cellStart_ must keep the starts for the
    // queries.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const CellRange& r = ranges[i];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                cellShapes_[fill[y * columns_ + x]++] = static_cast<int>(i);
    }
    std::sort(unbounded_.begin(), unbounded_.end());
}

// Must come first in every query: it empties hits, rebuilds a stale grid and takes a new stamp,
// which makes all earlier marks in seen_ obsolete without clearing them.
template <typename Test>
void CollisionGrid::begin(const Test& test, std::vector<int>& hits) const {
    hits.clear();
    if (!built_) build();
    // When the stamp wraps round to 0, old marks could match coming stamps, so they are wiped and
    // counting resumes at 1.
    if (++queryStamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        queryStamp_ = 1;
    }
    for (int i : unbounded_) {
        seen_[i] = queryStamp_;
        ++pairTests_;
        if (test(shapes_[i])) hits.push_back(i);
    }
}

// A shape listed in several cells is tested once per query: it is marked before the test, so a
// miss is not repeated either. The columns and the row must already lie within the grid.
template <typename Test>
void CollisionGrid::scanCells(int x0, int x1, int y, const Test& test,
                              std::vector<int>& hits) const {
    for (int x = x0; x <= x1; ++x) {
        const int cell = y * columns_ + x;
        for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
            const int i = cellShapes_[k];
            if (seen_[i] == queryStamp_) continue;
            seen_[i] = queryStamp_;
            ++pairTests_;
            if (test(shapes_[i])) hits.push_back(i);
        }
    }
}

template <typename Test>
void CollisionGrid::scanBox(const Box& box, const Test& test, std::vector<int>& hits) const {
    // Without cells, cellX() would return -1 as a column, so an empty grid has to stop here.
    if (columns_ == 0) return;
    const int x0 = cellX(box.minX), x1 = cellX(box.maxX);
    for (int y = cellY(box.minY), y1 = cellY(box.maxY); y <= y1; ++y)
        scanCells(x0, x1, y, test, hits);
}

void CollisionGrid::finish(std::vector<int>& hits) const {
    // Cells list their shapes in order, but a query meets several cells.
    std::sort(hits.begin(), hits.end());
    for (int& h : hits) h = shapes_[h].id;
}

void CollisionGrid::queryPoint(Vec2 p, std::vector<int>& outIds) const {
    auto test = [p](const Shape& s) { return overlapsPoint(s, p); };
    begin(test, outIds);
    scanBox(Box{p.x, p.y, p.x, p.y}, test, outIds);
    finish(outIds);
}

void CollisionGrid::queryCircle(Vec2 centre, float radius, std::vector<int>& outIds) const {
    auto test = [centre, radius](const Shape& s) { return overlapsCircle(s, centre, radius); };
    begin(test, outIds);
    // A negative or NaN radius can hit nothing, so the cells are left alone; begin() has already
    // emptied the result.
    if (radius >= 0)
        scanBox(Box{double(centre.x) - radius, double(centre.y) - radius, double(centre.x) + radius,
                    double(centre.y) + radius},
                test, outIds);
    finish(outIds);
}

void CollisionGrid::queryRect(const Rect& rect, std::vector<int>& outIds) const {
    const Shape r = Shape::box(0, rect);
    auto test = [&r](const Shape& s) { return overlapsBox(s, r); };
    begin(test, outIds);
    if (r.minX <= r.maxX && r.minY <= r.maxY)
        scanBox(Box{r.minX, r.minY, r.maxX, r.maxY}, test, outIds);
    finish(outIds);
}

void CollisionGrid::querySegment(Vec2 a, Vec2 b, std::vector<int>& outIds) const {
    querySegment(a, b, 0.f, outIds);
}

void CollisionGrid::querySegment(Vec2 a, Vec2 b, float halfWidth, std::vector<int>& outIds) const {
    auto test = [a, b, halfWidth](const Shape& s) { return overlapsSegment(s, a, b, halfWidth); };
    begin(test, outIds);
    // finish() is still needed on this early way out: without cells, hits may hold indexes of
    // shapes from unbounded_ that must become ids.
    if (!(halfWidth >= 0) || isNaN(a) || isNaN(b) || columns_ == 0) {
        finish(outIds);
        return;
    }
    const double hw = halfWidth;
    // Clipping with infinite values would produce NaN, so every cell is scanned and the exact test
    // decides.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
        !std::isfinite(hw)) {
        scanBox(Box{-kInf, -kInf, kInf, kInf}, test, outIds);
        finish(outIds);
        return;
    }
    // Row by row, only the cells under the part of the beam that crosses the row. The margin
    // covers rounding in the clipping, so a shape the exact test accepts is never skipped.
    const double ax = a.x, ay = a.y, dx = double(b.x) - ax, dy = double(b.y) - ay;
    const double margin = 1e-3 * cellW_ + 1e-6 * (std::fabs(ax) + std::fabs(ay) + std::fabs(b.x) +
                                                  std::fabs(b.y) + hw);
    const double reach = hw + margin;
    const int y0 = cellY(std::min(ay, double(b.y)) - reach);
    const int y1 = cellY(std::max(ay, double(b.y)) + reach);
    for (int y = y0; y <= y1; ++y) {
        // The first and last rows reach out to infinity because shapes beyond the grid were
        // clamped into them.
        const double lo = (y == 0 ? -kInf : originY_ + y * cellH_) - reach;
        const double hi = (y == rows_ - 1 ? kInf : originY_ + (y + 1) * cellH_) + reach;
        double t0 = 0, t1 = 1;
        // A level segment is not clipped, since dividing by dy is impossible; its whole length
        // counts for each row in reach.
        if (dy != 0) {
            // For a beam from (0, 0) to (100, 100), a row from 40 to 50 and a reach of 1, t runs
            // from 0.39 to 0.51. That is x from 39 to 51, widened below to 38 to 52.
            double tl = (lo - ay) / dy, th = (hi - ay) / dy;
            t0 = std::max(0.0, std::min(tl, th));
            t1 = std::min(1.0, std::max(tl, th));
            if (t0 > t1) continue;
        }
        const double xa = ax + t0 * dx, xb = ax + t1 * dx;
        scanCells(cellX(std::min(xa, xb) - reach), cellX(std::max(xa, xb) + reach), y, test,
                  outIds);
    }
    finish(outIds);
}

}  // namespace engine
