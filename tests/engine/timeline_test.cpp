// Timelines under the runtime at 1/60 s frames: durations and the frame the end lands on,
// tracks, frame events, loop and single plays, callbacks that remove their node, pause,
// and timelines bound to nested instances and to several instances of one file.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// The expected numbers below rest on this layout's timing: 40 frames at 60 per second, so at speed
// 1 one engine frame advances it by one timeline frame. Range "appear" is 0..10 and range
// "disappear" is 10..40. Event "attack" sits on frame 10 and an event also called "disappear" on
// frame 20, so that name stands for two different things. The star moves by (1, 2) per frame up to
// frame 30 and then holds.
constexpr const char* kBadge = "layout/badge.csb";

class TimelineTest : public bwtest::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Files::instance().clearSearchPaths();
        Files::instance().addSearchPath(BW_TEST_FIXTURES);
        // Starts from an empty cache, so a layout cached by an earlier test cannot stand in for
        // one loaded here.
        LayoutCache::instance().clear();
        // The sink captures `this` and writes to lines_, so TearDown has to remove it before the
        // fixture object is destroyed.
        sink_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override {
        removeLogSink(sink_);
        setLogToStderr(true);
        RuntimeFixture::TearDown();
        TextureCache::instance().removeAll();
    }

    // An instance in the scene with its own timeline running on it.
    Node* instance(const std::string& path, Timeline** timeline) {
        Node* node = LayoutLoader::createNodeWithTimeline(path, timeline);
        // A null node is returned without touching the scene, so a test that may get one asserts
        // on the result before using it.
        if (node) scene()->addChild(node);
        return node;
    }

    // Frames run until `done` holds, counted from 1; 0 when it never does.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The step comes before the check, so a condition that already holds gives 1, not 0. The
        // default limit of 600 frames is 10 seconds of engine time and keeps a play that does not
        // end from hanging the test.
        for (int i = 1; i <= limit; ++i) {
            frames().step();
            if (done()) return i;
        }
        return 0;
    }

    int linesMentioning(const std::string& text) const {
        int n = 0;
        // Counts lines, not occurrences: a line that holds the text twice adds 1.
        for (const auto& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines_;
    int sink_ = 0;
};

// A duration is the range's frame count divided by frame rate times time speed. Frames 0..30 at 60
// per second give 0.5 s, and 0.25 s once the speed is 2.
TEST_F(TimelineTest, DurationsFollowFrameRateAndTimeSpeed) {
    Timeline* badge = LayoutLoader::createTimeline(kBadge);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getEndFrame(), 40);
    EXPECT_FLOAT_EQ(badge->getFrameRate(), 60.0f);
    EXPECT_FLOAT_EQ(badge->getTimeSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(badge->getDuration(0, 30), 0.5f);
    EXPECT_FLOAT_EQ(badge->getDuration("disappear"), 0.5f);
    EXPECT_FLOAT_EQ(badge->getDuration("appear"), 10.0f / 60.0f);
    EXPECT_FLOAT_EQ(badge->getDuration("no such range"), 0.0f);
    // A reversed range gives zero, not a negative time, so the result can be passed to a wait as
    // it is.
    EXPECT_FLOAT_EQ(badge->getDuration(20, 10), 0.0f);
    badge->setTimeSpeed(2.0f);
    EXPECT_FLOAT_EQ(badge->getDuration(0, 30), 0.25f);
    EXPECT_FLOAT_EQ(badge->getDuration("disappear"), 0.25f);

    const AnimationInfo range = badge->getAnimationInfo("disappear");
    EXPECT_EQ(range.startFrame, 10);
    EXPECT_EQ(range.endFrame, 40);
    // An unknown name yields the range 0..0, which is also why its duration is zero.
    const AnimationInfo missing = badge->getAnimationInfo("no such range");
    EXPECT_EQ(missing.startFrame, 0);
    EXPECT_EQ(missing.endFrame, 0);
    EXPECT_EQ(badge->getAnimationInfos().size(), 3u);

    Timeline* slow = LayoutLoader::createTimeline("layout/slow.csb");
    ASSERT_NE(slow, nullptr);
    EXPECT_FLOAT_EQ(slow->getFrameRate(), 30.0f);
    EXPECT_FLOAT_EQ(slow->getTimeSpeed(), 1.5f) << "the file's own speed";
    // 30 / (30 * 1.5) is two thirds of a second, or 40 engine frames; the single-play table below
    // relies on the same figure.
    EXPECT_FLOAT_EQ(slow->getDuration(0, 30), 30.0f / (30.0f * 1.5f));
}

// Asks for the length of one range while another is playing. The play must keep its own end, frame
// 10 of "appear" rather than 40 of "disappear", and its position after three steps.
TEST_F(TimelineTest, DurationQueryChangesNothingThatPlays) {
    Timeline* timeline = nullptr;
    instance(kBadge, &timeline);
    timeline->play("appear", false);
    frames().runFrames(3);
    EXPECT_FLOAT_EQ(timeline->getDuration("disappear"), 0.5f);
    EXPECT_EQ(timeline->getPlayEndFrame(), 10);
    EXPECT_NEAR(timeline->getCurrentFrame(), 3.0, 1e-3);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, SinglePlayEndsInTheFrameItsDurationIsReached) {
    struct Case {
        const char* file;
        const char* range;  // "" = frames 0..30
        float speed;
        int frames;
    };
    // Expected counts are range length divided by timeline frames per engine frame. "appear" has
    // 10 frames, so speed 2 takes 5 steps and speed 0.5 takes 20. The slow file advances 30 * 1.5
    // / 60 = 0.75 frames per step, so its 30 frames take 40 steps.
    const Case cases[] = {
        {kBadge, "", 1.0f, 30},          {kBadge, "", 2.0f, 15},
        {kBadge, "disappear", 1.0f, 30}, {kBadge, "appear", 2.0f, 5},
        {kBadge, "appear", 0.5f, 20},    {"layout/slow.csb", "", 1.5f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.range << " at " << c.speed);
        Timeline* timeline = nullptr;
        Node* node = instance(c.file, &timeline);
        ASSERT_NE(node, nullptr);
        frames().step();  // the timeline has been on its node for a frame, as after loading
        timeline->setTimeSpeed(c.speed);
        int ended = 0;
        timeline->setLastFrameCallback([&] { ++ended; });
        float duration = 0;
        // An empty range name selects the overload that takes frame numbers, so both ways of
        // starting a play go through the same checks.
        if (*c.range) {
            timeline->play(c.range, false);
            duration = timeline->getDuration(c.range);
        } else {
            // The comparison goes through std::string to compare the characters rather than the
            // pointers. The badge stops at 30, short of its last frame 40, while the slow file
            // runs to its own end.
            const int end = std::string(c.file) == kBadge ? 30 : timeline->getEndFrame();
            timeline->play(0, end, false);
            duration = timeline->getDuration(0, end);
        }
        // A wait of the reported duration, started now, ends in the same frame.
        bool waited = false;
        Node* other = Node::create();
        scene()->addChild(other);
        other->runAction(Sequence::create(Wait::create(duration), Call::create([&] { waited = true; })));

        // The loop stops in the step where the end callback fires, so the check on `waited` right
        // after it proves that the wait was over by that same step, whichever of the two ran first
        // within it.
        EXPECT_EQ(framesUntil([&] { return ended > 0; }), c.frames);
        EXPECT_TRUE(waited);
        EXPECT_FALSE(timeline->isPlaying());
        frames().runFrames(30);
        EXPECT_EQ(ended, 1) << "a single play ends once";
        // Both nodes leave the scene before this pass ends, because their callbacks hold
        // references to `ended` and `waited`, which are local to the pass.
        node->removeFromParent();
        other->removeFromParent();
    }
}

TEST_F(TimelineTest, PlayStartedDuringAFrameAdvancesFromTheNext) {
    Timeline* timeline = nullptr;
    instance(kBadge, &timeline);
    int ended = 0;
    timeline->setLastFrameCallback([&] { ++ended; });
    bool waited = false;
    // Started from a timer in the next frame, before the actions of that frame run.
    scene()->scheduleOnce(
        [&](float) {
            timeline->play("appear", false);
            scene()->runAction(Sequence::create(Wait::create(timeline->getDuration("appear")),
                                                Call::create([&] { waited = true; })));
        },
        0.0f, "start");
    // This step only starts the play and the wait. If it also advanced them, the count that
    // follows would be 9 instead of 10.
    frames().step();  // the timer fires in this frame
    EXPECT_EQ(framesUntil([&] { return ended > 0; }), 10);
    EXPECT_TRUE(waited);
}

TEST_F(TimelineTest, TracksShowTheirValues) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    auto* star = dynamic_cast<Sprite*>(root->getChildByName("star"));
    Node* glow = root->getChildByName("glow");
    auto* face = dynamic_cast<Sprite*>(root->getChildByName("face"));
    // The casts give null if a child is missing or is not a sprite, so this must hold before the
    // pointers are used.
    ASSERT_TRUE(star && glow && face);
    EXPECT_EQ(star->getOpacity(), 255) << "nothing is shown before a play";

    timeline->play(0, 40, false);
    EXPECT_EQ(star->getOpacity(), 0) << "playing shows the start frame at once";
    EXPECT_EQ(star->getPosition(), Vec2(0, 0));

    struct Expect {
        int frame;
        Vec2 position;
        uint8_t opacity;
        float rotation;
        Color3B color;
        bool glowVisible;
        Size faceSize;
        Vec2 rootScale;
    };
    // Position, opacity, color and scale are interpolated: opacity gains 25 per frame up to frame
    // 10, and root scale is 1 + frame/40 by 1 + frame/20. Blue gains 2.5 per frame, so 12.5 at
    // frame 5 rounds up to 13 and 37.5 at frame 15 to 38. Rotation, visibility and texture jump at
    // a key instead. Rows 30 and 40 share star values because its last position key is reached by
    // 30.
    const Expect expects[] = {
        {5, {5, 10}, 125, 0, {50, 25, 13}, false, {4, 2}, {1.125f, 1.25f}},
        {10, {10, 20}, 250, 90, {100, 50, 25}, false, {4, 2}, {1.25f, 1.5f}},
        {15, {15, 30}, 250, 90, {150, 75, 38}, true, {4, 2}, {1.375f, 1.75f}},
        {20, {20, 40}, 250, 90, {200, 100, 50}, true, {8, 6}, {1.5f, 2.0f}},
        {30, {30, 60}, 250, 90, {200, 100, 50}, true, {8, 6}, {1.75f, 2.5f}},
        {40, {30, 60}, 250, 90, {200, 100, 50}, true, {8, 6}, {2.0f, 3.0f}},
    };
    int frame = 0;
    for (const Expect& e : expects) {
        SCOPED_TRACE(testing::Message() << "frame " << e.frame);
        // Runs just the difference from the previous row, so the rows must stay in ascending order
        // and one play serves them all.
        frames().runFrames(e.frame - frame);
        frame = e.frame;
        EXPECT_NEAR(star->getPositionX(), e.position.x, 1e-3);
        EXPECT_NEAR(star->getPositionY(), e.position.y, 1e-3);
        EXPECT_EQ(star->getOpacity(), e.opacity);
        EXPECT_FLOAT_EQ(star->getRotation(), e.rotation) << "rotation holds until its next key";
        EXPECT_EQ(star->getColor(), e.color);
        EXPECT_EQ(glow->isVisible(), e.glowVisible);
        EXPECT_EQ(face->getContentSize(), e.faceSize) << "the texture swaps at frame 20";
        EXPECT_NEAR(root->getScaleX(), e.rootScale.x, 1e-4);
        EXPECT_NEAR(root->getScaleY(), e.rootScale.y, 1e-4);
    }
}

