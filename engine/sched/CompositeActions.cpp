/*
 * Containers that drive member actions by time: in order, side by side, repeated, or on a fixed
 * node. Time in seconds passes down through updateToTime(), and a container converts its own time
 * to the member's local time, so nested boundaries are not rounded through float fractions. A
 * member goes through startWithTarget(), updateToTime() and stop() in that order and may be
 * started again for another round. Any of these calls may stop the container itself, which is why
 * active_ is tested after them.
 */
#include "engine/sched/CompositeActions.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// A negative duration counts as zero, so the start times in a sequence never run backwards.
double lengthOf(const FiniteTimeAction* action) {
    return std::max<double>(action->getDuration(), 0);
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions)
        if (a) out.push_back(a);
    return out;
}

template <class Member>
std::vector<FiniteTimeAction*> rawList(const std::vector<RefPtr<Member>>& members) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(members.size());
    for (const auto& m : members) out.push_back(m.get());
    return out;
}

// Clones (or reverses) every member; empty with `ok` false when one of them gives null.
template <class Fn>
std::vector<FiniteTimeAction*> mapMembers(const std::vector<RefPtr<FiniteTimeAction>>& members,
                                          Fn fn, bool& ok) {
    std::vector<FiniteTimeAction*> out;
    ok = true;
    for (const auto& m : members) {
        FiniteTimeAction* mapped = fn(m.get());
        if (!mapped) {
            // The members mapped so far are autoreleased, so dropping the list does not leak them.
            ok = false;
            return {};
        }
        out.push_back(mapped);
    }
    return out;
}

}  // namespace

// ---- Sequence ----
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// Durations 1, 2 and 0.5 give starts 0, 1 and 3 and a total of 3.5. The total is kept in double
// because duration_ is a float and may round to either side of it.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    members_.clear();
    starts_.clear();
    total_ = 0;
    for (FiniteTimeAction* a : withoutNulls(actions)) {
        members_.emplace_back(a);
        starts_.push_back(total_);
        total_ += lengthOf(a);
    }
    return initWithDuration(static_cast<float>(total_));
}

Sequence* Sequence::clone() const {
    bool ok = false;
    auto copies = mapMembers(members_, [](FiniteTimeAction* m) { return m->clone(); }, ok);
    return create(copies);
}

Sequence* Sequence::reverse() const {
    bool ok = false;
    auto reversed = mapMembers(members_, [](FiniteTimeAction* m) { return m->reverse(); }, ok);
    if (!ok) {
        log("Sequence: a member has no reverse");
        return nullptr;
    }
    // Reversing each member is not enough: A, B, C has to play back as C, B, A.
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the member in progress needs a stop: earlier ones were stopped as they ended, later
    // ones never started. The flag is cleared first, so a nested stop() does not reach the member
    // twice.
    if (active_ && currentStarted_ && current_ < members_.size()) {
        currentStarted_ = false;
        members_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) { updateToTime(t >= 1 ? total_ : t * static_cast<double>(duration_)); }

void Sequence::updateToTime(double seconds) {
    // If the float duration rounded below total_, reaching it would leave the last member a little
    // short; raising the time to total_ lets it finish.
    if (seconds + kEpsilon >= duration_) seconds = std::max(seconds, total_);
    // One call may cross several members. With lengths 1 and 2, a jump to 1.5 finishes the first
    // at 1, stops it, then starts the second and brings it to 0.5. A zero-length member starts and
    // ends within the same pass.
    while (active_ && current_ < members_.size()) {
        FiniteTimeAction* member = members_[current_].get();
        const double start = starts_[current_];
        const double length = lengthOf(member);
        if (!currentStarted_) {
            if (seconds + kEpsilon < start) return;  // only an overshooting ease goes back
            // Set before the start call, so that a stop() made from inside it also stops this
            // member.
            currentStarted_ = true;
            member->startWithTarget(target_);
            if (!active_) return;
        }
        const double local = seconds - start;
        if (local + kEpsilon < length) {
            member->updateToTime(std::max(local, 0.0));
            return;
        }
        // The member gets its full length, not the overshot time, and so ends exactly at its final
        // state.
        member->updateToTime(length);
        if (!active_) return;
        // Cleared before the member's stop(), which could otherwise stop it a second time by
        // stopping the sequence.
        currentStarted_ = false;
        member->stop();
        ++current_;
    }
}

// ---- Together ----
Together* Together::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Together>(actions);
}

Together* Together::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

bool Together::init(const std::vector<FiniteTimeAction*>& actions) {
    members_.clear();
    total_ = 0;
    for (FiniteTimeAction* a : withoutNulls(actions)) {
        members_.emplace_back(a);
        // The group lasts as long as its longest member.
        total_ = std::max(total_, lengthOf(a));
    }
    // Members count as finished until they are started, so a stop or update before the start
    // touches none of them.
    finished_.assign(members_.size(), true);
    return initWithDuration(static_cast<float>(total_));
}

Together* Together::clone() const {
    bool ok = false;
    return create(mapMembers(members_, [](FiniteTimeAction* m) { return m->clone(); }, ok));
}

Together* Together::reverse() const {
    bool ok = false;
    auto reversed = mapMembers(members_, [](FiniteTimeAction* m) { return m->reverse(); }, ok);
    if (!ok) {
        log("Together: a member has no reverse");
        return nullptr;
    }
    return create(reversed);
}

