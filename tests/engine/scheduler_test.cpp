// The scheduler under the runtime: interval, repeat and delay counts, the time handed to
// interval callbacks, non-node targets, next-frame deferral, changes made from inside
// callbacks, order, and pause of a target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sched/Actions.h"
#include "engine/sched/Scheduler.h"
#include "engine/scene/Node.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// A reference-counted object that is not a node.
class Dispatcher : public Ref {
public:
    int runs = 0;
};

class SchedulerTest : public bwtest::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The fixture keeps a plain pointer. The scene's reference keeps the node alive after the
        // pool has let it go.
        node_ = Node::create();
        scene()->addChild(node_);
    }

    // Frames (numbered from 1 after this call) in which `calls` grew, over `count` frames.
    std::vector<int> framesOfCalls(const int& calls, int count) {
        // The counter is taken by reference because the callbacks raise it while the frames run. A
        // frame is listed once per call, so two calls in one frame would list it twice.
        std::vector<int> out;
        for (int frame = 1; frame <= count; ++frame) {
            const int before = calls;
            frames().step();
            for (int i = before; i < calls; ++i) out.push_back(frame);
        }
        return out;
    }

    Scheduler& scheduler() { return *runtime().getScheduler(); }

    Node* node_ = nullptr;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayGiveTheirCallFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    // Repeat counts the calls after the first, so 2 means three calls. Without a delay the first
    // call comes after one interval: 0.1 s is frame 6. With a delay it comes when the delay ends,
    // without a further interval: 1 s is frame 60, then every 120 frames. Negative times act as
    // zero.
    const Case cases[] = {
        {"every 0.1 s, 2 more times", 0.1f, 2, 0, 30, {6, 12, 18}},
        {"spawn row: delay 1, span 2, cnt 3", 2.0f, 2, 1.0f, 400, {60, 180, 300}},
        {"every frame, 3 more times", 0, 3, 0, 10, {1, 2, 3, 4}},
        {"every 0.5 s after 0.25 s, for ever", 0.5f, Node::kRepeatForever, 0.25f, 120, {15, 45, 75, 105}},
        {"once, no delay", 0, 0, 0, 10, {1}},
        {"once after 0.5 s", 0, 0, 0.5f, 60, {30}},
        {"negative delay and interval", -1.0f, 1, -1.0f, 10, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        node_->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "timer");
        EXPECT_EQ(framesOfCalls(calls, c.frames), c.expected);
        // The callback refers to this round's counter, so the timer must be gone before the
        // counter is. It also frees the key for the next case.
        node_->unschedule("timer");
    }
}

TEST_F(SchedulerTest, IntervalCallbackGetsAtLeastTheIntervalSoTruncationNeverStalls) {
    // The last step falls a hair short of the interval after ten frames: that counts as
    // reached, and the callback must still see a whole interval.
    for (double step : {1.0 / 60, 0.02, 0.1, 1.0 / 30, 0.05, 0.09999995}) {
        SCOPED_TRACE(step);
        frames().setStep(step);
        std::vector<float> elapsed;
        // With a step of 0.09999995, ten frames add up to 0.9999995. Handed over as it is, that
        // would truncate to 0, and a countdown in whole seconds would miss a tick.
        node_->schedule([&](float dt) { elapsed.push_back(dt); }, 1.0f, "countdown");
        frames().runFor(5.0);
        node_->unschedule("countdown");
        ASSERT_EQ(elapsed.size(), 5u);
        for (float dt : elapsed) {
            EXPECT_GE(dt, 1.0f);
            EXPECT_EQ(static_cast<int>(dt), 1);
        }
    }
}

TEST_F(SchedulerTest, PerFrameUpdateGetsTheFrameTime) {
    std::vector<float> dts;
    Node* updater = Node::create();
    scene()->addChild(updater);
    runtime().getScheduler()->scheduleUpdate(updater, [&](float dt) { dts.push_back(dt); }, false);
    frames().runFrames(3);
    runtime().getScheduler()->unscheduleUpdate(updater);
    // These frames would add three more entries if the update were still scheduled.
    frames().runFrames(3);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
}

TEST_F(SchedulerTest, NonNodeTargetsRunUntilUnscheduled) {
    // The dispatcher is not autoreleased, so the test owns it until the release at the end and
    // unschedules its timer before that.
    auto* dispatcher = new Dispatcher();
    int everyTenth = 0;
    scheduler().schedule(
        [&](float) {
            if (++dispatcher->runs % 10 == 0) ++everyTenth;
        },
        dispatcher, "loop", 0.1f, Scheduler::kRepeatForever, 0.0f, false);
    EXPECT_TRUE(scheduler().isScheduled("loop", dispatcher));
    frames().runFor(3.0);
    // 0.1 s is 6 frames, so the 180 frames of 3 s give 30 calls.
    EXPECT_EQ(dispatcher->runs, 30);
    EXPECT_EQ(everyTenth, 3) << "once per second of running time";
    scheduler().unschedule("loop", dispatcher);
    EXPECT_FALSE(scheduler().isScheduled("loop", dispatcher));
    // One more second would add ten calls if the timer were still there.
    frames().runFor(1.0);
    EXPECT_EQ(dispatcher->runs, 30);
    dispatcher->release();
}

TEST_F(SchedulerTest, ScheduleOnceWithNoDelayFiresOnTheNextFrameOnly) {
    std::vector<std::string> log;
    int frame = 0;
    node_->scheduleOnce(
        [&](float) {
            log.push_back("next frame @" + std::to_string(frame));
            node_->scheduleOnce([&](float) { log.push_back("frame after @" + std::to_string(frame)); },
                                0.0f, "second");
        },
        0.0f, "first");
    for (frame = 1; frame <= 5; ++frame) frames().step();
    // The second timer is added while the first is firing, yet it waits for the next frame,
    // although its delay is zero. Neither fires again in frames 3 to 5, and their keys are free
    // afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"next frame @1", "frame after @2"}));
    EXPECT_FALSE(node_->isScheduled("first"));
    EXPECT_FALSE(node_->isScheduled("second"));
}

