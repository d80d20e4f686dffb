// Battle churn: a scene of 2 000 sprites where every frame 200 new ones are made from files and
// the 200 oldest are removed. Of the new ones, half are layout instances whose timeline swaps
// textures, a quarter are sprites carrying a particle emitter, the rest plain sprites. The
// content sits in the last of eight search paths, as the game's does. Drawn to the null
// renderer. BM_Churn times the creation and removal, BM_ChurnFrame the whole frame with the
// runtime's own (timelines, particles, drawing); "fs_calls/frame" is the file layer's stat and
// open count per frame in the steady state.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Caches.h"
#include "engine/render/ImageFile.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kPopulation = 2000;
constexpr int kChurn = 200;
constexpr int kSearchPaths = 8;

const char* const kLayout = R"({
  "version": 1,
  "root": {
    "kind": "node", "id": 0, "name": "hit", "size": [16, 16], "anchor": [0.5, 0.5],
    "children": [{"kind": "sprite", "id": 1, "name": "flash", "image": "fx/a.png"}]
  },
  "timeline": {
    "duration": 12,
    "tracks": [{"node": 1, "property": "texture", "keys": [
      {"frame": 0, "value": "fx/a.png"}, {"frame": 4, "value": "fx/b.png"},
      {"frame": 8, "value": "fx/c.png"}]}]
  }
})";

const char* const kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>texture</key><string>spark.png</string>
    <key>maxParticles</key><integer>8</integer>
    <key>emissionRate</key><real>20</real>
    <key>lifetime</key><real>0.3</real>
    <key>speed</key><real>40</real>
    <key>angleVariance</key><real>180</real>
    <key>startSize</key><real>4</real>
    <key>additive</key><true/>
</dict>
</plist>
)";

void writeImage(const std::filesystem::path& path, uint8_t red) {
    RgbaImage image;
    image.width = image.height = 8;
    image.pixels.assign(8 * 8 * 4, 255);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
    writePngFile(path.string(), image);
}

// Eight search paths below a fresh folder; the effects live in the last one.
class Content {
  public:
    Content() {
        root_ = std::filesystem::temp_directory_path() / ("bw-churn-" + std::to_string(::getpid()));
        for (int i = 0; i < kSearchPaths; ++i)
            std::filesystem::create_directories(root_ / ("pack" + std::to_string(i)));
        const std::filesystem::path fx = root_ / ("pack" + std::to_string(kSearchPaths - 1)) / "fx";
        std::filesystem::create_directories(fx);
        writeImage(fx / "a.png", 250);
        writeImage(fx / "b.png", 150);
        writeImage(fx / "c.png", 50);
        writeImage(fx / "spark.png", 200);
        std::ofstream(fx / "hit.csb") << kLayout;
        std::ofstream(fx / "spark.plist") << kParticles;
        Files& files = Files::instance();
        files.setResourceRoot(root_.string() + "/");
        files.clearSearchPaths();
        for (int i = 0; i < kSearchPaths; ++i) files.addSearchPath("pack" + std::to_string(i));
    }
    ~Content() {
        Files::instance().clearSearchPaths();
        Files::instance().setResourceRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    std::filesystem::path root_;
};

class Churn {
  public:
    Churn() {
        Runtime::destroyInstance();
        runtime_ = Runtime::getInstance();
        runtime_->setRenderer(&renderer_);
        scene_ = Scene::create();
        runtime_->runWithScene(scene_);
        runtime_->mainLoop(FrameRunner::kDefaultStep);
        for (int i = 0; i < kPopulation / kChurn + 2; ++i) frame();
    }
    ~Churn() {
        live_.clear();
        Runtime::destroyInstance();
        purgeUnusedCaches();
    }

    // One frame: the oldest go, new ones come, then the runtime's frame.
    void frame() {
        churn();
        runtime_->mainLoop(FrameRunner::kDefaultStep);
    }

    void churn() {
        while (live_.size() > kPopulation - kChurn) {
            live_.front()->removeFromParent();
            live_.pop_front();
        }
        for (int i = 0; i < kChurn; ++i) {
            Node* node = make(serial_++);
            if (!node) continue;
            scene_->addChild(node, int(serial_ % 3));
            live_.push_back(node);
        }
    }

    void runtimeFrame() { runtime_->mainLoop(FrameRunner::kDefaultStep); }

  private:
    static Node* make(uint64_t serial) {
        Node* node = nullptr;
        switch (serial % 4) {
            case 0:
            case 1: {
                Timeline* timeline = nullptr;
                node = LayoutLoader::createNodeWithTimeline("fx/hit.csb", &timeline);
                if (timeline) timeline->play(true);
                break;
            }
            case 2:
                node = Sprite::create("fx/a.png");
                if (node) node->addChild(ParticleEmitter::create("fx/spark.plist"));
                break;
            default:
                node = Sprite::create("fx/b.png");
                break;
        }
        if (node) node->setPosition(float(serial * 37 % 1334), float(serial * 17 % 750));
        return node;
    }

    NullRenderer renderer_;
    Runtime* runtime_ = nullptr;
    Scene* scene_ = nullptr;
    std::deque<RefPtr<Node>> live_;
    uint64_t serial_ = 0;
};

void report(benchmark::State& state, uint64_t lookupsBefore) {
    const double calls = double(Files::instance().getLookupCount() - lookupsBefore);
    state.counters["fs_calls/frame"] =
        calls / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["sprites"] = kPopulation;
    state.counters["churn/frame"] = kChurn;
}

// The whole frame: churn, then the runtime's frame (timelines, particles, drawing).
void BM_ChurnFrame(benchmark::State& state) {
    Content content;
    Churn churn;
    const uint64_t before = Files::instance().getLookupCount();
    for (auto _ : state) churn.frame();
    report(state, before);
}

// The churn alone: making the 200 and removing the 200; the runtime's frame runs untimed.
void BM_Churn(benchmark::State& state) {
    Content content;
    Churn churn;
    const uint64_t before = Files::instance().getLookupCount();
    for (auto _ : state) {
        churn.churn();
        state.PauseTiming();
        churn.runtimeFrame();
        state.ResumeTiming();
    }
    report(state, before);
}

}  // namespace

BENCHMARK(BM_Churn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChurnFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
