// The whole battle built as the navigator builds it: the wave schedule and its births, the
// next wave and the end, a boss still flying in, drops, hard levels, holds and their
// releases, the session's stars and points, pick-ups, and a victory that reaches the log
// and the profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge/ChannelMsgDispatcher.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "game/BattleFixture.h"
#include "game/EnergyBlock.h"
#include "game/Session.h"
#include "support/SingletonSwap.h"
#include "ui/PopFail.h"
#include "ui/PopRevive.h"
#include "ui/PublicPopWin.h"

namespace {

using battletest::kBoss;
using battletest::kHero;
using battletest::kMonster;
using engine::Value;
using engine::ValueMap;

// Builds whole battles from table rows and runs them frame by frame, from the first birth to the
// stored result. A test adds its level, spawn and dialogue rows first, then startFull() copies the
// tables into Sys, creates the scene, subscribes to its events and steps it. What happened is read
// from three places: the counted events, the log lines caught by a sink, and the battle's own
// fields such as waveIndex, finishState and pauseCount. Tests that run several battles must drop
// battle_, destroy the runtime and drain the release pool between them. Times in the rows are
// seconds, and 60 steps make one second.
constexpr int kWaveLevel = 103;

// Fixture with builders for level and spawn rows and a running record of the log, so that a test
// states only the columns it cares about.
class BattleSceneTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The shipped dialogue and HUD layouts.
        for (const char* folder : {"blazewingUI", "ui"})
            std::filesystem::create_directory_symlink(
                std::filesystem::path(BW_CONTENT_DIR) / folder, content_.str() + folder);
        // The sink writes into this fixture's log_, so it has to be removed before the fixture
        // goes away.
        sink_ = engine::addLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // Taken off first: lines logged during the base's teardown no longer reach log_.
        engine::removeLogSink(sink_);
        BattleTest::TearDown();
    }

    // Defaults to an ordinary level (areaId 1) with enemies of level 3, a hit-point star at 50
    // percent and a time star at 100 s.
    void addLevel(int id, ValueMap extra = {}) {
        ValueMap m{{"id", id},        {"areaId", 1},  {"bossId", kBoss},
                   {"enemyLevel", 3}, {"starHP", 50}, {"starTime", 100}};
        // Written after the defaults, so a column in extra replaces the default of the same name.
        for (auto& [k, v] : extra) m[k] = v;
        addRow("sys_maps.xml", m);
    }
    // A row that stays where it was born (no roads) for a long time.
    void addSpawn(int level, int rowId, int wave, ValueMap extra = {}) {
        // By default one monster comes in as soon as its wave starts, at grid point (8, 3). With a
        // stay of 1000 s it does not leave by itself during a test, so a wave ends only when the
        // test kills its monsters.
        ValueMap r{{"id", rowId},      {"mapId", level}, {"waveId", wave}, {"enemyId", kMonster},
                   {"cnt", 1},         {"delay", 0},     {"span", 1},      {"birthpointx", 8},
                   {"birthpointy", 3}, {"stay", 1000}};
        for (auto& [k, v] : extra) r[k] = v;
        addRow("sys_teams.xml", r);
    }

    // Builds the battle through createScene and runs it past the hero's entry (1.5 s).
    void startFull(int levelId, int difficulty = 0, int frames = 100) {
        // The loader keeps its own copy of tables_, so rows must be added before this call; a
        // table nobody filled reads as empty.
        bwtest::installSingleton<Sys>(Sys::load([t = tables_](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? engine::ValueList{} : it->second;
        }));
        // The hero is chosen before createScene, which builds the battle around it.
        UserData::getInstance()->setTrialHero(kHero);
        engine::Runtime::getInstance()->runWithScene(game::Scene::createScene(levelId, difficulty));
        battle_ = game::Scene::getInstance();
        // Subscribed before the first step, so events of the opening frames are counted too.
        listen({"monster_dead", "boss_enter", "Spawn_Monster", "boss_appear"});
        step(frames);
    }

    // Reads the actor layer and not battle_->monsters, because a boss still flying in is on the
    // layer but not yet in that list. The pointers are plain ones and hold nothing alive.
    std::vector<game::Monster*> fieldMonsters() const {
        std::vector<game::Monster*> out;
        for (engine::Node* n : battle_->actorLayer->getChildren())
            if (auto* m = dynamic_cast<game::Monster*>(n)) out.push_back(m);
        return out;
    }
    // Compares whole lines: "wave 1/1" does not match a longer line that contains it.
    bool logged(const std::string& line) const {
        for (const std::string& l : log_)
            if (l == line) return true;
        return false;
    }
    // A tap on the open story dialogue turns its (only) page.
    void tapDialog() {
        // One frame passes before the touch, so a dialogue opened just now is up when the tap
        // comes.
        step(1);
        auto* hub = engine::Runtime::getInstance()->getEventHub();
        hub->dispatchTouch(engine::EventHub::TouchPhase::Began, 5, {667, 375});
        hub->dispatchTouch(engine::EventHub::TouchPhase::Ended, 5, {667, 375});
    }
    // Takes hold of every monster before killing the first, so a monster's death can neither
    // disturb the walk over the layer's children nor free an object still to be visited.
    void killAll() {
        engine::RetainList<game::Model> field;
        for (game::Monster* m : fieldMonsters()) field.pushBack(m);
        // The cast holds because the list was filled from fieldMonsters() alone.
        for (game::Model* m : field) static_cast<game::Monster*>(m)->dead();
    }

    int sink_ = 0;
    std::vector<std::string> log_;
};

