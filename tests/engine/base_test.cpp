// Base utilities: reference counting and the retaining containers, create() with a failing
// init, the release pool, the thread queue, the shared random generator's rules and the math
// value types.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/ThreadQueue.h"

namespace {

using namespace engine;

// Object lifetime is made visible by counters that constructors raise and destructors lower, so a
// test can tell a dropped reference from a destroyed object; Counted also accepts a null counter.
// The release pool is shared, so tests that autorelease also drain it before they end. Random
// draws are checked twice: against referenceDraw() running on an equally seeded std::mt19937, and
// against recorded values that depend on the exact order of the draws. The math tests use small
// transforms whose results can be worked out by hand.
class Counted : public Ref {
public:
    explicit Counted(int* alive = nullptr) : alive_(alive) {
        if (alive_) ++*alive_;
    }
    ~Counted() override {
        if (alive_) --*alive_;
    }
    bool init(bool ok) { return ok; }

private:
    int* alive_;
};

// For makeAutoreleased: counts live objects through a static.
class Made : public Ref {
public:
    static int alive;
    Made() { ++alive; }
    ~Made() override { --alive; }
    // The argument given to makeAutoreleased() ends up here, so a test chooses whether creation
    // succeeds.
    bool init(bool ok) { return ok; }
};
int Made::alive = 0;

TEST(RefTest, CreateHandsBackAnAutoreleasedObjectAndAFailedInitDestroysIt) {
    Made* ok = makeAutoreleased<Made>(true);
    ASSERT_NE(ok, nullptr);
    // The single reference belongs to the pool, which is why drain() below destroys the object
    // without any release() here.
    EXPECT_EQ(ok->referenceCount(), 1u);
    EXPECT_TRUE(ReleasePool::instance().contains(ok));
    EXPECT_EQ(makeAutoreleased<Made>(false), nullptr);
    // Still 1 before any drain: the object with the failed init was destroyed at once and not left
    // to the pool.
    EXPECT_EQ(Made::alive, 1);
    ReleasePool::instance().drain();
    EXPECT_EQ(Made::alive, 0);
}

TEST(RefTest, ObjectsAutoreleasedByDestructorsDuringADrainWaitForTheNextDrain) {
    int alive = 0;
    struct Chain : Ref {
        Chain(int* alive, Ref* next) : next_(next), alive_(alive) { ++*alive_; }
        ~Chain() override {
            --*alive_;
            // Runs while the pool is draining, so the pool must accept a new entry at that moment
            // and keep it for later.
            if (next_) next_->autorelease();
        }
        Ref* next_;
        int* alive_;
    };
    // Not autoreleased here: its initial reference is handed to the pool by the first object's
    // destructor. alive therefore goes from 2 to 1 in the first drain and to 0 in the second.
    auto* second = new Chain(&alive, nullptr);
    (new Chain(&alive, second))->autorelease();
    ReleasePool::instance().drain();
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(ReleasePool::instance().contains(second));
    ReleasePool::instance().drain();
    EXPECT_EQ(alive, 0);
}

TEST(RefTest, RefPtrHoldsWhileItLives) {
    int alive = 0;
    auto* object = new Counted(&alive);
    {
        RefPtr<Counted> a(object);
        RefPtr<Counted> b = a;
        // One reference from new and one each from a and b. The move below hands b's reference to
        // c without changing the count.
        EXPECT_EQ(object->referenceCount(), 3u);
        RefPtr<Counted> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(object->referenceCount(), 3u);
        c.reset();
        EXPECT_EQ(object->referenceCount(), 2u);
    }
    // reset() gave up c's reference and the end of the scope gave up a's, leaving the one from
    // new, which must be released by hand.
    EXPECT_EQ(object->referenceCount(), 1u);
    object->release();
    EXPECT_EQ(alive, 0);
}

TEST(RetainListTest, RetainsWhatItHoldsAndReleasesWhatItLoses) {
    int alive = 0;
    std::vector<Counted*> items;
    for (int i = 0; i < 4; ++i) items.push_back(new Counted(&alive));
    {
        RetainList<Counted> list;
        for (Counted* c : items) list.pushBack(c);
        // A null pointer is not stored, so the size stays 4.
        list.pushBack(nullptr);
        for (Counted* c : items) c->release();  // the list is now the only owner
        EXPECT_EQ(alive, 4);
        EXPECT_EQ(list.size(), 4u);
        EXPECT_TRUE(list.contains(items[2]));
        EXPECT_TRUE(list.eraseObject(items[2]));
        EXPECT_FALSE(list.eraseObject(items[2]));
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.back(), items[3]);
        // Destroys items[3], as the list was its only owner; items[0] and items[1] remain.
        list.popBack();
        EXPECT_EQ(list.back(), items[1]);
        RetainList<Counted> copy = list;
        // One reference from list and one from its copy, so clear() on the list destroys nothing.
        EXPECT_EQ(items[0]->referenceCount(), 2u);
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.back(), nullptr);
        EXPECT_EQ(alive, 2) << "the copy still holds two";
        list.popBack();  // empty: nothing happens
    }
    EXPECT_EQ(alive, 0);
}

