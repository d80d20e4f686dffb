/*
 * Advances the runtime by calling its main loop with a fixed time step, and passes scripted
 * touches and keys straight to its event hub. The multi-frame calls all go through step(), so the
 * frame count stays right whichever is used. Input takes effect at the call, while whatever it
 * schedules or queues waits for the next step().
 */
#include "engine/app/FrameRunner.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/base/JobRegistry.h"
#include "engine/event/EventHub.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-6;

}  // namespace

FrameRunner::FrameRunner(Runtime* runtime, double step)
    : runtime_(runtime ? runtime : Runtime::getInstance()), step_(step) {}

FrameRunner::~FrameRunner() {
    setWaitForJobs(false);
}

void FrameRunner::setWaitForJobs(bool wait) {
    // Repeating the current state must do nothing: a second true would record the runner's own
    // setting as the registry's earlier one, and turning it off would then leave the registry
    // waiting.
    if (wait == waitForJobs_) return;
    JobRegistry& jobs = JobRegistry::instance();
    if (wait) {
        registryWaitedBefore_ = jobs.isWaitingForHandOffs();
        jobs.setWaitForHandOffs(true);
    } else {
        jobs.setWaitForHandOffs(registryWaitedBefore_);
    }
    waitForJobs_ = wait;
}

void FrameRunner::step() {
    runtime_->mainLoop(step_);
    ++framesRun_;
}

int FrameRunner::runFrames(int frames) {
    int run = 0;
    for (; run < frames && !runtime_->isEndRequested(); ++run) step();
    return run;
}

// The check after the loop catches a condition met by the very last frame. With a limit of 0 no
// frame runs and done() is asked once.
bool FrameRunner::runUntil(const std::function<bool()>& done, int frameLimit) {
    for (int i = 0; i < frameLimit; ++i) {
        if (done()) return true;
        if (runtime_->isEndRequested()) return false;
        step();
    }
    return done();
}

int FrameRunner::runFor(double seconds) {
    if (step_ <= 0 || seconds <= 0) return 0;
    // Rounds up to whole frames: at 60 per second 0.11 s is 6.6 steps and runs 7. The epsilon
    // absorbs rounding noise, so 0.1 s stays at 6 frames even if the division lands just above 6.
    const int frames = static_cast<int>(std::ceil(seconds / step_ - kTimeEpsilon));
    return runFrames(frames);
}

void FrameRunner::touchBegan(Vec2 location, int id) {
    runtime_->getEventHub()->dispatchTouch(EventHub::TouchPhase::Began, id, location);
}

void FrameRunner::touchMoved(Vec2 location, int id) {
    runtime_->getEventHub()->dispatchTouch(EventHub::TouchPhase::Moved, id, location);
}

void FrameRunner::touchEnded(Vec2 location, int id) {
    runtime_->getEventHub()->dispatchTouch(EventHub::TouchPhase::Ended, id, location);
}

void FrameRunner::touchCancelled(Vec2 location, int id) {
    runtime_->getEventHub()->dispatchTouch(EventHub::TouchPhase::Cancelled, id, location);
}

void FrameRunner::tap(Vec2 location, int id) {
    touchBegan(location, id);
    touchEnded(location, id);
}

void FrameRunner::drag(Vec2 from, Vec2 to, int moves, int id) {
    touchBegan(from, id);
    for (int i = 1; i <= moves; ++i) {
        // Four moves give 0.25, 0.5, 0.75 and 1, so the last one lands on `to`. With no moves the
        // loop is skipped, and so is the division.
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        touchMoved(from + (to - from) * f, id);
        step();
    }
    touchEnded(to, id);
}

void FrameRunner::keyPressed(KeyCode code) { runtime_->getEventHub()->dispatchKey(code, true); }

void FrameRunner::keyReleased(KeyCode code) { runtime_->getEventHub()->dispatchKey(code, false); }

void FrameRunner::key(KeyCode code) {
    keyPressed(code);
    keyReleased(code);
}

}  // namespace engine
