// The physics world of a scene: elastic bounces inside the edge box over many frames, bodies
// following nodes moved by code, node pause versus runtime pause, and bodies leaving the world
// with their nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

using engine::FrameRunner;
using engine::Layer;
using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::Runtime;
using engine::Scene;
using engine::Size;
using engine::Vec2;

const Size kScreen(1334, 750);
constexpr float kRadius = 55;
const Vec2 kDrift(100, 200);
// The step the runtime hands to the world.
const float kDt = static_cast<float>(FrameRunner::kDefaultStep);

// Where an undisturbed elastic bounce between lo and hi puts a coordinate after t seconds.
double reflected(double start, double velocity, double lo, double hi, double t) {
    const double span = hi - lo;
    double m = std::fmod(start - lo + velocity * t, 2 * span);
    if (m < 0) m += 2 * span;
    return lo + (m <= span ? m : 2 * span - m);
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::createWithPhysics();
        Runtime::getInstance()->runWithScene(scene_);
        // The battle's arrangement: an edge box the size of the screen on a node at the
        // screen centre inside the scene layer, pick-ups on a layer of their own.
        sceneLayer_ = Layer::create();
        scene_->addChild(sceneLayer_);
        edge_ = Node::create();
        edge_->setPosition(kScreen.width / 2, kScreen.height / 2);
        edge_->setPhysicsBody(PhysicsBody::createEdgeBox(kScreen));
        sceneLayer_->addChild(edge_);
        actorLayer_ = Layer::create();
        sceneLayer_->addChild(actorLayer_);
        runner_.step();  // the scene starts running
    }
    void TearDown() override { Runtime::destroyInstance(); }

    Node* addPickup(Vec2 position, Vec2 velocity, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(position);
        PhysicsBody* body = PhysicsBody::createCircle(kRadius, PhysicsMaterial{1, 1, 0});
        body->setVelocity(velocity);
        node->setPhysicsBody(body);
        (parent ? parent : actorLayer_)->addChild(node);
        return node;
    }

    engine::PhysicsWorld& world() { return *scene_->getPhysicsWorld(); }
    static Vec2 worldPosition(const Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    Scene* scene_ = nullptr;
    Layer* sceneLayer_ = nullptr;
    Layer* actorLayer_ = nullptr;
    Node* edge_ = nullptr;
    FrameRunner runner_;
};