TEST_F(TimelineTest, HeldValuesAreNotReappliedEveryFrame) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    Node* glow = root->getChildByName("glow");
    timeline->play(0, 40, false);
    frames().runFrames(16);
    EXPECT_TRUE(glow->isVisible());
    // The five steps that follow take the timeline from frame 16 to 21, past the texture swap on
    // frame 20, so a key on another node's track must not bring the glow back either.
    glow->setVisible(false);  // the code hides it; the track has no key left to show
    frames().runFrames(5);
    EXPECT_FALSE(glow->isVisible());
}

TEST_F(TimelineTest, FrameEventsFireInOrderWithTheirNodes) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    struct Seen {
        std::string name;
        int frame;
        Node* node;
        int engineFrame;
    };
    std::vector<Seen> seen;
    int engineFrame = 0;
    timeline->setFrameEventCallback([&](const TimelineEvent& e) {
        seen.push_back({e.name, e.frame, e.node, engineFrame});
    });
    timeline->play(0, 40, false);
    // The callback reads this counter by reference, so it has to hold the number of the step
    // before that step runs. Running 50 steps goes past the end at 40, which would expose events
    // fired again after the play is over.
    for (engineFrame = 1; engineFrame <= 50; ++engineFrame) frames().step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "attack");
    EXPECT_EQ(seen[0].frame, 10);
    EXPECT_EQ(seen[0].node, root->getChildByName("star")) << "the event's own node";
    EXPECT_EQ(seen[0].engineFrame, 10);
    EXPECT_EQ(seen[1].name, "disappear");
    EXPECT_EQ(seen[1].node, root) << "an event without a node reports the timeline's node";
    EXPECT_EQ(seen[1].engineFrame, 20);

    // A range that starts on an event's frame fires it with the first step.
    seen.clear();
    // This is the range "disappear", which begins at frame 10, not the event of that name on frame
    // 20. One step therefore reaches "attack" alone.
    timeline->play("disappear", false);
    engineFrame = 1;
    frames().step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "attack");
}