TEST(ThreadQueueTest, RunsTasksFromManyThreadsInEachThreadsOrder) {
    ThreadQueue queue;
    constexpr int kThreads = 4, kTasks = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, &seen, t] {
            // t and i are captured by value because the task runs in drain(), long after this loop
            // and its thread have ended.
            for (int i = 0; i < kTasks; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // All 2000 tasks must be queued before drain(), or empty() and the size checks would depend on
    // thread timing.
    for (std::thread& th : threads) th.join();
    queue.post(nullptr);  // ignored
    queue.drain();
    EXPECT_TRUE(queue.empty());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks));
        for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

// ---- random ----

// The documented draw, written out on a plain generator with the same seed.
int referenceDraw(std::mt19937& mt, int min, int max) {
    // Unsigned arithmetic wraps where max - min could overflow an int: -50..50 gives 101, and
    // INT_MIN..INT_MAX gives 2^32, which wraps to 0.
    const uint32_t total = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    // Every raw value maps to exactly one result here, so nothing is rejected; it also avoids
    // dividing by zero below.
    if (total == 0) return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(mt()));
    const uint32_t scaling = 4294967295u / total;
    // The largest multiple of total that scaling allows. For 97..103, total is 7, scaling is
    // 613566756 and limit is 4294967292, so just the top four raw values are drawn again. Without
    // that, some results would come up slightly more often.
    const uint32_t limit = total * scaling;
    uint32_t r;
    do {
        r = static_cast<uint32_t>(mt());
    } while (r >= limit);
    // r / scaling lies in 0..total - 1; for 97..103 a raw value of 613566756 gives 1 and so 98.
    return static_cast<int>(static_cast<uint32_t>(min) + r / scaling);
}

