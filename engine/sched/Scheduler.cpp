/*
 * Keeps all timers in one list that owns them and calls the ones that are due, while a map from
 * target to live timers and pause flag serves lookup, pausing and removal. An update walks the
 * list by index, adds the scaled dt to each eligible timer's clock and calls back once that clock
 * reaches the next due point. Since callbacks may schedule and unschedule during the walk, removal
 * only marks an entry and drops it from the map; a later prune, outside the walk, frees it.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct TargetState;

struct Timer {
    // Not retained while scheduled, only around a callback, so a target has to be unscheduled
    // before it is destroyed.
    Ref* target = nullptr;
    std::string key;
    bool isUpdate = false;
    std::shared_ptr<const Scheduler::Callback> callback;
    double interval = 0;
    unsigned repeat = Scheduler::kRepeatForever;
    double delay = 0;
    double clock = 0;     // time this timer has counted (paused time excluded)
    double lastCall = 0;  // clock at the previous call
    double nextAt = 0;    // clock of the next call
    unsigned calls = 0;
    uint64_t stamp = 0;   // frame in which it was (re)scheduled
    bool removed = false;
    // Points into the target map, whose elements stay put when it rehashes. Valid only while
    // `removed` is false, because the entry may be erased with its last timer.
    TargetState* state = nullptr;

    // Without a delay the first call waits a full interval. With interval 2 and delay 0.5 the
    // calls fall due at 0.5, 2.5, 4.5; with delay 0 at 2, 4, 6.
    void restart(uint64_t frame) {
        clock = 0;
        lastCall = 0;
        calls = 0;
        nextAt = delay > 0 ? delay : interval;
        stamp = frame;
    }
};

struct TargetState {
    bool paused = false;
    std::vector<Timer*> timers;  // keyed timers and the update, live only
};

}  // namespace

struct Scheduler::Impl {
    std::vector<std::unique_ptr<Timer>> order;  // scheduling order; removed entries pruned later
    std::unordered_map<const Ref*, TargetState> targets;
    uint64_t frame = 0;
    bool frameBegun = false;
    bool updating = false;
    std::size_t removedCount = 0;

    // An update matches on its flag alone, so a keyed timer can never be mistaken for it, whatever
    // its key.
    Timer* find(const Ref* target, const std::string& key, bool isUpdate) {
        auto it = targets.find(target);
        if (it == targets.end()) return nullptr;
        for (Timer* t : it->second.timers)
            if (t->isUpdate == isUpdate && (isUpdate || t->key == key)) return t;
        return nullptr;
    }

    void add(std::unique_ptr<Timer> timer, bool paused) {
        TargetState& state = targets[timer->target];
        // The flag is only ever set here and is shared by the whole target: adding one paused
        // timer also freezes those it already has, and passing false does not resume it.
        if (paused) state.paused = true;
        timer->state = &state;
        timer->restart(frame);
        state.timers.push_back(timer.get());
        order.push_back(std::move(timer));
    }

    void remove(Timer* t) {
        if (t->removed) return;
        t->removed = true;
        ++removedCount;
        auto it = targets.find(t->target);
        if (it != targets.end()) {
            auto& list = it->second.timers;
            list.erase(std::remove(list.begin(), list.end(), t), list.end());
            // A paused target keeps its entry even without timers, so that the pause still holds
            // for timers added later.
            if (list.empty() && !it->second.paused) targets.erase(it);
        }
        pruneIfIdle();
    }

    void pruneIfIdle() {
        if (!updating) pruneIfWorth();
    }

    // Only once the removed are a good part of the list: a pass over it for every few removals
    // would make a field of short-lived timers cost its size with every removal.
    void pruneIfWorth() {
        // With 100 entries, pruning waits until 25 of them are removed.
        if (removedCount == 0 || removedCount * 4 < order.size()) return;
        prune();
    }

    void prune() {
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                    order.end());
        removedCount = 0;
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!target || !callback) {
        log("Scheduler: ignoring a schedule of \"%s\" without target or callback", key.c_str());
        return;
    }
    // Negative values and NaN fail the comparison and become 0, which keeps the due time from
    // moving backwards.
    const double safeInterval = interval > 0 ? interval : 0.0;
    const double safeDelay = delay > 0 ? delay : 0.0;
    // Rescheduling reuses the entry, so the timer keeps its place in the calling order while its
    // clock and call count start over.
    if (Timer* existing = impl_->find(target, key, false)) {
        existing->callback = std::make_shared<const Callback>(std::move(callback));
        existing->interval = safeInterval;
        existing->repeat = repeat;
        existing->delay = safeDelay;
        existing->restart(impl_->frame);
        if (paused) existing->state->paused = true;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::make_shared<const Callback>(std::move(callback));
    timer->interval = safeInterval;
    timer->repeat = repeat;
    timer->delay = safeDelay;
    impl_->add(std::move(timer), paused);
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         bool paused) {
    schedule(std::move(callback), target, key, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Timer* t = impl_->find(target, key, false)) impl_->remove(t);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return impl_->find(target, key, false) != nullptr;
}

double Scheduler::getElapsed(const std::string& key, const Ref* target) const {
    const Timer* t = impl_->find(target, key, false);
    return t ? t->clock : -1.0;
}

void Scheduler::scheduleUpdate(Ref* target, Callback update, bool paused) {
    if (!target || !update) return;
    // Unlike a keyed timer, an existing update is not restarted: the new callback takes over with
    // the clock, stamp and position unchanged, so no frame is missed.
    if (Timer* existing = impl_->find(target, {}, true)) {
        existing->callback = std::make_shared<const Callback>(std::move(update));
        if (paused) existing->state->paused = true;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->isUpdate = true;
    timer->callback = std::make_shared<const Callback>(std::move(update));
    impl_->add(std::move(timer), paused);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (Timer* t = impl_->find(target, {}, true)) impl_->remove(t);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    // Marked directly instead of through remove(), which would erase from the very vector this
    // loop walks. Erasing the entry afterwards also drops the pause flag.
    for (Timer* t : it->second.timers) {
        t->removed = true;
        ++impl_->removedCount;
    }
    impl_->targets.erase(it);
    impl_->pruneIfIdle();
}

void Scheduler::unscheduleAll() {
    for (auto& t : impl_->order) {
        if (!t->removed) {
            t->removed = true;
            ++impl_->removedCount;
        }
    }
    impl_->targets.clear();
    impl_->pruneIfIdle();
}

void Scheduler::pauseTarget(Ref* target) {
    // Creates an entry when the target has no timers yet; it lasts until the target is resumed or
    // its timers are unscheduled as a whole.
    if (target) impl_->targets[target].paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    it->second.paused = false;
    if (it->second.timers.empty()) impl_->targets.erase(it);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = impl_->targets.find(target);
    return it != impl_->targets.end() && it->second.paused;
}

void Scheduler::beginFrame() {
    ++impl_->frame;
    impl_->frameBegun = true;
}

void Scheduler::update(double frameDt) {
    Impl& im = *impl_;
    // A callback that calls update() again gets no nested walk.
    if (im.updating) return;
    // Advancing the frame here lets timers added since the last update run now; after beginFrame()
    // their stamp equals the current frame and they wait for the next one.
    if (!im.frameBegun) ++im.frame;
    im.frameBegun = false;
    im.pruneIfWorth();

    const double dt = frameDt * timeScale_;
    im.updating = true;
    // Timers appended by callbacks lie beyond `count` and first run next frame.
    const std::size_t count = im.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* t = im.order[i].get();
        // `removed` has to be tested first, since the state of a removed timer may be gone.
        // Pausing from a callback takes effect at once for timers further down the list.
        if (t->removed || t->stamp == im.frame || t->state->paused) continue;
        t->clock += dt;
        if (t->clock + kEpsilon < t->nextAt) continue;
        // Reached within the tolerance counts as reached exactly, so that the elapsed time
        // handed over is never a hair below the interval (a truncating countdown would stall).
        if (t->clock < t->nextAt) t->clock = t->nextAt;

        const float elapsed = static_cast<float>(t->clock - t->lastCall);
        t->lastCall = t->clock;
        ++t->calls;
        // A long frame yields one call, not several: with interval 1, a first due time of 1 and a
        // clock of 3.5, the callback gets 3.5 and the next due time becomes 4.
        if (t->interval > 0) {
            while (t->nextAt <= t->clock + kEpsilon) t->nextAt += t->interval;
        } else {
            t->nextAt = t->clock;
        }
        // `repeat` counts the calls after the first: 0 ends the timer after one call, 2 after
        // three.
        const bool last = !t->isUpdate && t->repeat != kRepeatForever && t->calls > t->repeat;
        Ref* target = t->target;
        // This copy keeps the running function alive if the callback reschedules its own key and
        // so replaces the stored one.
        std::shared_ptr<const Callback> callback = t->callback;
        // A finished timer goes first, so that its callback may schedule the same key anew.
        if (last) im.remove(t);
        // The callback may drop the last other reference to the target; the matching release may
        // then destroy it, so the target is not touched afterwards.
        target->retain();
        (*callback)(elapsed);
        target->release();
    }
    im.updating = false;
    im.pruneIfWorth();
}

}  // namespace engine