void Together::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(members_.size(), true);
    // All members start here, not on the first update. If one of them stops the group, the loop
    // ends and the rest stay marked finished, so they get no stop() without a start.
    for (std::size_t i = 0; i < members_.size() && active_; ++i) {
        finished_[i] = false;
        members_[i]->startWithTarget(target);
    }
}

void Together::stop() {
    if (active_) {
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (finished_[i]) continue;
            finished_[i] = true;
            members_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Together::update(float t) { updateToTime(t >= 1 ? total_ : t * static_cast<double>(duration_)); }

// With lengths 1 and 3, time 2 brings the first member to 1 and stops it, while the second goes to
// 2. Later calls skip the first.
void Together::updateToTime(double seconds) {
    if (seconds + kEpsilon >= duration_) seconds = std::max(seconds, total_);
    for (std::size_t i = 0; i < members_.size() && active_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* member = members_[i].get();
        const double length = lengthOf(member);
        if (seconds + kEpsilon < length) {
            member->updateToTime(std::max(seconds, 0.0));
            continue;
        }
        member->updateToTime(length);
        if (!active_) return;
        finished_[i] = true;
        member->stop();
    }
}

// ---- Repeat ----
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    inner_.reset(action);
    times_ = times;
    // An inner length of 0.5 repeated 3 times lasts 1.5. With zero times the duration is 0 and the
    // inner action is never started.
    return initWithDuration(static_cast<float>(lengthOf(action) * times));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    if (!reversed) return nullptr;
    return create(reversed, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (active_ && innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateToTime(t >= 1 ? lengthOf(inner_.get()) * times_ : t * static_cast<double>(duration_));
}

void Repeat::updateToTime(double seconds) {
    const double length = lengthOf(inner_.get());
    if (seconds + kEpsilon >= duration_) seconds = std::max(seconds, length * times_);
    while (active_ && completed_ < times_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!active_) return;
        }
        // Time within the current round. With length 0.5 and 3 rounds, a first call at 1.2
        // completes two rounds and brings the third to 0.2. With a zero length, all remaining
        // rounds run in one call.
        const double local = seconds - length * completed_;
        if (local + kEpsilon < length) {
            inner_->updateToTime(std::max(local, 0.0));
            return;
        }
        inner_->updateToTime(length);
        if (!active_) return;
        innerRunning_ = false;
        inner_->stop();
        ++completed_;
    }
}

// ---- RepeatForever ----
RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    inner_.reset(action);
    // An infinite length means an enclosing sequence never reaches the end of this member, so
    // whatever follows it does not start.
    return initWithDuration(std::numeric_limits<float>::infinity());
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    if (!reversed) return nullptr;
    return create(reversed);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    innerElapsed_ = 0;
    lastTime_ = 0;
    innerRunning_ = false;
}

void RepeatForever::stop() {
    if (active_ && innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    innerRunning_ = false;
    ActionInterval::stop();
}

// Replaces the base step, which marks the action done at its duration. Here done_ stays false, so
// the action runs until it is stopped.
void RepeatForever::step(double dt) {
    elapsed_ += dt;
    advance(dt);
}

void RepeatForever::updateToTime(double seconds) {
    const double dt = seconds - lastTime_;
    lastTime_ = seconds;
    if (dt > 0) advance(dt);
}

// Leftover time carries into the next round, so rounds do not drift. With length 0.5, 0.4 already
// elapsed and a dt of 0.7, the sum 1.1 ends two rounds and brings a third to 0.1.
void RepeatForever::advance(double dt) {
    innerElapsed_ += dt;
    const double length = lengthOf(inner_.get());
    while (active_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!active_) return;
        }
        if (innerElapsed_ + kEpsilon < length) {
            // A round that ended within kEpsilon of its length leaves a tiny negative remainder,
            // which is clamped here.
            inner_->updateToTime(std::max(innerElapsed_, 0.0));
            return;
        }
        inner_->updateToTime(length);
        if (!active_) return;
        innerRunning_ = false;
        inner_->stop();
        // Subtracting a zero length would never use up the elapsed time, and the loop would not
        // end.
        if (length <= 0) {
            innerElapsed_ = 0;
            return;  // a zero-length body runs once per step
        }
        innerElapsed_ -= length;
    }
}

// ---- TargetedAction ----
TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return makeAutoreleased<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("TargetedAction: needs a target and an action");
        return false;
    }
    forcedTarget_.reset(target);
    action_.reset(action);
    return initWithDuration(action->getDuration());
}

TargetedAction::~TargetedAction() = default;

TargetedAction* TargetedAction::clone() const {
    return create(forcedTarget_.get(), action_->clone());
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* reversed = action_->reverse();
    if (!reversed) return nullptr;
    return create(forcedTarget_.get(), reversed);
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    innerRunning_ = true;
    // The inner action runs on the forced node, while this action keeps the node it was run on as
    // its own target.
    action_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::stop() {
    if (active_ && innerRunning_) {
        innerRunning_ = false;
        action_->stop();
    }
    innerRunning_ = false;
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (innerRunning_) action_->update(t);
}

// Seconds are handed on unchanged, so an inner container sees the same boundaries as if it ran
// directly. The inner action is stopped together with this one, not when its time is up.
void TargetedAction::updateToTime(double seconds) {
    if (innerRunning_) action_->updateToTime(seconds);
}

}  // namespace engine
