// The menu screens of a level's way in, on the headless software view: from
// SceneLoader::loadScene to the first drawn frame of the hero screen in its battle-preparation
// mode (layouts, pages, carousel and landscape built, one frame drawn), with the caches as the
// navigator leaves them (it purges what nothing uses on every change).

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
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/RoleViewScene.h"

namespace {

// The shipped content and data, a profile owning hero 2 in a scratch folder, and the navigator
// on a headless view showing its first screen.
void setUp() {
    engine::setLogToStderr(false);
    benchsupport::useBuiltContent(benchsupport::scratchFolder("hero_bench"), {"blazewingUI"});
    benchsupport::loadTables();
    UserData* user = UserData::getInstance();
    if (!user->getHeroById(2)) user->addHero(2, 1, 0, 0, 0);
    user->setHero(2);
    engine::Runtime* runtime = benchsupport::headlessRuntime();
    runtime->runWithScene(SceneLoader::createScene());
    for (int i = 0; i < 3; ++i) runtime->mainLoop(engine::FrameRunner::kDefaultStep);
}

void tearDown() {
    benchsupport::tearDownMenus();
}

// Whether the navigator's screen is the hero screen and is the one running.
bool heroScreenShown() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Scene* screen =
        SceneLoader::_instance ? SceneLoader::_instance->getCurrentScreen() : nullptr;
    return screen && runtime->getRunningScene() == screen &&
           dynamic_cast<RoleViewScene*>(PublicPopWin::Publiclayer) != nullptr;
}

void BM_HeroScreenPrepareToFirstFrame(benchmark::State& state) {
    setUp();
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::ValueMap level;
    level["id"] = engine::Value(1001);
    level["difficulty"] = engine::Value(0);
    const engine::Value param(level);
    for (auto _ : state) {
        SceneLoader::loadScene(BATTLE_PREPARE, param);
        PublicPopWin::Publiclayer = nullptr;
        // Frames until the new screen runs, then the frame that draws it.
        for (int i = 0; i < 10 && !heroScreenShown(); ++i)
            runtime->mainLoop(engine::FrameRunner::kDefaultStep);
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    }
    if (!heroScreenShown()) state.SkipWithError("the hero screen did not open");
    tearDown();
}

}  // namespace

BENCHMARK(BM_HeroScreenPrepareToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