// With delay 1, span 2 and cnt 3 the births fall at 1, 1 + 2 and 1 + 4 s, which is 60, 180 and 300
// frames after the wave started.
TEST_F(BattleSceneTest, ARowBringsItsMonstersInAtDelayAndSpanAtItsGridPoints) {
    addLevel(kWaveLevel);
    addSpawn(kWaveLevel, 1, 0,
             {{"cnt", 3}, {"delay", 1}, {"span", 2}, {"offsetx", 1}, {"offsety", 0.5}});
    // Zero frames are run here, so the loop below sees the wave begin and can count from that very
    // frame.
    startFull(kWaveLevel, 0, 0);
    // Births at 1, 3 and 5 s after the wave started (frame by frame, 1/60 s each).
    int waveFrame = -1;
    std::vector<int> birthFrames;
    std::size_t seen = 0;
    for (int f = 1; f <= 500; ++f) {
        step(1);
        // The first Spawn_Monster event marks the wave's start; births are measured from it and
        // not from the scene's creation, which leaves the hero's entry out.
        if (waveFrame < 0 && count("Spawn_Monster") == 1) waveFrame = f;
        if (fieldMonsters().size() > seen) {
            seen = fieldMonsters().size();
            birthFrames.push_back(f - waveFrame);
        }
    }
    // waveIndex is the number of waves started, so it is 1 during the wave whose waveId is 0.
    EXPECT_EQ(battle_->waveIndex, 1);
    EXPECT_TRUE(logged("wave 1/1"));
    ASSERT_EQ(birthFrames.size(), 3u);
    // Two frames of slack allow for the order in which timers and events are handled.
    EXPECT_NEAR(birthFrames[0], 60, 2);
    EXPECT_NEAR(birthFrames[1], 180, 2);
    EXPECT_NEAR(birthFrames[2], 300, 2);
    const std::vector<game::Monster*> field = fieldMonsters();
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A grid cell is 107 wide and high, and each further birth adds the row's offset: x is
        // 856, 963, 1070 and y is 321, 374.5, 428.
        EXPECT_FLOAT_EQ(field[i]->birthPoint.x, (8 + static_cast<float>(i)) * 107) << i;
        EXPECT_FLOAT_EQ(field[i]->birthPoint.y, (3 + 0.5f * static_cast<float>(i)) * 107) << i;
        // Monsters come at the map's level on normal.
        EXPECT_EQ(field[i]->level, 3);
    }
    // A row leaves activeRows after its last birth, even though its monsters are still alive.
    EXPECT_TRUE(battle_->activeRows.empty());
}

