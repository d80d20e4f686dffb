// Straight shots, homing missiles and beams at a fixed step, and the segment geometry the
// beams use.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/event/TypedEvent.h"
#include "game/BattleFixture.h"
#include "game/GameEvents.h"
#include "game/LaserAttack.h"
#include "game/Line.h"
#include "game/RangedAttack.h"
#include "game/TargetPick.h"
#include "game/TrackAttack.h"

namespace {

using battletest::BattleTest;
using engine::ValueMap;
using engine::Vec2;

// Sets up shots for the tests in a fixed order: addShot fills the table, startBattle follows, and
// shot() or fire() then looks the record up. The shots are given the address of seg_, which is a
// member so that it lasts as long as the test.
class ProjectileTest : public BattleTest {
  protected:
    // The row comes by value and is completed here. A model or attack ratio that the test gives is
    // kept; only missing ones are filled in.
    void addShot(int id, ValueMap row) {
        row["id"] = id;
        if (!row.count("model")) row["model"] = "shot";
        if (!row.count("attackRatio")) row["attackRatio"] = 1.0;
        addRow("sys_rangedattacks.xml", row);
    }
    Sys::RemoteAttack* shot(int id) { return Sys::getInstance()->getRangedAttackById(id); }

    // The shot joins the actor layer before it starts, so that it takes part in the battle's
    // frames. The pointer returned does not own it: a test that looks at a shot after it may have
    // left the layer holds a RefPtr to it.
    game::RangedAttack* fire(game::Model* from, int shotId, Vec2 at, game::Direction d) {
        game::RangedAttack* s = game::RangedAttack::create(&seg_, shot(shotId));
        battle_->actorLayer->addChild(s, 3);
        s->start(from, at, d, Vec2());
        return s;
    }
    // Hits taken by each model, from "hurt_target".
    std::map<game::Model*, int> hitsByModel() { return hits_; }
    // Counts from this call on. Models without a hit have no entry, and reading one through
    // hits_[model] gives 0. The keys serve as identities only, so they may outlive their models.
    void countHits() {
        engine::listen(*engine::Runtime::getInstance()->getEventHub(), events::kHurtTarget,
                       [this](const game::HurtTargetEvent& hit) { ++hits_[hit.model]; });
    }

    Sys::ActionSeg seg_;
    std::map<game::Model*, int> hits_;
};

// pathAt gives the shift from the launch point, so the expected values do not contain the start at
// (500, 400). The path is computed from the time alone, without running frames; the last part then
// checks that a flying shot follows it.
TEST_F(ProjectileTest, StraightPathsAtGivenTimes) {
    struct Case {
        const char* what;
        int speed, speedDown, speedDownA;
        double angle;
        game::Direction direction;
        float t;
        Vec2 expected;
    };
    const float c30 = std::cos(30 * 0.0174533f), s30 = std::sin(30 * 0.0174533f);
    // The fall is half of 200 times 1 squared, 100 px down. The weave adds 50 * sin(2t) across the
    // path: at 1 s about 45.5, which moves the point at 30 degrees from (86.6, 50) to about
    // (109.3, 89.4). An angled shot without weave goes down, one with weave goes up.
    const Case cases[] = {
        {"level to the right", 600, 0, 0, 0, game::RIGHT, 0.5f, Vec2(300, 0)},
        {"level to the left", 600, 0, 0, 0, game::LEFT, 0.5f, Vec2(-300, 0)},
        {"falling", 600, 0, 200, 0, game::RIGHT, 1.0f, Vec2(600, -100)},
        {"angled: the straight path goes down", 100, 0, 0, 30, game::RIGHT, 1.0f,
         Vec2(100 * c30, -100 * s30)},
        {"weaving: the straight part goes up", 100, 50, 0, 30, game::RIGHT, 1.0f,
         Vec2(100 * c30 + 50 * std::sin(2.0f) * s30, 100 * s30 + 50 * std::sin(2.0f) * c30)},
    };
    int id = 1;
    for (const Case& c : cases) {
        addShot(id++, {{"speed", c.speed},
                       {"speedDown", c.speedDown},
                       {"speedDownA", c.speedDownA},
                       {"angle", c.angle},
                       {"width", 4},
                       {"height", 4}});
    }
    startBattle();
    game::Hero* hero = addHero(100, 100);
    // Starting over at 1 pairs each case with the record added for it, as both loops run in the
    // same order.
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::RangedAttack* s = game::RangedAttack::create(&seg_, shot(id++));
        s->start(hero, Vec2(500, 400), c.direction, Vec2());
        const Vec2 p = s->pathAt(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 0.05);
        EXPECT_NEAR(p.y, c.expected.y, 0.05);
    }
    // In flight the shot stands on its path: 30 frames of 1/60 s.
    game::RangedAttack* flying = fire(hero, 1, Vec2(500, 400), game::RIGHT);
    step(30);
    // Half a second at 600 px/s from x = 500.
    EXPECT_NEAR(flying->getPositionX(), 800, 0.1);
    EXPECT_NEAR(flying->getPositionY(), 400, 0.01);
}

