#pragma once
// Actions made of other actions: one after another, side by side, repeated, or aimed at
// another node. Members are driven by the time since the container started, so time left
// over when a member ends carries into the next one, and zero-length members run in the
// same step as their predecessor ends.

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/sched/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The members reversed, in reverse order; null when a member has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

    std::size_t size() const { return members_.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> members_;
    std::vector<double> starts_;  // start time of each member
    double total_ = 0;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its members at the same time; lasts as long as the longest.
class Together : public ActionInterval {
public:
    static Together* create(const std::vector<FiniteTimeAction*>& actions);
    static Together* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Together* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Together* clone() const override;
    Together* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> members_;
    std::vector<bool> finished_;
    double total_ = 0;
};

// Runs an action `times` times, restarting it from the target's state each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again until stopped; its duration is infinite. A member of zero
// length runs once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    void update(float) override {}
    void updateToTime(double seconds) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    void advance(double dt);

    RefPtr<FiniteTimeAction> inner_;
    double innerElapsed_ = 0;
    double lastTime_ = 0;
    bool innerRunning_ = false;
};

// Runs an action on another node (retained while this action exists).
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

    Node* getForcedTarget() const { return forcedTarget_.get(); }

private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> action_;
    bool innerRunning_ = false;
};

}  // namespace engine