// Waves are counted from 0 up to the first number without a row; rows behind a gap are ignored.
TEST_F(BattleSceneTest, WavesFollowEachOtherUpToTheFirstMissingNumber) {
    struct Case {
        std::vector<int> rowWaves;
        int waves;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2}, 3},
        {{0, 0, 2}, 1},  // wave 2 follows a gap: never played
        {{1, 2}, 0},     // no wave 0: no waves at all
    };
    int level = 200;
    for (const Case& c : cases) {
        ++level;
        addLevel(level);
        // Row ids start from ten times the level, for example 2011 to 2013 for level 201, so the
        // levels share no row id.
        int row = level * 10;
        for (int w : c.rowWaves) addSpawn(level, ++row, w);
    }
    // The second pass counts the levels in the same order as the first, which pairs each case with
    // its rows. All rows are in the tables before the first battle loads them.
    level = 200;
    for (const Case& c : cases) {
        ++level;
        // Cleared so that a wave line from the previous level cannot satisfy this one's check.
        log_.clear();
        startFull(level);
        EXPECT_EQ(static_cast<int>(battle_->waves.size()), c.waves) << level;
        for (int w = 0; w < c.waves; ++w) {
            // Two frames are enough for the next wave to start once the field is empty.
            step(2);
            EXPECT_EQ(battle_->waveIndex, w + 1) << level;
            EXPECT_TRUE(logged("wave " + std::to_string(w + 1) + "/" + std::to_string(c.waves)));
            // The next wave waits while a hittable monster lives.
            step(30);
            EXPECT_EQ(battle_->waveIndex, w + 1) << level;
            killAll();
        }
        step(2);
        // Every wave cleared: the end is asked for and taken up as a victory.
        EXPECT_GE(battle_->finishState, 1) << level;
        // The victory is logged some time after the end is taken up; 200 frames leave room for
        // that. The hero is unhurt and quick, hence 3 stars.
        step(200);
        EXPECT_TRUE(logged("battle " + std::to_string(level) + " won, 3 stars")) << level;
        // The pointer is dropped before the runtime that owns the scene is destroyed; draining the
        // pool then frees what was still waiting for release.
        battle_ = nullptr;
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        events_.clear();
    }
}

// Row 1 names enemy 0 and still brings a monster, number 110. Row 2 names a monster that is in no
// table and brings none, without stopping the level.
TEST_F(BattleSceneTest, RowsWithoutARealMonsterAndHardLevels) {
    tables_["sys_monsters.xml"].push_back(monster(110, 500));
    writeBody("model_monster_110");
    tables_["sys_models.xml"].push_back(model(110, 40, 40));
    addLevel(kWaveLevel);
    addSpawn(kWaveLevel, 1, 0, {{"enemyId", 0}});
    addSpawn(kWaveLevel, 2, 0, {{"enemyId", 999}, {"cnt", 2}});
    // Difficulty 1 is hard, so the map's enemy level of 3 becomes 6.
    startFull(kWaveLevel, 1);
    step(120);
    const std::vector<game::Monster*> field = fieldMonsters();
    ASSERT_EQ(field.size(), 1u);
    EXPECT_EQ(field[0]->id, 110);
    // Hard doubles the map's level.
    EXPECT_EQ(field[0]->level, 6);
    // The missing monster's row still counts its births and is finished.
    EXPECT_TRUE(logged("spawn row 2: no monster 999"));
    // Row 2 should have brought two; both births are used up although nothing appeared, otherwise
    // the row would keep the wave open.
    EXPECT_TRUE(battle_->activeRows.empty());
}