TEST_F(PhysicsTest, BouncesKeepTheSpeedAndThePathOverAThousandFrames) {
    struct Case {
        const char* name;
        Vec2 start, velocity, layerOffset;
    };
    const Case cases[] = {
        {"pick-up drift", {300, 200}, kDrift, {0, 0}},
        {"fast, towards the bottom-left", {1000, 600}, {-350, -90}, {0, 0}},
        {"straight down", {667, 375}, {0, -500}, {0, 0}},
        {"on a shifted layer", {300, 200}, kDrift, {-120, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actorLayer_->setPosition(c.layerOffset);
        Node* pickup = addPickup(c.start, c.velocity);
        const Vec2 start = worldPosition(pickup);
        PhysicsBody* body = pickup->getPhysicsBody();
        int flipsX = 0, flipsY = 0;
        Vec2 last = c.velocity;
        for (int frame = 1; frame <= 1000; ++frame) {
            runner_.step();
            const Vec2 v = body->getVelocity();
            ASSERT_EQ(std::fabs(v.x), std::fabs(c.velocity.x)) << "frame " << frame;
            ASSERT_EQ(std::fabs(v.y), std::fabs(c.velocity.y)) << "frame " << frame;
            flipsX += v.x != last.x;
            flipsY += v.y != last.y;
            last = v;
            const Vec2 p = worldPosition(pickup);
            const double t = double(frame) * kDt;
            ASSERT_NEAR(p.x, reflected(start.x, c.velocity.x, kRadius, kScreen.width - kRadius, t), 0.05)
                << "frame " << frame;
            ASSERT_NEAR(p.y, reflected(start.y, c.velocity.y, kRadius, kScreen.height - kRadius, t), 0.05)
                << "frame " << frame;
            EXPECT_EQ(body->getPosition(), p);
        }
        // Enough travel to meet the walls on each moving axis, several times in all.
        EXPECT_GE(flipsX, c.velocity.x != 0 ? 1 : 0);
        EXPECT_GE(flipsY, c.velocity.y != 0 ? 1 : 0);
        EXPECT_GE(flipsX + flipsY, 3);
        pickup->removeFromParent();
    }
}

TEST_F(PhysicsTest, TheBodyFollowsANodeMovedByCode) {
    Node* pickup = addPickup({300, 300}, kDrift);
    PhysicsBody* body = pickup->getPhysicsBody();
    runner_.step();
    pickup->setPosition(800, 400);
    EXPECT_EQ(body->getPosition(), Vec2(800, 400));
    runner_.step();
    EXPECT_NEAR(pickup->getPositionX(), 800 + kDrift.x * kDt, 1e-3);
    EXPECT_NEAR(pickup->getPositionY(), 400 + kDrift.y * kDt, 1e-3);

    // Attraction: the velocity is zeroed every frame and code moves the node; the body adds
    // nothing of its own.
    Vec2 expected = pickup->getPosition();
    for (int frame = 0; frame < 30; ++frame) {
        body->setVelocity(Vec2());
        expected += Vec2(-7, 3);
        pickup->setPosition(expected);
        runner_.step();
        ASSERT_EQ(pickup->getPosition(), expected) << "frame " << frame;
    }
    // Released again: the fixed drift, whatever it was before.
    body->setVelocity(kDrift);
    runner_.step();
    EXPECT_NEAR(pickup->getPositionX(), expected.x + kDrift.x * kDt, 1e-3);
    EXPECT_NEAR(pickup->getPositionY(), expected.y + kDrift.y * kDt, 1e-3);
}

TEST_F(PhysicsTest, APausedNodeKeepsDriftingUntilTheRuntimePauses) {
    Node* pickup = addPickup({300, 300}, kDrift);
    pickup->pause();
    actorLayer_->pause();
    runner_.runFrames(30);
    EXPECT_NEAR(pickup->getPositionX(), 300 + 30 * kDrift.x * kDt, 1e-2);
    EXPECT_NEAR(pickup->getPositionY(), 300 + 30 * kDrift.y * kDt, 1e-2);

    Runtime::getInstance()->pause();
    const Vec2 held = pickup->getPosition();
    runner_.runFrames(30);
    EXPECT_EQ(pickup->getPosition(), held);
    Runtime::getInstance()->resume();
    runner_.runFrames(2);  // the first frame after a resume has no time
    EXPECT_GT(pickup->getPositionX(), held.x);
}

TEST_F(PhysicsTest, ANodeThatLeavesTheSceneTakesItsBodyOutOfTheWorld) {
    Node* pickup = addPickup({300, 300}, kDrift);
    engine::RefPtr<Node> keep(pickup);
    PhysicsBody* body = pickup->getPhysicsBody();
    ASSERT_EQ(body->getWorld(), &world());
    const auto inWorld = [&] {
        const auto& bodies = world().getBodies();
        return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    };
    EXPECT_TRUE(inWorld());

    pickup->removeFromParent();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_FALSE(inWorld());
    const Vec2 held = pickup->getPosition();
    runner_.runFrames(10);
    EXPECT_EQ(pickup->getPosition(), held);

    // Back in the scene, back in the world.
    actorLayer_->addChild(pickup);
    EXPECT_TRUE(inWorld());
    runner_.step();
    EXPECT_NE(pickup->getPosition(), held);

    // A node freed while its body is in the world leaves nothing behind.
    const std::size_t before = world().getBodies().size();
    Node* other = addPickup({600, 300}, kDrift);
    EXPECT_EQ(world().getBodies().size(), before + 1);
    other->removeFromParent();
    runner_.runFrames(3);
    EXPECT_EQ(world().getBodies().size(), before);

    // Taking the body off the node detaches it too.
    pickup->setPhysicsBody(nullptr);
    EXPECT_FALSE(inWorld());
}

TEST_F(PhysicsTest, CirclesPlacedOverAWallOrOutsideTheBox) {
    struct Case {
        const char* name;
        Vec2 start, velocity, after;  // `after`: the velocity after one frame
    };
    const Case cases[] = {
        // Dropped 20 px inside the right edge, moving out: it turns where it stands.
        {"overlapping the right wall", {kScreen.width - 20, 375}, {100, 0}, {-100, 0}},
        {"overlapping the bottom wall", {667, 20}, {0, -200}, {0, 200}},
        {"overlapping a wall, moving in", {kScreen.width - 20, 375}, {-100, 0}, {-100, 0}},
        {"outside the box", {-500, 375}, {-100, 0}, {-100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* pickup = addPickup(c.start, c.velocity);
        runner_.step();
        EXPECT_EQ(pickup->getPhysicsBody()->getVelocity(), c.after);
        // No jump: the node moved one frame's distance.
        EXPECT_NEAR(pickup->getPosition().distance(c.start), c.velocity.length() * kDt, 1e-3);
        pickup->removeFromParent();
    }
}

TEST(PhysicsWorldTest, ASceneWithoutPhysicsIgnoresBodies) {
    Scene* scene = Scene::create();
    Runtime::getInstance()->runWithScene(scene);
    Node* node = Node::create();
    node->setPhysicsBody(PhysicsBody::createCircle(kRadius));
    node->getPhysicsBody()->setVelocity(kDrift);
    node->setPosition(100, 100);
    scene->addChild(node);
    FrameRunner runner;
    runner.runFrames(5);
    EXPECT_EQ(scene->getPhysicsWorld(), nullptr);
    EXPECT_EQ(node->getPhysicsBody()->getWorld(), nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    Runtime::destroyInstance();
}

}  // namespace