TEST_F(TimelineTest, LoopRepeatsWhileASinglePlayStops) {
    struct Case {
        bool loop;
        int framesRun;
        int ends;
        int attacks;  // the event sits on the range's last frame
        bool playing;
    };
    // 35 steps over a range of 10 frames reach its end at 10, 20 and 30, so a loop gives three
    // ends and a single play one. The event on the last frame fires once per lap and is not lost
    // or doubled at the wrap. Nine steps stop one short of the first end.
    const Case cases[] = {
        {false, 35, 1, 1, false},
        {true, 35, 3, 3, true},
        {true, 9, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.loop ? "loop " : "once ") << c.framesRun);
        Timeline* timeline = nullptr;
        Node* node = instance(kBadge, &timeline);
        int ends = 0, attacks = 0;
        timeline->setLastFrameCallback([&] { ++ends; });
        // The comparison yields 0 or 1, so just the events with this name are counted.
        timeline->setFrameEventCallback([&](const TimelineEvent& e) { attacks += e.name == "attack"; });
        timeline->play("appear", c.loop);
        frames().runFrames(c.framesRun);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(attacks, c.attacks);
        EXPECT_EQ(timeline->isPlaying(), c.playing);
        EXPECT_EQ(timeline->isLooping(), c.loop);
        node->removeFromParent();
    }
}

