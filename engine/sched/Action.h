#pragma once
// The action base classes. An action runs on a target node under the action runner:
// startWithTarget, then step(dt) once per frame until isDone, then stop. stop() also runs
// when the action is stopped early (stopAllActions, removal with clean-up).
// create(), clone() and reverse() hand back autoreleased objects; reverse() is null for an
// action that has no meaningful reverse (the absolute "to" actions).
// Overrides of startWithTarget and stop must call the base class.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // dt in double, so that long runs add up exactly what the frame loop adds up.
    virtual void step(double dt) = 0;
    // t is the completed fraction, 0 to 1.
    virtual void update(float t);
    virtual bool isDone() const;
    // Between startWithTarget and stop. Containers check it after running a member, because
    // a member may stop the whole action (a Call that stops its node's actions).
    bool isActive() const { return active_; }

    Node* getTarget() const { return target_; }
    // The node the action was run on (a targeted action changes the target, not this).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    bool active_ = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    virtual FiniteTimeAction* reverse() const = 0;
    // Brings the action to `seconds` after its start; containers drive their members with it
    // so that member boundaries are compared in double. The default calls update() with
    // seconds / duration clamped to [0, 1], or update(1) for a duration of zero or less.
    virtual void updateToTime(double seconds);

protected:
    float duration_ = 0;
};

// Timed action: elapsed time is summed in double; update(t) receives elapsed / duration
// clamped to [0, 1]. A duration of zero or less completes on its first step with update(1).
// A duration completes in the first step whose summed time reaches it within kEpsilon.
// (The action runner steps an action from the frame after the one it was started in.)
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    static constexpr double kEpsilon = 1e-6;

protected:
    double elapsed_ = 0;
    bool done_ = false;
};

// Instant action: does its work on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