// The drop belongs to the row, not to the monster: droppedRows remembers which rows have paid.
TEST_F(BattleSceneTest, ARowDropsOnceAtAPointOnScreen) {
    addLevel(kWaveLevel);
    addSpawn(kWaveLevel, 1, 0, {{"cnt", 2}, {"dropId", 3}});
    addSpawn(kWaveLevel, 2, 0, {{"dropId", 0}});
    startFull(kWaveLevel);
    // Row 1's second monster comes a span of 1 s after the first, so these 90 frames bring the
    // field to three.
    step(90);
    std::vector<game::Monster*> field = fieldMonsters();
    ASSERT_EQ(field.size(), 3u);
    struct Case {
        engine::Vec2 at;
        engine::Vec2 drop;
    };
    engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
    // Drops are kept 20 inside each edge: x -15 becomes 20, height + 40 becomes height - 20, and a
    // corner is corrected on both axes.
    const std::vector<Case> cases = {
        {{-15, 300}, {20, 300}},
        {{500, visible.height + 40}, {500, visible.height - 20}},
        {{visible.width + 5, -3}, {visible.width - 20, 20}},
    };
    for (const Case& c : cases) {
        // Forgets that the row has dropped, so the same monster can be used for each position.
        battle_->droppedRows.clear();
        game::Monster* m = field[0];
        m->setPosition(c.at);
        // The handler is called directly, so the monster stays on the field and can be moved for
        // the next case.
        battle_->onMonsterDead(m);
        ASSERT_FALSE(battle_->energyBlocks.empty());
        EXPECT_FLOAT_EQ(battle_->energyBlocks.back()->getPositionX(), c.drop.x);
        EXPECT_FLOAT_EQ(battle_->energyBlocks.back()->getPositionY(), c.drop.y);
        EXPECT_EQ(battle_->energyBlocks.back()->type, 3);
    }
    // The last case has marked row 1 as dropped again, which is the state the next checks need.
    const std::size_t blocks = battle_->energyBlocks.size();
    // The row's second monster and the row without a drop give nothing.
    battle_->onMonsterDead(field[1]);
    battle_->onMonsterDead(field[2]);
    EXPECT_EQ(battle_->energyBlocks.size(), blocks);
    // A row with dropId 0 is not even recorded as having dropped.
    EXPECT_EQ(battle_->droppedRows.count(2), 0u);
}

// The flight is 14 - 8 = 6 cells of 107, or 642, at 160 a second: about 4 s. During it the boss
// must keep the battle from being won, though the list of monsters is empty.
TEST_F(BattleSceneTest, ABossInFlightHoldsTheEndAndItsArrivalOpensItsDialogue) {
    addRow("sys_storydialogs.xml", ValueMap{{"id", 7}});
    addLevel(kWaveLevel, {{"dlgBossEnter", 7}});
    // The boss flies in for 4 s before it reaches its post.
    addSpawn(kWaveLevel, 1, 0,
             {{"enemyId", kBoss},
              {"enterroad", 1},
              {"enterspeed", 160},
              {"enterx", 8},
              {"entery", 3},
              {"birthpointx", 14},
              {"delay", 1}});
    // Too early for the boss: after these 100 frames its delay of 1 s has not run out.
    startFull(kWaveLevel);
    EXPECT_EQ(count("boss_appear"), 0);
    step(60);
    EXPECT_EQ(count("boss_appear"), 1);
    ASSERT_EQ(fieldMonsters().size(), 1u);
    // The boss is on the layer but joins this list only on arrival, which the checks after 300
    // more frames confirm.
    EXPECT_TRUE(battle_->monsters.empty());
    step(60);
    // Nothing else is left, but the boss has not arrived: the battle goes on.
    EXPECT_EQ(battle_->finishState, 0);
    step(300);
    EXPECT_EQ(count("boss_enter"), 1);
    EXPECT_TRUE(logged("dialogue 7"));
    EXPECT_EQ(battle_->monsters.size(), 1u);
    // The dialogue opened by the arrival holds the battle until it is tapped away.
    EXPECT_EQ(battle_->pauseCount, 1);
    tapDialog();
    step(2);
    EXPECT_EQ(battle_->pauseCount, 0);
    EXPECT_EQ(battle_->finishState, 0);
}

