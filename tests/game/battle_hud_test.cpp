// The battle's HUD on the shipped layout: charge marks, the cool-down display with and
// without a last charge, the hit-point warning, a skill press's colour and its cost, the
// free-skill level, drag steering by deltas and the keys that freeze and resume the game.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/NodePause.h"
#include "common/RunningEvents.h"
#include "engine/event/EventHub.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "game/BattleFixture.h"
#include "game/GameEvents.h"
#include "support/SingletonSwap.h"

namespace {

using battletest::kHero;
using engine::Value;
using engine::ValueMap;
using Phase = engine::EventHub::TouchPhase;
using engine::ui::TouchEventType;

// Drives the HUD of a real battle whose levels, enemies and skills come from rows added to copied
// tables. SetUp links the layouts and adds four skills; start() then freezes the tables into Sys,
// builds the scene and leaves it in battle_, so a row added after start() does not reach the game.
// From there the tests call HUD handlers by hand or send touches and keys through the event hub,
// and read back child nodes, charge counts, skillCDs and pauseCount. A pauseCount above zero means
// the battle is held, and several tests set it directly to play an open window.
constexpr int kHudLevel = 104;
// The last digit picks the slot: 101 is skill1_btn with charge type 1, 102 is skill2_btn with type
// 2, 103 is bigSkill_btn with type 3. The passive shares the number 104 with the level, but they
// sit in different tables.
constexpr int kSkill1 = 101, kSkill2 = 102, kBig = 103, kPassive = 104;

// Fixture that starts a quiet battle: the one enemy is scheduled too late to interfere with the
// HUD.
class BattleHudTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The shipped HUD layout and its pictures.
        for (const char* folder : {"blazewingUI", "ui"})
            std::filesystem::create_directory_symlink(
                std::filesystem::path(BW_CONTENT_DIR) / folder, content_.str() + folder);
        // All four skill rows below point at this one action by its id 900.
        addAction(900, {{"playAct", "attack"}});
        for (int id : {kSkill1, kSkill2, kBig, kPassive})
            addRow("sys_skills.xml",
                   ValueMap{{"id", id}, {"heroId", kHero}, {"actionId", 900}, {"cdTime", 10}});
    }

    // areaId 1 makes an ordinary level; the free-skill test passes 99.
    void start(int areaId = 1) {
        addRow("sys_maps.xml", ValueMap{{"id", kHudLevel}, {"areaId", areaId}, {"bossId", 0}});
        // A delay of 100 s is 6000 frames, far beyond the 700 or so the longest test runs. The
        // wave therefore stays unfinished and the battle cannot be won under the test.
        addRow("sys_teams.xml", ValueMap{{"id", 1},
                                         {"mapId", kHudLevel},
                                         {"waveId", 0},
                                         {"enemyId", battletest::kMonster},
                                         {"birthpointx", 9},
                                         {"birthpointy", 3},
                                         {"stay", 1000},
                                         {"delay", 100}});
        // The loader works on its own copy of tables_ and gives an empty list for a table the
        // tests did not fill.
        bwtest::installSingleton<Sys>(Sys::load([t = tables_](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? engine::ValueList{} : it->second;
        }));
        UserData::getInstance()->setTrialHero(kHero);
        engine::Runtime::getInstance()->runWithScene(game::Scene::createScene(kHudLevel, 0));
        battle_ = game::Scene::getInstance();
        // 100 frames are about 1.67 s, enough for the hero's entry of 1.5 s.
        step(100);
        ASSERT_NE(battle_->hud, nullptr);
    }
    // Finds any named HUD node, not just buttons; the hit-point panel is fetched this way too.
    engine::Node* button(const std::string& name) const { return battle_->hudNode(name); }
    // A child that was never created and one that is hidden both count as not shown. The button
    // itself must exist, since it is used unchecked.
    bool shown(const std::string& buttonName, const std::string& child) const {
        engine::Node* n = button(buttonName)->getChildByName(child);
        return n && n->isVisible();
    }
};

