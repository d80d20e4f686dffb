// Driving layout timelines: durations at different time speeds, named and numbered ranges,
// the one-shot last-frame callback and play-once-then-remove.

#include "common/ResCSB.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/layout/Timeline.h"
#include "game/GameTestSupport.h"

namespace {

// Runs a scene of its own, because a timeline is an action and moves only while its node belongs
// to the running scene.
class ResCSBTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(scene_);
        // One frame lets the new scene take over before a test counts frames.
        frames(1);
    }

    // A layout instance whose timeline ends at frame 30 and names the range "attack" (10–40
    // even past the end, as the editor allows) and "idle" (0–12).
    ResCSB* makeLayout() {
        auto data = std::make_shared<engine::TimelineData>();
        data->endFrame = 30;
        data->ranges = {{"attack", 10, 40}, {"idle", 0, 12}};
        // Placed in the scene at once, so the timeline advances with each frame. The record that
        // attach returns goes away with this node, and the tests never delete it.
        engine::Node* root = engine::Node::create();
        scene_->addChild(root);
        return ResCSB::attach(root, engine::Timeline::create(data, 1));
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(ResCSBTest, DurationsFollowTheTimeSpeed) {
    struct Case {
        float speed;
        float whole, attack, idle;
    };
    // Times are frames over 60: whole and attack are 30 / 60 = 0.5, idle is 12 / 60 = 0.2. The
    // attack range counts in full although it runs past the end at 30. Double speed halves each.
    const Case cases[] = {{1.0f, 0.5f, 0.5f, 0.2f}, {2.0f, 0.25f, 0.25f, 0.1f}};
    for (const Case& c : cases) {
        ResCSB* csb = makeLayout();
        csb->getAction()->setTimeSpeed(c.speed);
        EXPECT_FLOAT_EQ(csb->getDurationTime("attack"), c.attack);
        EXPECT_FLOAT_EQ(csb->getDurationTime(10, 40), c.attack);
        // Fractions are cut off, so this is again 10 to 40. Used as they are they would give 29.3
        // frames, and rounded 29.
        EXPECT_FLOAT_EQ(csb->getDurationTime(engine::Vec2(10.9f, 40.2f)), c.attack);
        EXPECT_FLOAT_EQ(csb->playRangeOnce("idle"), c.idle);
        EXPECT_FLOAT_EQ(csb->playOnce(), c.whole);
        EXPECT_FLOAT_EQ(csb->playRangeOnce("attack"), c.attack);
        EXPECT_FLOAT_EQ(csb->playRangeOnce(engine::Vec2(0, 12)), c.idle);
    }
}

TEST_F(ResCSBTest, AskingADurationChangesNothingThatPlays) {
    ResCSB* csb = makeLayout();
    csb->playRangeLoop("idle");
    frames(3);
    // Taken in the middle of the idle range: if asking for a duration started the attack range
    // even briefly, the frame would jump.
    const double frame = csb->getAction()->getCurrentFrame();
    EXPECT_FLOAT_EQ(csb->getDurationTime("attack"), 0.5f);
    EXPECT_EQ(csb->getAction()->getPlayStartFrame(), 0);
    EXPECT_EQ(csb->getAction()->getPlayEndFrame(), 12);
    EXPECT_DOUBLE_EQ(csb->getAction()->getCurrentFrame(), frame);
}

TEST_F(ResCSBTest, NamedRangePlaysItsFrames) {
    ResCSB* csb = makeLayout();
    csb->playRangeOnce("attack");
    EXPECT_EQ(csb->getAction()->getPlayStartFrame(), 10);
    // The end stays at 40 and is not cut to the timeline's last frame.
    EXPECT_EQ(csb->getAction()->getPlayEndFrame(), 40);
    EXPECT_FALSE(csb->getAction()->isLooping());
    csb->playRangeLoop("attack");
    EXPECT_TRUE(csb->getAction()->isLooping());
}

TEST_F(ResCSBTest, UnknownRangeLastsNothingAndItsCallbackComesAtOnce) {
    ResCSB* csb = makeLayout();
    int calls = 0;
    EXPECT_EQ(csb->getDurationTime("nope"), 0.0f);
    // Code waiting for the end of an animation would hang if a missing range dropped the callback,
    // so it is called although nothing plays.
    EXPECT_EQ(csb->playRangeOnce("nope", [&calls] { ++calls; }), 0.0f);
    frames(2);
    EXPECT_EQ(calls, 1);
    csb->playRangeLoop("nope");
    frames(2);
    // The callback was used up by the first call, so looping an unknown range does not bring it
    // back.
    EXPECT_EQ(calls, 1);
}

TEST_F(ResCSBTest, OneShotCallbackFiresOnceEvenWhenPlayedAgain) {
    ResCSB* csb = makeLayout();
    int calls = 0;
    const float seconds = csb->playOnce([&calls] { ++calls; });
    // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30, even if the float lies just below.
    const int framesToEnd = static_cast<int>(seconds * 60 + 0.5f);
    // Checks stand one frame before and one frame after the end, at 29 and 31, so the exact tick
    // does not matter.
    frames(framesToEnd - 1);
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
    // Later plays carry no callback of their own and reach the last frame several times, which
    // would show one left over from the first.
    csb->playOnce();
    frames(framesToEnd + 2);
    csb->playLoop();
    frames(3 * framesToEnd);
    EXPECT_EQ(calls, 1);
}

TEST_F(ResCSBTest, NewOneShotReplacesOneThatHasNotFired) {
    ResCSB* csb = makeLayout();
    int first = 0, second = 0;
    csb->playRangeOnce("attack", [&first] { ++first; });
    frames(5);
    csb->playRangeOnce("idle", [&second] { ++second; });
    // Long enough for either range to end, so the first callback is really dropped and not merely
    // late.
    frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ResCSBTest, CallbackMayChainTheNextOneShot) {
    ResCSB* csb = makeLayout();
    int idleEnds = 0, attackEnds = 0;
    // The callback sets a new one while it is itself being called. Clearing the old one after the
    // call would wipe out the new one, and attackEnds would stay 0.
    csb->playRangeOnce("idle", [&] {
        ++idleEnds;
        csb->playRangeOnce("attack", [&attackEnds] { ++attackEnds; });
    });
    // The two ranges take 12 + 30 = 42 frames one after the other.
    frames(60);
    EXPECT_EQ(idleEnds, 1);
    EXPECT_EQ(attackEnds, 1);
}

TEST_F(ResCSBTest, PlayOnceThenRemoveTakesTheNodeAwayAtTheEnd) {
    ResCSB* csb = makeLayout();
    // Holds the node past its removal, so that its parent and actions can still be read.
    engine::RefPtr<engine::Node> watch(csb->getNode());
    const int framesToEnd = static_cast<int>(csb->playOnceThenRemove() * 60 + 0.5f);
    frames(framesToEnd - 1);
    EXPECT_EQ(watch->getParent(), scene_);
    frames(2);
    EXPECT_EQ(watch->getParent(), nullptr);
    // Removal must also stop the timeline, or it would go on running on a node outside the scene.
    EXPECT_EQ(watch->getNumberOfRunningActions(), 0u);
}

TEST_F(ResCSBTest, RemovedNodeIsFreedWithItsRecord) {
    ResCSB* csb = makeLayout();
    csb->playOnceThenRemove();
    frames(40);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);  // and the sanitizer sees no leak of the record
}

