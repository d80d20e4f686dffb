#pragma once
// Overlap queries over many circles and axis-aligned rectangles: shots against targets,
// beams against everything. Shapes carry the caller's int id; a frame clears the grid and
// adds its shapes again (or moves them with the update calls). At the first query after a
// change the cells are laid over the area of the shapes; the few farthest out on each side
// go into the border cells, and shapes too large for the cells (or infinite) are tested by
// every query, so shapes anywhere work and strays do not make the cells coarse.
//
// Every query replaces the contents of its output with the ids of the overlapping shapes in
// the order the shapes were added, each shape at most once, so "the first one in list order"
// rules keep working. Touching counts as overlapping. A circle with a negative radius, a
// rectangle with a negative width or height, a negative half-width and any NaN overlap
// nothing. Queries are meant for one thread at a time (they build the cells lazily and count).

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class CollisionGrid {
public:
    static constexpr float kDefaultCellSize = 128.f;

    // A cell size that is not a positive finite number is replaced by the default. Cells may
    // be made larger so that their number stays in proportion to the number of shapes.
    explicit CollisionGrid(float cellSize = kDefaultCellSize);

    void clear();
    // Both return the shape's handle for the update calls: 0 for the first shape added after
    // a clear, then 1, 2, ...
    int addCircle(int id, Vec2 centre, float radius);
    int addRect(int id, const Rect& rect);
    // False (and nothing changes) for an unknown handle or a handle of the other kind.
    bool updateCircle(int handle, Vec2 centre, float radius);
    bool updateRect(int handle, const Rect& rect);
    std::size_t size() const { return shapes_.size(); }

    void queryPoint(Vec2 p, std::vector<int>& outIds) const;
    void queryCircle(Vec2 centre, float radius, std::vector<int>& outIds) const;
    void queryRect(const Rect& rect, std::vector<int>& outIds) const;
    // The shapes the segment from a to b touches; with a half-width, the shapes within that
    // distance of it (a beam with round ends).
    void querySegment(Vec2 a, Vec2 b, std::vector<int>& outIds) const;
    void querySegment(Vec2 a, Vec2 b, float halfWidth, std::vector<int>& outIds) const;

    // Exact shape tests done by the queries since construction or the last reset.
    uint64_t pairTests() const { return pairTests_; }
    void resetPairTests() { pairTests_ = 0; }

    // A shape as the queries see it; the predicates below are the exact tests the queries
    // make, so a search through every shape with them gives the same answers.
    struct Shape {
        int id = 0;
        bool isCircle = true;
        Vec2 centre;  // circles
        float radius = 0;
        Rect rect;  // rectangles
        // Bounds; empty (min > max, or NaN) for shapes that overlap nothing.
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        static Shape circle(int id, Vec2 centre, float radius);
        static Shape box(int id, const Rect& rect);
    };
    static bool overlapsPoint(const Shape& s, Vec2 p);
    static bool overlapsCircle(const Shape& s, Vec2 centre, float radius);
    static bool overlapsRect(const Shape& s, const Rect& rect);
    static bool overlapsSegment(const Shape& s, Vec2 a, Vec2 b, float halfWidth);

private:
    struct Box {
        double minX, minY, maxX, maxY;
    };
    static bool overlapsBox(const Shape& s, const Shape& box);
    void build() const;
    int cellX(double x) const;
    int cellY(double y) const;
    // Starts a query: builds the cells if needed and tests the unbounded shapes.
    template <typename Test>
    void begin(const Test& test, std::vector<int>& hits) const;
    template <typename Test>
    void scanCells(int x0, int x1, int y, const Test& test, std::vector<int>& hits) const;
    template <typename Test>
    void scanBox(const Box& box, const Test& test, std::vector<int>& hits) const;
    // Turns the shape indices found into ids in the order of insertion.
    void finish(std::vector<int>& hits) const;

    float cellSize_;
    std::vector<Shape> shapes_;

    // Built lazily: cells in rows, each listing its shapes in the order they were added.
    mutable bool built_ = false;
    mutable double originX_ = 0, originY_ = 0, cellW_ = 1, cellH_ = 1;
    mutable double inverseCellW_ = 1, inverseCellH_ = 1;
    mutable int columns_ = 0, rows_ = 0;
    mutable std::vector<int> cellStart_;  // columns_ * rows_ + 1 offsets into cellShapes_
    mutable std::vector<int> cellShapes_;
    // Shapes with infinite bounds or covering much of the grid: tested by every query.
    mutable std::vector<int> unbounded_;
    mutable std::vector<uint32_t> seen_;  // per shape: the last query that looked at it
    mutable uint32_t queryStamp_ = 0;
    mutable uint64_t pairTests_ = 0;
};

}  // namespace engine