// Wrapping must not cost or skip a frame. If each lap took one step too many, the ends would drift
// to 31, 62 and 93.
TEST_F(TimelineTest, LoopingKeepsItsPeriod) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    Node* star = root->getChildByName("star");
    std::vector<int> endFrames;
    int frame = 0;
    timeline->setLastFrameCallback([&] { endFrames.push_back(frame); });
    timeline->play(0, 30, true);
    for (frame = 1; frame <= 95; ++frame) {
        frames().step();
        // Step 45 is 45 - 30 = 15 frames into the second lap, and the star's x equals the frame
        // number there.
        if (frame == 45) {
            EXPECT_NEAR(star->getPositionX(), 15.0f, 1e-3) << "halfway through the second lap";
        }
    }
    EXPECT_EQ(endFrames, (std::vector<int>{30, 60, 90}));
}

TEST_F(TimelineTest, OneShotCallbackFiresOnceAndNewOneReplacesOld) {
    Timeline* timeline = nullptr;
    instance(kBadge, &timeline);
    // The closure clears itself after calling the caller's callback.
    auto oneShot = [timeline](std::function<void()> callback) {
        // The pointer and the callback are captured by copy because this closure outlives the call
        // that builds it. It clears the slot it is stored in while it is still running, so the
        // clearing comes last and nothing captured is used afterwards.
        timeline->setLastFrameCallback([timeline, callback] {
            callback();
            timeline->clearLastFrameCallback();
        });
    };
    int first = 0, second = 0;
    oneShot([&] { ++first; });
    // There is one callback slot, so this call discards the first closure without running it.
    oneShot([&] { ++second; });
    timeline->play("appear", false);
    frames().runFrames(12);
    EXPECT_EQ(first, 0) << "replaced before it fired";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(timeline->hasLastFrameCallback());
    timeline->play("appear", false);
    frames().runFrames(12);
    EXPECT_EQ(second, 1) << "playing again fires nothing";
}

