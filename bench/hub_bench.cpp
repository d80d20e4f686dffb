// One frame of the main hub at 1334 x 750, as a player sees it a while after it opened: the
// showcase hero and its weapon flying their show loop, the carousel turning without a pause,
// and a gold count-up running on the currency bar (a gain every second). Logic only (nothing
// drawn) and logic with offscreen software drawing; each run reports the median and the 95th
// percentile of its frames ("median_us", "p95_us").

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "views/LoopHeadView.h"
#include "views/MainView.h"

namespace {

class HubFrame {
  public:
    explicit HubFrame(bool draw) {
        engine::setLogToStderr(false);
        engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
        dir_ = benchsupport::scratchFolder("hub_bench");
        benchsupport::useBuiltContent(dir_, {"res", "blazewingUI", "scene", "res/model_shenqi"});
        engine::KeyValueStore::instance().reset();
        engine::Random::shared().seed(5);
        Sys::getInstance();
        UserData* user = UserData::getInstance();
        user->addHero(2, 5, 0, 0, 0);
        user->setHero(2);
        if (!Sys::getInstance()->getArtifactList().empty()) {
            const int artifact = Sys::getInstance()->getArtifactList().front()->id;
            user->addArtifactById(artifact);
            user->setArtifact(artifact, 2);
        }
        runtime_ = engine::Runtime::getInstance();
        // The slot above every screen where the currency bar lives.
        above_ = engine::Node::create();
        runtime_->setNotificationNode(above_.get());
        above_->onEnter();
        if (draw) {
            renderer_ = engine::SdlRenderer::createOffscreen(1334, 750);
            runtime_->setRenderer(renderer_.get());
        }
        runtime_->runWithScene(MainView::createScene());
        runner_ = std::make_unique<engine::FrameRunner>(runtime_);
        runtime_->setDrawEnabled(false);
        // Past the opening and the showcase's walk-in.
        for (int i = 0; i < 120; ++i) step();
        runtime_->setDrawEnabled(draw);
    }

    ~HubFrame() {
        runner_.reset();
        runtime_->setRenderer(nullptr);
        PublicPopWin::openWins.clear();
        PublicPopWin::Publiclayer = nullptr;
        if (above_) above_->onExit();
        engine::Runtime::destroyInstance();
        above_ = nullptr;
        engine::ReleasePool::instance().drain();
        UserData::destroyInstance();
        if (Sys::_instance) Sys::_instance->release();
        Sys::_instance = nullptr;
        engine::KeyValueStore::instance().reset();
        std::filesystem::remove_all(dir_);
        engine::setLogToStderr(true);
    }

    void step() {
        ++frame_;
        MainView* hub = dynamic_cast<MainView*>(PublicPopWin::Publiclayer);
        LoopHeadView* carousel = hub ? hub->getCarousel() : nullptr;
        // The ring turns two places one way, then two back, without rest.
        if (carousel && carousel->isCanMove()) {
            carousel->jumpToIndex(up_ ? 1 : 5);
            up_ = !up_;
        }
        if (frame_ % 60 == 0) UserData::getInstance()->addGold(1000);
        runner_->step();
    }

    bool shown() const { return dynamic_cast<MainView*>(PublicPopWin::Publiclayer) != nullptr; }

  private:
    std::filesystem::path dir_;
    engine::Runtime* runtime_ = nullptr;
    engine::RefPtr<engine::Node> above_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::FrameRunner> runner_;
    long frame_ = 0;
    bool up_ = true;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()));
    return values[at];
}

void BM_HubFrame(benchmark::State& state) {
    HubFrame frame(state.range(0) != 0);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame.step();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p95_us"] = percentile(micros, 0.95);
    state.counters["hub"] = frame.shown() ? 1 : 0;
}

}  // namespace

// Argument: 0 logic only, 1 logic with offscreen software drawing.
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
