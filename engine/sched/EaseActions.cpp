/*
 * Reshapes the pace of a timed action. Starting the wrapper starts the inner action on the same
 * target, and each update turns the fraction t into ease(t) and passes it to the inner action's
 * update. The duration comes from the inner action, so the pace changes but not the length. clone
 * also clones the inner action, because that holds start values of its own. reverse goes through
 * mirrored: back, quintic and exponential curves swap In and Out, while EaseIn and EaseOut keep
 * their class and invert the rate.
 */
#include "engine/sched/EaseActions.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;

// The reverse of an eased action: the mirrored curve on the reversed action.
template <class Mirrored, class... Extra>
EaseAction* mirrored(const ActionInterval* inner, Extra... extra) {
    ActionInterval* reversed = inner->reverse();
    // An inner action without a reverse, such as MoveTo, leaves the eased one without a reverse
    // too, so callers must expect null.
    if (!reversed) return nullptr;
    return Mirrored::create(reversed, extra...);
}

}  // namespace

bool EaseAction::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Ease: no action to ease");
        return false;
    }
    inner_.reset(action);
    return initWithDuration(action->getDuration());
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    // The inner action is stopped only if this one is active, and before the base class's stop
    // runs.
    if (active_) inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(float t) {
    // The ends bypass the curve, so the inner action gets exactly 0 and 1 whatever rounding ease
    // has. In between, the result is not clamped: the back curves leave [0, 1] on purpose.
    inner_->update(t <= 0 ? 0.0f : t >= 1 ? 1.0f : ease(t));
}

// ---- back ----
EaseBackIn* EaseBackIn::create(ActionInterval* action) { return makeAutoreleased<EaseBackIn>(action); }
// Negative in the early part: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, which moves
// the inner action behind its start.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
EaseAction* EaseBackIn::reverse() const { return mirrored<EaseBackOut>(inner_.get()); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeAutoreleased<EaseBackOut>(action); }
float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
EaseAction* EaseBackOut::reverse() const { return mirrored<EaseBackIn>(inner_.get()); }

// ---- quintic ----
EaseQuinticIn* EaseQuinticIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseQuinticIn>(action);
}
float EaseQuinticIn::ease(float t) const { return t * t * t * t * t; }
EaseQuinticIn* EaseQuinticIn::clone() const { return create(inner_->clone()); }
EaseAction* EaseQuinticIn::reverse() const { return mirrored<EaseQuinticOut>(inner_.get()); }

EaseQuinticOut* EaseQuinticOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseQuinticOut>(action);
}
float EaseQuinticOut::ease(float t) const {
    const float u = t - 1;
    return u * u * u * u * u + 1;
}
EaseQuinticOut* EaseQuinticOut::clone() const { return create(inner_->clone()); }
EaseAction* EaseQuinticOut::reverse() const { return mirrored<EaseQuinticIn>(inner_.get()); }

// ---- exponential ----
EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseExponentialIn>(action);
}
// Without the special case t = 0 would give 2^-10, about 0.001, instead of 0.
float EaseExponentialIn::ease(float t) const { return t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1)); }
EaseExponentialIn* EaseExponentialIn::clone() const { return create(inner_->clone()); }
EaseAction* EaseExponentialIn::reverse() const { return mirrored<EaseExponentialOut>(inner_.get()); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseExponentialOut>(action);
}
float EaseExponentialOut::ease(float t) const { return t == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t); }
EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }
EaseAction* EaseExponentialOut::reverse() const { return mirrored<EaseExponentialIn>(inner_.get()); }

// ---- rate ----
EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseIn>(action, rate); }
bool EaseIn::init(ActionInterval* action, float rate) {
    // A rate of zero or below falls back to 1, which is linear. This also keeps the 1 / rate_ in
    // reverse finite for ordinary rates.
    rate_ = rate > 0 ? rate : 1;
    return initWithAction(action);
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
EaseAction* EaseIn::reverse() const { return mirrored<EaseIn>(inner_.get(), 1 / rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseOut>(action, rate);
}
bool EaseOut::init(ActionInterval* action, float rate) {
    rate_ = rate > 0 ? rate : 1;
    return initWithAction(action);
}
// With rate 2, t = 0.25 gives 0.5, so the action runs ahead early and slows towards the end.
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
EaseAction* EaseOut::reverse() const { return mirrored<EaseOut>(inner_.get(), 1 / rate_); }

}  // namespace engine
