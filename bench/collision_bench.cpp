// A battle frame's overlap tests: shots (small circles) over the screen against targets
// (circles and boxes) and beams (thick segments), with the collision grid rebuilt for the
// frame, and with every target tested against every shot. The argument scales the counts:
// 1 is 2 000 shots, 100 targets and 20 beams. "pairs" is the exact tests made a frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/physics/CollisionGrid.h"

namespace {

using engine::CollisionGrid;
using engine::Rect;
using engine::Vec2;

// A segment from `a` to `b` that reaches `halfWidth` to either side; makeFrame passes 10, giving
// beams 20 thick.
struct Beam {
    Vec2 a, b;
    float halfWidth;
};

// Built once per benchmark and only read while timing. A shot's index serves as its id in the
// tests, so hits refer back to `shots`.
struct Frame {
    std::vector<Vec2> shots;
    std::vector<Vec2> targets;  // even ones are circles, odd ones boxes
    std::vector<Beam> beams;
};

// The radius is half a circle's extent while the box figure is a full side, so both target shapes
// span 60 units.
constexpr float kShotRadius = 6, kTargetRadius = 30, kTargetBox = 60;

// The fixed seed gives both benchmarks the same positions at the same scale, which is what makes
// their hit counts comparable.
Frame makeFrame(int scale) {
    std::mt19937 rng(1234);
    // Dropping 8 of the 32 random bits leaves 24, which a float holds exactly; dividing by 2^24
    // gives a fraction below 1. A raw value of 2^31 becomes 0.5, and with a span of 1334 the
    // result is 667.
    const auto coord = [&rng](float span) {
        return static_cast<float>(rng() >> 8) / float(1u << 24) * span;
    };
    Frame f;
    for (int i = 0; i < 2000 * scale; ++i) f.shots.push_back({coord(1334), coord(750)});
    for (int i = 0; i < 100 * scale; ++i) f.targets.push_back({coord(1334), coord(750)});
    for (int i = 0; i < 20 * scale; ++i) {
        const Vec2 a(coord(400), coord(750));
        // Beams start in the left 400 units and run 600 to 900 to the right, so they end before x
        // = 1300. The vertical change lies between -150 and 150, so an end may fall above or below
        // the screen.
        f.beams.push_back({a, a + Vec2(600 + coord(300), coord(300) - 150), 10});
    }
    return f;
}

// Filling the grid is inside the timed loop on purpose: moving shots would force a rebuild each
// frame, so its cost belongs to the figure.
void BM_Grid(benchmark::State& state) {
    const Frame f = makeFrame(static_cast<int>(state.range(0)));
    CollisionGrid grid(64);
    std::vector<int> hits;
    uint64_t found = 0;
    for (auto _ : state) {
        grid.clear();
        // Reset each iteration so that the counter read after the loop covers the last frame
        // alone.
        grid.resetPairTests();
        // Every shot goes in before the first query, since a query can only find what has been
        // added.
        for (std::size_t i = 0; i < f.shots.size(); ++i)
            grid.addCircle(static_cast<int>(i), f.shots[i], kShotRadius);
        for (std::size_t t = 0; t < f.targets.size(); ++t) {
            const Vec2 p = f.targets[t];
            if (t % 2 == 0) {
                grid.queryCircle(p, kTargetRadius, hits);
            } else {
                grid.queryRect(Rect(p.x, p.y, kTargetBox, kTargetBox), hits);
            }
            found += hits.size();
        }
        for (const Beam& beam : f.beams) {
            grid.querySegment(beam.a, beam.b, beam.halfWidth, hits);
            found += hits.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["pairs"] = static_cast<double>(grid.pairTests());
    // `found` adds up over all iterations and is divided back to one frame, unlike the pair count,
    // which already is one frame's.
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Uses the same static data and target shapes as BM_Grid, so equal "hits" show that the grid loses
// nothing. Pairs grow with the square of the scale: 2,000 × 120 = 240,000 at 1, and 8,000 × 480 =
// 3,840,000 at 4.
void BM_BruteForce(benchmark::State& state) {
    const Frame f = makeFrame(static_cast<int>(state.range(0)));
    std::vector<CollisionGrid::Shape> shots;
    std::vector<int> hits;
    uint64_t found = 0, pairs = 0;
    for (auto _ : state) {
        // The shapes are rebuilt every frame to match the grid's refill.
        shots.clear();
        pairs = 0;
        for (std::size_t i = 0; i < f.shots.size(); ++i)
            shots.push_back(
                CollisionGrid::Shape::circle(static_cast<int>(i), f.shots[i], kShotRadius));
        for (std::size_t t = 0; t < f.targets.size(); ++t) {
            const Vec2 p = f.targets[t];
            const Rect box(p.x, p.y, kTargetBox, kTargetBox);
            hits.clear();
            for (const CollisionGrid::Shape& s : shots) {
                // Even indices are circles and odd ones boxes; this must stay the same split as in
                // BM_Grid or the hit counts stop matching.
                const bool hit = t % 2 == 0 ? CollisionGrid::overlapsCircle(s, p, kTargetRadius)
                                            : CollisionGrid::overlapsRect(s, box);
                if (hit) hits.push_back(s.id);
            }
            pairs += shots.size();
            found += hits.size();
        }
        for (const Beam& beam : f.beams) {
            hits.clear();
            for (const CollisionGrid::Shape& s : shots)
                if (CollisionGrid::overlapsSegment(s, beam.a, beam.b, beam.halfWidth))
                    hits.push_back(s.id);
            pairs += shots.size();
            found += hits.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_Grid)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForce)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
