// What the battle pilot takes for a threat, on small battles: only monsters' shots, beams and
// bodies; where a lob lands and where a sweeping beam reaches, checked against the shots'
// own flight; and the spot it picks: out of harm's way, in line with a monster it can hit.

#include <gtest/gtest.h>

#include <map>

#include "autoplay/Threats.h"
#include "game/Artifact.h"
#include "game/BattleFixture.h"
#include "game/LaserAttack.h"
#include "game/RangedAttack.h"

namespace {

using battletest::kArtifact;
using engine::Vec2;

constexpr int kStraight = 1;
constexpr int kLob = 2;
constexpr int kSweep = 3;
const engine::Size kScreen(1334, 750);
const Vec2 kHalf(20, 20);

class PilotThreatsTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        addRow("sys_rangedattacks.xml", {{"id", kStraight}, {"model", "shot"}, {"speed", 600},
                                         {"xplRange", 20}, {"attackRatio", 1.0}, {"width", 24},
                                         {"height", 24}});
        // The shipped lob: thrown up and back, falling at 350 px/s².
        addRow("sys_rangedattacks.xml", {{"id", kLob}, {"model", "shot"}, {"speed", 420},
                                         {"speedDownA", 350}, {"angle", -25.0}, {"xplRange", 30},
                                         {"attackRatio", 1.0}, {"width", 28}, {"height", 28}});
        // The shipped boss beam: pointing left, sweeping 25 degrees either way at 40 a second.
        addRow("sys_rangedattacks.xml", {{"id", kSweep}, {"model", "shot"}, {"speed", 40},
                                         {"speedDown", 25}, {"angle", 180.0}, {"xplRange", 60},
                                         {"attackRatio", 1.0}});
    }

    game::RangedAttack* fire(game::Model* shooter, int id, Vec2 from, game::Direction direction) {
        game::RangedAttack* shot =
            game::RangedAttack::create(&seg_, Sys::getInstance()->getRangedAttackById(id));
        battle_->actorLayer->addChild(shot, 3);
        shot->start(shooter, from, direction, Vec2());
        return shot;
    }

    game::LaserAttack* beam(game::Monster* shooter) {
        game::LaserAttack* laser =
            game::LaserAttack::create(&seg_, Sys::getInstance()->getRangedAttackById(kSweep));
        shooter->addChild(laser, 3);
        shooter->lasers.pushBack(laser);
        laser->start(shooter, Vec2(), 180, 0.5f);
        return laser;
    }

    autoplay::Threats read() { return autoplay::Threats::read(*battle_, angles_); }

    Sys::ActionSeg seg_;
    std::map<const game::LaserAttack*, float> angles_;
};

TEST_F(PilotThreatsTest, OnlyTheMonstersShotsAreThreats) {
    startBattle();
    game::Hero* hero = addHero(180, 375);
    game::Artifact* artifact = game::Artifact::create(kArtifact, 1);
    artifact->setPosition(140, 375);
    battle_->actorLayer->addChild(artifact, 2);
    game::Monster* monster = addMonster(1200, 600);
    step(1);
    // The hero's and the artifact's shots fly along the hero's own line: nothing to fear.
    fire(hero, kStraight, Vec2(220, 375), game::RIGHT);
    fire(artifact, kStraight, Vec2(160, 375), game::RIGHT);
    step(1);
    autoplay::Threats quiet = read();
    EXPECT_TRUE(quiet.discs.empty());
    EXPECT_FALSE(autoplay::isThreat(hero));
    EXPECT_FALSE(autoplay::isThreat(artifact));
    EXPECT_TRUE(autoplay::isThreat(monster));
    EXPECT_EQ(quiet.danger(Vec2(180, 375), kHalf), 0) << "only the monster's body is there";

    // A monster's shot coming along the same line is one.
    fire(monster, kStraight, Vec2(600, 375), game::LEFT);
    step(1);
    const autoplay::Threats shot = read();
    EXPECT_GT(shot.danger(Vec2(180, 375), kHalf), 0);
    EXPECT_EQ(shot.danger(Vec2(180, 250), kHalf), 0);
    const Vec2 spot = shot.bestSpot({monster->getPosition()}, hero->getPosition(), kHalf, kScreen);
    EXPECT_EQ(shot.danger(spot, kHalf), 0);
}