// pauseCount counts holds from different sources. Each source gives back only its own, and the
// battle runs again at 0.
TEST_F(BattleSceneTest, HoldsAreReleasedOneByOneAndNeverBelowZero) {
    addRow("sys_storydialogs.xml", ValueMap{{"id", 7}});
    addLevel(kWaveLevel, {{"dlgBossEnter", 7}});
    addSpawn(kWaveLevel, 1, 0);
    startFull(kWaveLevel);
    // The pause window is open; a dialogue opens and closes meanwhile.
    battle_->pauseCount += 1;
    // The dialogue adds its hold to the window's, 1 + 1 = 2, and closing it goes back to 1.
    battle_->playDialog("boss_enter", [] {});
    EXPECT_EQ(battle_->pauseCount, 2);
    tapDialog();
    step(2);
    EXPECT_EQ(battle_->pauseCount, 1);
    battle_->releaseHold();
    // One release more than there are holds: the count stays at 0 and does not become -1, which
    // would swallow the next hold.
    battle_->releaseHold();
    EXPECT_EQ(battle_->pauseCount, 0);

    // Closing one of two pop-ups does not resume the battle; the last one does.
    BaseUI* first = BaseUI::create();
    BaseUI* second = BaseUI::create();
    PublicPopWin::openWins.pushBack(first);
    PublicPopWin::openWins.pushBack(second);
    // One hold stands for both pop-ups together.
    battle_->pauseCount = 1;
    auto* hub = engine::Runtime::getInstance()->getEventHub();
    // The window leaves the list before the event is sent, because the battle decides by the
    // windows still open.
    PublicPopWin::openWins.eraseObject(first);
    hub->dispatchCustomEvent("POPWIN_CLOSE");
    EXPECT_EQ(battle_->pauseCount, 1);
    PublicPopWin::openWins.eraseObject(second);
    hub->dispatchCustomEvent("POPWIN_CLOSE");
    EXPECT_EQ(battle_->pauseCount, 0);
}

// The second wave's row is there to give the battle something to go on with, should the hold be
// lost.
TEST_F(BattleSceneTest, ADeclinedReviveLeavesTheBattleHeldBehindTheDefeat) {
    addLevel(kWaveLevel);
    addSpawn(kWaveLevel, 1, 0);
    addSpawn(kWaveLevel, 2, 1);
    startFull(kWaveLevel);
    battle_->hero->hp = 0;
    battle_->hero->dead();
    step(2);
    // The same value is reached after a victory in the next test, so the log line is what tells a
    // defeat here.
    EXPECT_EQ(battle_->finishState, 12);
    EXPECT_TRUE(logged("battle " + std::to_string(kWaveLevel) + " lost"));
    EXPECT_EQ(battle_->pauseCount, 1);
    // Gives the revive offer time to open.
    step(70);
    // The offer is declined: the defeat window follows, the hold stays.
    PopRevive* offer = nullptr;
    for (BaseUI* win : PublicPopWin::openWins)
        if (auto* r = dynamic_cast<PopRevive*>(win)) offer = r;
    ASSERT_NE(offer, nullptr);
    // The offer tells its buttons apart by the sender's name, so a bare node called close_btn does
    // for the real button.
    engine::RefPtr<engine::Node> decline(engine::Node::create());
    decline->setName("close_btn");
    offer->ClickBuyButtonResponse(decline.get(), 0);
    step(2);
    bool defeat = false;
    for (BaseUI* win : PublicPopWin::openWins)
        if (dynamic_cast<PopFail*>(win)) defeat = true;
    EXPECT_TRUE(defeat);
    EXPECT_EQ(battle_->pauseCount, 1);
    EXPECT_TRUE(battle_->spawnNode->isPaused());
    // A second passes and the first wave is still the current one: no spawn timer ran behind the
    // defeat window.
    step(60);
    EXPECT_EQ(battle_->waveIndex, 1);
}

