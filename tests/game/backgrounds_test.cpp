// The endless scrolling backgrounds: the battle's reels and the menus' parallax landscape,
// stepped at fixed frame lengths.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Scene.h"
#include "game/GameTestSupport.h"
#include "game/ReelLayer.h"
#include "game/ScrollBgLayer.h"

namespace {

// Each test gets a fresh running scene and two small layouts written into the temporary content
// directory. makeReel and makeLandscape build a layer from one of them and hang it in the scene,
// and run then steps whole frames of a fixed length. A position can therefore be worked out by
// hand as start minus speed times step: 100 px/s over one 0.1 s frame is 10 px.
class BackgroundsTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(scene_);
        frames(1);
        // The strip is 1800 wide, and that is the distance the reel tests expect between the two
        // copies. The hill child is there to show that each copy carries the layout's children
        // along.
        writeFile("scene/strip.csb",
                  R"({"root": {"kind": "node", "id": 0, "name": "strip", "size": [1800, 750],
                      "children": [{"kind": "node", "id": 1, "name": "hill"}]}})");
        // A landscape with its four layers at their own heights and one unused node.
        writeFile("scene/land.csb", R"({"root": {"kind": "node", "id": 0, "name": "Scene",
            "children": [
              {"kind": "node", "id": 1, "name": "sky", "position": [0, 700]},
              {"kind": "node", "id": 2, "name": "4", "position": [0, 40]},
              {"kind": "node", "id": 3, "name": "1", "position": [0, 10]},
              {"kind": "node", "id": 4, "name": "2", "position": [0, 20]},
              {"kind": "node", "id": 5, "name": "3", "position": [0, 30]}]}})");
    }

    // The name may hold a folder, as in "scene/strip.csb": the parent directories are made first,
    // because opening a stream does not create them. An existing file is replaced. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk when the method
    // returns.
    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path path = std::filesystem::path(content_.str()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Advances the game by step times count seconds, so run(0.5, 36) is 18 seconds in 36 frames.
    // The runner lives for one call, which lets a test mix frame lengths, such as one 20 s frame
    // followed by one of 0.5 s.
    void run(double step, int count) {
        engine::FrameRunner runner(nullptr, step);
        runner.runFrames(count);
    }

    // The reel comes back standing still: nothing moves until the test calls start with a speed.
    // The scene holds the reel, so the returned pointer is good until the reel is removed from it.
    ReelLayer* makeReel() {
        ReelLayer* reel = ReelLayer::create("scene/strip.csb");
        scene_->addChild(reel);
        return reel;
    }

    // The landscape is asked for by the bare name "land", while the reel takes a path with folder
    // and extension. It needs no start call and scrolls from the first frame.
    ScrollBgLayer* makeLandscape() {
        ScrollBgLayer* land = ScrollBgLayer::create("land");
        scene_->addChild(land);
        return land;
    }

    static float x(const engine::RefPtr<engine::Node>& node) { return node->getPositionX(); }

    engine::Scene* scene_ = nullptr;
};

// The copies are two separate node trees, and the user object of each is the other one, so either
// copy can reach its partner without going through the reel.
TEST_F(BackgroundsTest, ReelHoldsTwoPartneredCopiesOfItsLayout) {
    ReelLayer* reel = makeReel();
    const auto& copies = reel->getCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].get(), copies[1].get());
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->getParent(), reel);
        EXPECT_EQ(copy->getName(), "strip");
        EXPECT_NE(copy->getChildByName("hill"), nullptr);
    }
    EXPECT_EQ(copies[0]->getUserObject(), copies[1].get());
    EXPECT_EQ(copies[1]->getUserObject(), copies[0].get());
    EXPECT_FLOAT_EQ(x(copies[0]), 0);
    EXPECT_FLOAT_EQ(x(copies[1]), 1800);
    EXPECT_FLOAT_EQ(reel->getSpeed(), 0);
    run(0.1, 5);  // not started: still
    EXPECT_FLOAT_EQ(x(copies[0]), 0);
    EXPECT_FLOAT_EQ(x(copies[1]), 1800);
}

