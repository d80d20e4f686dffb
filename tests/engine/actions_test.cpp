// Actions under the runtime: the frame each step lands on, composites, zero and negative
// durations, re-entrant stops and removals, tags, pause and resume of a target.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/sched/ActionRunner.h"
#include "engine/sched/Actions.h"
#include "engine/scene/Node.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// A node that notes its own destruction.
class TrackedNode : public Node {
public:
    // The flag is not owned and must outlive the node. With null the destruction goes unnoted.
    explicit TrackedNode(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~TrackedNode() override {
        if (destroyed_) *destroyed_ = true;
    }
    // The caller gets an autoreleased node, so it must be added to a parent or retained to survive
    // the frame.
    static TrackedNode* create(bool* destroyed) {
        auto* node = new TrackedNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }

private:
    bool* destroyed_;
};

// Tests drive the runtime by hand, one fixed step at a time, so results can be stated as frame
// numbers. Unless a test sets another step, a frame is 1/60 s and 30 frames make 0.5 s.
class ActionsTest : public bwtest::RuntimeFixture {
protected:
    void SetUp() override {
        // The base has to be set up first, because scene() is used right after it.
        RuntimeFixture::SetUp();
        node_ = Node::create();
        scene()->addChild(node_);
    }

    // Runs frames until `flag` is set; returns the frame (counted from 1 after the call) in
    // which it was set, or 0.
    int framesUntil(const bool& flag, int limit = 1000) {
        // flag is a reference, so a change made by a callback during the step is seen at once.
        // Counting from 1 leaves 0 free to mean that the limit was reached.
        for (int i = 1; i <= limit; ++i) {
            frames().step();
            if (flag) return i;
        }
        return 0;
    }

    // Not retained here: the scene keeps it alive as its child.
    Node* node_ = nullptr;
};

// ---- the timing rule ----

TEST_F(ActionsTest, SequenceOfMoveDelayAndCallLandsOnItsFrames) {
    int callFrame = 0;
    // Declared outside the loops so that the call action, which captures it by reference, records
    // the number of the frame being run.
    int frame = 0;
    node_->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(100, 0)), Wait::create(0.25f),
                                      Call::create([&] { callFrame = frame; })));
    // 29 frames are 0.483 s of 0.5 s, which puts the node at about 96.7.
    for (frame = 1; frame <= 29; ++frame) frames().step();
    EXPECT_LT(node_->getPositionX(), 100.0f) << "the move is not done after 29 frames";
    EXPECT_GT(node_->getPositionX(), 90.0f);
    frames().step();  // frame 30: 0.5 s
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100.0f);
    for (frame = 31; frame <= 60 && callFrame == 0; ++frame) frames().step();
    EXPECT_EQ(callFrame, 45) << "0.75 s is reached in frame 45";
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, DurationCompletesInTheFirstFrameThatReachesIt) {
    struct Case {
        float duration;
        double step;
        int frame;
    };
    // The expected frame is the duration divided by the step, rounded up: 0.02 s at 1/60 is 1.2
    // steps and ends in frame 2, 0.01 s is 0.6 and ends in frame 1. Where the division comes out
    // even, as with 0.3 s in steps of 0.1, float rounding must not cost an extra frame.
    const Case cases[] = {
        {0.5f, 1.0 / 60, 30},  {1.0f, 1.0 / 60, 60},  {0.1f, 1.0 / 60, 6},
        {0.02f, 1.0 / 60, 2},  {0.01f, 1.0 / 60, 1},  {1.0f, 0.02, 50},
        {0.3f, 0.1, 3},        {2.0f, 1.0 / 30, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.step);
        frames().setStep(c.step);
        bool done = false;
        node_->runAction(Sequence::create(Wait::create(c.duration), Call::create([&] { done = true; })));
        EXPECT_EQ(framesUntil(done), c.frame);
    }
}