// For direction 1 the target with the smallest x is met first, for -1 the one with the largest.
// The far monster is added first, so list order alone would give the wrong answer; it decides only
// between the two that share x = 480.
TEST_F(ProjectileTest, FirstTargetMetInFlightAndTies) {
    addShot(1, {{"speed", 0}, {"width", 200}, {"height", 20}, {"xplRange", 0}});
    startBattle();
    game::Hero* hero = addHero(100, 600);
    game::Monster* far = addMonster(560, 400);
    game::Monster* nearA = addMonster(480, 400);
    game::Monster* nearB = addMonster(480, 395);
    // The same area that the standing shot fired below covers: 200 by 20 around (500, 400).
    const engine::Rect box(400, 390, 200, 20);
    std::unordered_set<game::Model*> none;
    EXPECT_EQ(game::firstTargetInFlight(battle_->monsters, box, 1, none), nearA);
    EXPECT_EQ(game::firstTargetInFlight(battle_->monsters, box, -1, none), far);
    std::unordered_set<game::Model*> skipA{nearA};
    EXPECT_EQ(game::firstTargetInFlight(battle_->monsters, box, 1, skipA), nearB);
    EXPECT_EQ(game::firstTargetInFlight(battle_->monsters, engine::Rect(0, 0, 10, 10), 1, none),
              nullptr);
    // Touching edges count: a 40-wide target at 480 spans 460…500.
    EXPECT_EQ(game::firstTargetInFlight(battle_->monsters, engine::Rect(400, 390, 60, 20), 1, none),
              nearA);

    countHits();
    // The shot does not pierce and has no blast range, so only the target picked first takes
    // damage although all three lie in its box.
    fire(hero, 1, Vec2(500, 400), game::RIGHT);
    step(2);
    EXPECT_EQ(hits_[nearA], 1);
    EXPECT_EQ(hits_[nearB], 0);
    EXPECT_EQ(hits_[far], 0);
}

// At 5 px a frame the 10 px shot overlaps a 40 px monster for about ten frames, so a single hit
// each shows that it remembers whom it has struck. After 150 frames it has flown 750 px to x =
// 950, past both monsters and still inside the field.
TEST_F(ProjectileTest, PiercingShotDamagesEachTargetOnce) {
    addShot(
        1, {{"speed", 300}, {"width", 10}, {"height", 10}, {"moveThrough", true}, {"xplRange", 5}});
    startBattle();
    game::Hero* hero = addHero(100, 600);
    game::Monster* a = addMonster(400, 300);
    game::Monster* b = addMonster(700, 300);
    countHits();
    game::RangedAttack* s = fire(hero, 1, Vec2(200, 300), game::RIGHT);
    engine::RefPtr<game::RangedAttack> keep(s);
    step(150);
    EXPECT_EQ(hits_[a], 1);
    EXPECT_EQ(hits_[b], 1);
    EXPECT_TRUE(s->getParent() != nullptr);
}

// The shot stands still on the monster, so the hits are spaced by time alone. The last 30 frames
// leave room for several more and show that the third was the end.
TEST_F(ProjectileTest, RepeatedHitsComeATenthOfASecondApart) {
    addShot(1, {{"speed", 0}, {"width", 10}, {"height", 10}, {"attackCnt", 3}, {"xplRange", 5}});
    startBattle();
    game::Hero* hero = addHero(100, 600);
    game::Monster* m = addMonster(400, 300);
    countHits();
    fire(hero, 1, Vec2(400, 300), game::RIGHT);
    step(2);
    EXPECT_EQ(hits_[m], 1);
    step(6);  // 0.1 s
    EXPECT_EQ(hits_[m], 2);
    step(6);
    EXPECT_EQ(hits_[m], 3);
    step(30);
    EXPECT_EQ(hits_[m], 3);
}

