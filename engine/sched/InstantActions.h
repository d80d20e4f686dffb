#pragma once
// Actions that do their work at once, on their first step.

#include <functional>

#include "engine/sched/Action.h"

namespace engine {

// Calls a function. The function may stop or replace the actions of its node, or remove the
// node, including the action that is calling it.
class Call : public ActionInstant {
public:
    static Call* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    Call* clone() const override;
    Call* reverse() const override;  // the same call
    void update(float t) override;

private:
    std::function<void()> fn_;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float t) override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float t) override;
};

// Removes its target from the parent with clean-up (which stops the target's actions).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // the same
    void update(float t) override;
};

}  // namespace engine