TEST_F(ActionsTest, ActionStartedDuringAFrameFirstAdvancesInTheNext) {
    // Started from a scheduled callback in one frame, from a call action in another.
    Node* fromTimer = Node::create();
    Node* fromCall = Node::create();
    scene()->addChild(fromTimer);
    scene()->addChild(fromCall);
    scene()->scheduleOnce([&](float) { fromTimer->runAction(MoveBy::create(1.0f, Vec2(60, 0))); },
                          0.0f, "start");
    // The new action belongs to another node and is added while the runner is stepping this one.
    node_->runAction(Call::create([&] { fromCall->runAction(MoveBy::create(1.0f, Vec2(60, 0))); }));
    frames().step();
    // The action is already registered in frame 1 but has not moved anything; frame 2 then brings
    // 60 / 60 = 1 unit.
    EXPECT_EQ(fromTimer->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(fromTimer->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(fromCall->getPositionX(), 0.0f);
    frames().step();
    EXPECT_NEAR(fromTimer->getPositionX(), 1.0f, 1e-4);
    EXPECT_NEAR(fromCall->getPositionX(), 1.0f, 1e-4);
}

TEST_F(ActionsTest, ZeroAndNegativeDurationsCompleteAtOnce) {
    struct Case {
        const char* name;
        // A function rather than a ready action, so each action is created only when its case runs
        // and need not outlive earlier frames.
        FiniteTimeAction* (*make)();
        uint8_t opacity;
    };
    // Every case starts from opacity 128. The fades must jump to their end value, while the wait
    // and the empty group leave 128 as it is.
    const Case cases[] = {
        {"FadeOut(0)", [] { return static_cast<FiniteTimeAction*>(FadeOut::create(0)); }, 0},
        {"FadeIn(0)", [] { return static_cast<FiniteTimeAction*>(FadeIn::create(0)); }, 255},
        {"FadeTo(-1)", [] { return static_cast<FiniteTimeAction*>(FadeTo::create(-1, 40)); }, 40},
        {"Wait(-2)", [] { return static_cast<FiniteTimeAction*>(Wait::create(-2)); }, 128},
        {"empty Together",
         [] { return static_cast<FiniteTimeAction*>(Together::create(std::vector<FiniteTimeAction*>{})); },
         128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node_->setOpacity(128);
        bool after = false;
        node_->runAction(Sequence::create(c.make(), Call::create([&] { after = true; })));
        // A single step has to apply the end state, run the call after it and finish the whole
        // sequence.
        frames().step();
        EXPECT_EQ(node_->getOpacity(), c.opacity);
        EXPECT_TRUE(after) << "the sequence goes on in the same step";
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ZeroDurationActionRunAloneAppliesItsEndStateOnItsFirstStep) {
    node_->setPosition(10, 10);
    // Here no sequence carries the action to its end; the runner alone must apply the end state
    // and drop it.
    node_->runAction(MoveTo::create(0, Vec2(50, 60)));
    node_->runAction(ScaleTo::create(-1, 3.0f));
    frames().step();
    EXPECT_EQ(node_->getPosition(), Vec2(50, 60));
    EXPECT_FLOAT_EQ(node_->getScale(), 3.0f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// ---- composites ----

TEST_F(ActionsTest, RepeatAndRepeatForeverCallOnTheirFrames) {
    struct Case {
        const char* name;
        bool forever;
        bool callFirst;
        std::vector<int> expected;
    };
    // 0.1 s is 6 frames. With the call first, the wait already uses frame 1's time and so ends in
    // frame 6, and the next round's call runs in that same frame. That is why the first gap is 5
    // frames and the later ones 6.
    const Case cases[] = {
        // wait 0.1 then call, three times
        {"Repeat(wait, call) x3", false, false, {6, 12, 18}},
        // call then wait 0.1, for ever: the first call runs at once
        {"RepeatForever(call, wait)", true, true, {1, 6, 12, 18, 24}},
        {"RepeatForever(wait, call)", true, false, {6, 12, 18, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> calls;
        int frame = 0;
        FiniteTimeAction* call = Call::create([&] { calls.push_back(frame); });
        FiniteTimeAction* wait = Wait::create(0.1f);
        FiniteTimeAction* body = c.callFirst ? Sequence::create(call, wait) : Sequence::create(wait, call);
        Action* action = c.forever ? static_cast<Action*>(RepeatForever::create(body))
                                   : static_cast<Action*>(Repeat::create(body, 3));
        node_->runAction(action);
        // 26 frames go past the third call in frame 18, which shows that Repeat ends, and stop
        // short of a fifth regular call in frame 30.
        for (frame = 1; frame <= 26; ++frame) frames().step();
        EXPECT_EQ(calls, c.expected);
        // The endless actions hold references to calls and frame, which die with this loop pass,
        // so they must be stopped here.
        node_->stopAllActions();
    }
}

TEST_F(ActionsTest, TogetherLastsAsLongAsItsLongestMember) {
    bool done = false;
    node_->runAction(Sequence::create(
        Together::create(MoveBy::create(0.5f, Vec2(30, 0)), ScaleTo::create(1.0f, 2.0f),
                         FadeOut::create(0)),
        Call::create([&] { done = true; })));
    // After 0.5 s the move and the instant fade are complete, but the scaling is only halfway. The
    // call has to wait for the scaling, until frame 60.
    frames().runFrames(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30.0f);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_LT(node_->getScale(), 2.0f);
    EXPECT_FALSE(done);
    frames().runFrames(30);
    EXPECT_FLOAT_EQ(node_->getScale(), 2.0f);
    EXPECT_TRUE(done);
}

TEST_F(ActionsTest, RelativeMovesStackWithOtherMoves) {
    node_->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node_->runAction(MoveBy::create(1.0f, Vec2(0, 120)));
    frames().runFrames(30);
    // MoveBy adds its share to the current position each frame. If it wrote start plus progress,
    // this shift would be lost; instead the node ends at 60 + 1000.
    node_->setPositionX(node_->getPositionX() + 1000);  // moved by someone else meanwhile
    frames().runFrames(30);
    EXPECT_NEAR(node_->getPositionX(), 1060.0f, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 120.0f, 1e-3);
}

TEST_F(ActionsTest, TargetedActionMovesTheOtherNodeAndEasedActionsEndExactly) {
    Node* other = Node::create();
    scene()->addChild(other);
    // Runs on node_ but moves other, while node_ is moved by its own action at the same time.
    node_->runAction(TargetedAction::create(other, MoveTo::create(0.5f, Vec2(10, 20))));
    node_->runAction(EaseBackIn::create(MoveTo::create(0.5f, Vec2(300, 0))));
    // 11160 is 31 full turns. The rotation must end at 11205 and not be reduced to 45.
    other->runAction(EaseExponentialOut::create(RotateTo::create(0.5f, 11160 + 45)));
    frames().runFrames(3);
    EXPECT_LT(node_->getPositionX(), 0.0f) << "back-in pulls back first";
    frames().runFrames(27);
    EXPECT_EQ(other->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(node_->getPositionX(), 300.0f);
    // The usual exponential-out curve, 1 - 2^(-10t), gives only about 0.999 at t = 1, which would
    // leave the node near 11194. The end value has to be reached exactly.
    EXPECT_FLOAT_EQ(other->getRotation(), 11205.0f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 0.0f);
}

// ---- re-entrancy ----

TEST_F(ActionsTest, CallThatStopsItsOwnNodesActionsAndStartsNewOnes) {
    // The loading-screen pattern: a tick inside a repeat stops everything on its node.
    int ticks = 0, replacementTicks = 0;
    node_->runAction(RepeatForever::create(Sequence::create(
        Call::create([&] {
            if (++ticks < 3) return;
            // This stops the very action whose callback is running. The closure is used again on
            // the next line, so the runner must keep it alive until the call returns.
            node_->stopAllActions();
            node_->runAction(RepeatForever::create(
                Sequence::create(Call::create([&] { ++replacementTicks; }), Wait::create(0.1f))));
        }),
        Wait::create(0.1f))));
    // A second target shows that the stop does not make the runner skip or repeat a frame for
    // other nodes.
    Node* bystander = Node::create();
    scene()->addChild(bystander);
    bystander->runAction(MoveBy::create(1.0f, Vec2(60, 0)));

    frames().runFrames(12);  // ticks in frames 1, 6 and 12
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(replacementTicks, 0) << "the new action first runs in the next frame";
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // These are frames 13 to 72: one replacement tick in frame 13, then ten more, every sixth
    // frame from 18 to 72.
    frames().runFrames(60);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(replacementTicks, 11);  // frames 13, 18, 24, ..., 72
    EXPECT_FLOAT_EQ(bystander->getPositionX(), 60.0f);
}

TEST_F(ActionsTest, CallThatRemovesItsNodeEndsTheSequence) {
    struct Case {
        const char* name;
        bool removeSelfAction;
    };
    for (const Case& c : {Case{"Call removing the node", false}, Case{"RemoveSelf", true}}) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        bool after = false;
        // After addChild only the scene keeps this node for good, so removing it from its parent
        // leads to its destruction.
        TrackedNode* victim = TrackedNode::create(&destroyed);
        scene()->addChild(victim);
        FiniteTimeAction* removal = c.removeSelfAction
                                        ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                        : Call::create([victim] { victim->removeFromParent(); });
        // 0.05 s is 3 frames. The last call takes no time and would normally run in the same step
        // as the removal, so it shows whether the sequence goes on after its node is gone.
        victim->runAction(Sequence::create(Wait::create(0.05f), removal, Call::create([&] { after = true; })));
        // A second, endless action on the same node must neither keep it alive nor be stepped
        // after the removal.
        victim->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        frames().runFrames(3);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(after);
        // A few more frames would reveal a call that was only delayed.
        frames().runFrames(3);
        EXPECT_FALSE(after);
    }
}

TEST_F(ActionsTest, StoppingEarlyRunsStopOnceAndBlinkRestoresVisibility) {
    node_->setVisible(true);
    Action* blink = node_->runAction(Blink::create(0.5f, 3));
    int visibleFrames = 0;
    // 10 of the 30 frames a full blink takes, so the stop below comes in the middle of it, when
    // the node may be hidden.
    for (int i = 0; i < 10; ++i) {
        frames().step();
        if (node_->isVisible()) ++visibleFrames;
    }
    EXPECT_LT(visibleFrames, 10) << "it blinked";
    // Stopping must make the node visible again whatever phase the blink is in.
    node_->stopAction(blink);
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TagsFindAndStopOneActionOrAll) {
    Action* a = MoveBy::create(1.0f, Vec2(10, 0));
    a->setTag(8);
    Action* b = RotateBy::create(1.0f, 90);
    b->setTag(9);
    Action* c = ScaleTo::create(1.0f, 2.0f);
    c->setTag(9);
    node_->runAction(a);
    node_->runAction(b);
    node_->runAction(c);
    EXPECT_EQ(node_->getActionByTag(8), a);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    // Stops only the first match. b was added before c with the same tag, so c remains and is what
    // the next lookup finds.
    node_->stopActionByTag(9);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node_->getActionByTag(9), c);
    // Unlike the call above, this takes every match, leaving only the action with tag 8.
    node_->stopAllActionsByTag(9);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAction(a);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsRunOnTheNotificationNode) {
    Node* notification = Node::create();
    runtime().setNotificationNode(notification);
    // This node is not part of the scene tree, so the test enters it by hand, and leaves it again
    // at the end.
    notification->onEnter();
    notification->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    frames().runFrames(30);
    EXPECT_FLOAT_EQ(notification->getPositionY(), 30.0f);
    notification->onExit();
}

// ---- pause and resume ----

TEST_F(ActionsTest, PausedTargetFreezesAndResumesExactlyWhereItWas) {
    node_->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames().runFrames(10);
    node_->pause();
    // A copy, so it keeps the value while the node goes on.
    const Vec2 frozen = node_->getPosition();
    EXPECT_NEAR(frozen.x, 10.0f, 1e-3);
    frames().runFrames(25);
    EXPECT_EQ(node_->getPosition(), frozen);
    node_->resume();
    // 10 frames before the pause and 20 after it make 30. The 25 paused frames must not count, or
    // the node would already stand at 55.
    frames().runFrames(20);
    EXPECT_NEAR(node_->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames().runFrames(30);  // 60 running frames in all
    EXPECT_FLOAT_EQ(node_->getPositionX(), 60.0f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, PausingATreeFreezesEveryNodeAndResumesThemInStep) {
    // The way a battle holds: every node of the subtree is paused, then resumed.
    std::function<void(Node*, bool)> walk = [&walk](Node* n, bool pause) {
        pause ? n->pause() : n->resume();
        for (Node* child : n->getChildren()) walk(child, pause);
    };
    Node* child = Node::create();
    Node* grandchild = Node::create();
    node_->addChild(child);
    child->addChild(grandchild);
    int ticks = 0;
    // The timer is included because a pause has to hold scheduled callbacks as well as actions. At
    // 0.1 s it ticks every 6 frames: 5 times in 30 frames, 10 times in 60.
    grandchild->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    child->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    grandchild->runAction(RotateBy::create(1.0f, 60));
    frames().runFrames(30);
    walk(node_, true);
    // Longer than the whole one-second move, so a node missed by the walk would be at its end
    // already.
    frames().runFrames(100);
    EXPECT_EQ(ticks, 5);
    EXPECT_NEAR(child->getPositionX(), 30.0f, 1e-3);
    EXPECT_NEAR(grandchild->getRotation(), 30.0f, 1e-3);
    walk(node_, false);
    frames().runFrames(30);
    EXPECT_EQ(ticks, 10);
    EXPECT_FLOAT_EQ(child->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(grandchild->getRotation(), 60.0f);
}

TEST_F(ActionsTest, ActionAddedToAPausedTargetStartsPaused) {
    node_->pause();
    node_->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // 40 frames exceed the 30 the move needs, so an action that ignored the pause would have
    // finished.
    frames().runFrames(40);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0.0f);
    node_->resume();
    frames().runFrames(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30.0f);
}

TEST_F(ActionsTest, PauseFlagDiesWithTheNode) {
    ActionRunner* runner = runtime().getActionRunner();
    Node* doomed = Node::create();
    doomed->retain();
    doomed->pause();
    // Kept only as a key for the lookup; it must not be dereferenced once the node is gone.
    const Node* address = doomed;
    ASSERT_TRUE(runner->isTargetPaused(address));
    doomed->release();
    // release() gives up the test's own reference. The autoreleased one from create() goes when
    // the frame ends, and only then does the node die.
    frames().step();
    EXPECT_FALSE(runner->isTargetPaused(address)) << "a later node at this address would start frozen";
}

TEST_F(ActionsTest, RemovalWithoutCleanupKeepsActionsAndWithCleanupStopsThem) {
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    // Without this reference, removal from the scene would destroy the node before it can be
    // examined.
    kept->retain();
    scene()->addChild(kept);
    scene()->addChild(cleaned);
    kept->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    cleaned->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames().runFrames(30);
    // Passing false leaves the action registered, and it goes on running although the node is no
    // longer in the scene.
    kept->removeFromParentAndCleanup(false);
    cleaned->retain();
    cleaned->removeFromParent();
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    // The kept node completes its 60 frames, while the cleaned one stays where frame 30 left it.
    frames().runFrames(30);
    EXPECT_FLOAT_EQ(kept->getPositionX(), 60.0f);
    EXPECT_NEAR(cleaned->getPositionX(), 30.0f, 1e-3);
    kept->release();
    cleaned->release();
}

}  // namespace
