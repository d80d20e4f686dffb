#pragma once
// A test fixture with a fresh runtime, a running scene and a frame runner at 1/60 s.
// Tear-down destroys the runtime (and with it everything the test left in the tree).

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace bwtest {

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::destroyInstance();
        runtime_ = engine::Runtime::getInstance();
        runner_ = std::make_unique<engine::FrameRunner>(runtime_);
        scene_ = engine::Scene::create();
        runtime_->runWithScene(scene_);
        // The first frame makes the scene run; tests start between frames with it running.
        runner_->step();
    }
    void TearDown() override {
        runner_.reset();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
    }

    engine::Runtime& runtime() { return *runtime_; }
    engine::FrameRunner& frames() { return *runner_; }
    engine::Scene* scene() { return scene_; }

    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<engine::FrameRunner> runner_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace bwtest
