// One frame of the runtime with a crowd of nodes, each running a sequence action for ever and
// a scheduled per-frame update, without drawing. This is the logic cost of a busy battle frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Actions.h"

namespace {

using namespace engine;

// Builds the crowd under a running scene and runs one frame so that everything is live.
void buildCrowd(int count, int& updates) {
    Runtime::destroyInstance();
    Runtime* runtime = Runtime::getInstance();
    Scene* scene = Scene::create();
    runtime->runWithScene(scene);
    runtime->mainLoop(FrameRunner::kDefaultStep);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 1334), static_cast<float>(i % 750));
        scene->addChild(node, i % 5);
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, Vec2(20, 0)), Wait::create(0.1f), MoveBy::create(0.5f, Vec2(-20, 0)),
            Call::create([] {}))));
        node->schedule([&updates](float) { ++updates; }, "update");
    }
    runtime->mainLoop(FrameRunner::kDefaultStep);
}

void BM_FrameStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int updates = 0;
    buildCrowd(count, updates);
    Runtime* runtime = Runtime::getInstance();
    runtime->setDrawEnabled(false);
    for (auto _ : state) {
        runtime->mainLoop(FrameRunner::kDefaultStep);
    }
    benchmark::DoNotOptimize(updates);
    state.counters["nodes"] = count;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    Runtime::destroyInstance();
}

}  // namespace

BENCHMARK(BM_FrameStep)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