TEST_F(ProjectileTest, RandomLaunchDelaysComeInSteps) {
    addShot(1, {{"speed", 100}, {"delayFloat", 0.5}, {"delayLaunch", 0.1}});
    startBattle();
    game::Hero* hero = addHero(100, 600);
    std::set<int> straight, homing;
    for (int i = 0; i < 300; ++i) {
        game::RangedAttack* s = game::RangedAttack::create(&seg_, shot(1));
        s->start(hero, Vec2(500, 300), game::RIGHT, Vec2());
        // Rounded to hundredths of a second, so that float noise does not turn one delay into
        // several entries of the set.
        straight.insert(static_cast<int>(std::lround(s->getLaunchDelay() * 100)));
        game::TrackAttack* t = game::TrackAttack::create(&seg_, shot(1));
        t->start(hero, Vec2(500, 300), Vec2(), 0, Vec2(10, 0));
        homing.insert(static_cast<int>(std::lround(t->getLaunchDelay() * 100)));
    }
    // A straight shot waits a whole number of 0.1 s steps up to 0.5 s, and both ends occur. The
    // homing missile, given the same record, draws from a much finer scale within the same limits.
    EXPECT_EQ(straight, (std::set<int>{0, 10, 20, 30, 40, 50}));
    EXPECT_GT(homing.size(), 30u);
    EXPECT_EQ(*homing.begin(), 0);
    EXPECT_EQ(*homing.rbegin(), 50);
}

// Rotation counts clockwise, so 90 points down and the target, level with the launch point, lies
// near 0. The missile is slow, which keeps that goal almost still while it turns: 87 after the
// first frame, 27 after twenty more.
TEST_F(ProjectileTest, HomingMissileTurnsThreeDegreesAFrameForOneSecond) {
    addShot(1, {{"speed", 60}, {"xplRange", 10}});
    startBattle();
    game::Hero* hero = addHero(100, 300);
    game::Monster* m = addMonster(1300, 600);
    game::TrackAttack* t = game::TrackAttack::create(&seg_, shot(1));
    battle_->actorLayer->addChild(t, 3);
    t->setTarget(m);
    t->start(hero, Vec2(200, 600), Vec2(), 90, Vec2());  // launched straight down
    step(1);
    float last = t->getRotation();
    EXPECT_FLOAT_EQ(last, 87);
    for (int i = 0; i < 20; ++i) {
        step(1);
        EXPECT_FLOAT_EQ(t->getRotation(), last - 3);
        last = t->getRotation();
    }
    step(40);  // past one second: straight on
    const float settled = t->getRotation();
    // By now 61 frames have run, just past the second in which it may steer. The small tolerance
    // allows for the height lost during the turn; the ten frames after it must not change the
    // heading at all.
    EXPECT_NEAR(settled, 0, 5);
    step(10);
    EXPECT_FLOAT_EQ(t->getRotation(), settled);
}

TEST_F(ProjectileTest, TurningRule) {
    struct Case {
        const char* what;
        float rotation;
        Vec2 missile, target;
        float expected;
    };
    // From 10 towards 0 the missile turns 3 degrees to 7, but from 2 it takes the goal directly.
    // -370 becomes -10 before the turn, which gives -7. Up and to the left is -135: from 300 that
    // is 435 apart, so it turns on to 303, while from 170 it is 305 apart and the goal is taken at
    // once.
    const Case cases[] = {
        {"target ahead, small gap: straight onto it", 2, Vec2(0, 0), Vec2(100, 0), 0},
        {"target ahead, wide gap: 3 degrees", 10, Vec2(0, 0), Vec2(100, 0), 7},
        {"target below to the right: turn clockwise", 0, Vec2(0, 0), Vec2(100, -100), 3},
        {"target straight behind: onto it at once", 0, Vec2(100, 0), Vec2(0, 0), -180},
        {"a gap of 180 or more turns back", -100, Vec2(0, 0), Vec2(0, 100), -103},
        {"a full turn is taken off first", -370, Vec2(0, 0), Vec2(100, 0), -7},
        {"the 363 case: more than 363 apart turns on", 300, Vec2(0, 0), Vec2(-100, 100), 303},
        {"below 363 apart takes the goal", 170, Vec2(0, 0), Vec2(-100, 100), -135},
        {"on the target point keeps its heading", 42, Vec2(5, 5), Vec2(5, 5), 42},
    };
    startBattle();
    game::Hero* hero = addHero(100, 300);
    game::Monster* m = addMonster(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand, so no table row is needed. The missile is given the record's address and
        // the record lives for this one pass of the loop.
        Sys::RemoteAttack record;
        record.model = "shot";
        game::TrackAttack* t = game::TrackAttack::create(&seg_, &record);
        m->setPosition(c.target);
        t->setTarget(m);
        t->start(hero, c.missile, Vec2(), c.rotation, Vec2());
        // Stops the frame updates, so the direct call below is the one turn that is measured.
        t->unscheduleUpdate();
        EXPECT_NEAR(t->rotateBullte(1 / 60.0f), c.expected, 1e-3);
        // With the missile exactly on its target there is no direction to compute, and the heading
        // must stay a real number.
        EXPECT_FALSE(std::isnan(t->getRotation()));
    }
}

