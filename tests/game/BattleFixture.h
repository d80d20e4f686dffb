/*
 * Builds a playable battle from in-memory tables and generated body files, so that actor tests
 * depend on no shipped data. SetUp() fills `tables_` with a basic set of rows, a test adds its own
 * with addAction() or addRow(), and startBattle() then loads the tables, builds the scene and
 * begins listening. Actors can be added only after that, because they go into the battle's actor
 * layer. Frames are advanced by hand, and the events they raise collect in `events_` and
 * `damages_` for the test to examine.
 */
#pragma once
// A small battle for the actor tests: data tables given row by row, bodies written as layout
// files with the ranges the actors play, a running battle layer with its session, a profile
// in a scratch folder, and a recorder of the battle's events. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/event/EventHub.h"
#include "engine/event/TypedEvent.h"
#include "engine/scene/Scene.h"
#include "game/GameTestSupport.h"
#include "game/Hero.h"
#include "game/Model.h"
#include "game/Monster.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "support/SingletonSwap.h"

namespace battletest {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

constexpr int kHero = 1;      // hero id and its model id
constexpr int kMonster = 11;  // monster id and its model id
constexpr int kBoss = 12;
constexpr int kArtifact = 21;
constexpr int kFirstLevel = 101;  // the first ordinary level
// The default level of startBattle(). Its map row sets `enemyLevel`, which the row of kFirstLevel
// leaves out.
constexpr int kLevel = 102;

class BattleTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the shared generator give the same sequence in each run.
        engine::Random::shared().seed(1234);
        // Bodies: "attack" and "run" last 0.5 s, "riseup" 1 s.
        writeBody("model_hero_1");
        writeBody("model_monster_11");
        writeBody("model_monster_12");
        writeBody("model_shenqi_21");
        writeBody("shot");
        tables_["sys_models.xml"] = {model(kHero, 40, 40), model(kMonster, 40, 40),
                                     model(kBoss, 40, 40), model(kArtifact, 20, 20)};
        tables_["sys_heros.xml"] = {Value(ValueMap{{"id", kHero},
                                                   {"model", kHero},
                                                   {"hpBase", 1000},
                                                   {"hpStep", 50},
                                                   {"atkBase", 100},
                                                   {"atkStep", 0},
                                                   {"rateCRI", 0},
                                                   {"attack", 900}})};
        // The boss differs from the ordinary monster by its 5000 hit points and by monsterType 3
        // in place of the default 1.
        tables_["sys_monsters.xml"] = {monster(kMonster, 1000), monster(kBoss, 5000, 3)};
        tables_["sys_maps.xml"] = {
            Value(ValueMap{{"id", kFirstLevel}, {"areaId", 1}, {"bossId", kBoss}}),
            Value(ValueMap{{"id", kLevel}, {"areaId", 1}, {"bossId", kBoss}, {"enemyLevel", 1}})};
        tables_["sys_artifacts.xml"] = {Value(ValueMap{{"id", kArtifact},
                                                       {"model", kArtifact},
                                                       {"atkBase", 100},
                                                       {"atkStep", 20},
                                                       {"atkBuff", 1.5},
                                                       {"attack", 950},
                                                       {"skillId", 0}})};
    }

    // Goes from the battle outwards: runtime and pooled objects are dropped before the Sys tables
    // they were built from, and the base class, set up first, is torn down last.
    void TearDown() override {
        battle_ = nullptr;
        UserData::destroyInstance();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        bwtest::installSingleton<Sys>(nullptr);
        GameTest::TearDown();
    }

    static Value model(int id, int w, int h) {
        return Value(
            ValueMap{{"id", id}, {"width", w}, {"height", h}, {"s_width", w}, {"s_height", h}});
    }
    static Value monster(int id, int hp, int type = 1) {
        return Value(ValueMap{{"id", id},
                              {"model", id},
                              {"modelScale", 1.0},
                              {"hpBase", hp},
                              {"atkBase", 50},
                              {"atkStep", 10},
                              {"monsterType", type}});
    }
    // One action of one segment with the same id.
    void addAction(int id, ValueMap seg) {
        // The id is always overwritten, while the fields below are filled in only when the caller
        // left them out. addAction(900, {{"atkRate", 2.0}}) gives segment 900 with rate 2.0,
        // playing "attack" and visible, and action 900 starting at that segment. SetUp() creates
        // no action rows, and a repeated id adds a second row rather than replacing the first.
        seg["id"] = id;
        if (!seg.count("playAct")) seg["playAct"] = "attack";
        if (!seg.count("isVisible")) seg["isVisible"] = 1;
        if (!seg.count("atkRate")) seg["atkRate"] = 1.0;
        tables_["sys_actionsegs.xml"].push_back(Value(seg));
        tables_["sys_actions.xml"].push_back(Value(ValueMap{{"id", id}, {"startSeg", id}}));
    }
    // Creates the table if it is not there yet. The name includes its extension, as in
    // "sys_maps.xml", and the row takes effect at the next startBattle().
    void addRow(const std::string& table, ValueMap row) { tables_[table].push_back(Value(row)); }

    void writeBody(const std::string& name) {
        // The folder and name are simply joined, so content_.str() has to end with a separator.
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when the method returns. A range of 30 frames lasts 30 / 60 = 0.5 s.
        std::ofstream(content_.str() + name + ".csb")
            << R"({"root": {"name": "body", "children": []}, "timeline": {"ranges": [)"
               R"({"name": "run", "start": 0, "end": 30}, {"name": "attack", "start": 0, "end": 30},)"
               R"({"name": "fly", "start": 0, "end": 30}, {"name": "dead", "start": 0, "end": 30},)"
               R"({"name": "riseup", "start": 0, "end": 60}]}})";
    }

    // Loads the tables and starts a battle on `levelId`.
    void startBattle(int levelId = kLevel) {
        if (battle_) {
            // A fresh runtime per battle: one set of listeners, nothing left of the last one.
            engine::Runtime::destroyInstance();
            engine::ReleasePool::instance().drain();
            events_.clear();
            damages_.clear();
        }
        // The loader captures a copy of the tables, so rows added later do not reach a battle
        // already started. A table nobody filled reads as empty instead of failing.
        bwtest::installSingleton<Sys>(Sys::load([t = tables_](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? ValueList{} : it->second;
        }));
        // Called only to make the profile exist before the battle is built.
        UserData::getInstance();
        engine::Scene* root = engine::Scene::create();
        battle_ = game::Scene::create();
        battle_->map = Sys::_instance->getMapById(levelId);
        root->addChild(battle_);
        battle_->addChild(game::Session::create(levelId, 0));
        engine::Runtime::getInstance()->runWithScene(root);
        frames(1);
        // Listening begins after the first frame, so events raised while the battle starts up are
        // not recorded.
        listen({"hurt_target", "boss_hurt", "monster_dead", "boss_enter", "HERO_HP",
                "hero_skill_begin", "hero_skill_end", "hero_action_end"});
    }

    // Needs a started battle. The hero is entered both as the current hero and in the list, so a
    // second call replaces the former but leaves two in the latter. It is layered at 2, above
    // monsters at 1.
    game::Hero* addHero(float x, float y) {
        game::Hero* hero = game::Hero::create(kHero, 1);
        hero->initSysData();
        hero->setPosition(x, y);
        battle_->actorLayer->addChild(hero, 2);
        battle_->hero = hero;
        battle_->heroes.push_back(hero);
        return hero;
    }
    game::Monster* addMonster(float x, float y, int id = kMonster) {
        game::Monster* m = game::Monster::create(id, 1, 0);
        m->setPosition(x, y);
        battle_->actorLayer->addChild(m, 1);
        return m;
    }

    // The hurt event is typed and carries its damage, so it needs a listener of its own; the
    // others are recorded by name alone. Listening twice to one name would record each event twice
    // and double count().
    void listen(const std::vector<std::string>& names) {
        auto* hub = engine::Runtime::getInstance()->getEventHub();
        for (const std::string& name : names) {
            if (name == events::kHurtTarget.name()) {
                engine::listen(*hub, events::kHurtTarget,
                               [this, name](const game::HurtTargetEvent& hit) {
                                   events_.push_back(name);
                                   damages_.push_back(hit.damage);
                               });
            } else {
                hub->addCustomListener(
                    name, [this, name](engine::CustomEvent&) { events_.push_back(name); });
            }
        }
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& e : events_)
            if (e == name) ++n;
        return n;
    }
    // step(30) plays one full "attack" range, 0.5 s.
    void step(int n) {
        engine::FrameRunner runner;
        runner.runFrames(n);
    }

    std::map<std::string, ValueList> tables_;
    // Null until the first startBattle(), which uses it to tell whether an earlier battle must be
    // cleared away.
    game::Scene* battle_ = nullptr;
    std::vector<std::string> events_;
    // Damage values in the order of the hurt events, one for each of their entries in `events_`.
    std::vector<int> damages_;
};

}  // namespace battletest
