// The combat model at a fixed step: the damage pipeline, buffs and shields, segments and their
// repeats, melee strikes, and skills.

#include <gtest/gtest.h>

#include <set>

#include "game/BattleFixture.h"
#include "game/ModelBuff.h"

namespace {

using battletest::BattleTest;
using battletest::kBoss;
using battletest::kMonster;
using engine::ValueMap;

// Puts fighters by hand at chosen points in a battle without waves and checks the numbers of
// damage, shields, attack values and timing. Each test fills the tables first, then calls
// startBattle(), adds the hero and the monsters, and calls hurt(), execAction() or execSkill()
// directly. Time moves only through step(), at 60 frames a second, so a duration can be checked to
// within a frame or two. Damage has a random spread, so tests hit many times or compare with
// bounds.
class CombatModelTest : public BattleTest {};

TEST_F(CombatModelTest, DamageTable) {
    struct Case {
        const char* what;
        int attack, defence;
        double atkRate;
        int atkExt;
        int lowest, highest;
    };
    // The limits fit (attack − defence, at least 1) × rate + extra, spread by 3 % either way and
    // cut to whole points, with 1 as the least. The last row gives 50 × 0.5 + 10 = 35, so 33.95 to
    // 36.05, which is 33 to 36.
    const Case cases[] = {
        {"defence above attack still hurts", 5, 10, 1.0, 0, 1, 1},
        {"defence above attack with extra", 5, 10, 2.0, 8, 9, 10},
        {"plain hit with its spread", 100, 0, 1.0, 0, 97, 103},
        {"rate and extra", 100, 50, 0.5, 10, 33, 36},
    };
    startBattle();
    game::Hero* hero = addHero(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Monster* m = addMonster(600, 100);
        m->dfs = c.defence;
        // A million hit points keep the monster alive through all forty hits, so no loss is cut
        // short by death.
        m->hp = m->maxHp = 1000000;
        Sys::ActionSeg seg;
        seg.atkRate = static_cast<float>(c.atkRate);
        seg.atkExt = c.atkExt;
        std::set<int> seen;
        // The spread is random, so forty hits are made to meet both ends of the range.
        for (int i = 0; i < 40; ++i) {
            const int before = m->hp;
            m->hurt(c.attack, hero, &seg);
            seen.insert(before - m->hp);
        }
        // A set is sorted, so its first and last elements are the lowest and highest damage seen.
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
    }
}

TEST_F(CombatModelTest, CriticalHitOnTenWithTwentyPercentReductionGivesFifteenOrSixteen) {
    // A critical rate of 100 takes chance out of the test, so that every hit is critical.
    tables_["sys_heros.xml"][0].asMap()["rateCRI"] = 100;
    // A buff of type 2 cuts damage by val percent, here 20. With duration 0 it does not run out
    // during the test.
    addRow("sys_buffs.xml", {{"id", 3}, {"type", 2}, {"val", 20}, {"duration", 0}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    game::Monster* m = addMonster(600, 100);
    m->addBuff(3);
    ASSERT_NE(m->getBuff(Sys::Buff::REDUCE_DAMAGE), nullptr);
    Sys::ActionSeg seg;
    seg.atkRate = 1;
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const int before = m->hp;
        m->hurt(10, hero, &seg);
        seen.insert(before - m->hp);
    }
    // The pair fits 10 × 2 × 0.8 = 16 with the 3 % spread: 15.52 to 16.48, cut to 15 or 16.
    EXPECT_EQ(seen, (std::set<int>{15, 16}));
}

TEST_F(CombatModelTest, ShieldAbsorbsAndPassesTheExcess) {
    // Shield of 50 % of 100 maximum hit points: 50 points.
    tables_["sys_monsters.xml"][0].asMap()["hpBase"] = 100;
    addRow("sys_buffs.xml", {{"id", 4}, {"type", 3}, {"val", 50}, {"duration", 0}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    Sys::ActionSeg seg;
    seg.atkRate = 1;

    game::Monster* big = addMonster(600, 100);
    big->addBuff(4);
    ASSERT_EQ(big->getBuff(Sys::Buff::SHIELD)->value, 50);
    big->hurt(80, hero, &seg);  // 77…82 after the spread
    // A shield that is used up is removed as a buff, not kept at 0.
    EXPECT_EQ(big->getBuff(Sys::Buff::SHIELD), nullptr);
    // The shield takes 50 of the 77 to 82 points, which leaves 27 to 32 for the monster.
    EXPECT_GE(100 - big->hp, 27);
    EXPECT_LE(100 - big->hp, 32);
    EXPECT_EQ(count("hurt_target"), 1);

    game::Monster* small = addMonster(700, 100);
    small->addBuff(4);
    small->hurt(30, hero, &seg);  // 29…30
    ASSERT_NE(small->getBuff(Sys::Buff::SHIELD), nullptr);
    // 50 − 30 = 20 and 50 − 29 = 21 are what the shield can have left.
    EXPECT_GE(small->getBuff(Sys::Buff::SHIELD)->value, 20);
    EXPECT_LE(small->getBuff(Sys::Buff::SHIELD)->value, 21);
    EXPECT_EQ(small->hp, 100);
    // The count is still that of the first monster: a hit fully absorbed does not raise
    // "hurt_target".
    EXPECT_EQ(count("hurt_target"), 1);
}

TEST_F(CombatModelTest, HeroIsHurtOnceWithinSixTenthsOfASecond) {
    startBattle();
    game::Hero* hero = addHero(100, 100);
    hero->start();
    game::Monster* m = addMonster(900, 100);
    hero->hurt(200, m);
    // The spread makes the exact loss unknown, so later hits are compared with this value.
    const int afterFirst = hero->hp;
    EXPECT_LT(afterFirst, 1000);
    step(30);  // 0.5 s
    hero->hurt(200, m);
    EXPECT_EQ(hero->hp, afterFirst);
    // 30 + 7 frames are about 0.62 s, just past the time in which the hero cannot be hurt again.
    step(7);  // past 0.6 s
    hero->hurt(200, m);
    EXPECT_LT(hero->hp, afterFirst);
}

TEST_F(CombatModelTest, NoDamageWhileTheBattleIsFinishing) {
    startBattle();
    game::Hero* hero = addHero(100, 100);
    game::Monster* m = addMonster(600, 100);
    // The state is set by hand; any end under way must stop damage, whether it comes through
    // hurt() or straight through setDmg().
    battle_->finishState = 1;
    m->hurt(500, hero);
    EXPECT_EQ(m->hp, 1000);
    EXPECT_EQ(count("hurt_target"), 0);
    EXPECT_FALSE(m->setDmg(hero, 5000, false));
}

TEST_F(CombatModelTest, DeathComesOnceAndLaterHitsAreIgnored) {
    startBattle();
    game::Hero* hero = addHero(100, 100);
    game::Monster* m = addMonster(600, 100);
    // The reference keeps the monster valid for the second hurt(), which is called after it has
    // died and left the battle.
    engine::RefPtr<game::Monster> keep(m);
    m->hurt(5000, hero);
    m->hurt(5000, hero);
    EXPECT_EQ(count("monster_dead"), 1);
    EXPECT_EQ(count("hurt_target"), 1);
    EXPECT_TRUE(battle_->monsters.empty());
}

TEST_F(CombatModelTest, SkillAttackIsAtLeastThirtyPercentOfTheToughestTarget) {
    addRow("sys_skills.xml", {{"id", 51},
                              {"monsterId", kMonster},
                              {"atkRateBase", 1.0},
                              {"attackCnt", 5},
                              {"actionId", 0}});
    tables_["sys_monsters.xml"].push_back(BattleTest::monster(13, 10000));
    tables_["sys_models.xml"].push_back(BattleTest::model(13, 40, 40));
    startBattle();
    game::Hero* hero = addHero(100, 100);
    addMonster(600, 100, 13);
    hero->curSkill = Sys::getInstance()->getSkillById(51);
    // 30 % of 10000 hit points is 3000, shared among the skill's 5 attacks: 600. That is more than
    // the hero's own 100 × 1.0, so the larger value counts.
    EXPECT_EQ(hero->getAtk(), 600);
    hero->curSkill = nullptr;
    EXPECT_EQ(hero->getAtk(), 100);
}

TEST_F(CombatModelTest, SkillAttackGrowsWithTheSkillLevelOfTheActiveHero) {
    addRow("sys_skills.xml", {{"id", 11},
                              {"heroId", battletest::kHero},
                              {"atkRateBase", 1.5},
                              {"atkRateStep", 0.5},
                              {"atkExtBase", 10},
                              {"atkExtStep", 5}});
    // The same growth values as skill 11, but owned by a monster, so no hero record holds a level
    // for it.
    addRow("sys_skills.xml", {{"id", 61},
                              {"monsterId", kMonster},
                              {"atkRateBase", 1.5},
                              {"atkRateStep", 0.5},
                              {"atkExtBase", 10},
                              {"atkExtStep", 5}});
    startBattle();
    UserData::HeroData* record = UserData::getInstance()->addHero(battletest::kHero, 1, 0, 0, 0);
    // Skill levels are looked up for the active hero, so the added hero has to be made active as
    // well.
    UserData::getInstance()->setHero(battletest::kHero);
    game::Hero* hero = addHero(100, 100);
    hero->curSkill = Sys::getInstance()->getSkillById(11);
    EXPECT_EQ(hero->getAtk(), 160);  // level 1: 100 × 1.5 + 10
    // Written straight into the profile's record; getAtk() reads the level at each call, so the
    // next check sees it. The rate is base + (level − 1) × step, here 1.5 + 2 × 0.5 = 2.5.
    record->skills[11] = 3;
    EXPECT_EQ(hero->getAtk(), 270);  // 100 × 2.5 + 10 + 2 × 5
    // A skill of no hero of the profile works at level 0.
    hero->curSkill = Sys::getInstance()->getSkillById(61);
    EXPECT_EQ(hero->getAtk(), 105);  // 100 × 1.0 + 10 − 5
}

// ---- segments ----------------------------------------------------------------------------

TEST_F(CombatModelTest, RepeatsOfASegment) {
    // One-shot strikes of 0.5 s; loopCnt 3 then a next segment that strikes once more.
    addAction(
        901,
        {{"loopCnt", 3}, {"attackRange", 1000}, {"attackHeight", 100}, {"nextActionSeg", 902}});
    addAction(902, {{"loopCnt", 1}, {"attackRange", 1000}, {"attackHeight", 100}});
    // A loopCnt of 0 repeats without end, until something stops the action.
    addAction(903, {{"loopCnt", 0}, {"attackRange", 1000}, {"attackHeight", 100}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    addMonster(600, 100);

    hero->execAction(901);
    // One play lasts 30 frames and the change to the next takes one more, so 31 frames are allowed
    // for each.
    step(31 * 5);
    // Three plays of 901 and one of 902 make four strikes, and the whole chain reports its end
    // once.
    EXPECT_EQ(count("hurt_target"), 4);
    EXPECT_EQ(count("hero_action_end"), 1);
    EXPECT_EQ(hero->state, 0);

    hero->execAction(903);
    step(31 * 6);
    // The endless segment has added at least six strikes to the four from before, and the hero is
    // still acting.
    EXPECT_GE(count("hurt_target"), 4 + 6);
    EXPECT_EQ(hero->state, 2);
    hero->stopAndRecover();
    // The count is kept so that the next second can show that no strike of the stopped action is
    // left over.
    const int hits = count("hurt_target");
    step(60);
    EXPECT_EQ(count("hurt_target"), hits);
}

TEST_F(CombatModelTest, RemainingRepeatsCarryIntoTheNextAction) {
    addAction(901, {{"loopCnt", 3}, {"attackRange", 1000}, {"attackHeight", 100}});
    addAction(904, {{"loopCnt", 1}, {"attackRange", 1000}, {"attackHeight", 100}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    addMonster(600, 100);
    hero->execAction(901);  // first play: two left
    EXPECT_EQ(hero->segRepeatLeft, 2);
    // The repeats left over from 901 replace the loopCnt of 1 that 904 brings, so 904 is played
    // twice.
    hero->execAction(904);  // plays with the two left: two plays in all
    EXPECT_EQ(hero->segRepeatLeft, 1);
    step(31 * 4);
    // One strike from 901, which was cut off after its first play, and two from 904.
    EXPECT_EQ(count("hurt_target"), 3);
}

TEST_F(CombatModelTest, SegmentLengths) {
    struct Case {
        const char* what;
        double duration;
        // One frame more than the length itself: 0.5 s is 30 frames, so the end is seen at 31, and
        // 1 s gives 61.
        int framesAtEnd;  // frames after which the action has ended
    };
    const Case cases[] = {{"one-shot lasts its range", 0, 31},
                          {"timed lasts its duration", 1.0, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use action 901, so the old rows are erased before the new ones are added, and
        // the battle is started again to load them.
        tables_.erase("sys_actionsegs.xml");
        tables_.erase("sys_actions.xml");
        addAction(901, {{"loopCnt", 1}, {"duration", c.duration}});
        startBattle();
        game::Hero* hero = addHero(100, 100);
        hero->execAction(901);
        // Two frames before the end the action must still be running, which bounds the length from
        // both sides.
        step(c.framesAtEnd - 2);
        EXPECT_EQ(hero->state, 2);
        step(2);
        EXPECT_EQ(hero->state, 0);
    }
}

TEST_F(CombatModelTest, TimedSegmentStrikesFirstAfterOneInterval) {
    addAction(901, {{"loopCnt", 1},
                    {"duration", 2.0},
                    {"attackInterval", 0.5},
                    {"attackRange", 1000},
                    {"attackHeight", 100}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    addMonster(600, 100);
    hero->execAction(901);
    // 29 frames are just short of the 0.5 s interval. A timed segment does not strike at its
    // start, unlike a one-shot.
    step(29);
    EXPECT_EQ(count("hurt_target"), 0);
    step(2);
    EXPECT_EQ(count("hurt_target"), 1);
    step(60);
    // After 91 frames, about 1.5 s, the strikes at 0.5, 1.0 and 1.5 s have landed.
    EXPECT_EQ(count("hurt_target"), 3);
}

TEST_F(CombatModelTest, MeleeReach) {
    struct Case {
        const char* what;
        // 0 strikes only the side the hero faces, 1 strikes both sides, and 2 strikes everywhere
        // without regard to range or height.
        int isBidir;
        float dx, dy;
        bool hit;
    };
    // The height difference is capped at 30 whatever attackHeight says, so 30 above is hit and 31
    // is not, although the row allows 100. Sideways, 301 lies just outside the range of 300.
    const Case cases[] = {
        {"in front", 0, 200, 0, true},
        {"behind, one side", 0, -200, 0, false},
        {"behind, both sides", 1, -200, 0, true},
        {"31 above despite a reach of 100", 1, 100, 31, false},
        {"30 above", 1, 100, 30, true},
        {"beyond the range", 1, 301, 0, false},
        {"full screen reaches everything", 2, -900, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables_.erase("sys_actionsegs.xml");
        tables_.erase("sys_actions.xml");
        addAction(
            901,
            {{"loopCnt", 1}, {"isBidir", c.isBidir}, {"attackRange", 300}, {"attackHeight", 100}});
        events_.clear();
        startBattle();
        game::Hero* hero = addHero(1000, 200);
        addMonster(1000 + c.dx, 200 + c.dy);
        hero->execAction(901);
        // No frame is stepped: a one-shot segment strikes within execAction() itself.
        EXPECT_EQ(count("hurt_target"), c.hit ? 1 : 0);
    }
}

TEST_F(CombatModelTest, StunCancelsStrikesAndVolleysAtOnce) {
    // A buff of type 1 stuns, here for 1 s.
    addRow("sys_buffs.xml", {{"id", 2}, {"type", 1}, {"val", 0}, {"duration", 1}});
    addRow("sys_rangedattacks.xml", {{"id", 70},
                                     {"model", "shot"},
                                     {"speed", 100},
                                     {"width", 10},
                                     {"height", 10},
                                     {"attackRatio", 1.0}});
    addAction(901, {{"loopCnt", 1},
                    {"duration", 3.0},
                    {"attackInterval", 0.5},
                    {"attackRange", 1000},
                    {"attackHeight", 100},
                    {"rangedAttack", "[70]"},
                    {"rangedFre_1", 0.25}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    hero->start();
    hero->startAttack();
    hero->fireOn = false;
    addMonster(900, 100);
    hero->execAction(901);
    // Ten frames are about 0.17 s, before the first volley at 0.25 s and the first strike at 0.5
    // s, so both are still pending when the stun comes.
    step(10);
    EXPECT_TRUE(hero->rangedOn);
    hero->addBuff(2);
    EXPECT_FALSE(hero->rangedOn);
    EXPECT_EQ(hero->state, 0);
    EXPECT_EQ(hero->curSeg, nullptr);
    // Taken right after the stun. The count may fall while the test runs on, but a rise would mean
    // that a volley was still fired.
    const std::size_t shots = battle_->actorLayer->getChildrenCount();
    // Together with the ten frames before, this makes 1 s, past the times at which the cancelled
    // strike and volleys were due.
    step(50);
    EXPECT_EQ(count("hurt_target"), 0);
    EXPECT_LE(battle_->actorLayer->getChildrenCount(), shots);
}

TEST_F(CombatModelTest, CutShortSkillStillClearsTheSkillScreen) {
    addRow("sys_buffs.xml", {{"id", 2}, {"type", 1}, {"val", 0}, {"duration", 1}});
    addRow("sys_skills.xml", {{"id", 11},
                              {"heroId", battletest::kHero},
                              {"actionId", 901},
                              {"cdTime", 5},
                              {"atkRateBase", 1.0}});
    addAction(901, {{"loopCnt", 1}, {"duration", 3.0}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    // The flag and the mask are set up by hand as the screen of a running skill, and the cut-short
    // skill has to clear both, or pick-ups would go on waiting.
    battle_->skillInProgress = true;
    engine::Node* mask = engine::Node::create();
    battle_->bgLayer->addChild(mask, 0, std::string("mask"));
    ASSERT_TRUE(hero->execSkill(11));
    EXPECT_EQ(count("hero_skill_begin"), 1);
    EXPECT_TRUE(hero->isSkillCD(11));
    // The skill is refused while its cooldown runs, which begins with the skill and not at its
    // end.
    EXPECT_FALSE(hero->execSkill(11));
    hero->addBuff(2);
    EXPECT_FALSE(battle_->skillInProgress);
    EXPECT_EQ(battle_->bgLayer->getChildByName("mask"), nullptr);
    // Being cut short is not a regular end, so the event is not sent; cleaning up must not depend
    // on it.
    EXPECT_EQ(count("hero_skill_end"), 0);
    // The 5 s cooldown runs its normal length even though the skill was interrupted.
    step(5 * 60 + 2);
    EXPECT_FALSE(hero->isSkillCD(11));
}

// The boss's death takes the other monsters with it while the strike is still going through the
// targets it selected, so some of those are dead before their turn comes.
TEST_F(CombatModelTest, BossKilledByAMeleeStrikeThatAlsoSelectsOthers) {
    addAction(901, {{"loopCnt", 1}, {"isBidir", 2}});
    startBattle();
    game::Hero* hero = addHero(100, 100);
    game::Monster* a = addMonster(300, 100);
    game::Monster* boss = addMonster(400, 100, kBoss);
    boss->startDetectionAttack();
    game::Monster* b = addMonster(500, 100);
    boss->hp = 1;
    hero->atk = 200;
    // The references keep all three monsters valid after the strike has removed them from the
    // battle.
    engine::RefPtr<game::Monster> ka(a), kb(b), kboss(boss);
    hero->execAction(901);
    // An attack of 200 cannot kill the two others, which have 1000 hit points, so they fall
    // through the boss's death. Exactly three events show that none of them died twice.
    EXPECT_EQ(count("monster_dead"), 3);
    EXPECT_TRUE(battle_->monsters.empty());
    EXPECT_EQ(battle_->bossBarRatio, 0.0f);
    // Two more frames run so that anything left pending by the deaths is carried out within the
    // test.
    step(2);
}

}  // namespace