TEST_F(TimelineTest, LastFrameCallbackMayRemoveItsOwnNode) {
    bool destroyed = false;
    Timeline* timeline = nullptr;
    Node* node = instance(kBadge, &timeline);
    node->setOnDestroy([&](Node*) { destroyed = true; });
    bool ended = false;
    // `node` is captured by value, while `ended` is a reference to a local that outlives the play.
    timeline->setLastFrameCallback([&, node] {
        ended = true;
        node->removeFromParent();
    });
    timeline->play("appear", false);
    EXPECT_EQ(framesUntil([&] { return ended; }), 10);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // The node has already left the scene here, but its destruction is checked two frames later,
    // so a release deferred past the callback still passes.
    frames().runFrames(2);
    EXPECT_TRUE(destroyed) << "nothing keeps the removed node alive";
}

// The monster goes at the event on frame 20 and the explosion at the end on frame 40; 45 steps
// cover both. The empty scene at the end shows that each callback removed the node it was meant
// to.
TEST_F(TimelineTest, EventRemovesAnotherNodeAndTheEndRemovesItsOwn) {
    Node* monster = Node::create();
    scene()->addChild(monster);
    Timeline* timeline = nullptr;
    Node* explosion = instance(kBadge, &timeline);
    std::vector<std::string> order;
    timeline->setFrameEventCallback([&](const TimelineEvent& e) {
        order.push_back(e.name);
        if (e.name == "disappear") monster->removeFromParent();
    });
    timeline->setLastFrameCallback([&, explosion] {
        order.push_back("end");
        explosion->removeFromParent();
        // Re-playing or touching the timeline of a removed node is harmless.
        timeline->play(false);
    });
    timeline->play(false);
    frames().runFrames(45);
    EXPECT_EQ(order, (std::vector<std::string>{"attack", "disappear", "end"}));
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(TimelineTest, CallbackThatReplaysStartsAFreshLap) {
    Timeline* timeline = nullptr;
    instance(kBadge, &timeline);
    int ends = 0;
    timeline->setLastFrameCallback([&] {
        // The new play begins inside the end callback of the old one, so the timeline must not
        // mark itself finished after the callback returns. The second lap takes another 10 steps,
        // hence 20. The counter limits this to one replay, since the callback stays set.
        if (++ends == 1) timeline->play("appear", false);
    });
    timeline->play("appear", false);
    EXPECT_EQ(framesUntil([&] { return ends == 2; }), 20);
}

TEST_F(TimelineTest, TwoInstancesOfOneFileRunIndependently) {
    Timeline* timelineA = nullptr;
    Timeline* timelineB = nullptr;
    Node* a = instance(kBadge, &timelineA);
    Node* b = instance(kBadge, &timelineB);
    // Both instances come from the same path, yet each must have its own timeline, or the calls
    // below would overwrite one another.
    ASSERT_NE(timelineA, timelineB);
    timelineA->play(0, 30, false);
    timelineB->pauseAtFrame(30);
    frames().runFrames(10);
    EXPECT_NEAR(a->getChildByName("star")->getPositionX(), 10.0f, 1e-3);
    EXPECT_EQ(b->getChildByName("star")->getPosition(), Vec2(30, 60));

    int endsA = 0, endsB = 0;
    timelineA->setLastFrameCallback([&] { ++endsA; });
    timelineB->setLastFrameCallback([&] { ++endsB; });
    timelineB->setTimeSpeed(2.0f);
    // At speed 2 a lap of 10 frames takes 5 steps, so 20 steps give B four ends. A goes on at
    // speed 1 from frame 10 and reaches its end at 30 with the very last step.
    timelineB->play("appear", true);
    frames().runFrames(20);
    EXPECT_EQ(endsA, 1);
    EXPECT_EQ(endsB, 4);
    EXPECT_NEAR(a->getChildByName("star")->getPositionX(), 30.0f, 1e-3);
}

TEST_F(TimelineTest, RunsOnNestedInstancesAndOnNodesHoldingAnInstance) {
    Timeline* windowTimeline = nullptr;
    Node* window = instance("layout/window.csb", &windowTimeline);
    ASSERT_NE(window, nullptr);
    Node* first = window->getChildByName("FileNode_1");
    Node* second = window->getChildByName("FileNode_2");

    // The nested file's timeline on the nested instance.
    Timeline* page = LayoutLoader::createTimeline(kBadge);
    // Here the timeline is run on the node first and played afterwards;
    // PlayedBeforeRunningShowsItsFrameWhenRun covers the opposite order.
    second->runAction(page);
    page->play("mid", false);
    frames().runFrames(10);
    EXPECT_NEAR(second->getChildByName("star")->getPositionX(), 10.0f, 1e-3);
    EXPECT_EQ(first->getChildByName("star")->getPosition(), Vec2(0, 0)) << "the other instance";
    // Index 0 gives the root of the instance the timeline runs on.
    EXPECT_EQ(page->getBoundNode(0), second);

    // The window's own timeline animates the window's nodes.
    windowTimeline->play("open", false);
    frames().runFrames(10);
    EXPECT_NEAR(window->findByName("headPic")->getPositionX(), 110.0f, 1e-3);

    // Run on a node that holds instances, it takes the first one depth-first.
    Node* holder = Node::create();
    scene()->addChild(holder);
    Node* held = LayoutLoader::createNode(kBadge);
    holder->addChild(held);
    Timeline* outer = LayoutLoader::createTimeline(kBadge);
    holder->runAction(outer);
    outer->pauseAtFrame(20);
    EXPECT_EQ(held->getChildByName("star")->getPosition(), Vec2(20, 40));
    // The timeline was run on the holder but bound to the instance inside it, so the two nodes can
    // differ.
    EXPECT_EQ(outer->getBoundNode(0), held);
}

TEST_F(TimelineTest, UnknownRangePlaysNothingAndEndsWithTheNextFrame) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    int ends = 0;
    timeline->setLastFrameCallback([&] { ++ends; });
    // An unknown name is played as the empty range 0..0: it logs one line, shows frame 0, and
    // reports its end in the next step so that a caller waiting for the end is not left hanging.
    timeline->play("no such range", false);
    EXPECT_EQ(linesMentioning("no such range"), 1);
    EXPECT_EQ(ends, 0) << "not from inside play";
    frames().step();
    EXPECT_EQ(ends, 1);
    frames().runFrames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(root->getChildByName("star")->getPosition(), Vec2(0, 0)) << "frame 0 shown";

    timeline->play("no such range", true);
    // If the empty range looped, each of these five steps would add an end; instead the count
    // rises just from 1 to 2.
    frames().runFrames(5);
    EXPECT_EQ(ends, 2) << "a zero-length loop ends once";
}