TEST(RandomTest, RandomIntFollowsTheRejectionRuleAndStaysInRange) {
    struct Case {
        int min, max;
    };
    // {0, 0} has a total of 1 and still takes a raw draw, while {INT_MIN, INT_MAX} takes the
    // branch for a total of 0.
    const Case cases[] = {{97, 103}, {1, 1000}, {-50, 50}, {0, 0}, {1000, 9999}, {1, 2}, {INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random random;
        random.seed(2024u);
        std::mt19937 reference(2024u);
        for (int i = 0; i < 2000; ++i) {
            const int value = random.randomInt(c.min, c.max);
            // Both generators advance together, so one draw rejected by only one side shifts the
            // streams and shows in later values too.
            ASSERT_EQ(value, referenceDraw(reference, c.min, c.max));
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
        }
    }
}

TEST(RandomTest, EveryValueOfASmallRangeComesUpAndRandom01StaysBelowOne) {
    Random random;
    random.seed(1u);
    std::vector<int> hits(7, 0);
    for (int i = 0; i < 7000; ++i) ++hits[random.randomInt(97, 103) - 97];
    // 1000 hits are expected per value, with a standard deviation of about 29, so 800 leaves a
    // wide margin; the fixed seed makes the counts repeat.
    for (int h : hits) EXPECT_GT(h, 800);
    for (int i = 0; i < 10000; ++i) {
        const float f = random.random01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    random.seed(1u);
    const uint32_t first = random.nextRaw();
    random.seed(1u);
    EXPECT_EQ(random.nextRaw(), first) << "a seed replays";
    EXPECT_EQ(random.seedInUse(), 1u);
}

TEST(RandomTest, TheFirstDrawsOfTheSharedGeneratorUnderTwoSeedsStayTheSame) {
    // Recorded from the generator; replays of earlier runs depend on every one of them. The
    // range 0..INT_MAX rejects about half of the raw draws, so a change of the rejection rule
    // shows there, and a change of the mapping in the small ranges.
    struct Golden {
        uint32_t seed;
        std::vector<int> d6, percent, signedRange, nickname, half, full;
        std::vector<float> unit;
        std::vector<uint32_t> raw;
    };
    const Golden cases[] = {
        {7u,
         {1, 2, 5, 2, 3, 6, 5, 3},
         {98, 31, 54, 27, 51, 9},
         {-43, -8, -23, -49},
         {5498, 5749, 7113},
         {1420943751, 1636129708, 1687674368, 283194443},
         {748743479, -909907718},
         {0.672317266f, 0.909593523f, 0.694031596f, 0.213385358f, 0.345972925f, 0.45212397f},
         {3992293176u, 3999499416u}},
        {20261224u,
         {2, 3, 5, 5, 3, 2, 2, 2},
         {73, 23, 19, 17, 14, 28},
         {-27, -10, -42, 25},
         {3287, 2393, 9106},
         {1659782449, 91596631, 824921349, 630349965},
         {1204165913, 522080775},
         {0.952856779f, 0.456136107f, 0.198325887f, 0.870832622f, 0.365118921f, 0.850943327f},
         {3644512409u, 552108083u}},
    };
    Random& random = Random::shared();
    for (const Golden& g : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << g.seed);
        random.seed(g.seed);
        const auto draws = [&random](std::size_t n, int min, int max) {
            std::vector<int> out;
            for (std::size_t i = 0; i < n; ++i) out.push_back(random.randomInt(min, max));
            return out;
        };
        // These checks share one stream, so their order and the number of values in each list are
        // part of the recording: an extra draw here changes everything after it.
        EXPECT_EQ(draws(g.d6.size(), 1, 6), g.d6);
        EXPECT_EQ(draws(g.percent.size(), 1, 100), g.percent);
        EXPECT_EQ(draws(g.signedRange.size(), -50, 50), g.signedRange);
        EXPECT_EQ(draws(g.nickname.size(), 1000, 9999), g.nickname);
        EXPECT_EQ(draws(g.half.size(), 0, INT_MAX), g.half);
        EXPECT_EQ(draws(g.full.size(), INT_MIN, INT_MAX), g.full);
        std::vector<float> unit;
        for (std::size_t i = 0; i < g.unit.size(); ++i) unit.push_back(random.random01());
        // Compared exactly, without a tolerance, because a replay needs the same bits.
        EXPECT_EQ(unit, g.unit);
        std::vector<uint32_t> raw;
        for (std::size_t i = 0; i < g.raw.size(); ++i) raw.push_back(random.nextRaw());
        EXPECT_EQ(raw, g.raw);
    }
}

// ---- math ----

TEST(MathTest, PointRotationTakesRadians) {
    // 90 rad ≡ 2.0354 rad: cos −0.44807, sin 0.89400.
    const Vec2 r = Vec2(1, 0).rotated(90.0f);
    EXPECT_NEAR(r.x, -0.44807f, 1e-4);
    EXPECT_NEAR(r.y, 0.89400f, 1e-4);
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), which lands on (1, 2).
    const Vec2 around = Vec2(2, 1).rotatedAround(Vec2(1, 1), 3.14159265f / 2);
    EXPECT_NEAR(around.x, 1.0f, 1e-5);
    EXPECT_NEAR(around.y, 2.0f, 1e-5);
    EXPECT_EQ(Vec2(3, 4).length(), 5.0f);
    // The zero vector has no direction; dividing by its length would give NaN, which fails this
    // comparison.
    EXPECT_EQ(Vec2(0, 0).normalized(), Vec2(0, 0));
    EXPECT_EQ(Vec2(0, 2).midpoint(Vec2(4, 0)), Vec2(2, 1));
}

TEST(MathTest, RectanglesCountTheirEdges) {
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{10, 5}, true}, Case{{10.01f, 5}, false}, Case{{5, -0.1f}, false}})
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.intersectsRect(Rect(10, 5, 3, 3))) << "touching corners count";
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 3, 3)));
}

TEST(MathTest, AffineComposesAndInverts) {
    const Affine scale{2, 0, 0, 3, 0, 0};
    const Affine shift{1, 0, 0, 1, 10, 20};
    const Affine both = shift * scale;  // scale first, then shift
    // Scaling gives (2, 3) and shifting gives (12, 23); the other order would give (22, 63).
    EXPECT_EQ(both.apply(Vec2(1, 1)), Vec2(12, 23));
    const Vec2 back = both.inverse().apply(Vec2(12, 23));
    EXPECT_NEAR(back.x, 1.0f, 1e-6);
    EXPECT_NEAR(back.y, 1.0f, 1e-6);
    const Affine flat{0, 0, 0, 0, 5, 5};
    EXPECT_EQ(flat.inverse().apply(Vec2(7, 8)), Vec2(7, 8)) << "a singular transform inverts to identity";
    // This quarter turn maps (x, y) to (-y, x), so x 0..4 and y 0..2 become x -2..0 and y 0..4.
    // The minimum comes from a different corner than before, so mapping the origin and keeping the
    // size would not do.
    const Rect box = Affine{0, 1, -1, 0, 0, 0}.applyToRect(Rect(0, 0, 4, 2));
    EXPECT_NEAR(box.getMinX(), -2, 1e-6);
    EXPECT_NEAR(box.getMaxY(), 4, 1e-6);
}

}  // namespace