// At 300 px/s the missile is at about x = 450 when its target dies, 90 frames short of it. The 122
// frames that follow are enough to arrive, and the blast there reaches the bystander 20 px further
// on. The missile must go by the stored position, since the target itself is gone.
TEST_F(ProjectileTest, HomingMissileFliesOnToTheLastPositionOfADeadTarget) {
    addShot(1, {{"speed", 300}, {"xplRange", 50}});
    startBattle();
    game::Hero* hero = addHero(100, 300);
    game::Monster* target = addMonster(900, 300);
    game::Monster* bystander = addMonster(920, 300);
    countHits();
    game::TrackAttack* t = game::TrackAttack::create(&seg_, shot(1));
    battle_->actorLayer->addChild(t, 3);
    t->setTarget(target);
    t->start(hero, Vec2(400, 300), Vec2(), 0, Vec2());
    step(10);
    target->hp = 1;
    target->hurt(1000, hero);  // dies and is freed after its removal
    step(2);
    engine::RefPtr<game::TrackAttack> keep(t);
    step(120);
    EXPECT_EQ(t->getParent(), nullptr);
    EXPECT_EQ(hits_[bystander], 1);
    EXPECT_FLOAT_EQ(t->lastTargetPos.x, 900);
}

// With an interval of 0.5 s the checks fall at 0.05 s, 0.45 s and 0.6 s, so the second hit can
// only come from the interval having passed. The monster 100 px above the beam's line is outside
// its width throughout.
TEST_F(ProjectileTest, BeamHitsOncePerInterval) {
    addShot(1, {{"speed", 0}, {"xplRange", 40}});
    startBattle();
    game::Hero* shooter = addHero(100, 300);
    game::Monster* inside = addMonster(600, 300);
    game::Monster* above = addMonster(600, 400);
    countHits();
    game::LaserAttack* beam = game::LaserAttack::create(&seg_, shot(1));
    shooter->addChild(beam, 3);
    // stopRangedAttack works on this list, so a beam that is only a child of the shooter would not
    // be ended by it.
    shooter->lasers.pushBack(beam);
    engine::RefPtr<game::LaserAttack> keep(beam);
    beam->start(shooter, Vec2(), 0, 0.5f);  // pointing right along y = 300
    step(3);
    EXPECT_EQ(hits_[inside], 1);
    step(24);  // 0.45 s in: still inside the first interval
    EXPECT_EQ(hits_[inside], 1);
    step(9);  // the first tick after the interval has passed
    EXPECT_EQ(hits_[inside], 2);
    EXPECT_EQ(hits_[above], 0);
    shooter->stopRangedAttack();
    EXPECT_TRUE(shooter->lasers.empty());
    EXPECT_EQ(beam->getParent(), nullptr);
}

