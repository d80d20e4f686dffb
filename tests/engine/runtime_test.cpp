// The runtime: the order of one frame, the deferred scene stack, the notification node,
// pause/resume and stop/start with the dt reset, the two task queues (also fed from other
// threads), autorelease lifetime, the view mapping, tear-down and the frame runner.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Actions.h"
#include "engine/sched/Scheduler.h"
#include "support/RecordingRenderer.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// A scene that notes enter, exit, clean-up, drawing and destruction.
class LoggingScene : public Scene {
public:
    LoggingScene(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    // The single reference from new goes to the autorelease pool, so the caller owns nothing. A
    // scene that no one else retains by then is destroyed when the pool drains at the end of the
    // next frame.
    static LoggingScene* create(Log* log, const std::string& name) {
        auto* scene = new LoggingScene(log, name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Destructors write to the log as well, so the log must outlive every object that was given a
    // pointer to it.
    ~LoggingScene() override { log_->push_back(name_ + " destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + " enter");
        // The hook runs after the entry is logged, so anything it creates or pushes shows up later
        // in the log than the scene's own enter.
        if (onEnterHook) onEnterHook();
    }
    // The entry goes in before the base class runs, the mirror image of onEnter, so it marks the
    // start of the exit and not its end.
    void onExit() override {
        log_->push_back(name_ + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + " cleanup");
        Scene::cleanup();
    }
    void draw(Renderer&, const Affine&) override { log_->push_back("draw " + name_); }
    std::function<void()> onEnterHook;

private:
    Log* log_;
    std::string name_;
};

// A node that notes only drawing and destruction. Its enter, exit and clean-up leave no entry, so
// they are absent from the expected logs.
class LoggingNode : public Node {
public:
    LoggingNode(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    static LoggingNode* create(Log* log, const std::string& name) {
        auto* node = new LoggingNode(log, name);
        node->init();
        node->autorelease();
        return node;
    }
    ~LoggingNode() override { log_->push_back(name_ + " destroyed"); }
    void draw(Renderer&, const Affine&) override { log_->push_back("draw " + name_); }

private:
    Log* log_;
    std::string name_;
};

// Notes where a frame's drawing begins and ends, counts the frames begun and keeps the last clear
// colour. Tests that care only whether a frame was drawn read the counter instead of the log.
class LoggingRenderer : public bwtest::RecordingRenderer {
public:
    explicit LoggingRenderer(Log* log) : log_(log) {}
    void beginFrame(const Color4B& clear) override {
        log_->push_back("begin");
        clear_ = clear;
        ++frames;
    }
    void endFrame() override { log_->push_back("end"); }
    int frames = 0;
    Color4B clear_;

private:
    Log* log_;
};

// Turns its own destruction into a callback. Autoreleased with no other owner, it shows the exact
// moment at which the pool drains.
class Released : public Ref {
public:
    explicit Released(std::function<void()> onRelease) : onRelease_(std::move(onRelease)) {}
    ~Released() override { onRelease_(); }

private:
    std::function<void()> onRelease_;
};

// Adds nothing to View but a public default constructor, so that a test can create one with new.
class TestView : public View {
public:
    TestView() = default;
};

class RuntimeTest : public bwtest::RuntimeFixture {
protected:
    // Renderers are local variables of the test bodies and are already gone when this runs. The
    // runtime's pointer is cleared first, so the base tear-down cannot reach a dead renderer.
    void TearDown() override {
        runtime().setRenderer(nullptr);
        RuntimeFixture::TearDown();
    }
    Log log_;
};

// ---- one frame ----

TEST_F(RuntimeTest, OneFrameRunsItsStepsInTheFixedOrder) {
    LoggingRenderer renderer(&log_);
    runtime().setRenderer(&renderer);
    LoggingScene* next = LoggingScene::create(&log_, "B");
    Node* notification = LoggingNode::create(&log_, "notification");
    runtime().setNotificationNode(notification);
    // The test enters the notification node by hand and balances that with the onExit call at its
    // end.
    notification->onEnter();

    runtime().getHostCallQueue().post([this] { log_.push_back("host call"); });
    runtime().getGameThreadQueue().post([this] { log_.push_back("game-thread task"); });
    runtime().pushScene(next);
    // The timer and the action are attached while B is still waiting on the stack. Both run in the
    // very frame in which B enters, which shows that the scene switch comes before the scheduler
    // and the actions.
    next->schedule([this](float) { log_.push_back("timer"); }, "t");
    next->runAction(Call::create([this] { log_.push_back("action"); }));
    runtime().setAfterFrameHook([this](uint64_t) { log_.push_back("after frame"); });
    (new Released([this] { log_.push_back("release pool"); }))->autorelease();

    frames().step();
    // The scene that B covers is a plain one, so its exit leaves no entry. The pool drains last,
    // after the hook, so an autoreleased object can still be used anywhere in its frame.
    EXPECT_EQ(log_, (Log{"host call", "game-thread task", "B enter", "timer", "action", "begin", "draw B",
                         "draw notification", "end", "after frame", "release pool"}));
    // No clear colour was set, so this is the default, opaque black.
    EXPECT_EQ(renderer.clear_, (Color4B{0, 0, 0, 255}));
    runtime().setAfterFrameHook(nullptr);
    notification->onExit();
}

// Three frames, one condition changed at a time: no renderer, a renderer with drawing off, then
// both in place. Only the third reaches beginFrame.
TEST_F(RuntimeTest, DrawingOnlyWhenARendererIsSetAndDrawingIsEnabled) {
    LoggingRenderer renderer(&log_);
    frames().step();
    runtime().setRenderer(&renderer);
    runtime().setDrawEnabled(false);
    frames().step();
    EXPECT_EQ(renderer.frames, 0);
    runtime().setDrawEnabled(true);
    frames().step();
    EXPECT_EQ(renderer.frames, 1);
}

TEST_F(RuntimeTest, PhysicsStepsAfterTheActionsAndNotWhilePaused) {
    Scene* world = Scene::createWithPhysics();
    runtime().runWithScene(world);
    // This frame makes the deferred scene change happen, so the ball is added to a world that is
    // already running.
    frames().step();
    Node* ball = Node::create();
    ball->setPhysicsBody(PhysicsBody::createCircle(5));
    ball->getPhysicsBody()->setVelocity(Vec2(60, 0));
    world->addChild(ball);
    // A move of zero duration is finished by its first update, so it puts the ball at 100 within
    // the next frame. If physics stepped first, the action would overwrite its 1 unit of movement
    // and x would end at 100 instead of 101.
    ball->runAction(MoveTo::create(0, Vec2(100, 0)));
    frames().step();
    // The action placed it first, then the step moved it by 60 × 1/60.
    EXPECT_NEAR(ball->getPositionX(), 101.0f, 1e-3);
    runtime().pause();
    // Five frames that were not paused would carry the ball on to 106.
    frames().runFrames(5);
    EXPECT_NEAR(ball->getPositionX(), 101.0f, 1e-3);
}

TEST_F(RuntimeTest, FrameNumbersAndTotalTimeSumInDouble) {
    std::vector<uint64_t> numbers;
    runtime().setAfterFrameHook([&](uint64_t n) { numbers.push_back(n); });
    const uint64_t before = runtime().getFrameCount();
    const double t0 = runtime().getTotalTime();
    frames().runFrames(600);
    EXPECT_EQ(runtime().getFrameCount(), before + 600);
    // 600 steps of 1/60 s make 10 s. Neighbouring float values near 10 are about 1e-6 apart, so a
    // float sum could not be relied on to meet this tolerance.
    EXPECT_NEAR(runtime().getTotalTime() - t0, 10.0, 1e-12);
    ASSERT_EQ(numbers.size(), 600u);
    // The frame count has already gone up when the hook runs, so the first frame reports before +
    // 1 and the last one equals getFrameCount.
    EXPECT_EQ(numbers.front(), before + 1);
    EXPECT_EQ(numbers.back(), before + 600);
    // The hook holds a reference to the local vector and has to be removed before the vector goes
    // out of scope.
    runtime().setAfterFrameHook(nullptr);
}

TEST_F(RuntimeTest, TimersAndActionsSumTheSameTimeAsTheRuntimeOverAnHour) {
    // An hour of 1/60 s frames: in float the sums would drift by about 0.2 ms.
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, "every frame");
    // A delay of 1e6 s is far longer than the simulated hour, so this timer and the equally long
    // wait below are still counting at the end and their elapsed time can be compared.
    node->scheduleOnce([](float) {}, 1e6f, "far off");
    Sequence* walk = Sequence::create(MoveBy::create(1.0f, Vec2(10, 0)),
                                      MoveBy::create(1.0f, Vec2(-10, 0)));
    RepeatForever* patrol = RepeatForever::create(walk);
    Wait* wait = Wait::create(1e6f);
    node->runAction(patrol);
    node->runAction(wait);
    const double t0 = runtime().getTotalTime();
    // 3600 s at 60 frames a second.
    const int steps = 216000;
    frames().runFrames(steps);
    ASSERT_EQ(calls, steps);
    const double total = runtime().getTotalTime() - t0;
    EXPECT_NEAR(total, 3600.0, 1e-6);
    Scheduler& scheduler = *runtime().getScheduler();
    // For a repeating timer the elapsed time is the whole running time and does not start again at
    // each call. The timers and actions are held to the runtime's own total within 1e-9, tighter
    // than the 1e-6 allowed between that total and the ideal 3600.
    EXPECT_NEAR(scheduler.getElapsed("every frame", node), total, 1e-9);
    EXPECT_NEAR(scheduler.getElapsed("far off", node), total, 1e-9);
    EXPECT_NEAR(patrol->getElapsed(), total, 1e-9);
    EXPECT_NEAR(wait->getElapsed(), total, 1e-9);
    // The patrol is back where it started after every 2 s.
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3);
    // An unknown key gives -1, which cannot be mistaken for a timer that has just started at 0.
    EXPECT_EQ(scheduler.getElapsed("never scheduled", node), -1.0);
}

// ---- scenes ----

TEST_F(RuntimeTest, SceneChangesTakeEffectOnTheNextFrame) {
    LoggingScene* a = LoggingScene::create(&log_, "A");
    Scene* first = runtime().getRunningScene();
    runtime().runWithScene(a);
    // The request is only recorded here. The old scene stays the running one until the next frame
    // makes the switch.
    EXPECT_EQ(runtime().getRunningScene(), first);
    frames().step();
    EXPECT_EQ(runtime().getRunningScene(), a);
    // The count stays at one because the scene that was running has been replaced, not covered.
    EXPECT_EQ(runtime().getSceneCount(), 1u);
    EXPECT_EQ(log_, (Log{"A enter"}));

    log_.clear();
    LoggingScene* b = LoggingScene::create(&log_, "B");
    runtime().pushScene(b);
    EXPECT_EQ(runtime().getRunningScene(), a);
    frames().step();
    // A covered scene exits but is not cleaned up, since it stays on the stack and will enter
    // again. The missing "A cleanup" is part of the check.
    EXPECT_EQ(log_, (Log{"A exit", "B enter"}));
    EXPECT_EQ(runtime().getSceneCount(), 2u);
    EXPECT_FALSE(a->isRunning());

    log_.clear();
    runtime().popScene();
    EXPECT_EQ(runtime().getRunningScene(), b);
    frames().step();
    // A popped scene does get its clean-up. It is destroyed only after the scene below has
    // entered, so it still exists throughout the switch.
    EXPECT_EQ(log_, (Log{"B exit", "B cleanup", "A enter", "B destroyed"}));
    EXPECT_EQ(runtime().getRunningScene(), a);
    EXPECT_EQ(runtime().getSceneCount(), 1u);
}

TEST_F(RuntimeTest, PushFromAnEnterHandlerWaitsForTheFrameAfter) {
    // The navigator's base scene builds the next screen whenever it comes back to the front.
    LoggingScene* base = LoggingScene::create(&log_, "base");
    int screens = 0;
    base->onEnterHook = [&] {
        // This push is made while the runtime is in the middle of a scene switch. It must wait for
        // the following frame instead of being taken into the current one.
        runtime().pushScene(LoggingScene::create(&log_, "screen" + std::to_string(++screens)));
    };
    runtime().runWithScene(base);
    frames().step();
    EXPECT_EQ(log_, (Log{"base enter"}));
    frames().step();
    EXPECT_EQ(log_, (Log{"base enter", "base exit", "screen1 enter"}));

    log_.clear();
    runtime().popScene();
    // The first frame removes screen1 and enters base, whose hook asks for screen2. The second
    // frame then enters screen2.
    frames().runFrames(2);
    EXPECT_EQ(log_, (Log{"screen1 exit", "screen1 cleanup", "base enter", "screen1 destroyed", "base exit",
                         "screen2 enter"}));
    EXPECT_EQ(runtime().getSceneCount(), 2u) << "never more than one screen above the base";
}

TEST_F(RuntimeTest, SeveralChangesBeforeAFrameCollapseIntoOne) {
    LoggingScene* a = LoggingScene::create(&log_, "A");
    runtime().runWithScene(a);
    frames().step();
    log_.clear();
    runtime().pushScene(LoggingScene::create(&log_, "B"));
    runtime().pushScene(LoggingScene::create(&log_, "C"));
    frames().step();
    // B was covered by C before any frame ran, so it sits on the stack between A and C without
    // ever having entered.
    EXPECT_EQ(log_, (Log{"A exit", "C enter"}));

    log_.clear();
    runtime().popScene();
    runtime().popScene();
    runtime().pushScene(LoggingScene::create(&log_, "D"));
    frames().step();
    // Only the scene that was really running gets an exit. B is cleaned up without one, and only
    // after D has entered. The stack is now A and D.
    EXPECT_EQ(log_, (Log{"C exit", "C cleanup", "D enter", "B cleanup", "C destroyed", "B destroyed"}));

    log_.clear();
    runtime().pushScene(LoggingScene::create(&log_, "E"));
    runtime().popScene();
    frames().step();
    // The top of the stack is D both before and after, so D neither exits nor enters again. E is
    // cleaned up although it never entered.
    EXPECT_EQ(log_, (Log{"E cleanup", "E destroyed"})) << "pushed and popped before it ever ran";
}

TEST_F(RuntimeTest, RunningASceneWhileOneRunsReplacesTheTop) {
    LoggingScene* a = LoggingScene::create(&log_, "A");
    runtime().runWithScene(a);
    frames().step();
    log_.clear();
    runtime().runWithScene(LoggingScene::create(&log_, "B"));
    frames().step();
    // Unlike a push, this cleans A up and frees it, and the stack keeps its height of one.
    EXPECT_EQ(log_, (Log{"A exit", "A cleanup", "B enter", "A destroyed"}));
    EXPECT_EQ(runtime().getSceneCount(), 1u);
}

TEST_F(RuntimeTest, PoppingTheLastSceneEndsTheLoop) {
    runtime().popScene();
    // Popping the last scene is deferred like any other change, so the end is requested only once
    // a frame has processed it.
    EXPECT_FALSE(runtime().isEndRequested());
    // The runner returns the number of frames it ran. It gives up after the first of the ten
    // because the runtime then asks to end.
    EXPECT_EQ(frames().runFrames(10), 1);
    EXPECT_TRUE(runtime().isEndRequested());
    EXPECT_EQ(runtime().getRunningScene(), nullptr);
}

TEST_F(RuntimeTest, NotificationNodeIsTheLastRoot) {
    Node* notification = Node::create();
    runtime().setNotificationNode(notification);
    // The running scene comes first and the notification node last, the order in which the two are
    // drawn.
    EXPECT_EQ(runtime().getRoots(), (std::vector<Node*>{scene(), notification}));
    runtime().setNotificationNode(nullptr);
    EXPECT_EQ(runtime().getRoots(), (std::vector<Node*>{scene()}));
}

// ---- pause, resume, stop, start ----

class LoopControlTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The update belongs to the running scene, so dts_ gains one entry for each frame in which
        // the scheduler really runs. A paused or stopped frame adds none, while a frame without
        // time adds a zero.
        runtime().getScheduler()->scheduleUpdate(scene(), [this](float dt) { dts_.push_back(dt); }, false);
    }
    std::vector<float> dts_;
};

TEST_F(LoopControlTest, PausedFramesRunNoTimersActionsOrTimeButStillDrawAndDeliver) {
    LoggingRenderer renderer(&log_);
    runtime().setRenderer(&renderer);
    Node* mover = Node::create();
    scene()->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames().step();
    runtime().pause();
    EXPECT_TRUE(runtime().isPaused());
    const double time = runtime().getTotalTime();
    int delivered = 0;
    runtime().getGameThreadQueue().post([&] { ++delivered; });
    frames().runFrames(3);
    EXPECT_EQ(dts_.size(), 1u);
    // The one frame before the pause moved it by 60 × 1/60 = 1, and the three paused frames added
    // nothing.
    EXPECT_NEAR(mover->getPositionX(), 1.0f, 1e-4);
    EXPECT_EQ(runtime().getTotalTime(), time);
    EXPECT_EQ(delivered, 1);
    // One frame before the pause and three during it: drawing goes on while time stands still.
    EXPECT_EQ(renderer.frames, 4);

    runtime().resume();
    frames().runFrames(2);
    EXPECT_EQ(dts_, (std::vector<float>{1.0f / 60, 0.0f, 1.0f / 60}))
        << "the first frame after the resume counts no time";
    // Two frames ran after the resume, but the first had a step of zero, so the node moved by only
    // one more unit. The total time below grows by a single step for the same reason.
    EXPECT_NEAR(mover->getPositionX(), 2.0f, 1e-4);
    EXPECT_NEAR(runtime().getTotalTime(), time + 1.0 / 60, 1e-12);
}

TEST_F(LoopControlTest, StoppedLoopRunsOnlyHostCallsAndStartsWithAZeroStep) {
    runtime().stopAnimation();
    EXPECT_FALSE(runtime().isAnimating());
    const uint64_t framesBefore = runtime().getFrameCount();
    int hostCalls = 0, tasks = 0, hooks = 0;
    bool released = false;
    runtime().setAfterFrameHook([&](uint64_t) { ++hooks; });
    runtime().getGameThreadQueue().post([&] { ++tasks; });
    (new Released([&] { released = true; }))->autorelease();
    // A new call is posted in each round, so a count of three shows that the host queue is emptied
    // on every step of a stopped loop and not just once.
    for (int i = 0; i < 3; ++i) {
        runtime().getHostCallQueue().post([&] { ++hostCalls; });
        frames().step();
    }
    EXPECT_EQ(hostCalls, 3);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(hooks, 0);
    // The pool is not drained while the loop is stopped, so autoreleased objects stay alive until
    // it starts again.
    EXPECT_FALSE(released);
    EXPECT_TRUE(dts_.empty());
    EXPECT_EQ(runtime().getFrameCount(), framesBefore);

    // A host call may start the loop again; that very frame then runs with no time.
    runtime().getHostCallQueue().post([&] { runtime().startAnimation(); });
    frames().runFrames(2);
    // The task posted while the loop was stopped was kept, not dropped, and ran once the loop
    // started.
    EXPECT_EQ(tasks, 1);
    EXPECT_TRUE(released);
    EXPECT_EQ(dts_, (std::vector<float>{0.0f, 1.0f / 60}));
    runtime().setAfterFrameHook(nullptr);
}

TEST_F(LoopControlTest, PauseAndResumeRequestedFromAnotherThread) {
    // Joining before the frames run makes sure that the request has been made. The next frame then
    // already obeys it, so no step is recorded.
    std::thread([this] { runtime().pause(); }).join();
    frames().runFrames(3);
    EXPECT_TRUE(dts_.empty());
    std::thread([this] { runtime().resume(); }).join();
    frames().runFrames(2);
    EXPECT_EQ(dts_, (std::vector<float>{0.0f, 1.0f / 60}));
    // Both requests arrive between two frames, so no frame is skipped, yet the time step is still
    // reset.
    std::thread([this] {
        runtime().stopAnimation();
        runtime().startAnimation();
    }).join();
    frames().step();
    // The last entry so far was 1/60, so a zero at the back can only come from the frame just run.
    EXPECT_EQ(dts_.back(), 0.0f);
}

// Only a real pause or stop resets the step. A stray resume or start must not cost the next frame
// its time.
TEST_F(LoopControlTest, ResumeWithoutAPauseChangesNothing) {
    runtime().resume();
    runtime().startAnimation();
    frames().runFrames(2);
    EXPECT_EQ(dts_, (std::vector<float>{1.0f / 60, 1.0f / 60}));
}

// ---- queues and threads ----

TEST_F(RuntimeTest, AThreadPostingToTheGameThreadQueue) {
    constexpr int kTasks = 2000;
    std::vector<int> order;
    std::atomic<bool> wrongThread{false}, finished{false};
    const std::thread::id gameThread = std::this_thread::get_id();
    std::thread worker([&] {
        for (int i = 0; i < kTasks; ++i) {
            // The index is captured by value because the task runs after the loop has moved on.
            // The vector needs no lock as long as the tasks all run on the game thread, which the
            // check inside confirms.
            runtime().getGameThreadQueue().post([&, i] {
                if (std::this_thread::get_id() != gameThread) wrongThread = true;
                order.push_back(i);
            });
            if (i % 100 == 0) std::this_thread::yield();
        }
        finished = true;
    });
    // Frames run while the worker posts; how far it gets per frame depends on the machine's
    // load, so the loop waits for the worker rather than for a frame count.
    frames().runUntil([&] { return finished.load(); }, std::numeric_limits<int>::max());
    worker.join();
    // The worker may have posted its last tasks after the final frame had emptied the queue, so
    // one more frame is needed to collect them.
    frames().step();
    EXPECT_FALSE(wrongThread);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kTasks));
    // Tasks from one thread run in the order in which they were posted.
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(RuntimeTest, TaskPostedWhileTheQueueDrainsWaitsForTheNextFrame) {
    int frame = 0;
    std::vector<int> ran;
    runtime().getGameThreadQueue().post([&] {
        ran.push_back(frame);
        runtime().getGameThreadQueue().post([&] { ran.push_back(frame); });
    });
    for (frame = 1; frame <= 3; ++frame) frames().step();
    // The outer task runs in frame 1 and the one it posts in frame 2. A drain that also took new
    // arrivals would give 1 and 1, and a task that kept posting itself would never let the frame
    // finish.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// ---- autorelease ----

TEST_F(RuntimeTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    bool loneDestroyed = false, keptDestroyed = false;
    Node* lone = LoggingNode::create(&log_, "lone");
    Node* kept = LoggingNode::create(&log_, "kept");
    scene()->addChild(kept);
    EXPECT_TRUE(ReleasePool::instance().contains(lone));
    // autorelease adds no reference. The count of one is the reference from new, now owed to the
    // pool.
    EXPECT_EQ(lone->referenceCount(), 1u);
    frames().step();
    // The log is searched instead of the node being asked, because the pointer to the lone node is
    // no longer valid after the frame.
    loneDestroyed = std::find(log_.begin(), log_.end(), "lone destroyed") != log_.end();
    keptDestroyed = std::find(log_.begin(), log_.end(), "kept destroyed") != log_.end();
    EXPECT_TRUE(loneDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_FALSE(ReleasePool::instance().contains(kept));
    // addChild had raised the count to two, and the pool's release brought it back to the one held
    // by the parent.
    EXPECT_EQ(kept->referenceCount(), 1u);
}

TEST_F(RuntimeTest, StillHeldForDeferredReleaseUntilTheFrameEnds) {
    // A loader keeps a plain pointer to what it made and waits until the pool let it go.
    Node* made = nullptr;
    std::vector<bool> heldInLaterSteps;
    scene()->schedule(
        [&](float) {
            if (!made) {
                made = Node::create();
                made->retain();  // the test's own hold, so that the pointer stays valid
                heldInLaterSteps.push_back(ReleasePool::instance().contains(made));
                return;
            }
            heldInLaterSteps.push_back(ReleasePool::instance().contains(made));
        },
        "loader");
    frames().runFrames(3);
    // The first call asks in the same frame in which the node was made, before the pool drains.
    // The later calls come after that drain.
    EXPECT_EQ(heldInLaterSteps, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(made->referenceCount(), 1u);
    // Gives back the test's own hold, the last reference, which frees the node.
    made->release();
}

// ---- view ----

TEST_F(RuntimeTest, WindowPixelsMapToDesignCoordinatesOnEachAxis) {
    // Window pixels count down from the top left and design units count up from the bottom left,
    // so y is flipped as well as scaled. Pixel (100, 0) in a 2668 × 750 window gives x = 100 ×
    // 1334 / 2668 = 50 and y = 750. The case with an empty window skips the scaling and only
    // flips: 750 - 20 = 730.
    struct Case {
        Vec2 pixel;
        Size frame;
        Vec2 design;
    };
    const Size design(1334, 750);
    const Case cases[] = {
        {{0, 0}, {667, 375}, {0, 750}},           {{667, 375}, {667, 375}, {1334, 0}},
        {{333.5f, 187.5f}, {667, 375}, {667, 375}}, {{100, 0}, {2668, 750}, {50, 750}},
        {{10, 20}, {0, 0}, {10, 730}},
    };
    for (const Case& c : cases) {
        const Vec2 p = mapWindowToDesign(c.pixel, c.frame, design);
        EXPECT_NEAR(p.x, c.design.x, 1e-3);
        EXPECT_NEAR(p.y, c.design.y, 1e-3);
    }
}

TEST_F(RuntimeTest, ViewGivesTheVisibleAndWindowSizes) {
    EXPECT_EQ(runtime().getWinSize(), Size(1334, 750)) << "before any view";
    auto* view = new TestView();
    view->setFrameSize(Size(2668, 1500));
    view->setDesignResolution(Size(1000, 500), View::Policy::ExactFit);
    view->setDesignResolution(Size(0, 500), View::Policy::ExactFit);  // refused
    runtime().setView(view);
    // The runtime holds its own reference from setView, so the view stays valid for the checks
    // below after the test gives up its hold.
    view->release();
    runtime().setDisplayStats(true);
    EXPECT_EQ(runtime().getView(), view);
    // The resolution with a width of 0 was ignored and the earlier one stayed in force.
    EXPECT_EQ(runtime().getWinSize(), Size(1000, 500));
    EXPECT_EQ(runtime().getVisibleSize(), Size(1000, 500));
    EXPECT_EQ(runtime().getVisibleOrigin(), Vec2(0, 0));
    EXPECT_TRUE(view->isStatisticsVisible());
    // The top right corner of the window is the largest x and the largest y in design units.
    EXPECT_EQ(view->windowToDesign(Vec2(2668, 0)), Vec2(1000, 500));
}

// ---- settings, tear-down, frame runner ----

TEST_F(RuntimeTest, SettingsKeepTheLastValuePerKey) {
    // A key that was never set gives the fallback passed by the caller.
    EXPECT_EQ(runtime().getSetting("content", "none"), "none");
    runtime().setSetting("content", "/a");
    runtime().setSetting("content", "/b");
    EXPECT_EQ(runtime().getSetting("content"), "/b");
}

TEST_F(RuntimeTest, DestroyingTheRuntimeExitsAndFreesEverything) {
    LoggingScene* a = LoggingScene::create(&log_, "A");
    runtime().runWithScene(a);
    frames().step();
    Node* notification = LoggingNode::create(&log_, "notification");
    runtime().setNotificationNode(notification);
    notification->onEnter();
    a->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    a->schedule([](float) {}, "t");
    // No frame follows this push, so the scene is still waiting when the runtime goes away.
    runtime().pushScene(LoggingScene::create(&log_, "pending"));
    log_.clear();
    // The runner drives the runtime, so it is dropped before the runtime is destroyed.
    runner_.reset();
    Runtime::destroyInstance();
    EXPECT_EQ(Runtime::peekInstance(), nullptr);
    // The pending scene is cleaned up but never exits, because it never entered. Both scenes are
    // cleaned up before the first object is destroyed.
    EXPECT_EQ(log_, (Log{"A exit", "A cleanup", "pending cleanup", "A destroyed", "notification destroyed",
                         "pending destroyed"}));
    Runtime* fresh = Runtime::getInstance();
    EXPECT_EQ(fresh->getFrameCount(), 0u);
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    // The fixture's pointer still refers to the destroyed runtime, and TearDown uses it, so it is
    // set to the new instance.
    runtime_ = fresh;
}

TEST_F(RuntimeTest, FrameRunnerStopsWhereItIsTold) {
    int frame = 0;
    scene()->schedule([&](float) { ++frame; }, "count");
    // The condition holds after the seventh frame and the runner stops there, far from its limit
    // of 100.
    EXPECT_TRUE(frames().runUntil([&] { return frame == 7; }, 100));
    EXPECT_EQ(frame, 7);
    // When the condition is never met, the limit ends the run and the result is false. These five
    // frames bring the count to 12.
    EXPECT_FALSE(frames().runUntil([] { return false; }, 5));
    EXPECT_EQ(frame, 12);
    EXPECT_EQ(frames().runFor(0.5), 30);
    frames().setStep(0.02);
    // At 0.02 s a step, one second takes 50 frames, so the total is 7 + 5 + 30 + 50 = 92.
    EXPECT_EQ(frames().runFor(1.0), 50);
    EXPECT_EQ(frame, 92);
}

}  // namespace
