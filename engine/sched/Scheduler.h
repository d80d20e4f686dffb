#pragma once
// Timers and per-frame updates for reference-counted targets (nodes or not).
// Callbacks of one frame run in the order they were scheduled; a target is retained while
// its callback runs, and timers may be added, removed or changed from inside a callback.
// A timer added during frame k first counts time in frame k + 1. An interval callback
// receives the real time elapsed since its previous call (at least the interval).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // First call after `delay`, then every `interval` (0: every frame), `repeat` more times.
    // Scheduling an existing (target, key) updates its interval, repeat and delay.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  bool paused);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    // Seconds the timer has counted since it was (re)scheduled, paused time excluded; -1
    // when there is no such timer.
    double getElapsed(const std::string& key, const Ref* target) const;

    // Per-frame update of a target; one per target.
    void scheduleUpdate(Ref* target, Callback update, bool paused);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // Timers and updates of a paused target keep their state and do not run. Timers added
    // to a paused target start paused.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Scales every dt handed to callbacks and to the action runner.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Marks the start of a frame: timers added from now until the end of the frame's update
    // first count in the next frame. Without it, every update() is a frame of its own.
    void beginFrame();
    void update(double dt);

    // Within this tolerance a timer's time point counts as reached.
    static constexpr double kEpsilon = 1e-6;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.0f;
};

}  // namespace engine