TEST_F(ProjectileTest, StraightShotLeavesThroughEveryBound) {
    struct Case {
        const char* what;
        int speed, speedDownA;
        double angle;
        game::Direction direction;
        Vec2 start;
    };
    // Each shot starts just inside its bound. At 3000 px/s it covers 50 px a frame: from 1900 it
    // is at 1950 after one frame and past 2000 on the third. The left one stands exactly on -150
    // after its first frame, which does not count as out. A negative speedDownA makes a shot
    // climb.
    const Case cases[] = {
        {"right past 2000", 3000, 0, 0, game::RIGHT, Vec2(1900, 300)},
        {"left past -150", 3000, 0, 0, game::LEFT, Vec2(-100, 300)},
        {"top", 0, -3000, 0, game::RIGHT, Vec2(500, 740)},
        {"bottom past -150", 0, 3000, 0, game::RIGHT, Vec2(500, -140)},
    };
    int id = 1;
    for (const Case& c : cases)
        addShot(id++, {{"speed", c.speed}, {"speedDownA", c.speedDownA}, {"angle", c.angle}});
    startBattle();
    game::Hero* hero = addHero(100, 300);
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::RangedAttack* s = fire(hero, id++, c.start, c.direction);
        engine::RefPtr<game::RangedAttack> keep(s);
        // The first frame shows that the shot was accepted inside the bounds, so its later absence
        // means that it left.
        step(1);
        EXPECT_NE(s->getParent(), nullptr);
        step(20);
        EXPECT_EQ(s->getParent(), nullptr);
    }
}

// Without a target the missile keeps its heading. After 11 frames of 50 px it can be no further
// than x = 1850, where a straight shot would still be flying, so a homing missile's field ends
// sooner.
TEST_F(ProjectileTest, HomingMissileLeavesOutsideTheField) {
    addShot(1, {{"speed", 3000}});
    startBattle();
    game::Hero* hero = addHero(100, 300);
    game::TrackAttack* t = game::TrackAttack::create(&seg_, shot(1));
    battle_->actorLayer->addChild(t, 3);
    engine::RefPtr<game::TrackAttack> keep(t);
    t->start(hero, Vec2(1300, 300), Vec2(), 0, Vec2());
    step(1);
    EXPECT_NE(t->getParent(), nullptr);
    step(10);
    EXPECT_EQ(t->getParent(), nullptr);
}