// The start position takes effect at once, before a frame runs, and holds even when the speed is
// zero or negative. With 300 px/s and offset 40, one 0.1 s frame takes 30 px off both copies: 40
// becomes 10 and 1840 becomes 1810.
TEST_F(BackgroundsTest, ReelMovesOnlyWithAPositiveSpeed) {
    struct Case {
        float speed, offset;
        float after[2];  // x of the copies after one 0.1 s frame
    };
    const Case cases[] = {
        {0, 40, {40, 1840}},
        {-300, 40, {40, 1840}},
        {300, 40, {10, 1810}},
        {500, -200, {-250, 1550}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " offset " << c.offset);
        ReelLayer* reel = makeReel();
        reel->start(c.speed, c.offset);
        EXPECT_FLOAT_EQ(x(reel->getCopies()[0]), c.offset);
        EXPECT_FLOAT_EQ(x(reel->getCopies()[1]), c.offset + 1800);
        run(0.1, 1);
        EXPECT_NEAR(x(reel->getCopies()[0]), c.after[0], 1e-3);
        EXPECT_NEAR(x(reel->getCopies()[1]), c.after[1], 1e-3);
        // The reel leaves the scene before the next case, so each case steps its own reel alone.
        reel->removeFromParent();
    }
}

TEST_F(BackgroundsTest, ReelCopyAtMinusPeriodGoesBehindItsPartnerAndMovesTheSameFrame) {
    struct Case {
        float offset;
        float after[2];
    };
    // 100 px/s, 0.1 s frames: 10 px a frame. In the second case the second copy wraps behind
    // the first copy's new place.
    const Case cases[] = {{-1800, {1790, -10}}, {-3600, {-10, 1780}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        ReelLayer* reel = makeReel();
        reel->start(100, c.offset);
        run(0.1, 1);
        EXPECT_NEAR(x(reel->getCopies()[0]), c.after[0], 1e-3);
        EXPECT_NEAR(x(reel->getCopies()[1]), c.after[1], 1e-3);
        reel->removeFromParent();
    }
}

// 1200 frames of 1/60 s at 500 px/s scroll 10000 px, which is more than five periods, so both
// copies wrap more than once.
TEST_F(BackgroundsTest, ReelKeepsTheScreenCoveredForAsLongAsItRuns) {
    ReelLayer* reel = makeReel();
    reel->start(500, 0);
    engine::FrameRunner runner(nullptr, 1.0 / 60);
    const float frameMove = 500.0f / 60;
    for (int frame = 0; frame < 1200; ++frame) {
        runner.step();
        const float a = x(reel->getCopies()[0]), b = x(reel->getCopies()[1]);
        // Never a gap between the copies; the second one, placed behind the first after the
        // first has moved, overlaps it by one frame's move until the first wraps again.
        ASSERT_LE(std::abs(a - b), 1800 + 0.05f) << "frame " << frame;
        ASSERT_GE(std::abs(a - b), 1800 - frameMove - 0.05f) << "frame " << frame;
        const float left = std::min(a, b);
        ASSERT_LE(left, 0) << "frame " << frame;
        // A copy wraps in the frame that finds it at or below -1800, so it may end a frame up to
        // one move past that: from -1799 it goes to about -1807.3 and wraps in the next frame.
        ASSERT_GT(left, -1800 - frameMove) << "frame " << frame;
    }
}

// Two instances times four layers give the eight children, and the sky node is left behind. The
// layout lists its layers as 4, 1, 2, 3, so the checks on draw order fail if the file's order
// leaks through.
TEST_F(BackgroundsTest, LandscapeTakesLayersOneToFourOutOfTwoInstances) {
    ScrollBgLayer* land = makeLandscape();
    EXPECT_EQ(land->getName(), "land");
    EXPECT_EQ(land->getWidth(), 1800);
    ASSERT_EQ(land->getChildrenCount(), 8u);
    EXPECT_EQ(land->getChildByName("sky"), nullptr);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto& pair = land->getLayerNodes(k);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_NE(pair[0].get(), pair[1].get());
        for (const auto& node : pair) {
            EXPECT_EQ(node->getName(), std::to_string(k + 1));
            EXPECT_EQ(node->getParent(), land);
            EXPECT_EQ(node->getLocalZOrder(), k + 1);
            EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f * (k + 1));
        }
        EXPECT_FLOAT_EQ(x(pair[0]), 0);
        EXPECT_FLOAT_EQ(x(pair[1]), 1800);
        EXPECT_EQ(land->getTailNode(k), pair[1].get());
    }
    // Drawn back to front: layer 1 of both instances first, layer 4 last.
    const auto& children = land->getChildren();
    // Children 0 and 1 must be layer "1", and children 6 and 7 layer "4".
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->getName(), std::to_string(i / 2 + 1));
}