// Two charges light rect_1 and rect_2; one press leaves one charge, so rect_2 goes out again.
TEST_F(BattleHudTest, ChargeMarksFollowTheChargesAndAPressSpendsOne) {
    start();
    UserData* user = UserData::getInstance();
    // Ids ending in 4 or 5 get no button.
    EXPECT_EQ(battle_->skillButtons.size(), 3u);
    EXPECT_EQ(battle_->skillButtons.count(kPassive), 0u);
    EXPECT_FALSE(shown("skill1_btn", "rect_1"));
    EXPECT_TRUE(shown("skill1_btn", "maskTitle"));  // no charge: looks empty
    user->addSkillCntByType(1, 2);
    EXPECT_TRUE(shown("skill1_btn", "rect_1"));
    EXPECT_TRUE(shown("skill1_btn", "rect_2"));
    EXPECT_FALSE(shown("skill1_btn", "rect_3"));
    EXPECT_FALSE(shown("skill1_btn", "maskTitle"));

    auto* b = static_cast<engine::ui::Widget*>(button("skill1_btn"));
    // Began only tints the button; it is Ended that casts, which is why later tests send Ended
    // alone.
    battle_->onTouchSkill(b, TouchEventType::Began);
    EXPECT_EQ(b->getColor(), engine::Color3B(150, 150, 150));
    battle_->onTouchSkill(b, TouchEventType::Ended);
    EXPECT_EQ(b->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(user->getSkillCntByType(1), 1);
    EXPECT_FALSE(shown("skill1_btn", "rect_2"));
    EXPECT_EQ(battle_->hero->curSkill, Sys::getInstance()->getSkillById(kSkill1));

    // Held: a press costs nothing.
    battle_->hero->curSkill = nullptr;
    // One charge is still in store, so an unchanged count cannot come from an empty button.
    battle_->pauseCount = 1;
    battle_->onTouchSkill(b, TouchEventType::Ended);
    EXPECT_EQ(user->getSkillCntByType(1), 1);
}

// The time is fed to checkSkillCD by hand and no frames are stepped, so the scene adds none of its
// own.
TEST_F(BattleHudTest, ACoolDownCountsDownAndALastChargeSpentKeepsTheButtonEmpty) {
    start();
    UserData* user = UserData::getInstance();
    // Three charges make sure that the button does not look empty once the cool-down is over.
    user->addSkillCntByType(2, 3);
    auto* b = static_cast<engine::ui::Widget*>(button("skill2_btn"));
    battle_->setSkillCD(kSkill2, 10);
    EXPECT_FALSE(b->isTouchEnabled());
    battle_->checkSkillCD(0.05f);
    auto* mask = static_cast<engine::ui::LoadingBar*>(b->getChildByName("maskTitle"));
    // After one tick 9.95 of 10 s are left, which is 99.5 percent.
    EXPECT_NEAR(mask->getPercent(), 99.5f, 0.01f);
    EXPECT_TRUE(shown("skill2_btn", "fntTxt_countTime"));
    // With the first tick this makes 199 ticks, or 9.95 s; the 200th below ends the cool-down.
    for (int i = 0; i < 198; ++i) battle_->checkSkillCD(0.05f);
    EXPECT_EQ(battle_->skillCDs.size(), 1u);  // 0.05 s left, shown as 0.1... ("%.1f")
    battle_->checkSkillCD(0.05f);
    EXPECT_TRUE(battle_->skillCDs.empty());
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_FALSE(shown("skill2_btn", "maskTitle"));

    // The last charge goes while cooling down: the count goes, the empty look stays.
    battle_->setSkillCD(kSkill2, 10);
    user->clearSkillCntByType(2);
    // Only 0.5 of the 10 s have passed, yet the button takes touches again: running out of charges
    // ends the display early.
    battle_->checkSkillCD(0.5f);
    EXPECT_FALSE(shown("skill2_btn", "fntTxt_countTime"));
    EXPECT_TRUE(shown("skill2_btn", "maskTitle"));
    EXPECT_TRUE(b->isTouchEnabled());
    // A cool-down of a skill without a button changes nothing.
    battle_->setSkillCD(kPassive, 10);
    EXPECT_EQ(battle_->skillCDs.size(), 1u);
}

// 34 of 100 lies just above a third and 33 just below; going back to 34 shows that the warning is
// also taken away.
TEST_F(BattleHudTest, TheWarningShowsAtAThirdOfTheHitPointsAndBarsStayInRange) {
    start();
    engine::Node* panel = button("Com_heroHpTitle");
    battle_->updateHeroHp(34, 100);
    EXPECT_EQ(panel->getChildByName("hpTitleWarning"), nullptr);
    battle_->updateHeroHp(33, 100);
    EXPECT_NE(panel->getChildByName("hpTitleWarning"), nullptr);
    battle_->updateHeroHp(34, 100);
    EXPECT_EQ(panel->getChildByName("hpTitleWarning"), nullptr);
    // Ratios out of range or without a maximum are clamped.
    battle_->updateHeroHp(150, 100);
    // 150 of 100 is drawn as a full bar, 307 wide.
    EXPECT_FLOAT_EQ(battle_->heroHpBar->getContentSize().width, 307);
    battle_->updateHeroHp(5, 0);
    // A maximum of 0 counts as an empty bar. Empty bars keep some width: 27 for the hero's, 34 for
    // the boss's.
    EXPECT_FLOAT_EQ(battle_->heroHpBar->getContentSize().width, 27);
    battle_->updateBossHp(-10, 100);
    EXPECT_FLOAT_EQ(battle_->bossHpBar->getContentSize().width, 34);
}

TEST_F(BattleHudTest, APickUpsTrailFliesFromTheHeroToItsButtonAndPaysOnArrival) {
    // The shipped pick-up effects and trails.
    std::filesystem::create_directories(content_.str() + "res");
    std::filesystem::create_directory_symlink(
        std::filesystem::path(BW_CONTENT_DIR) / "res" / "daoju", content_.str() + "res/daoju");
    start();
    battle_->hero->setPosition(300, 300);
    UserData* user = UserData::getInstance();
    const int charges = user->getSkillCntByType(1);
    engine::Node* target = button("skill1_btn");
    ASSERT_NE(target, nullptr);
    // Counted before the pick-up, so that the shine added on arrival shows as one child more.
    const std::size_t buttonChildren = target->getChildrenCount();
    // The trail is a child of uiLayer, so the button's position goes from its parent's space to
    // the world and then into uiLayer's space.
    const engine::Vec2 to = battle_->uiLayer->convertToNodeSpace(
        target->getParent()->convertToWorldSpace(target->getPosition()));
    // Looks at direct children of uiLayer only and gives null until the trail has been launched.
    auto trail = [this]() -> engine::ParticleEmitter* {
        for (engine::Node* n : battle_->uiLayer->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleEmitter*>(n)) return p;
        return nullptr;
    };
    // Pick-up type 3 pays a charge of type 1, the first skill's.
    events::raise(events::kEatProps, 3);
    // The effect plays on the hero; its "attack" mark sends the trail off from there.
    engine::ParticleEmitter* flying = nullptr;
    // Stepping frame by frame catches the trail close to its start, before it has flown far from
    // the hero.
    for (int i = 0; i < 60 && !flying; ++i) {
        step(1);
        flying = trail();
    }
    ASSERT_NE(flying, nullptr);
    // Keeps the emitter alive after it leaves the layer, so its last position and its missing
    // parent can still be read.
    engine::RefPtr<engine::ParticleEmitter> keep(flying);
    EXPECT_NEAR(flying->getPositionX(), 300, 10);
    EXPECT_NEAR(flying->getPositionY(), 300, 10);
    EXPECT_EQ(user->getSkillCntByType(1), charges);
    // Half way after half a second, nothing paid yet.
    step(30);
    EXPECT_NEAR(flying->getPositionX(), (300 + to.x) / 2, 20);
    EXPECT_NEAR(flying->getPositionY(), (300 + to.y) / 2, 20);
    EXPECT_EQ(user->getSkillCntByType(1), charges);
    // At the button (1 s): the charge is paid, the button shines and the trail is gone.
    step(32);
    EXPECT_NEAR(flying->getPositionX(), to.x, 1);
    EXPECT_NEAR(flying->getPositionY(), to.y, 1);
    EXPECT_EQ(flying->getParent(), nullptr);
    EXPECT_EQ(user->getSkillCntByType(1), charges + 1);
    EXPECT_EQ(target->getChildrenCount(), buttonChildren + 1);
}

// No charges are ever added here: the press must cast with a count of 0 and leave it at 0, not
// below.
TEST_F(BattleHudTest, OnTheFreeSkillLevelSkillsCostNothingAndNeverLookEmpty) {
    start(99);
    EXPECT_FALSE(shown("skill1_btn", "maskTitle"));
    EXPECT_FALSE(shown("bigSkill_btn", "maskTitle"));
    auto* b = static_cast<engine::ui::Widget*>(button("skill1_btn"));
    battle_->onTouchSkill(b, TouchEventType::Ended);
    EXPECT_EQ(battle_->hero->curSkill, Sys::getInstance()->getSkillById(kSkill1));
    EXPECT_EQ(UserData::getInstance()->getSkillCntByType(1), 0);
}

// The press goes in through onTouchBase. While the animation runs, one hold is counted and both
// HUD and hero are hidden; 600 frames (10 s) later everything must be back.
TEST_F(BattleHudTest, TheBigSkillHoldsTheActorsForItsAnimation) {
    start();
    UserData::getInstance()->addSkillCntByType(3, 1);
    auto* b = static_cast<engine::ui::Widget*>(button("bigSkill_btn"));
    battle_->onTouchBase(b, TouchEventType::Ended);
    EXPECT_EQ(battle_->pauseCount, 1);
    EXPECT_FALSE(battle_->uiLayer->isVisible());
    EXPECT_FALSE(battle_->hero->isVisible());
    // The qualified call asks for Node's own pause state.
    EXPECT_TRUE(battle_->hero->Node::isPaused());
    step(600);
    EXPECT_EQ(battle_->pauseCount, 0);
    EXPECT_TRUE(battle_->uiLayer->isVisible());
    EXPECT_TRUE(battle_->hero->isVisible());
    EXPECT_FALSE(battle_->hero->Node::isPaused());
    EXPECT_EQ(UserData::getInstance()->getSkillCntByType(3), 0);
}

// The hero is not put back between cases, so each expected position builds on the one before: 300
// + 20 = 320 and 300 - 10 = 290, then 290 + 1000 is cut to 750.
TEST_F(BattleHudTest, DragsMoveTheHeroByTheFingersMovementOnly) {
    start();
    game::Hero* hero = battle_->hero;
    hero->setPosition(300, 300);
    auto* hub = engine::Runtime::getInstance()->getEventHub();
    struct Case {
        engine::Vec2 from, to, heroAfter;
    };
    const std::vector<Case> cases = {
        {{700, 400}, {720, 390}, {320, 290}},  // far from the hero: it moves by the delta only
        {{700, 400}, {700, 400}, {320, 290}},
        {{600, 300}, {600, 1300}, {320, 750}},  // clamped to the screen
    };
    for (const Case& c : cases) {
        hub->dispatchTouch(Phase::Began, 3, c.from);
        hub->dispatchTouch(Phase::Moved, 3, c.to);
        hub->dispatchTouch(Phase::Ended, 3, c.to);
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.heroAfter.x);
        EXPECT_FLOAT_EQ(hero->getPositionY(), c.heroAfter.y);
    }
    // Held: no steering.
    battle_->pauseCount = 1;
    hub->dispatchTouch(Phase::Began, 3, {600, 300});
    // Without the hold this drag of -100 would take the hero from 320 to 220.
    hub->dispatchTouch(Phase::Moved, 3, {500, 300});
    EXPECT_FLOAT_EQ(hero->getPositionX(), 320);
}

// The freeze by key is separate from pauseCount: after both keys the window's hold is still 1, and
// only resumeScene() brings it to 0.
TEST_F(BattleHudTest, KeysOneAndTwoFreezeAndResumeWithoutTouchingTheHolds) {
    start();
    auto* hub = engine::Runtime::getInstance()->getEventHub();
    battle_->pauseCount = 1;  // the pause window
    hub->dispatchKey(engine::KeyCode::Digit1, true);
    hub->dispatchKey(engine::KeyCode::Digit1, false);
    hub->dispatchKey(engine::KeyCode::Digit2, true);
    hub->dispatchKey(engine::KeyCode::Digit2, false);
    EXPECT_EQ(battle_->pauseCount, 1);
    EXPECT_FALSE(battle_->Node::isPaused());
    battle_->resumeScene();
    step(2);
    EXPECT_EQ(battle_->pauseCount, 0);
}

}  // namespace