TEST_F(ResCSBTest, GetNodeWithPositionAndAnchor) {
    ResCSB* csb = makeLayout();
    engine::Node* node = csb->getNode(engine::Vec2(667, 375), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(node, csb->getNode());
    EXPECT_EQ(node->getPosition(), engine::Vec2(667, 375));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(ResCSBTest, LayoutFileLoadsWithItsTimelineAttachedButIdle) {
    std::filesystem::create_directories(content_.str() + "blazewingUI");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(content_.str() + "blazewingUI/Ani_test.csb") << R"({
      "root": {"kind": "node", "id": 0, "name": "Ani_test",
               "children": [{"kind": "node", "id": 1, "name": "label"}]},
      "timeline": {"duration": 30, "ranges": [{"name": "open", "start": 10, "end": 40}]}
    })";
    // With the directory on the search path the layout is found by its bare name.
    engine::Files::instance().addSearchPath("blazewingUI");
    ResCSB* csb = Res::createWithCSB("Ani_test.csb");
    ASSERT_NE(csb, nullptr);
    ASSERT_NE(csb->getNode(), nullptr);
    EXPECT_NE(csb->getNode()->getChildByName("label"), nullptr);
    EXPECT_FALSE(csb->getAction()->isPlaying());
    // The timeline is already attached as an action, which is why one is running although nothing
    // plays yet.
    EXPECT_EQ(csb->getNode()->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(csb->getDurationTime("open"), 0.5f);
    // The loaded node has no parent until now, and without one it would get no frames and never
    // reach its end.
    scene_->addChild(csb->getNode());
    EXPECT_FLOAT_EQ(csb->playOnceThenRemove(), 0.5f);
    frames(32);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// A file that is not found gives a null pointer, so callers must check before they use the result.
TEST_F(ResCSBTest, MissingLayoutFileGivesNull) {
    EXPECT_EQ(Res::createWithCSB("blazewingUI/not_there.csb"), nullptr);
}

}  // namespace