TEST_F(BackgroundsTest, LandscapeLayersMoveAtTheirOwnSpeeds) {
    ScrollBgLayer* land = makeLandscape();
    run(0.1, 1);
    const float speeds[] = {100, 180, 350, 500};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(land->getLayerSpeed(k), speeds[k]);
        EXPECT_NEAR(x(land->getLayerNodes(k)[0]), -speeds[k] * 0.1f, 1e-3);
        EXPECT_NEAR(x(land->getLayerNodes(k)[1]), 1800 - speeds[k] * 0.1f, 1e-3);
    }
    // The nearest layer runs five times as fast as the farthest.
    EXPECT_NEAR(x(land->getLayerNodes(3)[0]), 5 * x(land->getLayerNodes(0)[0]), 1e-3);
}

TEST_F(BackgroundsTest, LandscapeTailAtZeroWrapsWithoutMovingThenMovesAgain) {
    ScrollBgLayer* land = makeLandscape();
    // The nodes are kept by pointer because the wrap swaps their places in the pair: index 0 is
    // the leading node and index 1 the tail, whichever node that happens to be.
    engine::Node* first = land->getLayerNodes(0)[0].get();
    engine::Node* second = land->getLayerNodes(0)[1].get();
    run(0.5, 36);  // layer 1: 50 px a frame, the tail reaches exactly 0
    EXPECT_FLOAT_EQ(second->getPositionX(), 0);
    EXPECT_FLOAT_EQ(first->getPositionX(), -1800);
    run(0.5, 1);  // the wrap: the leading node goes behind, nothing moves
    EXPECT_FLOAT_EQ(second->getPositionX(), 0);
    EXPECT_FLOAT_EQ(first->getPositionX(), 1800);
    EXPECT_EQ(land->getTailNode(0), first);
    EXPECT_EQ(land->getLayerNodes(0)[0].get(), second);
    EXPECT_EQ(land->getLayerNodes(0)[1].get(), first);
    run(0.5, 1);
    EXPECT_FLOAT_EQ(second->getPositionX(), -50);
    EXPECT_FLOAT_EQ(first->getPositionX(), 1750);
}

TEST_F(BackgroundsTest, LandscapeLongFrameMovesAllTheWayAndWrapsTheFrameAfter) {
    ScrollBgLayer* land = makeLandscape();
    engine::Node* first = land->getLayerNodes(0)[0].get();
    engine::Node* second = land->getLayerNodes(0)[1].get();
    // The tail was at 1800 when the frame began, so the pair is shifted by the full 2000 px. In
    // the next frame the tail is at -200, so the leading node goes to -200 + 1800 = 1600 and the
    // shift is left out.
    run(20, 1);  // 2000 px at once
    EXPECT_FLOAT_EQ(first->getPositionX(), -2000);
    EXPECT_FLOAT_EQ(second->getPositionX(), -200);
    run(0.5, 1);
    EXPECT_FLOAT_EQ(first->getPositionX(), 1600);
    EXPECT_FLOAT_EQ(second->getPositionX(), -200);
    EXPECT_EQ(land->getTailNode(0), first);
}

TEST_F(BackgroundsTest, DoMoveShiftsAPairOrWrapsIt) {
    ScrollBgLayer* land = makeLandscape();
    // The pair hangs in no scene, so no frame moves it and doMove alone decides where the nodes
    // end up.
    ScrollBgLayer::Pair pair = {engine::Node::create(), engine::Node::create()};
    pair[1]->setPositionX(1800);
    engine::Node* tail = pair[1].get();
    land->doMove(pair, tail, -30);
    EXPECT_FLOAT_EQ(x(pair[0]), -30);
    EXPECT_FLOAT_EQ(x(pair[1]), 1770);
    pair[1]->setPositionX(-5);
    pair[0]->setPositionX(-1805);
    engine::Node* leading = pair[0].get();
    // The tail is at or below 0, so this call wraps instead of shifting: the leading node lands at
    // -5 + 1800 = 1795 and the -30 is not applied. Both the pair and the tail pointer are updated
    // for the caller.
    land->doMove(pair, tail, -30);
    EXPECT_EQ(tail, leading);
    EXPECT_FLOAT_EQ(leading->getPositionX(), 1795);
    EXPECT_EQ(pair[1].get(), leading);
    EXPECT_FLOAT_EQ(x(pair[0]), -5);
}

}  // namespace