TEST_F(TimelineTest, PauseAtFrameShowsItWithoutEventsOrEnd) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    int events = 0, ends = 0;
    timeline->setFrameEventCallback([&](const TimelineEvent&) { ++events; });
    timeline->setLastFrameCallback([&] { ++ends; });
    // The jump to frame 20 lands on the event "disappear" and passes over "attack", and neither
    // may fire. The values are checked before a step runs, so they have to be applied inside the
    // call.
    timeline->pauseAtFrame(20);
    EXPECT_EQ(root->getChildByName("star")->getPosition(), Vec2(20, 40));
    EXPECT_EQ(root->getChildByName("face")->getContentSize(), Size(8, 6));
    frames().runFrames(30);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(root->getChildByName("star")->getPosition(), Vec2(20, 40));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(ends, 0);
    // Jumping backwards has to restore stepped values too: the texture returns from 8x6 to 4x2.
    timeline->pauseAtFrame(0);
    EXPECT_EQ(root->getChildByName("star")->getPosition(), Vec2(0, 0));
    EXPECT_EQ(root->getChildByName("face")->getContentSize(), Size(4, 2));
}

TEST_F(TimelineTest, NodePauseFreezesTheTimeline) {
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    int ends = 0;
    timeline->setLastFrameCallback([&] { ++ends; });
    timeline->play(0, 30, false);
    frames().runFrames(5);
    root->pause();
    frames().runFrames(20);
    EXPECT_NEAR(timeline->getCurrentFrame(), 5.0, 1e-3);
    EXPECT_NEAR(root->getChildByName("star")->getPositionX(), 5.0f, 1e-3);
    // Playing while the node is paused stays frozen too.
    timeline->play(0, 30, false);
    frames().runFrames(5);
    EXPECT_NEAR(timeline->getCurrentFrame(), 0.0, 1e-3);
    root->resume();
    // A full 30 steps, because the replay went back to frame 0 and the five steps made while the
    // node was paused did not count.
    EXPECT_EQ(framesUntil([&] { return ends > 0; }), 30);
}

