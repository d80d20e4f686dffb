// One whole battle frame of the sample data's heaviest wave, built as the navigator builds a
// battle: the opening dialogue tapped through, then the wave's monsters at their posts fighting
// the hero, at 1x, 10x and 100x the monsters. Logic only (nothing drawn) and logic with
// offscreen software drawing at 1334 x 750; BM_DialogueFrame draws the battle held behind its
// opening dialogue. The median frame is the figure to read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "game/Hero.h"
#include "game/Monster.h"
#include "game/Scene.h"
#include "player/UserData.h"

namespace {

// Borrowed pointers into the Sys records: nothing here frees them, so they must not be used after
// Sys is released. `map` stays null when no wave holds a monster.
struct Heaviest {
    Sys::Map* map = nullptr;
    std::vector<Sys::MapSegSpawn*> rows;
    int monsters = 0;
};

// Counts each map's wave ids upwards from 0 and stops at the first id without rows, so with ids 0,
// 1 and 3 wave 3 is never looked at. The strict comparison keeps the first of equally heavy waves.
Heaviest findHeaviestWave(Sys* sys) {
    Heaviest best;
    for (Sys::Map* map : sys->getAllMaps()) {
        for (int wave = 0;; ++wave) {
            std::vector<Sys::MapSegSpawn*> rows;
            int count = 0;
            for (Sys::MapSegSpawn* row : map->spawns)
                if (row->waveId == wave) {
                    rows.push_back(row);
                    // Same cast as in the spawn loop of BattleFrame, so the total equals the
                    // births made for one copy of the wave.
                    count += static_cast<int>(row->cnt);
                }
            if (rows.empty()) break;
            if (count > best.monsters) best = {map, rows, count};
        }
    }
    return best;
}

class BattleFrame {
  public:
    // With `pastDialogue` false the battle stays held behind its opening dialogue and no
    // monster is added.
    BattleFrame(int scale, bool draw, bool pastDialogue = true) {
        engine::setLogToStderr(false);
        engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
        dir_ = benchsupport::scratchFolder("battle_scene_bench");
        benchsupport::useBuiltContent(
            dir_, {"res", "blazewingUI", "ui/loading", "res/bgs", "res/hit_effect", "demoUI",
                   "scene", "res/model_shenqi"});
        engine::Random::shared().seed(5);
        Sys* sys = Sys::getInstance();
        const Heaviest wave = findHeaviestWave(sys);
        UserData::getInstance()->setTrialHero(5);
        runtime_ = engine::Runtime::getInstance();
        if (draw) {
            renderer_ = engine::SdlRenderer::createOffscreen(1334, 750);
            runtime_->setRenderer(renderer_.get());
        }
        runtime_->runWithScene(game::Scene::createScene(wave.map ? wave.map->id : 0, 0));
        runner_ = std::make_unique<engine::FrameRunner>(runtime_);
        runtime_->setDrawEnabled(false);
        // Past the opening, then the wave's monsters at 1x, 10x or 100x, every one at its post.
        runner_->runFrames(120);
        game::Scene* battle = game::Scene::getInstance();
        if (!pastDialogue) {
            runtime_->setDrawEnabled(draw);
            return;
        }
        // Each tap shows the next page of the opening dialogue; the battle runs once it closes.
        for (int tap = 0; tap < 50 && battle && battle->pauseCount >= 1; ++tap) {
            engine::EventHub* hub = runtime_->getEventHub();
            hub->dispatchTouch(engine::EventHub::TouchPhase::Began, 1, {667, 375});
            hub->dispatchTouch(engine::EventHub::TouchPhase::Ended, 1, {667, 375});
            runner_->runFrames(10);
        }
        if (battle && wave.map) {
            battle->hero->hp = battle->hero->maxHp = 1 << 30;
            // Every monster stays at its post for as long as the benchmark runs.
            for (Sys::MapSegSpawn* row : wave.rows) row->stay = 1000;
            for (int copy = 0; copy < scale; ++copy)
                for (Sys::MapSegSpawn* row : wave.rows)
                    for (int i = 0; i < static_cast<int>(row->cnt); ++i) {
                        int index = i;
                        battle->birthEnemy(0, row, index);
                    }
            for (game::Model* m : battle->monsters) m->hp = m->maxHp = 1 << 30;
        }
        runner_->runFrames(60);
        runtime_->setDrawEnabled(draw);
    }
    ~BattleFrame() {
        runner_.reset();
        runtime_->setRenderer(nullptr);
        UserData::destroyInstance();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        if (Sys::_instance) Sys::_instance->release();
        Sys::_instance = nullptr;
        std::filesystem::remove_all(dir_);
        engine::setLogToStderr(true);
    }
    void step() { runner_->step(); }
    bool running() const { return game::Scene::getInstance() != nullptr; }
    int pauseCount() const {
        game::Scene* battle = game::Scene::getInstance();
        return battle ? battle->pauseCount : -1;
    }
    std::size_t monsters() const {
        game::Scene* battle = game::Scene::getInstance();
        return battle ? battle->monsters.size() : 0;
    }

  private:
    std::filesystem::path dir_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::FrameRunner> runner_;
};

void BM_BattleFrame(benchmark::State& state) {
    BattleFrame frame(static_cast<int>(state.range(0)), state.range(1) != 0);
    // A held battle returns early everywhere: such a figure would time nothing.
    if (frame.pauseCount() != 0) {
        state.SkipWithError("the battle is not running (held or gone)");
        return;
    }
    for (auto _ : state) frame.step();
    state.counters["monsters"] = static_cast<double>(frame.monsters());
    state.counters["pauseCount"] = frame.pauseCount();
}

void BM_DialogueFrame(benchmark::State& state) {
    BattleFrame frame(1, true, false);
    if (frame.pauseCount() < 1) {
        state.SkipWithError("the opening dialogue is not open");
        return;
    }
    for (auto _ : state) frame.step();
    state.counters["pauseCount"] = frame.pauseCount();
}

}  // namespace

// Arguments: monster scale, drawing (0 logic only, 1 offscreen software drawing).
BENCHMARK(BM_BattleFrame)
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_DialogueFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
