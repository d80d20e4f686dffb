/*
 * Turns frame time into the fraction that update() receives: timed actions sum dt and divide by
 * the duration, instant ones go straight to 1. Starting an action again rewinds its progress, so
 * one object can run repeatedly.
 */
#include "engine/sched/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    active_ = true;
}

// The target stays set so that overrides may still restore it after calling the base.
void Action::stop() { active_ = false; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

void FiniteTimeAction::updateToTime(double seconds) {
    if (duration_ <= 0) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(seconds / duration_, 0.0, 1.0)));
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(double dt) {
    if (done_) return;
    elapsed_ += dt;
    // With duration 0.5 and a sum of 0.4999995 the action completes here, and passing the duration
    // itself makes the last fraction exactly 1.
    if (duration_ <= 0 || elapsed_ + kEpsilon >= duration_) {
        // Set before the last update, so a restart made inside it is not overwritten.
        done_ = true;
        updateToTime(std::max<double>(duration_, 0));
        return;
    }
    updateToTime(elapsed_);
}

bool ActionInterval::isDone() const { return done_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double) {
    if (done_) return;
    done_ = true;
    update(1.0f);
}

}  // namespace engine