TEST(LineTest, CrossLine) {
    struct Case {
        const char* what;
        game::Line a, b;
        bool cross;
    };
    // The test asks whether each line's ends lie on different sides of the other, and zero counts
    // as touching. Two separate pieces of one straight line therefore cross. The products are cut
    // to whole numbers: in the near miss they are 10 * 0.05 = 0.5 and 10 * 0.08 = 0.8, both become
    // 0, and the lines count as crossing.
    const Case cases[] = {
        {"an X", {0, 0, 10, 10}, {0, 10, 10, 0}, true},
        {"parallel", {0, 0, 10, 0}, {0, 5, 10, 5}, false},
        {"apart on one line", {0, 0, 1, 0}, {5, 0, 6, 0}, true},
        {"T touching", {0, 0, 10, 0}, {5, 0, 5, 10}, true},
        {"short of each other", {0, 0, 4, 4}, {10, 0, 6, 4}, false},
        {"sharing an end point, one side", {0, 0, 10, 0}, {10, 0, 20, 5}, true},
        {"sharing an end point, zero and positive", {0, 0, 10, 0}, {10, 0, 10, 10}, true},
        {"near miss truncated to zero", {0, 0, 10, 0}, {11, 0.05f, 12, 0.08f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.crossLine(c.b), c.cross);
    }
}

TEST(LineTest, CrossRect) {
    struct Case {
        const char* what;
        game::Line line;
        bool cross;
    };
    const engine::Rect r(0, 0, 10, 10);
    // Only the four sides count, so a line wholly inside crosses nothing, even one along the
    // diagonal. One end inside is enough to cross a side, and lying along a side counts as
    // crossing it.
    const Case cases[] = {
        {"through two sides", {-5, 5, 15, 5}, true},
        {"wholly inside", {2, 2, 8, 8}, false},
        {"wholly outside", {20, 20, 30, 30}, false},
        {"bounding box apart", {-10, 20, -5, 30}, false},
        {"into one side", {-5, 5, 5, 5}, true},
        {"along the bottom edge", {-5, 0, 15, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line.crossRect(r), c.cross);
    }
}

}  // namespace

namespace {

class BroadPhaseTest : public BattleTest {};

// The battle's lists go through the grids; the answers must be those of the pass over every
// target, ties included, on random scenes.
TEST_F(BroadPhaseTest, PicksWhatThePassOverEveryTargetPicks) {
    // Four sizes, from 20 by 14 up to 50 by 35, so that targets of unequal reach stand among each
    // other. The tables have to be filled before the battle starts.
    for (int id = 31; id <= 34; ++id) {
        tables_["sys_monsters.xml"].push_back(BattleTest::monster(id, 1000));
        tables_["sys_models.xml"].push_back(BattleTest::model(id, 10 * (id - 29), 7 * (id - 29)));
        writeBody("model_monster_" + std::to_string(id));
    }
    addRow("sys_rangedattacks.xml", {{"id", 1}, {"model", "shot"}, {"xplRange", 40}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    // The fixed seed repeats the same scenes on one machine. The standard fixes the numbers of
    // mt19937 but not how uniform_real_distribution uses them, so another library may build other
    // scenes.
    std::mt19937 rng(99);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    Sys::ActionSeg seg;
    // One beam serves all scenes; it is moved with the hero it hangs on and turned for each query.
    game::LaserAttack* beam =
        game::LaserAttack::create(&seg, Sys::getInstance()->getRangedAttackById(1));
    hero->addChild(beam);
    hero->lasers.pushBack(beam);
    beam->start(hero, engine::Vec2(), 0, 1);
    int picked = 0, squares = 0, beamHits = 0;
    for (int scene = 0; scene < 20; ++scene) {
        // Goes over a copy, because removing a monster may change the battle's own list during the
        // loop.
        for (game::Model* m : std::vector<game::Model*>(battle_->monsters)) m->removeFromParent();
        battle_->monsters.clear();
        // From 20 monsters in the first scene to 115 in the last.
        const int n = 20 + scene * 5;
        for (int i = 0; i < n; ++i) {
            // Positions on a coarse lattice, so that ties in x and shared edges come up.
            const float x = std::floor(uniform(0, 60)) * 20;
            const float y = std::floor(uniform(0, 35)) * 20;
            addMonster(x, y, 31 + i % 4);
        }
        step(1);
        for (int q = 0; q < 200; ++q) {
            const engine::Rect box(uniform(-50, 1250), uniform(-50, 700), uniform(0, 120),
                                   uniform(0, 60));
            // About one target in five is left out, so that the quick search has to pass over its
            // first find and go on.
            std::unordered_set<game::Model*> skip;
            for (game::Model* m : battle_->monsters)
                if (uniform(0, 1) < 0.2f) skip.insert(m);
            for (int direction : {1, -1}) {
                game::Model* fast =
                    game::firstTargetInFlight(battle_->monsters, box, direction, skip);
                EXPECT_EQ(fast,
                          game::firstTargetInFlightPlain(battle_->monsters, box, direction, skip));
                picked += fast ? 1 : 0;
            }
            const Vec2 c(uniform(0, 1200), uniform(0, 700));
            // Whole numbers, 0 among them, make blast edges fall on target edges more often.
            const float range = std::floor(uniform(0, 80));
            const auto inSquare = game::targetsInSquare(battle_->monsters, c, range, &skip);
            EXPECT_EQ(inSquare, game::targetsInSquarePlain(battle_->monsters, c, range, &skip));
            squares += static_cast<int>(inSquare.size());
        }
        for (int q = 0; q < 20; ++q) {
            hero->setPosition(uniform(0, 1200), uniform(0, 700));
            beam->setRotation(uniform(-60, 60));
            std::vector<game::Model*> all, found;
            for (game::Model* m : battle_->monsters)
                if (beam->touches(m)) all.push_back(m);
            // The candidates are indexes into the monster list, so the list must not change while
            // they are in use. They may include monsters the beam misses, as touches() sorts those
            // out, but must not lack one that it hits.
            for (int i : game::candidatesByModelRect(battle_->monsters, beam->reach())) {
                game::Model* m = battle_->monsters[static_cast<std::size_t>(i)];
                if (beam->touches(m)) found.push_back(m);
            }
            // Vectors compare element by element, so the candidates also have to come in list
            // order.
            EXPECT_EQ(found, all);
            beamHits += static_cast<int>(all.size());
        }
    }
    // The scenes are busy enough for the comparison to mean something.
    EXPECT_GT(picked, 1000);
    // Two empty results are equal as well. These totals make sure that enough of the 8000 picks,
    // 4000 squares and 400 beam positions found something.
    EXPECT_GT(squares, 1000);
    EXPECT_GT(beamHits, 100);
}

}  // namespace
