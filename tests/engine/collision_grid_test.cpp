// The collision grid: the exact overlap rules on a table of shapes and queries, the order of
// the answers, moved shapes, and the grid against a search through every shape on random
// scenes (shapes on cell borders, far outside the crowd, huge, infinite, empty and NaN).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/CollisionGrid.h"

namespace {

using engine::CollisionGrid;
using engine::Rect;
using engine::Vec2;
using Shape = CollisionGrid::Shape;
using Ids = std::vector<int>;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

#if defined(__SANITIZE_ADDRESS__)
// The random scenes at the end of the file run 500 times under AddressSanitizer instead of 10000,
// since instrumented code is much slower. GCC announces the sanitizer with a macro and Clang
// through __has_feature. That check sits in its own nested #if because a preprocessor without
// __has_feature could not parse the call in a joined condition.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(CollisionGridTest, OverlapRulesOnATable) {
    const Shape circle = Shape::circle(1, {100, 100}, 10);
    const Shape box = Shape::box(2, Rect(200, 100, 50, 20));  // x 200..250, y 100..120
    enum Kind { kPoint, kCircle, kRect, kSegment };
    struct Case {
        const char* name;
        // Refers to one of the two shapes above instead of copying it, so both must outlive the
        // table.
        const Shape& shape;
        Kind kind;
        Vec2 a, b;     // point; circle centre; rect origin and size; segment ends
        float extent;  // circle radius, segment half-width
        bool overlaps;
    };
    // Distances behind the close rows: the box corner (200, 100) is sqrt(32), about 5.66, from
    // (196, 96) but exactly 5 from (197, 96), so radius 5 misses from the first and touches from
    // the second. The slanted beam lies on x + y = 375 and the corner (250, 120) on x + y = 370,
    // which puts them 5 / sqrt(2), about 3.536, apart: between the half-widths 3.53 and 3.54. In
    // these rows touching counts as overlap, and a negative size or a NaN gives false.
    const Case cases[] = {
        {"point inside the circle", circle, kPoint, {105, 95}, {}, 0, true},
        {"point on the circle", circle, kPoint, {110, 100}, {}, 0, true},
        {"point in the circle's bounds, outside it", circle, kPoint, {108, 108}, {}, 0, false},
        {"point on the box's corner", box, kPoint, {250, 120}, {}, 0, true},
        {"point just past the box", box, kPoint, {250.01f, 110}, {}, 0, false},
        {"circles touching", circle, kCircle, {100, 125}, {}, 15, true},
        {"circles apart", circle, kCircle, {100, 125.1f}, {}, 15, false},
        {"circle near the box's corner, apart", box, kCircle, {196, 96}, {}, 5, false},
        {"circle on the box's corner", box, kCircle, {197, 96}, {}, 5, true},
        {"zero circle inside the box", box, kCircle, {210, 110}, {}, 0, true},
        {"negative radius", circle, kCircle, {100, 100}, {}, -1, false},
        {"rect around the circle", circle, kRect, {0, 0}, {300, 300}, 0, true},
        {"rect by the circle's side", circle, kRect, {110, 90}, {5, 20}, 0, true},
        {"rect by the circle's bounds corner", circle, kRect, {108, 108}, {5, 5}, 0, false},
        {"rects touching edges", box, kRect, {250, 0}, {10, 100}, 0, true},
        {"rect with a negative width", box, kRect, {260, 100}, {-20, 10}, 0, false},
        {"empty rect on the box", box, kRect, {220, 110}, {0, 0}, 0, true},
        {"segment through the circle", circle, kSegment, {0, 100}, {300, 100}, 0, true},
        {"segment tangent to the circle", circle, kSegment, {0, 110}, {300, 110}, 0, true},
        {"segment past the circle", circle, kSegment, {0, 110.1f}, {300, 110.1f}, 0, false},
        {"segment ending before the circle", circle, kSegment, {0, 100}, {89, 100}, 0, false},
        {"beam reaching the circle", circle, kSegment, {0, 100}, {89, 100}, 1, true},
        {"segment through the box", box, kSegment, {190, 90}, {260, 130}, 0, true},
        {"segment inside the box", box, kSegment, {210, 105}, {220, 115}, 0, true},
        {"segment along the box's edge", box, kSegment, {0, 120}, {500, 120}, 0, true},
        {"segment past the box's corner", box, kSegment, {245, 130}, {260, 115}, 0, false},
        {"beam over the box's corner", box, kSegment, {245, 130}, {260, 115}, 3.54f, true},
        {"beam short of the box's corner", box, kSegment, {245, 130}, {260, 115}, 3.53f, false},
        {"beam end near the box", box, kSegment, {180, 110}, {195, 110}, 5, true},
        {"point segment in the circle", circle, kSegment, {100, 105}, {100, 105}, 0, true},
        {"negative half-width", circle, kSegment, {0, 100}, {300, 100}, -1, false},
        {"NaN segment end", circle, kSegment, {kNaN, 100}, {300, 100}, 0, false},
        {"NaN point", circle, kPoint, {100, kNaN}, {}, 0, false},
        {"NaN radius", circle, kCircle, {100, 100}, {}, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool got = false;
        switch (c.kind) {
            case kPoint:
                got = CollisionGrid::overlapsPoint(c.shape, c.a);
                break;
            case kCircle:
                got = CollisionGrid::overlapsCircle(c.shape, c.a, c.extent);
                break;
            case kRect:
                // For a rect case b is a size, not a second corner. The row with width -20 starts
                // at x 260; if the edges were swapped into order it would span 240..260 and hit
                // the box, but the expected answer is false.
                got = CollisionGrid::overlapsRect(c.shape, Rect(c.a.x, c.a.y, c.b.x, c.b.y));
                break;
            case kSegment:
                got = CollisionGrid::overlapsSegment(c.shape, c.a, c.b, c.extent);
                break;
        }
        EXPECT_EQ(got, c.overlaps);
    }
    // Shapes that overlap nothing, not even a query covering everything.
    for (const Shape& empty :
         {Shape::circle(3, {0, 0}, -1), Shape::circle(4, {kNaN, 0}, 5),
          Shape::box(5, Rect(0, 0, -1, 5)), Shape::box(6, Rect(0, kNaN, 1, 1))}) {
        // The huge radius makes a plain distance test useless as a guard: in float, 1e30 + -1 is
        // still 1e30, so adding the radii would hide the negative one. The shape's own radius or
        // size has to be rejected by itself.
        EXPECT_FALSE(CollisionGrid::overlapsCircle(empty, {0, 0}, 1e30f));
        EXPECT_FALSE(CollisionGrid::overlapsRect(empty, Rect(-1e30f, -1e30f, 2e30f, 2e30f)));
    }
}

TEST(CollisionGridTest, AnswersComeInTheOrderOfInsertionOnce) {
    CollisionGrid grid(32);
    // A wide box over many cells first, then shapes added out of spatial order, one id twice.
    grid.addRect(70, Rect(0, 0, 400, 40));
    grid.addCircle(12, {300, 20}, 10);
    grid.addCircle(11, {20, 20}, 10);
    grid.addRect(12, Rect(150, 10, 100, 20));
    grid.addCircle(99, {1000, 1000}, 5);
    Ids out = {123, 456};  // replaced, not appended to
    grid.querySegment({0, 20}, {400, 20}, out);
    // The long box lies in many cells of 32 yet is reported once, while id 12 comes twice because
    // two separate shapes carry it. Repeats are removed by shape, not by id, and the order is that
    // of the add calls, not of the position along the segment.
    EXPECT_EQ(out, (Ids{70, 12, 11, 12}));
    // The query spans x 10..160 and y 10..15. It passes 5 from the centre of circle 11 (radius 10)
    // and covers the first 10 units of the second shape with id 12; the circle with that id, at x
    // 300, stays out.
    grid.queryRect(Rect(10, 10, 150, 5), out);
    EXPECT_EQ(out, (Ids{70, 11, 12}));
    grid.queryPoint({20, 20}, out);
    EXPECT_EQ(out, (Ids{70, 11}));
    // The centres are 10 apart and the radii are 5 + 5, so this is a touch.
    grid.queryCircle({1000, 990}, 5, out);
    EXPECT_EQ(out, (Ids{99}));
    grid.queryCircle({600, 600}, 5, out);
    EXPECT_TRUE(out.empty());

    grid.clear();
    EXPECT_EQ(grid.size(), 0u);
    grid.queryRect(Rect(-1e6f, -1e6f, 2e6f, 2e6f), out);
    EXPECT_TRUE(out.empty());
    // The add calls return a handle, which counts from 0 and has nothing to do with the id: here
    // id 5 gets handle 0. Handles kept from before clear() must therefore not be used afterwards,
    // as they would name new shapes.
    EXPECT_EQ(grid.addCircle(5, {0, 0}, 1), 0);  // handles start again
}

TEST(CollisionGridTest, UpdatedShapesAreFoundWhereTheyMoved) {
    CollisionGrid grid;
    // Updates take these handles, not the ids 1 and 2 that the queries report.
    const int shot = grid.addCircle(1, {100, 100}, 4);
    const int wall = grid.addRect(2, Rect(500, 0, 20, 750));
    Ids out;
    grid.queryPoint({100, 100}, out);
    EXPECT_EQ(out, (Ids{1}));

    EXPECT_TRUE(grid.updateCircle(shot, {510, 300}, 4));
    EXPECT_TRUE(grid.updateRect(wall, Rect(900, 0, 20, 750)));
    // The old place must be empty as well as the new one filled; a shape left behind in its former
    // cells would be a stale candidate there.
    grid.queryPoint({100, 100}, out);
    EXPECT_TRUE(out.empty());
    grid.queryPoint({510, 300}, out);
    EXPECT_EQ(out, (Ids{1}));
    grid.querySegment({0, 300}, {2000, 300}, out);
    EXPECT_EQ(out, (Ids{1, 2}));

    // The wrong kind or an unknown handle changes nothing.
    EXPECT_FALSE(grid.updateRect(shot, Rect(0, 0, 10, 10)));
    EXPECT_FALSE(grid.updateCircle(wall, {0, 0}, 10));
    // Two shapes exist, so the valid handles are 0 and 1; 7 lies past the end and -1 before the
    // start.
    EXPECT_FALSE(grid.updateCircle(7, {0, 0}, 10));
    EXPECT_FALSE(grid.updateCircle(-1, {0, 0}, 10));
    // The four refused updates all aimed at this corner, so a single one that took effect in spite
    // of returning false would show up here.
    grid.queryRect(Rect(0, 0, 10, 10), out);
    EXPECT_TRUE(out.empty());
}

TEST(CollisionGridTest, ShapesOnCellBordersAndFarOutside) {
    // Cells of 100 from the origin of the crowd (the box at 0, 0).
    CollisionGrid grid(100);
    grid.addRect(1, Rect(0, 0, 100, 100));      // ends on a border
    grid.addCircle(2, {200, 100}, 0);           // a point on a corner of four cells
    grid.addRect(3, Rect(300, 0, 0, 300));      // a line on a border
    grid.addCircle(4, {-50000, 40000}, 3);      // far from the rest
    // Being infinite, this circle belongs in the answer of each query below, wherever it lies, and
    // so id 5 ends every expected list.
    grid.addCircle(5, {0, 0}, kInf);            // covers everything
    grid.addRect(6, Rect(-kInf, 50, kInf, 1));  // NaN right edge: overlaps nothing
    Ids out;
    grid.queryPoint({100, 100}, out);
    EXPECT_EQ(out, (Ids{1, 5}));
    grid.queryPoint({200, 100}, out);
    EXPECT_EQ(out, (Ids{2, 5}));
    // A rect of height 0 is a line from (100, 100) to (200, 100). It touches the corner of box 1
    // at one end and the zero circle 2 at the other, so both ends of a query that stop exactly on
    // a border must look at the shapes there.
    grid.queryRect(Rect(100, 100, 100, 0), out);
    EXPECT_EQ(out, (Ids{1, 2, 5}));
    // The segment starts at the lower end of the line shape, (300, 300), and leaves it at once;
    // the shared end point is enough.
    grid.querySegment({300, 300}, {400, 400}, out);
    EXPECT_EQ(out, (Ids{3, 5}));
    grid.querySegment({-50010, 40000}, {-49990, 40000}, out);
    EXPECT_EQ(out, (Ids{4, 5}));
    // The distance is 10 and the shape's radius 3, so a query radius of 7 just touches, while 6.9
    // reaches only 9.9 and leaves the infinite circle alone in the answer.
    grid.queryCircle({-50000, 40010}, 7, out);
    EXPECT_EQ(out, (Ids{4, 5}));
    grid.queryCircle({-50000, 40010}, 6.9f, out);
    EXPECT_EQ(out, (Ids{5}));
}

TEST(CollisionGridTest, AQueryTestsOnlyTheShapesNearIt) {
    // A battle's worth of shots on a 40 x 25 lattice over the screen.
    CollisionGrid grid(64);
    // Ids follow the lattice row by row, so the first row holds 0 to 39, the lattice ends at 999
    // and the strays get 1000 and 1001.
    int id = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 40; ++x) grid.addCircle(id++, {16.f + x * 33, 16.f + y * 30}, 6);
    // A few strays far away do not make the cells coarse.
    grid.addCircle(id++, {1e7f, -1e7f}, 6);
    grid.addRect(id++, Rect(-3e6f, 5e6f, 10, 10));
    Ids out;
    grid.resetPairTests();
    // The nearest neighbours are 30 and 33 away, more than 20 + 6, so one shape answers.
    grid.queryCircle({16, 16}, 20, out);
    EXPECT_EQ(out, (Ids{0}));
    // A counter stuck at 0 would satisfy the upper limits below without proving anything, so it
    // must first be seen to move.
    EXPECT_GT(grid.pairTests(), 0u);
    EXPECT_LE(grid.pairTests(), 20u);
    grid.resetPairTests();
    // Runs through the centres of the first row. The next row starts at y 40, so it cannot be in
    // the answer, but it may share cells of 64 with the first; the limit of 200 leaves room for
    // such candidates and still rules out testing all 1002 shapes.
    grid.querySegment({0, 16}, {1334, 16}, out);
    EXPECT_EQ(out.size(), 40u);
    EXPECT_LE(grid.pairTests(), 200u);
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 39);
    grid.queryPoint({1e7f, -1e7f}, out);
    EXPECT_EQ(out, (Ids{1000}));
}

