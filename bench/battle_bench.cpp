// One logic frame of a busy battle built from the sample records, without drawing.
//   BM_BattleLogic/SCALE: monsters, straight shots, homing missiles and beams, all hit-testing,
//   at SCALE times every count (1, 2, 4, 8, 16); the figure grows no faster than the objects.
//   BM_BattleShotChurn/STANDING/REPLACED: STANDING straight shots among the 1x monsters, the
//   REPLACED oldest of them taken off and as many new ones fired every frame; the figure with
//   shots replaced stays close to the one without.
// The median frame step is the figure to read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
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
// Monsters stand in five rows; shots, missiles and beams fly in the four lanes between them.
constexpr float kLanes[] = {175, 325, 475, 625};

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

// The battle, its hero and SCALE times the monsters, one frame run.
void buildField(Stage& stage, int scale) {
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
}

// The i-th straight shot, fired from its place in a lane.
game::RangedAttack* fireShot(Stage& stage, int i) {
    game::RangedAttack* s =
        game::RangedAttack::create(&stage.seg, Sys::_instance->getRangedAttackById(1));
    stage.battle->actorLayer->addChild(s, 3);
    s->start(stage.battle->hero, engine::Vec2(100 + static_cast<float>((i * 13) % 1200), kLanes[i % 4]),
             game::RIGHT, engine::Vec2());
    return s;
}

void build(Stage& stage, int scale) {
    buildField(stage, scale);
    game::Hero* hero = stage.battle->hero;
    engine::Runtime* runtime = engine::Runtime::getInstance();
    for (int i = 0; i < kShots * scale; ++i) fireShot(stage, i);
    Sys::RemoteAttack* missile = Sys::_instance->getRangedAttackById(3);
    const std::vector<game::Model*>& targets = stage.battle->monsters;
    for (int i = 0; i < kMissiles * scale; ++i) {
        game::TrackAttack* t = game::TrackAttack::create(&stage.seg, missile);
        stage.battle->actorLayer->addChild(t, 3);
        t->setTarget(targets[static_cast<std::size_t>(i) % targets.size()]);
        t->start(hero, engine::Vec2(150 + static_cast<float>((i * 29) % 1100), kLanes[i % 4]),
                 engine::Vec2(), 0, engine::Vec2());
    }
    Sys::RemoteAttack* laser = Sys::_instance->getRangedAttackById(4);
    for (int i = 0; i < kLasers * scale; ++i) {
        game::LaserAttack* beam = game::LaserAttack::create(&stage.seg, laser);
        hero->addChild(beam, 3);
        hero->lasers.pushBack(beam);
        beam->start(hero, engine::Vec2(0, kLanes[i % 4] - hero->getPositionY()), 0, 0.5f);
    }
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
}

// The scratch profile, the silent audio and the sample records for the length of a benchmark.
class Bench {
  public:
    Bench()
        : writable_((std::filesystem::temp_directory_path() /
                     ("bw_battle_bench_" + std::to_string(::getpid())))
                        .string() +
                    "/") {
        std::filesystem::create_directories(writable_);
        engine::setLogToStderr(false);
        engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
        loadSample(writable_);
    }
    ~Bench() {
        engine::Runtime::destroyInstance();
        UserData::destroyInstance();
        engine::AudioEngine::instance().close();
        std::filesystem::remove_all(writable_);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

  private:
    std::string writable_;
};

void countObjects(benchmark::State& state, const Stage& stage) {
    state.counters["monsters"] = static_cast<double>(stage.battle->monsters.size());
    state.counters["objects"] = static_cast<double>(stage.battle->actorLayer->getChildrenCount() +
                                                    stage.battle->hero->lasers.size());
}

void BM_BattleLogic(benchmark::State& state) {
    Bench bench;
    Stage stage;
    build(stage, static_cast<int>(state.range(0)));
    engine::Runtime* runtime = engine::Runtime::getInstance();
    int hits = 0;
    runtime->getEventHub()->addCustomListener("hurt_target",
                                              [&hits](engine::CustomEvent&) { ++hits; });
    for (auto _ : state) runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    state.counters["hits"] = static_cast<double>(hits);
    countObjects(state, stage);
}

void BM_BattleShotChurn(benchmark::State& state) {
    const int standing = static_cast<int>(state.range(0));
    const int replaced = static_cast<int>(state.range(1));
    Bench bench;
    Stage stage;
    buildField(stage, 1);
    // Oldest first; each shot is held only by the layer, so taking it off destroys it.
    std::deque<game::RangedAttack*> shots;
    int fired = 0;
    for (; fired < standing; ++fired) shots.push_back(fireShot(stage, fired));
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    for (auto _ : state) {
        for (int i = 0; i < replaced && !shots.empty(); ++i) {
            shots.front()->removeFromParent();
            shots.pop_front();
        }
        for (int i = 0; i < replaced; ++i, ++fired) shots.push_back(fireShot(stage, fired));
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    }
    if (static_cast<int>(shots.size()) != standing ||
        stage.battle->actorLayer->getChildrenCount() < static_cast<std::size_t>(standing))
        state.SkipWithError("shots left the field during the benchmark");
    countObjects(state, stage);
}

}  // namespace

// Four seconds of battle: every object stays on the field. Arguments: SCALE; STANDING, REPLACED.
BENCHMARK(BM_BattleLogic)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_BattleShotChurn)
    ->Args({10000, 0})
    ->Args({10000, 200})
    ->Args({50000, 0})
    ->Args({50000, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
