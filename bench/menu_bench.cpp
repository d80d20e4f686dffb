// The menu screens on the headless software view: from asking the navigator for the hub or the
// level map to its first drawn frame (its pictures read afresh each time, as the navigator lets
// unused ones go when the screen is left), and turning one of the map's pages with the frame
// that shows it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/scene/Scene.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/MainView.h"
#include "views/MapSelect.h"

namespace {

// The shipped content and data, a profile in a scratch folder with the first area won, and
// the navigator on a headless view.
void setUp() {
    engine::setLogToStderr(false);
    benchsupport::useBuiltContent(benchsupport::scratchFolder("menu_bench"),
                                  {"res", "blazewingUI", "scene"});
    benchsupport::loadTables();
    UserData* user = UserData::getInstance();
    for (const Sys::Map* map : Sys::getInstance()->getMapList())
        if (map->areaId == 1) user->getMapDataByDifficulty(0).setMapStar(map->id, 2);
    engine::Runtime* runtime = benchsupport::headlessRuntime();
    // The other screens are plain scenes: the start-up screen would load the whole preload list.
    SceneLoader::setScreenFactory([](SceneDef def, const engine::Value&) -> engine::Scene* {
        if (def == MAP_SELECT) return MapSelect::createScene();
        if (def == MAIN) return MainView::createScene();
        return engine::Scene::create();
    });
    runtime->runWithScene(SceneLoader::createScene());
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
}

void tearDown() {
    SceneLoader::setScreenFactory(nullptr);
    benchsupport::tearDownMenus();
}

template <typename Screen>
Screen* shown() {
    engine::Scene* screen = engine::Runtime::getInstance()->getRunningScene();
    if (!screen) return nullptr;
    for (engine::Node* child : screen->getChildren())
        if (auto* found = dynamic_cast<Screen*>(child)) return found;
    return nullptr;
}

// Frames until a screen other than `before` is shown; that frame draws it.
template <typename Screen>
Screen* runUntilNew(const Screen* before) {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    for (int frame = 0; frame < 10; ++frame) {
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
        Screen* screen = shown<Screen>();
        if (screen && screen != before) return screen;
    }
    return nullptr;
}

// Asks for `def` and runs to its first frame, then leaves for `away` (not timed), so the
// navigator's history stays short and the next round builds the screen afresh.
template <typename Screen>
void loadToFirstFrame(benchmark::State& state, SceneDef def, SceneDef away) {
    setUp();
    for (auto _ : state) {
        SceneLoader::loadScene(def, engine::Value());
        if (!runUntilNew<Screen>(nullptr)) {
            state.SkipWithError("the screen was not shown");
            break;
        }
        state.PauseTiming();
        SceneLoader::loadScene(away, engine::Value());
        engine::Runtime::getInstance()->mainLoop(engine::FrameRunner::kDefaultStep);
        engine::Runtime::getInstance()->mainLoop(engine::FrameRunner::kDefaultStep);
        state.ResumeTiming();
    }
    tearDown();
}

void BM_MapLoadSceneToFirstFrame(benchmark::State& state) {
    loadToFirstFrame<MapSelect>(state, MAP_SELECT, MAIN);
}

void BM_HubLoadSceneToFirstFrame(benchmark::State& state) {
    loadToFirstFrame<MainView>(state, MAIN, MAP_SELECT);
}

void BM_MapPageTurn(benchmark::State& state) {
    setUp();
    SceneLoader::loadScene(MAP_SELECT, engine::Value());
    MapSelect* map = runUntilNew<MapSelect>(nullptr);
    engine::Runtime* runtime = engine::Runtime::getInstance();
    bool right = MapSelect::areaId == 1;
    for (auto _ : state) {
        if (!map) {
            state.SkipWithError("the map was not shown");
            break;
        }
        map->PageTurning(right ? MapSelect::RIGHT : MapSelect::LEFT);
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
        right = !right;
    }
    tearDown();
}

}  // namespace

BENCHMARK(BM_MapLoadSceneToFirstFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HubLoadSceneToFirstFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapPageTurn)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
