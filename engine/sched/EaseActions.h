/*
 * Declares a common base that owns the link to the inner action and forwards start, stop and
 * progress to it, and a set of curves that each supply ease, clone and reverse. An object is
 * usable only after its init has succeeded, since the other methods use inner_ without checking
 * it. The curve formulas hold no running state; that lives in the inner action.
 */
#pragma once
// Easing: wraps a timed action and reshapes its time curve. ease(0) = 0 and ease(1) = 1.

#include "engine/base/Ref.h"
#include "engine/sched/Action.h"

namespace engine {

// Drives the inner action by fraction through update and not by time, so the inner action must
// accept fractions in any order and, with the back curves, slightly outside [0, 1].
class EaseAction : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The curve itself, for t in [0, 1].
    virtual float ease(float t) const = 0;

    // Redeclared with a narrower return type, so that copying through an EaseAction pointer needs
    // no cast.
    EaseAction* clone() const override = 0;
    EaseAction* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Each init ends here. A null action is logged and gives false, with inner_ left unset.
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// Pulls back a little before going (overshoot 1.70158).
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseBackIn* clone() const override;
    EaseAction* reverse() const override;  // an EaseBackOut of the reverse
};

// Runs past the end and settles back: t = 0.5 already gives about 1.088. It equals 1 -
// EaseBackIn's curve at 1 - t.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseBackOut* clone() const override;
    EaseAction* reverse() const override;
};

// t^5.
class EaseQuinticIn : public EaseAction {
public:
    static EaseQuinticIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseQuinticIn* clone() const override;
    EaseAction* reverse() const override;
};

// (t − 1)^5 + 1.
class EaseQuinticOut : public EaseAction {
public:
    static EaseQuinticOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseQuinticOut* clone() const override;
    EaseAction* reverse() const override;
};

// 2^(10(t − 1)), exactly 0 at t = 0.
class EaseExponentialIn : public EaseAction {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseExponentialIn* clone() const override;
    EaseAction* reverse() const override;
};

// 1 − 2^(−10t), exactly 1 at t = 1.
class EaseExponentialOut : public EaseAction {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseExponentialOut* clone() const override;
    EaseAction* reverse() const override;
};

// t^rate.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    EaseAction* reverse() const override;  // EaseIn(reverse, 1 / rate)
    float getRate() const { return rate_; }

private:
    // Kept above zero by init, because reverse divides by it.
    float rate_ = 1;
};

// t^(1 / rate).
class EaseOut : public EaseAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    EaseAction* reverse() const override;  // EaseOut(reverse, 1 / rate)
    float getRate() const { return rate_; }

private:
    // Kept above zero by init, because both ease and reverse divide by it.
    float rate_ = 1;
};

}  // namespace engine
