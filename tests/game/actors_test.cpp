// Hero, artifact and monster at a fixed step: numbers, firing, show sequences, steering,
// healing, death and revive, the artifact's follow, and the monster's roads, AI and death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/event/TypedEvent.h"
#include "game/Artifact.h"
#include "game/BattleFixture.h"
#include "game/GameEvents.h"
#include "game/RangedAttack.h"

namespace {

using battletest::BattleTest;
using battletest::kArtifact;
using battletest::kBoss;
using battletest::kFirstLevel;
using battletest::kHero;
using battletest::kLevel;
using battletest::kMonster;
using engine::ValueMap;
using engine::Vec2;

// The tests here edit rows in tables_ first and call startBattle afterwards, so that the battle,
// and the actors created in it, work from the changed rows. Keep that order when adding a case.
class HeroTest : public BattleTest {};

TEST_F(HeroTest, NumbersFromLevel) {
    tables_["sys_heros.xml"][0].asMap()["hpBase"] = 1200;
    tables_["sys_heros.xml"][0].asMap()["atkStep"] = 10;
    tables_["sys_heros.xml"][0].asMap()["dfsBase"] = 7;
    startBattle();
    // Set on the battle before the hero is created and initialised, so that the buff is already
    // part of the attack read below.
    battle_->atkBuff = 0.15f;
    game::Hero* hero = game::Hero::create(kHero, 5);
    hero->initSysData();
    // Level 5 is four steps above level 1: attack gains 4 × 10, and health gains 200 over the same
    // four levels.
    EXPECT_EQ(hero->maxHp, 1400);
    EXPECT_EQ(hero->hp, 1400);
    EXPECT_EQ(hero->atk, 161);  // (100 + 40) × 1.15, truncated
    EXPECT_EQ(hero->dfs, 7);
    EXPECT_EQ(hero->speed, 400);
    // An id with no row in the hero table gives null instead of a hero with empty numbers.
    EXPECT_EQ(game::Hero::create(99, 1), nullptr);
}

TEST_F(HeroTest, CriticalRates) {
    struct Case {
        int rate;
        int lowest, highest;  // of 2000 rolls
    };
    // The rate is a percentage: 15 means about 300 hits in 2000 rolls, with a standard deviation
    // near 16, so the bounds of ±60 leave room for chance. Rates 0 and 100 must be exact, and 150
    // acts like 100.
    const Case cases[] = {{0, 0, 0}, {15, 240, 360}, {100, 2000, 2000}, {150, 2000, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        tables_["sys_heros.xml"][0].asMap()["rateCRI"] = c.rate;
        startBattle();
        game::Hero* hero = addHero(100, 100);
        int crits = 0;
        for (int i = 0; i < 2000; ++i) crits += hero->checkCRI() ? 1 : 0;
        EXPECT_GE(crits, c.lowest);
        EXPECT_LE(crits, c.highest);
    }
}

TEST_F(HeroTest, SteeringStaysOnTheScreen) {
    struct Case {
        Vec2 delta;
        Vec2 expected;
    };
    // Each axis is held to the 1334 × 750 screen on its own: from (600, 300) the third move would
    // reach (-300, 1200) and ends at (0, 750).
    const Case cases[] = {{Vec2(2000, 0), Vec2(1334, 300)},
                          {Vec2(0, -900), Vec2(600, 0)},
                          {Vec2(-900, 900), Vec2(0, 750)},
                          {Vec2(10, 10), Vec2(610, 310)}};
    startBattle();
    game::Hero* hero = addHero(600, 300);
    for (const Case& c : cases) {
        // Moves are relative, so each case has to begin from the same spot.
        hero->setPosition(600, 300);
        hero->move(c.delta);
        EXPECT_EQ(hero->getPosition(), c.expected);
    }
}

TEST_F(HeroTest, HealingStopsAtTheMaximum) {
    startBattle();
    game::Hero* hero = addHero(600, 300);
    hero->hp = 900;
    // The argument is a share of the maximum: 0.3 × 1000 = 300. Here 900 + 300 is cut to 1000,
    // while 500 + 300 below stays under the limit.
    hero->heal(0.3f);
    EXPECT_EQ(hero->hp, 1000);
    hero->hp = 500;
    hero->heal(0.3f);
    EXPECT_EQ(hero->hp, 800);
    // One event for each heal, the capped one included.
    EXPECT_EQ(count("HERO_HP"), 2);
}

TEST_F(HeroTest, FiresWhenIdleStopsWhenDeadAndFiresAgainAfterRevive) {
    addAction(900, {{"loopCnt", 1}, {"attackRange", 2000}, {"attackHeight", 100}});
    startBattle();
    game::Hero* hero = addHero(100, 300);
    game::Monster* m = addMonster(600, 300);
    // Enough health for the monster to outlast the whole test; if it died there would be no target
    // left and the hit counts would stop for the wrong reason.
    m->hp = m->maxHp = 1000000;
    hero->start();
    hero->startAttack();
    step(2);
    EXPECT_EQ(count("hurt_target"), 1);
    // Two more attacks fit into these frames, at about 31 frames (half a second) for each.
    step(62);
    EXPECT_EQ(count("hurt_target"), 3);

    // 5000 is more than the hero's whole health, so this one hit kills.
    hero->hurt(5000, m);
    // The end of the battle is asked for; the battle's next frame takes it up.
    EXPECT_EQ(battle_->finishState, 2);
    EXPECT_EQ(battle_->finishGameCalls, 1);
    // Kept as the baseline: the count must not move while the hero is dead, nor while it is
    // rising.
    const int hits = count("hurt_target");
    step(120);
    EXPECT_EQ(count("hurt_target"), hits);

    hero->revive();
    EXPECT_EQ(hero->hp, hero->maxHp);
    step(59);  // "riseup" lasts 1 s
    EXPECT_EQ(count("hurt_target"), hits);
    // 63 frames after the revive the rise is over and exactly one new attack has hit, without
    // another call to startAttack. The request to finish the battle is withdrawn by then too.
    step(4);
    EXPECT_EQ(battle_->finishState, 0);
    EXPECT_EQ(count("hurt_target"), hits + 1);
}

// A show list is five attacks, then for each skill that counts the skill and four more attacks.
// Skills 11, 12, 13 and 15 give 5 + 4 × 5 = 25 entries, with skills at places 5, 10, 15 and 20;
// exchanging 5 and 20 puts 15 first and 11 last. Two skills give 15 entries, so there is no place
// 20 to exchange.
TEST_F(HeroTest, ShowSequences) {
    struct Case {
        const char* what;
        std::vector<int> skills;
        std::vector<int> expected;  // 0 stands for the attack action
    };
    // The hero has no saved record, so the second weapon counts as open: attack 901, and the
    // skills ending in 4 are left out.
    const Case cases[] = {
        {"five skills: 25 entries with 5 and 20 exchanged",
         {11, 12, 13, 14, 15},
         {0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 12, 0, 0, 0, 0, 13, 0, 0, 0, 0, 11, 0, 0, 0, 0}},
        {"two skills: no exchange", {11, 14, 12}, {0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 12, 0, 0, 0, 0}},
        {"no skills", {}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // addRow adds to what is there, so the skills of the previous case have to go first.
        tables_.erase("sys_skills.xml");
        for (int id : c.skills)
            addRow("sys_skills.xml", {{"id", id}, {"heroId", kHero}, {"actionId", id}});
        startBattle();
        game::Hero* hero = game::Hero::create(kHero, 1);
        hero->start();
        std::vector<int> expected = c.expected;
        for (int& e : expected)
            if (e == 0) e = 901;
        EXPECT_EQ(hero->showActions, expected);
    }
}

TEST_F(HeroTest, ShowLoopCyclesItsEntriesAndHurtsNothing) {
    addAction(901, {{"loopCnt", 1}, {"isBidir", 2}});
    addAction(11, {{"loopCnt", 1}, {"isBidir", 2}});
    addRow("sys_skills.xml", {{"id", 11}, {"heroId", kHero}, {"actionId", 11}});
    startBattle();
    // The hero is shown inside a node of its own, not on the battle's actor layer, while a monster
    // stands in the battle as a witness that nothing is hurt.
    engine::Node* container = engine::Node::create();
    battle_->addChild(container);
    game::Monster* m = addMonster(600, 300);
    game::Hero* hero = game::Hero::create(kHero, 1);
    hero->initSysData();
    container->addChild(hero);
    hero->inShow(Vec2(-300, 300), Vec2(300, 300), container, true);
    std::vector<int> begun;
    engine::listen(*engine::Runtime::getInstance()->getEventHub(), events::kHeroActionBegin,
                   [&begun](int actionId) { begun.push_back(actionId); });
    // 31 frames to start with, then time for 13 actions of 31 frames, one more than the 12
    // compared below.
    step(31 + 31 * 13);
    EXPECT_EQ(hero->getPosition(), Vec2(300, 300));
    // An assertion that stops the test, because the loop below reads twelve entries by index.
    ASSERT_GE(begun.size(), 12u);
    // With one skill the list has ten entries, so entries 10 and 11 of the record check that it
    // starts over from the front.
    const std::vector<int> cycle = {901, 901, 901, 901, 901, 11, 901, 901, 901, 901};
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(begun[i], cycle[i % cycle.size()]);
    EXPECT_EQ(m->hp, m->maxHp);
}

TEST_F(HeroTest, EnhanceDoesNothingWithTooShortASkillList) {
    startBattle();
    // The hero is owned and active, so a missing profile entry cannot be the reason that the call
    // does nothing.
    UserData::getInstance()->addHero(kHero, 1, 0, 0, 0);
    UserData::getInstance()->setHero(kHero);
    game::Hero* hero = addHero(100, 100);
    hero->enhancebBuff();
    EXPECT_EQ(hero->state, 0);
    EXPECT_EQ(hero->curSkill, nullptr);
}

// ---- artifact ----------------------------------------------------------------------------

class ArtifactTest : public BattleTest {};

TEST_F(ArtifactTest, AttackWornByTheActiveHero) {
    startBattle();
    UserData::getInstance()->addHero(kHero, 1, 0, kArtifact, 0);
    UserData::getInstance()->setHero(kHero);
    game::Artifact* worn = game::Artifact::create(kArtifact, 3);
    worn->initSysData();
    // Worn by the active hero, the artifact has one and a half times its attack: 140 × 1.5 = 210.
    EXPECT_EQ(worn->atk, 210);
    UserData::getInstance()->getActiveHero()->artifactId = 0;
    // Attack is worked out in initSysData, so taking the artifact off shows only after a second
    // call.
    worn->initSysData();
    EXPECT_EQ(worn->atk, 140);
    EXPECT_EQ(game::Artifact::create(99, 1), nullptr);

    worn->start();
    EXPECT_EQ(worn->showActions, (std::vector<int>{950, 950, 950, 950, 950, 0}));
}

TEST_F(ArtifactTest, FollowsTheHeroByAnEighthAFrame) {
    startBattle();
    game::Hero* hero = addHero(400, 300);
    (void)hero;
    game::Artifact* a = game::Artifact::create(kArtifact, 1);
    a->setPosition(-500, 475);
    battle_->actorLayer->addChild(a, 2);
    a->start();
    step(1);
    // The place to reach is 80 left of and 100 above the hero, here (320, 400). One frame covers
    // an eighth of the gap: -500 + 820 / 8 = -397.5, and 475 - 75 / 8 = 465.625.
    EXPECT_FLOAT_EQ(a->getPositionX(), -397.5f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 465.625f);
    step(200);
    EXPECT_NEAR(a->getPositionX(), 320, 0.01);
    EXPECT_NEAR(a->getPositionY(), 400, 0.01);

    // While the battle's pause count is above zero the artifact stays put, although the hero's
    // move would now draw it towards x = 720.
    battle_->pauseCount = 1;
    hero->setPosition(800, 300);
    step(10);
    EXPECT_NEAR(a->getPositionX(), 320, 0.01);
}

TEST_F(ArtifactTest, CastsItsSkillWhenReadyAndAttacksOtherwise) {
    tables_["sys_artifacts.xml"][0].asMap()["skillId"] = 31;
    addRow("sys_skills.xml", {{"id", 31}, {"actionId", 931}, {"cdTime", 2}, {"atkRateBase", 1.0}});
    addAction(931, {{"loopCnt", 1}});
    addAction(950, {{"loopCnt", 1}});
    startBattle();
    addHero(400, 300);
    game::Artifact* a = game::Artifact::create(kArtifact, 1);
    battle_->actorLayer->addChild(a, 2);
    a->start();
    a->startAttack();
    // Casts (the skill action begins) and plain attacks over 5 s.
    int casts = 0, attacks = 0;
    Sys::Skill* last = nullptr;
    engine::listen(*engine::Runtime::getInstance()->getEventHub(), events::kHeroActionBegin,
                   [&attacks](int actionId) { attacks += actionId == 950 ? 1 : 0; });
    for (int i = 0; i < 300; ++i) {
        step(1);
        // A cast is counted on the frame curSkill changes to a skill, not on each frame it lasts.
        // This relies on curSkill being cleared between two casts of the same skill.
        if (a->curSkill && a->curSkill != last) ++casts;
        last = a->curSkill;
    }
    // The last cast came at 4 s, so at 5 s half of the 2 s cool-down is still to run.
    EXPECT_TRUE(a->isSkillCD(31));
    // Skill at 0, 2 and 4 s (each 0.5 s long); plain attacks fill the cool-downs.
    EXPECT_EQ(casts, 3);
    // Only a lower bound: the gaps between casts are 1.5 s long, room for two or three attacks of
    // half a second each.
    EXPECT_GE(attacks, 4);
}

// ---- monster -----------------------------------------------------------------------------

class MonsterTest : public BattleTest {
  protected:
    // A spawn row in grid units of 107 pixels.
    void addSpawn(int id, ValueMap row) {
        // The row is passed by value, so the id and level are filled in on a copy. The level is
        // the one the tests play by default.
        row["id"] = id;
        row["mapId"] = kLevel;
        addRow("sys_teams.xml", row);
    }
    // Looks the row up in the data now loaded, so call it after startBattle. An unknown id gives
    // null, and the pointer belongs to Sys.
    Sys::MapSegSpawn* spawn(int id) {
        for (Sys::MapSegSpawn* s : Sys::getInstance()->getSpawnList())
            if (s->id == id) return s;
        return nullptr;
    }
};

TEST_F(MonsterTest, StraightRoadArrivesStaysAndLeaves) {
    // From (1070, 214) to (642, 214): 428 pixels at 214 per second, stay 3 s, out to x = 0.
    addSpawn(1, {{"enterx", 6},
                 {"entery", 2},
                 {"enterroad", 1},
                 {"enterspeed", 214},
                 {"stay", 3},
                 {"outx", 0},
                 {"outy", 2},
                 {"outroad", 1},
                 {"outspeed", 642}});
    startBattle();
    game::Monster* m = addMonster(1070, 214);
    // Leaving takes the monster off its parent, which may hold the last other reference; the test
    // still reads it after that.
    engine::RefPtr<game::Monster> keep(m);
    m->inScene(spawn(1), 0);
    // The way in takes 428 / 214 = 2 s, or 120 frames. The checks at 119 and 121 sit on either
    // side of the arrival, which is when attacking is switched on.
    step(119);
    EXPECT_FALSE(m->attackOn);
    step(2);
    EXPECT_TRUE(m->attackOn);
    EXPECT_NEAR(m->getPositionX(), 642, 0.5);
    // Frame 299, just before the 180 frames of the stay are over.
    step(178);
    EXPECT_NEAR(m->getPositionX(), 642, 0.5);
    step(62);  // leaving: 642 pixels in 1 s
    EXPECT_LT(m->getPositionX(), 642);
    step(62);
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_TRUE(battle_->monsters.empty());
    // A monster that leaves by its road goes on the list of those that left and is not reported as
    // dead.
    EXPECT_EQ(battle_->leftMonsters.size(), 1u);
    EXPECT_EQ(count("monster_dead"), 0);
}

TEST_F(MonsterTest, CurveAndWaveRoadsReachTheirPosts) {
    addSpawn(1, {{"enterx", 6},
                 {"entery", 2},
                 {"birthpointx", 10},
                 {"birthpointy", 5},
                 {"enterroad", 2},
                 {"enterspeed", 300},
                 {"stay", 99}});
    addSpawn(2, {{"enterx", 6},
                 {"entery", 5},
                 {"birthpointx", 12},
                 {"birthpointy", 2},
                 {"enterroad", 3},
                 {"enterspeed", 300},
                 {"stay", 99}});
    startBattle();
    game::Monster* curve = addMonster(1070, 535);
    curve->inScene(spawn(1), 0);
    game::Monster* wave = addMonster(1284, 214);
    wave->inScene(spawn(2), 0);
    // Set as soon as the wave road begins and cleared when the monster has come to rest.
    EXPECT_TRUE(wave->waveEntering);
    step(600);
    EXPECT_TRUE(curve->attackOn);
    EXPECT_NEAR(curve->getPositionX(), 642, 0.5);
    EXPECT_NEAR(curve->getPositionY(), 214, 0.5);
    EXPECT_FALSE(wave->waveEntering);
    // The curve stops on its post at (642, 214), but the wave passes its post at (642, 535) and
    // halts beyond it. So the test checks the side it ends on and that it no longer moves, not an
    // exact spot.
    EXPECT_LT(wave->getPositionX(), 642);
    EXPECT_GT(wave->getPositionY(), 535);
    const Vec2 parked = wave->getPosition();
    step(30);
    EXPECT_EQ(wave->getPosition(), parked);
}

// rotated takes radians, and 90 radians is 14 whole turns plus about 117 degrees, not a right
// angle. The constants are the cosine and sine of 90 radians; with these points the control point
// lies near (1095.4, 255.1), and changing the unit would bend the road differently.
TEST_F(MonsterTest, ControlPointOfTheCurveIsTurnedByNinetyRadians) {
    const Vec2 end(642, 214), birth(1070, 535);
    const Vec2 m = end.midpoint(birth);
    const Vec2 c = m + (end - m).rotated(90.0f);
    const Vec2 d = end - m;
    EXPECT_NEAR(c.x, m.x + d.x * -0.44807f - d.y * 0.89400f, 0.05);
    EXPECT_NEAR(c.y, m.y + d.x * 0.89400f + d.y * -0.44807f, 0.05);
}

TEST_F(MonsterTest, UntouchableMonsterIsNoTargetButStillRamsTheHero) {
    tables_["sys_monsters.xml"][0].asMap()["nonAttack"] = 1;
    startBattle();
    game::Hero* hero = addHero(600, 300);
    hero->start();
    game::Monster* m = addMonster(610, 300);
    // The monster has to be given its hero; the two stand 10 pixels apart, so they touch from the
    // first frame.
    m->setHero(hero);
    EXPECT_TRUE(battle_->monsters.empty());
    step(1);
    // atkBase 50 + the map's enemy level 1 × atkStep 10, with its spread.
    EXPECT_GE(1000 - hero->hp, 58);
    EXPECT_LE(1000 - hero->hp, 61);
    const int afterFirst = hero->hp;
    step(100);  // a body hit every 2 s while touching
    EXPECT_EQ(hero->hp, afterFirst);
    // 123 frames since the start, just past the 2 s between two body hits.
    step(22);
    EXPECT_LT(hero->hp, afterFirst);
}

TEST_F(MonsterTest, FollowsTheHeroHeightAtHalfItsSpeed) {
    tables_["sys_monsters.xml"][0].asMap()["ai"] = 5;
    addRow("sys_monsterais.xml", {{"id", 5}, {"behindTarget", true}});
    // The post (10, 1) is (1070, 107), where the monster already stands, so it arrives at once and
    // its AI is on within two frames.
    addSpawn(1,
             {{"enterx", 10}, {"entery", 1}, {"enterroad", 1}, {"enterspeed", 100}, {"stay", 99}});
    startBattle();
    game::Hero* hero = addHero(200, 407);
    game::Monster* m = addMonster(1070, 107);
    m->setHero(hero);
    m->inScene(spawn(1), 0);
    step(2);
    EXPECT_TRUE(m->aiOn);
    step(180);
    // For the first 3 s it holds its height. After that it climbs at 50 pixels a second: 150 in
    // the next 180 frames, and the full 300 to the hero's height after 6 s.
    EXPECT_NEAR(m->getPositionY(), 107, 0.5);
    step(180);  // half way
    EXPECT_NEAR(m->getPositionY(), 257, 3);
    step(185);
    EXPECT_NEAR(m->getPositionY(), 407, 0.5);
}

TEST_F(MonsterTest, FirstOrdinaryLevelHalvesTheNumbers) {
    tables_["sys_monsters.xml"][0].asMap()["hpBase"] = 101;
    tables_["sys_monsters.xml"][0].asMap()["hpStep"] = 10;
    startBattle(kFirstLevel);
    game::Monster* m = addMonster(600, 300);
    // 101 / 2 = 50.5 is cut to 50. The step of 10 adds nothing on this level, as 111 would give
    // 55; attack is likewise 50 / 2 = 25.
    EXPECT_EQ(m->hp, 50);
    EXPECT_EQ(m->maxHp, 50);
    EXPECT_EQ(m->atk, 25);
}

TEST_F(MonsterTest, DeathOrLeavingWithRoadActionsPending) {
    // At 10 pixels a second the way in takes about a minute and a half, so the monster is hit
    // while its entry, stay and exit are all still to come.
    addSpawn(1, {{"enterx", 1},
                 {"entery", 1},
                 {"enterroad", 1},
                 {"enterspeed", 10},
                 {"stay", 1},
                 {"outroad", 1},
                 {"outspeed", 10}});
    startBattle();
    game::Hero* hero = addHero(100, 600);
    game::Monster* m = addMonster(1000, 300);
    engine::RefPtr<game::Monster> keep(m);
    m->inScene(spawn(1), 0);
    step(10);
    const Vec2 at = m->getPosition();
    m->hurt(5000, hero);
    step(120);
    // Death has to cancel the whole road: the body stays where it was, attacking is never switched
    // on, and the monster is counted as dead, not as having left.
    EXPECT_EQ(m->getPosition(), at);
    EXPECT_EQ(m->moveNode, nullptr);
    EXPECT_FALSE(m->attackOn);
    EXPECT_EQ(count("monster_dead"), 1);
    EXPECT_TRUE(battle_->leftMonsters.empty());
}

TEST_F(MonsterTest, ZeroExitSpeedNeverLeaves) {
    addSpawn(1, {{"enterx", 9},
                 {"entery", 3},
                 {"enterroad", 1},
                 {"enterspeed", 1000},
                 {"stay", 0.1},
                 {"outroad", 1},
                 {"outspeed", 0}});
    startBattle();
    game::Monster* m = addMonster(1000, 300);
    m->inScene(spawn(1), 0);
    // 5 s is far more than the short way in and the stay of 0.1 s. With an exit speed of 0 the
    // monster remains at its post, x = 9 × 107 = 963.
    step(300);
    EXPECT_NE(m->getParent(), nullptr);
    EXPECT_NEAR(m->getPositionX(), 963, 0.5);
}

TEST_F(MonsterTest, BossBecomesATargetOnArrival) {
    addSpawn(1,
             {{"enterx", 9}, {"entery", 3}, {"enterroad", 1}, {"enterspeed", 300}, {"stay", 99}});
    addSpawn(2, {{"enterroad", 7}, {"stay", 99}});
    startBattle();
    game::Monster* boss = addMonster(1100, 321, kBoss);
    // Unlike an ordinary monster, a boss is not on the target list when it is added. It joins on
    // arrival: 137 pixels at 300 a second is about 28 frames, between the two checks below.
    EXPECT_TRUE(battle_->monsters.empty());
    boss->inScene(spawn(1), 0);
    step(10);
    EXPECT_TRUE(battle_->monsters.empty());
    step(30);
    EXPECT_EQ(count("boss_enter"), 1);
    EXPECT_EQ(battle_->monsters.size(), 1u);

    game::Monster* stuck = addMonster(1100, 321, kBoss);
    stuck->inScene(spawn(2), 0);
    // Road 7 is none of the roads used above. The boss's entrance is still announced, within
    // inScene itself, since no frame has been stepped.
    EXPECT_EQ(count("boss_enter"), 2);
}

TEST_F(MonsterTest, BossDropsLollipopsAndMedals) {
    struct Case {
        const char* what;
        std::vector<int> starredLevels;
        int lollipops, medals;
    };
    const Case cases[] = {
        {"level never cleared", {}, 3, 2},
        {"replay with few levels cleared", {kLevel}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The content folder is a temporary one, so a small fixture picture is put at the two
        // paths for the drops.
        for (const char* image :
             {"blazewingUI/LollipopExchange/lollipop.png", "blazewingUI/MedalRoulette/medal.png"}) {
            const std::filesystem::path to = content_.str() + image;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(gametest::fixture("layout/images/red_4x2.png"), to,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        startBattle();
        for (int level : c.starredLevels)
            UserData::getInstance()->getMapDataByDifficulty(0).setMapStar(level, 3);
        game::Hero* hero = addHero(100, 600);
        game::Monster* boss = addMonster(700, 300, kBoss);
        // Makes the boss a target without playing its way in.
        boss->startDetectionAttack();
        const std::size_t before = battle_->effectsLayer->getChildrenCount();
        boss->hurt(100000, hero);
        // Only the sum is checked, as the nodes the kill adds to the effects layer: 3 + 2 = 5 for
        // a new level, 1 for the replay.
        EXPECT_EQ(battle_->effectsLayer->getChildrenCount() - before,
                  static_cast<std::size_t>(c.lollipops + c.medals));
        // The profile in memory goes and its folder is emptied, so that the stars of one case do
        // not reach the next.
        UserData::destroyInstance();
        std::filesystem::remove_all(writable_.str());
        std::filesystem::create_directories(writable_.str());
    }
}

TEST_F(MonsterTest, BossKilledByAnExplosionThatAlsoSelectsOthers) {
    addRow("sys_rangedattacks.xml", {{"id", 1},
                                     {"model", "shot"},
                                     {"xplRange", 200},
                                     {"attackRatio", 1.0},
                                     {"width", 10},
                                     {"height", 10}});
    startBattle();
    game::Hero* hero = addHero(100, 600);
    game::Monster* a = addMonster(650, 300);
    game::Monster* boss = addMonster(700, 300, kBoss);
    boss->startDetectionAttack();
    game::Monster* b = addMonster(750, 300);
    // The boss is left with 1 point so that the blast is sure to kill it. The other two stand 50
    // pixels away, well within the range of 200.
    boss->hp = 1;
    hero->atk = 1000;
    engine::RefPtr<game::Monster> ka(a), kb(b), kboss(boss);
    // Passed by address to the attack, so it has to stay in scope while the frames below run.
    Sys::ActionSeg seg;
    seg.atkRate = 1;
    game::RangedAttack* s =
        game::RangedAttack::create(&seg, Sys::getInstance()->getRangedAttackById(1));
    battle_->actorLayer->addChild(s, 3);
    s->start(hero, Vec2(700, 300), game::RIGHT, Vec2());
    step(2);
    // Exactly three: the boss's death in the middle of the blast must neither spare the others nor
    // make one of them die twice.
    EXPECT_EQ(count("monster_dead"), 3);
    EXPECT_TRUE(battle_->monsters.empty());
}

}  // namespace