// The hold must stop the row's timer without losing it. The second monster, due after 4 s, stays
// away for the whole offer and comes in after the revive.
TEST_F(BattleSceneTest, AReviveDuringTheLastWaveResumesItsTimersAndTheRestComesIn) {
    addLevel(kWaveLevel);
    addSpawn(kWaveLevel, 1, 0);
    // The wave's second monster is due 4 s after its first.
    addSpawn(kWaveLevel, 2, 0, {{"delay", 4}, {"birthpointx", 10}});
    startFull(kWaveLevel);
    ASSERT_EQ(fieldMonsters().size(), 1u);
    battle_->hero->hp = 0;
    battle_->hero->dead();
    step(70);
    PopRevive* offer = nullptr;
    for (BaseUI* win : PublicPopWin::openWins)
        if (auto* r = dynamic_cast<PopRevive*>(win)) offer = r;
    ASSERT_NE(offer, nullptr);
    // The offer waits longer than the row's delay: its timer stands still meanwhile.
    step(300);
    EXPECT_EQ(fieldMonsters().size(), 1u);
    EXPECT_EQ(battle_->pauseCount, 1);

    engine::RefPtr<engine::Node> take(engine::Node::create());
    take->setName("btn_revive");
    offer->ClickBuyButtonResponse(take.get(), 0);
    // The grant arrives through the dispatcher, which the frames stepped here do not run; the
    // revive follows from this call.
    ChannelMsgDispatcher::getInstance()->loop(0.1f);
    step(2);
    game::Hero* hero = battle_->hero;
    EXPECT_EQ(hero->hp, hero->maxHp);
    EXPECT_EQ(battle_->pauseCount, 0);
    EXPECT_FALSE(battle_->spawnNode->isPaused());
    // Risen (1 s), the hero fights on and the rest of the wave comes in.
    step(70);
    EXPECT_EQ(battle_->finishState, 0);
    // With the 70 frames before, 310 have passed since the revive, more than the 240 of the full
    // delay.
    step(240);
    EXPECT_EQ(fieldMonsters().size(), 2u);
    EXPECT_FALSE(logged("battle " + std::to_string(kWaveLevel) + " won, 3 stars"));
    // Only now, with both monsters dead, can the wave and with it the level be finished.
    killAll();
    step(2);
    EXPECT_EQ(battle_->finishState, 12);
    EXPECT_GT(hero->hp, 0);
}

