#pragma once
// Drives the runtime headless: fixed time steps, frame by frame, with scripted touches and
// keys. Tests and the desktop program's headless mode use it instead of a window.
//
// Input is handed to the event hub at once, between frames, the way a window's events
// arrive between two frames. Locations are in design coordinates (origin bottom-left, y up).
//
// With setWaitForJobs(true) work handed off to other threads (HTTP requests, background reads:
// the JobRegistry) is waited for where it is handed off, so a run repeats frame for frame.
// Off by default, so a test can hold a reply across frames.

#include <cstdint>
#include <functional>

#include "engine/base/Math.h"
#include "engine/event/KeyCode.h"

namespace engine {

class Runtime;

class FrameRunner {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    // Uses Runtime::getInstance() when `runtime` is null.
    explicit FrameRunner(Runtime* runtime = nullptr, double step = kDefaultStep);
    // Gives back the registry's waiting as it was before setWaitForJobs(true).
    ~FrameRunner();
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    // Turns the JobRegistry's waiting for hand-offs on from now until turned off again or the
    // runner goes.
    void setWaitForJobs(bool wait);
    bool isWaitingForJobs() const { return waitForJobs_; }

    double getStep() const { return step_; }
    void setStep(double seconds) { step_ = seconds; }
    Runtime& runtime() const { return *runtime_; }

    // One frame of `getStep()` seconds.
    void step();
    // Up to `frames` frames; stops early once the runtime has been asked to end.
    // Returns the number of frames run.
    int runFrames(int frames);
    // Runs frames until `done()` holds, checking it before every frame, at most `frameLimit`
    // frames. Returns whether `done()` held.
    bool runUntil(const std::function<bool()>& done, int frameLimit);
    // Frames covering `seconds` of frame time (a remainder within a small epsilon is
    // dropped). Returns the number of frames run.
    int runFor(double seconds);
    // Frames run through this runner.
    uint64_t getFramesRun() const { return framesRun_; }

    // ---- touches ----
    void touchBegan(Vec2 location, int id = 0);
    void touchMoved(Vec2 location, int id = 0);
    void touchEnded(Vec2 location, int id = 0);
    void touchCancelled(Vec2 location, int id = 0);
    // Began and ended at the same place, with no frame between.
    void tap(Vec2 location, int id = 0);
    // Began at `from`, `moves` moves evenly spaced up to `to` with one frame after each,
    // then ended at `to`.
    void drag(Vec2 from, Vec2 to, int moves, int id = 0);

    // ---- keys ----
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    // Pressed and released.
    void key(KeyCode code);

private:
    Runtime* runtime_;
    double step_;
    uint64_t framesRun_ = 0;
    bool waitForJobs_ = false;
    bool registryWaitedBefore_ = false;
};

}  // namespace engine