// ---- the grid against a search through every shape --------------------------------------

class SceneMaker {
  public:
    explicit SceneMaker(uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng_() % n); }
    // Keeps 24 bits, as many as a float holds exactly, so the result is at least 0 and stays below
    // 1; converting all 32 bits could round up to 1.
    float unit() { return static_cast<float>(rng_() >> 8) / float(1u << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

    // A coordinate: mostly on the screen, often on a multiple of 16 (cell borders when the
    // crowd starts on one), sometimes far outside.
    float coord(float span) {
        switch (below(10)) {
            case 0:
                return range(-6000, 8000);
            case 1:
                return below(2) ? range(-1e7f, 1e7f) : float(below(5)) * 1e6f;
            case 2:
            case 3:
            case 4:
                // With span 1334 this draws 0..85 and yields -16 to 1344, one step outside the
                // screen at either side. The cast to int comes before the subtraction, because an
                // unsigned 0 - 1 would wrap to a huge number.
                return float(int(below(unsigned(span) / 16 + 3)) - 1) * 16;
            default:
                return range(-100, span + 100);
        }
    }
    float extent() {
        switch (below(12)) {
            case 0:
                return 0;
            case 1:
                return range(100, 1200);
            case 2:
                // A size in steps of 16, up to 128, lets the far edge of a box fall on a border
                // too when its origin does.
                return float(below(9)) * 16;
            default:
                return range(0.5f, 40);
        }
    }
    // Rarely, a value that overlaps nothing or everything.
    float oddOr(float v) {
        switch (below(300)) {
            case 0:
                return kNaN;
            case 1:
                return kInf;
            case 2:
                return -kInf;
            case 3:
                // The extra -1 keeps the result negative for v = 0, where -v alone would still be
                // a valid empty size. For a coordinate it is merely another place.
                return -v - 1;
            default:
                return v;
        }
    }
    // Braces evaluate from left to right, so x is drawn before y.
    Vec2 point() { return {oddOr(coord(1334)), oddOr(coord(750))}; }

  private:
    std::mt19937 rng_;
};

std::string describe(const Ids& ids) {
    std::string s;
    for (int id : ids) s += std::to_string(id) + " ";
    return s;
}

TEST(CollisionGridTest, AgreesWithASearchThroughEveryShapeOnRandomScenes) {
    const int scenes = kSanitized ? 500 : 10000;
    // 100.5 is no multiple of 16, so its borders mostly miss the lattice that coord() favours,
    // unlike those of the other sizes.
    const float cellSizes[] = {16, 32, 64, 100.5f, 128, 256};
    SceneMaker make(20261224);
    std::vector<Shape> shapes;
    Ids got, want;
    for (int scene = 0; scene < scenes; ++scene) {
        CollisionGrid grid(cellSizes[make.below(6)]);
        // Mostly small scenes, some with thousands of shapes.
        const float u = make.unit();
        // The fourth power favours small counts: u = 0.5 gives 187 shapes and u = 0.9 gives 1968.
        // Below about 0.135 the count is 0, so empty grids are tested as well.
        const int count = static_cast<int>(3000 * u * u * u * u);
        shapes.clear();
        for (int i = 0; i < count; ++i) {
            // With 5000 ids to draw from, large scenes repeat some of them, which the comparison
            // must survive.
            const int id = static_cast<int>(make.below(5000));
            if (make.below(2)) {
                const Vec2 c = make.point();
                const float r = make.oddOr(make.extent());
                shapes.push_back(Shape::circle(id, c, r));
                grid.addCircle(id, c, r);
            } else {
                const Vec2 o = make.point();
                const Rect r(o.x, o.y, make.oddOr(make.extent()), make.oddOr(make.extent()));
                shapes.push_back(Shape::box(id, r));
                grid.addRect(id, r);
            }
        }
        // A few moved shapes, as a frame that updates instead of rebuilding.
        for (int k = 0, moves = static_cast<int>(make.below(4)); k < moves && count > 0; ++k) {
            // Shapes go into the vector and the grid in the same order, so the index in one is the
            // handle in the other. The loop does not run for an empty scene, where shapes[0] would
            // not exist.
            const int handle = static_cast<int>(make.below(count));
            if (shapes[handle].isCircle) {
                const Vec2 c = make.point();
                const float r = make.extent();
                // The id stays, since an update changes only the geometry; the kind stays too,
                // because the grid refuses an update of the other kind.
                shapes[handle] = Shape::circle(shapes[handle].id, c, r);
                ASSERT_TRUE(grid.updateCircle(handle, c, r));
            } else {
                const Vec2 o = make.point();
                const Rect r(o.x, o.y, make.extent(), make.extent());
                shapes[handle] = Shape::box(shapes[handle].id, r);
                ASSERT_TRUE(grid.updateRect(handle, r));
            }
        }
        // The search through every shape costs count tests a query; fewer queries on the
        // large scenes keep the test quick.
        const uint32_t maxQueries = std::min<uint32_t>(64, 10000 / std::max(count, 1));
        // Fills want by asking the same static overlap rules about each shape in insertion order,
        // so the later comparison covers the order and the repeats as well as the set of ids.
        const auto expect = [&](auto&& test) {
            want.clear();
            for (const Shape& s : shapes)
                if (test(s)) want.push_back(s.id);
        };
        // Returns a bool so the caller can leave the test at the first mismatch. ADD_FAILURE alone
        // would carry on and print thousands of lists, and the ASSERT macros cannot be used in a
        // function that returns a value.
        const auto check = [&](const char* kind, int q) {
            if (got == want) return true;
            ADD_FAILURE() << kind << " query " << q << " of scene " << scene << " (" << count
                          << " shapes): grid " << describe(got) << "| every shape "
                          << describe(want);
            return false;
        };
        for (uint32_t q = 0, n = make.below(maxQueries + 1); q < n; ++q) {
            const Vec2 p = make.point();
            // The same vector serves all queries of all scenes, so an answer that was appended
            // instead of replaced would soon differ.
            grid.queryPoint(p, got);
            expect([&](const Shape& s) { return CollisionGrid::overlapsPoint(s, p); });
            if (!check("point", q)) return;
        }
        for (uint32_t q = 0, n = make.below(maxQueries + 1); q < n; ++q) {
            const Vec2 c = make.point();
            const float r = make.oddOr(make.extent());
            grid.queryCircle(c, r, got);
            expect([&](const Shape& s) { return CollisionGrid::overlapsCircle(s, c, r); });
            if (!check("circle", q)) return;
        }
        for (uint32_t q = 0, n = make.below(maxQueries + 1); q < n; ++q) {
            const Vec2 o = make.point();
            const Rect r(o.x, o.y, make.oddOr(make.extent()), make.oddOr(make.extent()));
            grid.queryRect(r, got);
            expect([&](const Shape& s) { return CollisionGrid::overlapsRect(s, r); });
            if (!check("rect", q)) return;
        }
        for (uint32_t q = 0, n = make.below(maxQueries + 1); q < n; ++q) {
            const Vec2 a = make.point();
            // Beams across the screen, short segments, and segments along a border line.
            Vec2 b = make.below(3) ? make.point() : a + Vec2(make.range(-60, 60), 0);
            // One time in eight the segment becomes vertical; when a.x is a multiple of 16 it can
            // run exactly along a column border.
            if (make.below(8) == 0) b = {a.x, make.coord(750)};
            const float hw = make.below(2) ? 0.f : make.oddOr(make.extent());
            // Without a width, both overloads are exercised and must match the rule for half-width
            // 0. A NaN width compares unequal to 0 and so takes the second branch.
            if (hw == 0 && make.below(2)) {
                grid.querySegment(a, b, got);
            } else {
                grid.querySegment(a, b, hw, got);
            }
            expect([&](const Shape& s) { return CollisionGrid::overlapsSegment(s, a, b, hw); });
            if (!check("segment", q)) return;
        }
    }
}

}  // namespace
