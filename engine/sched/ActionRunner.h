#pragma once
// Runs actions on their targets once per frame. Several actions may run on one node; an
// action is stepped from the frame after the one it was started in; targets are retained
// while they have actions; stopping or replacing actions (even the running one) and removing
// the target from inside a step are safe. Every way an action leaves the runner (its end,
// a stop, a removal) calls its stop() exactly once. A paused target keeps its actions frozen;
// actions added to it start frozen.

#include <cstddef>
#include <memory>

namespace engine {

class Action;
class Node;

class ActionRunner {
public:
    ActionRunner();
    ~ActionRunner();
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActions(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Drops the target's actions and its pause flag; for a node that is being destroyed.
    void forgetTarget(const Node* target);
    // Stops every action of every target and forgets every pause flag (runtime teardown).
    void removeAllActions();

    // Marks the start of a frame. An action added after this call (before or during the
    // next update) is first stepped in the following frame. Without calls to beginFrame,
    // each update() counts as the start of a frame.
    void beginFrame();
    void update(double dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