TEST_F(TimelineTest, TimelinePauseHoldsAndResumeContinues) {
    Timeline* timeline = nullptr;
    instance(kBadge, &timeline);
    int ends = 0;
    timeline->setLastFrameCallback([&] { ++ends; });
    timeline->play(0, 30, false);
    frames().runFrames(10);
    timeline->pause();
    EXPECT_FALSE(timeline->isPlaying());
    frames().runFrames(10);
    EXPECT_NEAR(timeline->getCurrentFrame(), 10.0, 1e-3);
    timeline->resume();
    // Ten frames were played before the pause, so 20 of 30 remain; the ten steps in between add
    // nothing.
    EXPECT_EQ(framesUntil([&] { return ends > 0; }), 20);
    timeline->resume();
    EXPECT_FALSE(timeline->isPlaying()) << "a finished play does not resume";
}

TEST_F(TimelineTest, TimeSpeedMustBePositive) {
    Timeline* timeline = LayoutLoader::createTimeline(kBadge);
    ASSERT_NE(timeline, nullptr);
    // The speed is a divisor in the duration, and a play moves forward by it, so zero, negative
    // and infinite values are refused. Each refusal logs one line, which gives the three counted
    // below.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        timeline->setTimeSpeed(bad);
        EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), 1.0f);
    }
    EXPECT_EQ(linesMentioning("time speed"), 3);
}

TEST_F(TimelineTest, PlayedBeforeRunningShowsItsFrameWhenRun) {
    Node* root = LayoutLoader::createNode(kBadge);
    scene()->addChild(root);
    Timeline* timeline = LayoutLoader::createTimeline(kBadge);
    // With no node bound yet there is nothing to show, so the timeline has to remember its start
    // frame and apply it when runAction binds it. The star then stands at frame 10, at (10, 20),
    // before a step has run.
    timeline->play("disappear", false);
    root->runAction(timeline);
    EXPECT_EQ(root->getChildByName("star")->getPosition(), Vec2(10, 20));
    frames().runFrames(10);
    EXPECT_NEAR(root->getChildByName("star")->getPositionX(), 20.0f, 1e-3);
}

TEST_F(TimelineTest, CloneIsAFreshIdleTimelineOfTheSameFile) {
    Timeline* timeline = LayoutLoader::createTimeline(kBadge);
    timeline->setTimeSpeed(2.0f);
    timeline->setLastFrameCallback([] {});
    timeline->play(true);
    // The file, its ranges and the time speed carry over. The running play and the end callback do
    // not, so a copy cannot call into whatever the original's closure captured.
    Timeline* copy = timeline->clone();
    EXPECT_EQ(copy->getFile(), timeline->getFile());
    EXPECT_FLOAT_EQ(copy->getTimeSpeed(), 2.0f);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_FALSE(copy->hasLastFrameCallback());
    EXPECT_EQ(copy->getAnimationInfos().size(), 3u);
}

TEST_F(TimelineTest, StoppedWithItsNodeItReleasesWhatItBound) {
    bool starDestroyed = false;
    Timeline* timeline = nullptr;
    Node* root = instance(kBadge, &timeline);
    // Keeps the timeline alive after its node is gone, so the calls at the end use a valid object.
    // It also gives the star check its point: a living timeline that still held its bound nodes
    // would keep the star from being destroyed.
    RefPtr<Timeline> keep(timeline);
    root->getChildByName("star")->setOnDestroy([&](Node*) { starDestroyed = true; });
    timeline->play(true);
    frames().runFrames(3);
    root->removeFromParent();  // with clean-up: the timeline stops
    frames().runFrames(2);
    EXPECT_TRUE(starDestroyed);
    EXPECT_EQ(timeline->getBoundNode(1), nullptr);
    timeline->play(true);  // idle, off any node: harmless
    frames().runFrames(2);
}

}  // namespace
