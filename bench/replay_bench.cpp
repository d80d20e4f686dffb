// Replays: verifying a recording of the tutorial level (the pilot's run from the title page
// to the screen after the battle), read as a multiple of real time ("x_real_time"; the goal is
// 100 or more); and the recorder's cost per battle frame next to the logic frame it records
// (goal: at most 1 %), both taken in the tutorial battle flown by the pilot.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/Pilot.h"
#include "bench/BenchSupport.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"
#include "engine/platform/InputEvent.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "replay/Recorder.h"
#include "replay/RecordingFormat.h"
#include "replay/RecordingReader.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& what) {
    fs::path dir =
        fs::temp_directory_path() / ("bw_replay_bench_" + what + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The program beside this benchmark (both are built into the build folder).
std::string program() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "blazewing").string();
}

int runProgram(const std::string& arguments) {
    const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program() +
                                "' " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// A headless pilot run of the tutorial, from the title page to the screen after the battle,
// recorded once. The runs are whole processes: a replay starts from a fresh process, as a
// recording does (a process keeps its data tables and preload lists from one run to the next).
const fs::path& tutorialRecording(uint64_t& frames) {
    static fs::path file;
    static uint64_t recorded = 0;
    if (file.empty()) {
        const fs::path dir = scratch("record");
        file = dir / "tutorial.rec";
        runProgram("--headless --autoplay --seed 3 --clock 1767225600 --writable '" +
                   (dir / "W").string() + "' --record '" + file.string() + "'");
        std::string text;
        engine::Files::instance().readTextAt(file.string(), text);
        recorded = replay::readRecording(text).recording.lastFrame;
    }
    frames = recorded;
    return file;
}

// Whole processes, start-up included, so the multiple is on the low side.
void BM_VerifyTutorialReplay(benchmark::State& state) {
    uint64_t frames = 0;
    const fs::path file = tutorialRecording(frames);
    const fs::path dir = scratch("verify");
    double seconds = 0;
    int run = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code =
            runProgram("--headless --verify --replay '" + file.string() + "' --writable '" +
                       (dir / std::to_string(run++)).string() + "'");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) state.SkipWithError("the replay did not verify");
    }
    const double played = double(frames) / 60.0 * double(state.iterations());
    state.counters["frames"] = double(frames);
    state.counters["x_real_time"] = seconds > 0 ? played / seconds : 0;
    fs::remove_all(dir);
}
BENCHMARK(BM_VerifyTutorialReplay)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tutorial battle, 600 frames in, flown by the pilot.
class TutorialBattle {
  public:
    TutorialBattle() : dir_(scratch("battle")) {
        engine::setLogToStderr(false);
        engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
        benchsupport::useBuiltContent(
            dir_, {"res", "blazewingUI", "ui/loading", "res/bgs", "res/hit_effect", "demoUI",
                   "scene", "res/model_shenqi"});
        engine::Random::shared().seed(5);
        Sys::Map* level = Sys::getInstance()->getTutorialMap();
        UserData::getInstance()->setTrialHero(5);
        runtime_ = engine::Runtime::getInstance();
        engine::Scene* screen = game::Scene::createScene(level ? level->id : 0, 0);
        screen->addChild(autoplay::Pilot::create());
        runtime_->runWithScene(screen);
        runtime_->setDrawEnabled(false);
        runner_ = std::make_unique<engine::FrameRunner>(runtime_);
        runner_->runFrames(600);
    }
    ~TutorialBattle() {
        runner_.reset();
        UserData::destroyInstance();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        engine::setLogToStderr(true);
        fs::remove_all(dir_);
    }
    engine::FrameRunner& runner() { return *runner_; }
    engine::Runtime& runtime() { return *runtime_; }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<engine::FrameRunner> runner_;
};

void BM_BattleLogicFrame(benchmark::State& state) {
    TutorialBattle battle;
    for (auto _ : state) battle.runner().step();
}
BENCHMARK(BM_BattleLogicFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// What the recorder adds to a battle frame: the frame's begin and end (a checkpoint with the
// battle hash every 60th frame) and the pilot finger's move written down.
void BM_RecorderPerBattleFrame(benchmark::State& state) {
    TutorialBattle battle;
    replay::Recording header;
    header.programVersion = "bench";
    header.contentDigest = "0";
    replay::Recorder recorder((battle.dir() / "bench.rec").string(), header);
    const engine::InputEvent move =
        engine::InputEvent::touch(engine::EventHub::TouchPhase::Moved, 99, engine::Vec2(400, 300));
    uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        recorder.beforeFrame(frame, 1.0 / 60.0);
        // Delivered to no finger: id 99 never began, so nothing in the battle hears it.
        engine::deliverInputEvent(move, battle.runtime());
        recorder.afterFrame(frame);
    }
}
BENCHMARK(BM_RecorderPerBattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