TEST_F(PilotThreatsTest, ALobIsFollowedToWhereItComesDown) {
    startBattle();
    addHero(180, 200);
    game::Monster* monster = addMonster(900, 300);
    step(1);
    game::RangedAttack* lob = fire(monster, kLob, Vec2(900, 300), game::LEFT);
    engine::RefPtr<game::RangedAttack> keep(lob);
    step(1);
    const autoplay::Threats threats = read();
    // Where the lob really is, 0.25 s to 1 s on: each of those places was foreseen.
    for (int frames : {15, 15, 15, 15}) {
        step(frames);
        if (!lob->getParent()) break;
        EXPECT_GT(threats.danger(lob->getPosition(), kHalf), 0)
            << "at " << lob->getPositionX() << "," << lob->getPositionY();
    }
    // Far from its arc is safe; a straight line from the thrower would have missed the fall.
    EXPECT_EQ(threats.danger(Vec2(400, 700), kHalf), 0);
    const Vec2 spot = threats.bestSpot({monster->getPosition()}, Vec2(180, 200), kHalf, kScreen);
    EXPECT_EQ(threats.danger(spot, kHalf), 0);
}

TEST_F(PilotThreatsTest, ABeamIsKeptOutOfWhileItChargesAndWhileItSweeps) {
    tables_["sys_actionsegs.xml"].push_back(engine::Value(engine::ValueMap{
        {"id", 77}, {"playAct", "attack"}, {"isVisible", 1}, {"laserAttack", "[3]"}}));
    startBattle();
    addHero(180, 375);
    game::Monster* boss = addMonster(1000, 375);
    step(1);
    // Charging: the segment that fires the beam runs, the beam is not out yet.
    boss->curSeg = Sys::getInstance()->getActionSegById(77);
    ASSERT_NE(boss->curSeg, nullptr);
    const autoplay::Threats charging = read();
    ASSERT_EQ(charging.beams.size(), 1u);
    EXPECT_FALSE(charging.beams[0].live);
    // Inside the sweep, 25 degrees either way of straight left, and outside it.
    EXPECT_GT(charging.danger(Vec2(400, 375), kHalf), 0);
    EXPECT_GT(charging.danger(Vec2(400, 600), kHalf), 0);
    EXPECT_EQ(charging.danger(Vec2(800, 650), kHalf), 0);
    EXPECT_EQ(charging.danger(Vec2(1200, 375), kHalf), 0) << "behind the boss";
    boss->curSeg = nullptr;

    game::LaserAttack* laser = beam(boss);
    step(10);
    const autoplay::Threats sweeping = read();
    ASSERT_EQ(sweeping.beams.size(), 1u);
    ASSERT_TRUE(sweeping.beams[0].live);
    // The beam's own line is worse than the rest of its sweep.
    const float theta = laser->getRotation() * 0.0174533f;
    const Vec2 onLine = boss->getPosition() + Vec2(std::cos(theta), -std::sin(theta)) * 500;
    EXPECT_GT(sweeping.danger(onLine, kHalf), sweeping.danger(Vec2(600, 375 - 220), kHalf));
    // The spot picked is out of the whole sweep, and a real beam does not touch a hero there.
    const Vec2 spot = sweeping.bestSpot({boss->getPosition()}, Vec2(180, 375), kHalf, kScreen);
    EXPECT_EQ(sweeping.danger(spot, kHalf), 0) << spot.x << "," << spot.y;
    battle_->hero->setPosition(spot);
    for (int i = 0; i < 180; ++i) {
        step(1);
        ASSERT_FALSE(laser->touches(battle_->hero)) << "frame " << i;
    }
}

TEST_F(PilotThreatsTest, BodiesThatHurtOnContactAreKeptOffAndReachableTargetsLinedUp) {
    startBattle();
    addHero(180, 560);
    game::Monster* near = addMonster(240, 375);
    game::Monster* far = addMonster(900, 500);
    step(1);
    const autoplay::Threats threats = read();
    EXPECT_GT(threats.danger(Vec2(180, 375), kHalf), 0);
    EXPECT_EQ(threats.danger(Vec2(180, 500), kHalf), 0);
    // The monster right on top of the hero is no target for guns firing ahead; the far one is.
    const Vec2 spot =
        threats.bestSpot({near->getPosition(), far->getPosition()}, Vec2(180, 560), kHalf, kScreen);
    EXPECT_EQ(threats.danger(spot, kHalf), 0);
    EXPECT_NEAR(spot.y, 500, 15);
}

}  // namespace