TEST_F(SchedulerTest, CallbacksRunInSchedulingOrder) {
    std::vector<std::string> order;
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    b->schedule([&](float) { order.push_back("b timer"); }, "t");
    scheduler().scheduleUpdate(a, [&](float) { order.push_back("a update"); }, false);
    a->schedule([&](float) { order.push_back("a timer"); }, "t");
    frames().step();
    // Updates and timers share a single order across targets: updates do not go ahead of timers,
    // and one target's callbacks are not grouped together.
    EXPECT_EQ(order, (std::vector<std::string>{"b timer", "a update", "a timer"}));
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallback) {
    int self = 0, later = 0, sibling = 0, resched = 0;
    Node* other = Node::create();
    scene()->addChild(other);
    // Unschedules itself after its first call.
    node_->schedule([&](float) { ++self; node_->unschedule("self"); }, "self");
    // Unschedules a timer of another target that would run later in the same frame.
    node_->schedule([&](float) { other->unschedule("later"); }, 0.05f, "killer");
    other->schedule([&](float) { ++later; }, "later");
    // Unschedules every timer of its own target, itself included.
    other->schedule([&](float) { ++sibling; other->unscheduleAllCallbacks(); }, 0.1f, "all");
    // Re-schedules its own key with a longer interval.
    node_->schedule(
        [&](float) {
            if (++resched == 1)
                node_->schedule([&](float) { ++resched; }, 0.5f, "resched");
        },
        0.0f, "resched");
    // At 1/60 s the killer first fires in frame 3 and the unschedule-all timer in frame 6. The
    // replaced timer runs in frame 1, starts counting in frame 2 and runs again in frame 31. Its
    // next call would be in frame 61, just past the end.
    frames().runFrames(60);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(later, 2) << "ran in frames 1 and 2, then the frame-3 killer came first";
    EXPECT_EQ(sibling, 1) << "its unschedule-all took itself away too";
    EXPECT_EQ(resched, 2) << "first call at once, then after the new 0.5 s interval";
}

TEST_F(SchedulerTest, TargetRemovedAndDestroyedInsideItsOwnCallback) {
    Node* doomed = Node::create();
    scene()->addChild(doomed);
    int before = 0, after = 0, bystander = 0;
    // This fires in frame 3, when the pool has long let go of the node, so the removal drops the
    // parent's reference. The second counter shows that the callback still runs to its end after
    // that.
    doomed->schedule([&](float) { ++before; doomed->removeFromParent(); ++after; }, 0.05f, "die");
    doomed->schedule([&](float) { ADD_FAILURE() << "cleaned up with its node"; }, 0.1f, "never");
    node_->schedule([&](float) { ++bystander; }, "tick");
    frames().runFrames(10);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // The removal in the middle of a frame must not make the scheduler skip another target's
    // timer, not even in frame 3.
    EXPECT_EQ(bystander, 10);
}

TEST_F(SchedulerTest, PausedTargetFreezesItsTimersAndNewTimersStartPaused) {
    std::vector<int> calls;
    int frame = 0;
    node_->schedule([&](float dt) { calls.push_back(frame); EXPECT_GE(dt, 1.0f); }, 1.0f, "second");
    for (frame = 1; frame <= 30; ++frame) frames().step();
    node_->pause();
    int pausedCalls = 0;
    node_->schedule([&](float) { ++pausedCalls; }, "added while paused");
    node_->scheduleUpdate();
    // The frame number carries on from the loop before, so all three loops share one numbering: 30
    // frames running, 60 paused and 110 resumed.
    for (; frame <= 90; ++frame) frames().step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(pausedCalls, 0);
    node_->resume();
    for (; frame <= 200; ++frame) frames().step();
    // 0.5 s before the pause, 0.5 s after it completes the first second.
    EXPECT_EQ(calls, (std::vector<int>{120, 180}));
    // Added during the pause, this timer first runs in frame 91 and then in each frame up to 200.
    EXPECT_EQ(pausedCalls, 110);
}

TEST_F(SchedulerTest, ReschedulingAKeyRestartsItWithTheNewSettings) {
    int calls = 0;
    node_->schedule([&](float) { ++calls; }, 1.0f, "key");
    frames().runFrames(50);
    // The 50 frames already counted under the old timer are thrown away and the new 0.5 s starts
    // from zero, so 29 frames are not enough and the 30th fires. Adding 100 tells the new callback
    // from the old one.
    node_->schedule([&](float) { calls += 100; }, 0.5f, "key");
    frames().runFrames(29);
    EXPECT_EQ(calls, 0);
    frames().step();
    EXPECT_EQ(calls, 100);
}

TEST_F(SchedulerTest, TimeScaleSpeedsTimersAndActionsAlike) {
    scheduler().setTimeScale(2.0f);
    int timer = 0;
    bool actionDone = false;
    node_->scheduleOnce([&](float) { ++timer; }, 0.5f, "half");
    node_->runAction(Sequence::create(Wait::create(0.5f), Call::create([&] { actionDone = true; })));
    // At double speed each frame counts 1/30 s, so 0.5 s takes 15 frames. After 14 only about
    // 0.467 s have passed.
    frames().runFrames(14);
    EXPECT_EQ(timer, 0);
    EXPECT_FALSE(actionDone);
    frames().step();
    EXPECT_EQ(timer, 1);
    EXPECT_TRUE(actionDone);
}

}  // namespace