// Two separate stops are laid over each other: the keys stop the whole runtime, a hold stops only
// the battle. Thawing must give back the held battle, not a running one.
TEST_F(BattleSceneTest, KeysOneAndTwoFreezeAndThawTheGameInsideADialogueOrThePauseWindow) {
    addRow("sys_storydialogs.xml", ValueMap{{"id", 7}});
    addLevel(kWaveLevel, {{"dlgBossEnter", 7}});
    addSpawn(kWaveLevel, 1, 0);
    addSpawn(kWaveLevel, 2, 0, {{"delay", 4}, {"birthpointx", 10}});
    startFull(kWaveLevel);
    engine::Runtime* runtime = engine::Runtime::getInstance();
    auto* hub = runtime->getEventHub();
    // A full key stroke, down and up.
    auto press = [hub](engine::KeyCode key) {
        hub->dispatchKey(key, true);
        hub->dispatchKey(key, false);
    };
    struct Case {
        const char* hold;
        std::function<void()> open, close;
    };
    // Declared outside the table because the dialogue's callbacks refer to it when they run later.
    bool dialogueClosed = false;
    const std::vector<Case> cases = {
        {"dialogue",
         [&] {
             battle_->pauseScene();
             battle_->playDialog("boss_enter", [&] {
                 dialogueClosed = true;
                 battle_->resumeScene();
             });
         },
         [&] {
             tapDialog();
             step(1);
             EXPECT_TRUE(dialogueClosed);
         }},
        {"pause window",
         [&] {
             // pauseScene() does not count a hold itself, so the window's hold is added by hand;
             // resumeScene() takes it back.
             battle_->pauseCount += 1;
             battle_->pauseScene();
         },
         [&] { battle_->resumeScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        c.open();
        ASSERT_EQ(battle_->pauseCount, 1);
        press(engine::KeyCode::Digit1);
        step(1);
        EXPECT_TRUE(runtime->isPaused());
        const uint64_t frozenAt = runtime->getFrameCount();
        // While frozen, 120 steps leave the frame counter where it was, so nothing driven by
        // frames moves either.
        step(120);
        EXPECT_EQ(runtime->getFrameCount(), frozenAt);
        press(engine::KeyCode::Digit2);
        step(2);
        EXPECT_FALSE(runtime->isPaused());
        EXPECT_GT(runtime->getFrameCount(), frozenAt);
        // Thawed, the battle is still held by what held it before.
        EXPECT_EQ(battle_->pauseCount, 1);
        EXPECT_TRUE(battle_->spawnNode->isPaused());
        step(60);
        // The second row is still waiting: the second that passed after the thaw was spent under
        // the hold.
        EXPECT_EQ(fieldMonsters().size(), 1u);
        c.close();
        step(1);
        EXPECT_EQ(battle_->pauseCount, 0);
        EXPECT_FALSE(battle_->spawnNode->isPaused());
    }
    // Neither the holds nor the freeze lost the row's timer: its monster comes in.
    step(300);
    EXPECT_EQ(fieldMonsters().size(), 2u);
}

// A win gives one star, one more for the share of hit points and one for the time. In the fourth
// case 400 of 1000 is 40 percent, below 50, and 101 s is over 100, so one star is left.
TEST_F(BattleSceneTest, StarsAndPointsOfAWonLevel) {
    struct Case {
        int hp;       // of 1000
        int seconds;  // on the clock
        int starHP;
        int storedBefore;
        int stars;
        int points;
    };
    const std::vector<Case> cases = {
        {1000, 10, 50, 0, 3, 3},   // first clear of an ordinary level
        {1000, 100, 50, 0, 3, 3},  // exactly starTime still earns the time star
        {999, 10, 100, 0, 2, 3},   // starHP 100 needs the hero untouched
        {400, 101, 50, 0, 1, 3},
        {1000, 10, 50, 3, 3, 3},  // a replay at 3 stars pays again, stores nothing new
    };
    for (const Case& c : cases) {
        // The level's row is replaced in each round, since starHP differs and the id stays the
        // same.
        tables_["sys_maps.xml"].clear();
        addLevel(kWaveLevel, {{"starHP", c.starHP}, {"totalGold", 70}, {"totalExp", 5}});
        startFull(kWaveLevel);
        UserData* user = UserData::getInstance();
        UserData::MapData& progress = user->getMapDataByDifficulty(0);
        // Earlier rounds store stars for the same level; without clearing them the first clear
        // would be seen only once.
        progress.mapStar.clear();
        if (c.storedBefore) progress.setMapStar(kWaveLevel, c.storedBefore);
        // The profile lives on through the rounds, so points and gold are checked as differences
        // from here.
        const int integral = user->getIntegral();
        const int gold = user->getGold();
        battle_->hero->hp = c.hp;
        game::Session* session = game::Session::getInstance();
        // Sets the clock after the frames of startFull(), so the case's seconds are what finish()
        // judges.
        session->elapsed = c.seconds;
        session->finish();
        ASSERT_TRUE(session->result);
        EXPECT_EQ(session->result->stars, c.stars) << c.hp << " " << c.seconds;
        EXPECT_EQ(session->result->previousStars, c.storedBefore);
        EXPECT_EQ(session->result->firstClear, c.storedBefore == 0);
        // The stored value is the better of old and new; a weaker win does not lower it.
        EXPECT_EQ(progress.getMapStar(kWaveLevel), std::max(c.stars, c.storedBefore));
        EXPECT_EQ(user->getIntegral() - integral, c.points);
        EXPECT_EQ(user->getGold() - gold, 70);
        battle_ = nullptr;
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
    }
}

// areaId 0 marks the special level: its win pays 5 points where an ordinary one pays 3.
TEST_F(BattleSceneTest, SpecialLevelsStoreNoStarsAndPayFivePoints) {
    addLevel(kWaveLevel, {{"areaId", 0}});
    startFull(kWaveLevel);
    UserData* user = UserData::getInstance();
    const int integral = user->getIntegral();
    game::Session::getInstance()->finish();
    EXPECT_EQ(user->getMapDataByDifficulty(0).getMapStar(kWaveLevel), 0);
    EXPECT_EQ(user->getIntegral() - integral, 5);
    // Hard without its own badge pieces gives none, and no bonus means 0.
    EXPECT_EQ(game::Session::getInstance()->getAwardValue(Sys::Award::BONUS_ATK), 0);
}

// The row names hero 1 and 4 pieces, yet a win at difficulty 1 reports kind 0 and count 0.
TEST_F(BattleSceneTest, HardWithoutItsBadgeHeroGivesNoPieces) {
    addLevel(kWaveLevel, {{"total_wz_pt_heroID", 1}, {"total_wz__pt_awardValue", 4}});
    startFull(kWaveLevel, 1);
    game::Session::getInstance()->finish();
    EXPECT_EQ(game::Session::getInstance()->result->pieceKind, 0);
    EXPECT_EQ(game::Session::getInstance()->result->pieceCount, 0);
}

TEST_F(BattleSceneTest, PickUpsAreAttractedInRangeWaitThroughASkillAndDriftAfterAResume) {
    addLevel(kWaveLevel);
    addSpawn(kWaveLevel, 1, 0);
    startFull(kWaveLevel);
    game::Hero* hero = battle_->hero;
    hero->setPosition(300, 300);
    // The range is measured from the hero's edge: half the model's width plus 200 is still
    // attracted, 201 is not.
    const float half = static_cast<float>(hero->getModelWidth() / 2);
    struct Case {
        int type;
        float dx;
        bool attracted;
    };
    const std::vector<Case> cases = {
        {3, -(half + 200), true},
        {3, -(half + 201), false},
        {6, 900, true},  // a chest flies to the hero from anywhere
    };
    for (const Case& c : cases) {
        game::EnergyBlock* block = game::EnergyBlock::create(c.type);
        block->setPosition(300 + c.dx, 300);
        battle_->actorLayer->addChild(block, 1);
        // A single update by hand is enough to decide the attraction, and the block has no time to
        // reach the hero.
        block->update(1.0f / 60);
        EXPECT_EQ(block->attracted, c.attracted) << c.dx;
        block->removeFromParent();
    }

    game::EnergyBlock* block = game::EnergyBlock::create(5);
    // Keeps the block readable after it has been collected and taken off the layer.
    engine::RefPtr<game::EnergyBlock> keepBlock(block);
    block->setPosition(320, 300);
    battle_->actorLayer->addChild(block, 1);
    battle_->energyBlocks.push_back(block);
    // The entry in energyBlocks gets a reference of its own, beside those of the layer and of
    // keepBlock.
    block->retain();
    // The block lies only 20 from the hero, well in range, so the skill in progress is what delays
    // the collecting.
    battle_->skillInProgress = true;
    const int charges = UserData::getInstance()->getSkillCntByType(3);
    step(30);
    EXPECT_FALSE(block->collected);
    battle_->skillInProgress = false;
    step(60);
    EXPECT_TRUE(block->collected);
    // A pick-up of type 5 pays a charge of type 3, the big skill's.
    EXPECT_EQ(UserData::getInstance()->getSkillCntByType(3), charges + 1);

    game::EnergyBlock* drifting = game::EnergyBlock::create(1);
    drifting->setPosition(900, 600);
    battle_->actorLayer->addChild(drifting, 1);
    battle_->energyBlocks.push_back(drifting);
    drifting->retain();
    drifting->getPhysicsBody()->setVelocity(engine::Vec2(-100, -200));
    battle_->pauseScene();
    EXPECT_EQ(drifting->getPhysicsBody()->getVelocity(), engine::Vec2(0, 0));
    // The block does not get its old velocity back: stopped at (-100, -200), it goes on with (100,
    // 200).
    battle_->resumeScene();
    EXPECT_EQ(drifting->getPhysicsBody()->getVelocity(), engine::Vec2(100, 200));
}

}  // namespace
