// Opening the victory window on the headless software view, from building the layout to the
// first drawn frame, with the layout and pictures read afresh (cold) and kept (cached); and
// turning a story dialogue's page, with the frame that shows it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/render/Caches.h"
#include "engine/scene/Scene.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "ui/StoryDialog.h"

namespace {

// The shipped content and data, a profile in a scratch folder, a running screen with its
// pop-up layer on a headless view.
engine::Layer* setUp() {
    engine::setLogToStderr(false);
    benchsupport::useBuiltContent(benchsupport::scratchFolder("window_bench"), {"blazewingUI"});
    benchsupport::loadTables([](const std::string& name) {
        if (name == "sys_storydialogs.xml") {
            // Two pages naming each other: the dialogue turns pages for ever.
            engine::ValueList rows;
            for (int id : {1, 2})
                rows.push_back(engine::Value(engine::ValueMap{{"id", id},
                                                              {"side", id},
                                                              {"avatar", id == 1 ? "3" : "wizo"},
                                                              {"name", "Speaker"},
                                                              {"text", "A line of the story."},
                                                              {"next", 3 - id}}));
            return rows;
        }
        return benchsupport::builtTable(name);
    });
    UserData::getInstance();
    engine::Runtime* runtime = benchsupport::headlessRuntime();
    engine::Scene* scene = engine::Scene::create();
    runtime->runWithScene(scene);
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    PublicPopWin::Publiclayer = layer;
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    return layer;
}

void tearDown() {
    benchsupport::tearDownMenus();
}

// Times showWin() and the one frame that follows. Closing the window is untimed and happens in
// every iteration, so each opening starts without the previous window.
void openPopWin(benchmark::State& state, bool cold) {
    setUp();
    engine::Runtime* runtime = engine::Runtime::getInstance();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            // Only unused entries are purged, so the previous window has to be closed and released
            // by now for its layout and pictures to be read again.
            engine::purgeUnusedCaches();
            state.ResumeTiming();
        }
        PublicPopWin::showWin();
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
        state.PauseTiming();
        if (BaseUI* win = PublicPopWin::openWins.back()) win->closePopWin(true);
        // Gives the closing a full frame, which ends by draining the release pool, before the next
        // opening is timed.
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
        state.ResumeTiming();
    }
    tearDown();
}

void BM_OpenPopWinCold(benchmark::State& state) {
    openPopWin(state, true);
}

void BM_OpenPopWinCached(benchmark::State& state) {
    openPopWin(state, false);
}

// Each iteration is one tap and one frame. Because the two pages name each other, every tap has a
// next page to go to, however many iterations run.
void BM_DialoguePageChange(benchmark::State& state) {
    engine::Layer* layer = setUp();
    engine::Runtime* runtime = engine::Runtime::getInstance();
    layer->addChild(StoryDialog::create(1, [] {}));
    // The dialogue's first frame stays outside the timing.
    runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    engine::EventHub* hub = runtime->getEventHub();
    for (auto _ : state) {
        // Began and ended at the same point with the same touch id and no frame between make a
        // tap. The point is centred across the 1334 wide screen, in its upper part because y
        // points up.
        hub->dispatchTouch(engine::EventHub::TouchPhase::Began, 1, engine::Vec2(667, 600));
        hub->dispatchTouch(engine::EventHub::TouchPhase::Ended, 1, engine::Vec2(667, 600));
        runtime->mainLoop(engine::FrameRunner::kDefaultStep);
    }
    tearDown();
}

}  // namespace

// Five repetitions, of which only the aggregates are printed, so one disturbed run stands out
// less. The two below do the same.
BENCHMARK(BM_OpenPopWinCold)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenPopWinCached)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DialoguePageChange)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
