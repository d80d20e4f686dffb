// One logic frame of a busy battle built from the sample records, without drawing: monsters,
// straight shots, homing missiles and beams, all hit-testing. Run with 1× and 4× every count;
// the median frame step is the figure to read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/scene/Scene.h"
#include "game/Hero.h"
#include "game/LaserAttack.h"
#include "game/Monster.h"
#include "game/RangedAttack.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "game/TrackAttack.h"
#include "player/UserData.h"

namespace {

constexpr int kMonsters = 100, kShots = 2000, kMissiles = 100, kLasers = 20;

struct Stage {
    game::Scene* battle = nullptr;
    Sys::ActionSeg seg;
};

void loadSample(const std::string& writable) {
    engine::Files& files = engine::Files::instance();
    files.setResourceRoot(std::string(BW_CONTENT_DIR) + "/");
    files.setWritablePath(writable);
    files.clearSearchPaths();
    for (const char* path : {"res", "blazewingUI", "res/hit_effect", "res/model_shenqi"})
        files.addSearchPath(path);
    if (Sys::_instance) Sys::_instance->release();
    Sys::_instance = Sys::load([](const std::string& name) {
        return engine::plist::readList(std::string(BW_CONTENT_DIR) + "/data/" + name);
    });
    // The shots fly slowly and pierce, the missiles hover and the beams do not sweep, so that every
    // count stays the same from frame to frame.
    Sys::RemoteAttack* shot = Sys::_instance->getRangedAttackById(1);
    shot->moveThrough = true;
    shot->speed = 20;
    shot->attackCnt = 1;
    Sys::RemoteAttack* missile = Sys::_instance->getRangedAttackById(3);
    missile->speed = 0;
    Sys::_instance->getRangedAttackById(4)->speed = 0;  // beams hold their lane
    UserData::getInstance();
}

void build(Stage& stage, int scale) {
    engine::Runtime::destroyInstance();
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->setDrawEnabled(false);
    engine::Random::shared().seed(7);
    engine::Scene* root = engine::Scene::create();
    stage.battle = game::Scene::create();
    Sys::Map* map = Sys::_instance->getMapList().at(1);
    stage.battle->map = map;
    root->addChild(stage.battle);
    stage.battle->addChild(game::Session::create(map->id, 0));
    runtime->runWithScene(root);
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);

    game::Hero* hero = game::Hero::create(1, 10);
    hero->initSysData();
    hero->setPosition(60, 375);
    stage.battle->actorLayer->addChild(hero, 2);
    stage.battle->hero = hero;
    stage.battle->heroes.push_back(hero);

    // Monsters in five rows; shots, missiles and beams in the four lanes between them, so that
    // every object is hit-tested each frame while the number of hits (and of hit effects,
    // which grows with density rather than with the counts) stays out of the figure.
    const float rows[] = {100, 250, 400, 550, 700};
    const float lanes[] = {175, 325, 475, 625};
    const int monsterIds[] = {101, 102, 103, 107};
    const int monsters = kMonsters * scale;
    for (int i = 0; i < monsters; ++i) {
        game::Monster* m = game::Monster::create(monsterIds[i % 4], 1, 0);
        m->hp = m->maxHp = 1 << 30;
        m->setPosition(300 + static_cast<float>((i * 37) % 1000), rows[i % 5]);
        m->setHero(hero);
        stage.battle->actorLayer->addChild(m, 1);
    }
    stage.seg.atkRate = 1;
    Sys::RemoteAttack* shot = Sys::_instance->getRangedAttackById(1);
    for (int i = 0; i < kShots * scale; ++i) {
        game::RangedAttack* s = game::RangedAttack::create(&stage.seg, shot);
        stage.battle->actorLayer->addChild(s, 3);
        s->start(hero, engine::Vec2(100 + static_cast<float>((i * 13) % 1200), lanes[i % 4]),
                 game::RIGHT, engine::Vec2());
    }
    Sys::RemoteAttack* missile = Sys::_instance->getRangedAttackById(3);
    const std::vector<game::Model*>& targets = stage.battle->monsters;
    for (int i = 0; i < kMissiles * scale; ++i) {
        game::TrackAttack* t = game::TrackAttack::create(&stage.seg, missile);
        stage.battle->actorLayer->addChild(t, 3);
        t->setTarget(targets[static_cast<std::size_t>(i) % targets.size()]);
        t->start(hero, engine::Vec2(150 + static_cast<float>((i * 29) % 1100), lanes[i % 4]),
                 engine::Vec2(), 0, engine::Vec2());
    }
    Sys::RemoteAttack* laser = Sys::_instance->getRangedAttackById(4);
    for (int i = 0; i < kLasers * scale; ++i) {
        game::LaserAttack* beam = game::LaserAttack::create(&stage.seg, laser);
        hero->addChild(beam, 3);
        hero->lasers.pushBack(beam);
        beam->start(hero, engine::Vec2(0, lanes[i % 4] - hero->getPositionY()), 0, 0.5f);
    }
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
}

void BM_BattleFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("bw_battle_bench_" + std::to_string(::getpid())))
            .string() +
        "/";
    std::filesystem::create_directories(writable);
    engine::setLogToStderr(false);
    engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
    loadSample(writable);
    Stage stage;
    build(stage, scale);
    engine::Runtime* runtime = engine::Runtime::getInstance();
    int hits = 0;
    runtime->getEventHub()->addCustomListener("hurt_target",
                                              [&hits](engine::CustomEvent&) { ++hits; });
    for (auto _ : state) runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["monsters"] = static_cast<double>(stage.battle->monsters.size());
    state.counters["objects"] = static_cast<double>(stage.battle->actorLayer->getChildrenCount() +
                                                    stage.battle->hero->lasers.size());
    engine::Runtime::destroyInstance();
    UserData::destroyInstance();
    engine::AudioEngine::instance().close();
    std::filesystem::remove_all(writable);
}

}  // namespace

BENCHMARK(BM_BattleFrame)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)  // four seconds of battle: every object stays on the field
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
