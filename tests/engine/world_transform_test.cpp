// Cached transforms against a computation from scratch: after random moves, rotations, scales,
// skews, anchor and size changes and reparenting (with queries in between, so that some caches
// are warm and some stale), every node's world transform, its point conversions, a widget's hit
// test and the transforms drawing hands the renderer match the product of freshly computed
// local transforms up to the root.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "support/RecordingRenderer.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// The local transform of a node made fresh with the same properties: nothing cached.
Affine freshLocal(const Node* n) {
    // The copy exists only for this call, so its transform is worked out from the properties set
    // here and cannot be a result left over from an earlier state of n.
    RefPtr<Node> copy(Node::create());
    copy->setContentSize(n->getContentSize());
    copy->setAnchorPoint(n->getAnchorPoint());
    copy->setIgnoreAnchorPointForPosition(n->isIgnoreAnchorPointForPosition());
    copy->setPosition(n->getPosition());
    copy->setScale(n->getScaleX(), n->getScaleY());
    copy->setRotation(n->getRotation());
    copy->setSkewX(n->getSkewX());
    copy->setSkewY(n->getSkewY());
    return copy->getNodeToParentTransform();
}

// Walks from n up to its root, then multiplies back down, parent on the left: for a leaf under
// inner under outer the result is outer * inner * leaf, so a point goes through the leaf's
// transform first. n must not be null, since back() needs at least one entry.
Affine fromScratch(const Node* n) {
    std::vector<const Node*> chain;
    for (const Node* p = n; p; p = p->getParent()) chain.push_back(p);
    Affine world = freshLocal(chain.back());
    // Starts one past the root, which is already in world; for a node without a parent the loop
    // does not run.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) world = world * freshLocal(*it);
    return world;
}

// The tolerance follows the expected value with a floor of 1e-4: an entry of 0.3 may be off by
// 0.0001, one of 2000 by 0.2.
void expectSame(const Affine& actual, const Affine& expected, const std::string& what) {
    // Relative to the size of the numbers: deep chains of scales reach the thousands.
    auto tol = [](float v) { return 1e-4f * std::max(1.0f, std::fabs(v)); };
    EXPECT_NEAR(actual.a, expected.a, tol(expected.a)) << what;
    EXPECT_NEAR(actual.b, expected.b, tol(expected.b)) << what;
    EXPECT_NEAR(actual.c, expected.c, tol(expected.c)) << what;
    EXPECT_NEAR(actual.d, expected.d, tol(expected.d)) << what;
    EXPECT_NEAR(actual.tx, expected.tx, tol(expected.tx)) << what;
    EXPECT_NEAR(actual.ty, expected.ty, tol(expected.ty)) << what;
}

// A node counts as part of its own subtree, so the reparenting step also refuses to hang a node
// under itself.
bool isInSubtreeOf(const Node* n, const Node* top) {
    for (const Node* p = n; p; p = p->getParent())
        if (p == top) return true;
    return false;
}

class WorldTransformTest : public bwtest::RuntimeFixture {};

TEST_F(WorldTransformTest, CachedTransformsMatchAFreshComputationAfterRandomChanges) {
    struct Case {
        const char* name;
        uint32_t seed;
        int nodes;
        int steps;
        int queryEvery;  // a few random world transforms are asked for this often (warm caches)
        // Full comparisons run at multiples of this and at the last step: 1200 steps with 200 give
        // six.
        int checkEvery;
    };
    // In the last row queryEvery is larger than the number of steps, so step % queryEvery is never
    // 0 and world transforms are asked for only by the checks.
    const Case cases[] = {
        {"small tree, every step checked", 11, 8, 300, 1, 1},
        {"wide tree, moves only now and then asked", 12, 60, 1500, 5, 50},
        {"deep chains from reparenting", 13, 30, 2000, 3, 100},
        {"never asked between checks", 14, 40, 1200, 100000, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One generator, seeded per case, feeds both the tree and the steps, so adding or moving a
        // draw changes everything after it.
        std::mt19937 random(c.seed);
        auto real = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        // n must be at least 1, because n - 1 would wrap round for 0; nodes holds the root from
        // the start.
        auto index = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };

        // The root is held here and the other nodes by their parents, so the raw pointers below
        // stay valid as long as each node hangs in this tree.
        RefPtr<Node> root(Node::create());
        root->setName("root");
        std::vector<Node*> nodes{root.get()};
        std::vector<Sprite*> sprites;
        std::vector<ui::Widget*> widgets;
        for (int i = 1; i < c.nodes; ++i) {
            Node* n = nullptr;
            // Kinds take turns: with 8 nodes, i runs from 1 to 7 and gives three widgets, two
            // plain nodes and two sprites besides the root.
            switch (i % 3) {
                case 0: {
                    Sprite* s = Sprite::createPlain(Size(10, 6));
                    sprites.push_back(s);
                    n = s;
                    break;
                }
                case 1: {
                    ui::Widget* w = ui::Widget::create();
                    w->setContentSize(Size(20, 12));
                    widgets.push_back(w);
                    n = w;
                    break;
                }
                default:
                    n = Node::create();
                    break;
            }
            n->setName("n" + std::to_string(i));
            // The parent is drawn before n joins the list, so it is a node already in the tree and
            // never n itself.
            nodes[index(nodes.size())]->addChild(n);
            nodes.push_back(n);
        }

        for (int step = 1; step <= c.steps; ++step) {
            Node* n = nodes[index(nodes.size())];
            switch (std::uniform_int_distribution<int>(0, 8)(random)) {
                case 0:
                    n->setPosition(real(-300, 300), real(-300, 300));
                    break;
                case 1:
                    n->setRotation(real(-360, 360));
                    break;
                case 2:
                    // About one scale in five mirrors x. The factors stay at least 0.5 away from
                    // zero, because a zero scale could not be undone by convertToNodeSpace.
                    n->setScale(real(0.5f, 1.5f) * (real(0, 1) < 0.2f ? -1.0f : 1.0f),
                                real(0.5f, 1.5f));
                    break;
                case 3:
                    n->setSkewX(real(-30, 30));
                    break;
                case 4:
                    n->setSkewY(real(-30, 30));
                    break;
                case 5:
                    n->setAnchorPoint(Vec2(real(0, 1), real(0, 1)));
                    break;
                case 6:
                    n->setContentSize(Size(real(0, 50), real(0, 50)));
                    break;
                case 7:
                    n->setIgnoreAnchorPointForPosition(!n->isIgnoreAnchorPointForPosition());
                    break;
                default: {  // a new parent outside its own subtree
                    if (n == root.get()) break;
                    Node* to = nodes[index(nodes.size())];
                    // Hanging a node below itself would close a loop, and the walks up the parents
                    // would never end.
                    if (isInSubtreeOf(to, n)) break;
                    // Removal drops the old parent's reference; this one keeps n and its subtree
                    // alive until the new parent takes it.
                    RefPtr<Node> keep(n);
                    n->removeFromParentAndCleanup(false);
                    to->addChild(n);
                    break;
                }
            }
            if (step % c.queryEvery == 0) {
                for (int q = 0; q < 3; ++q)
                    (void)nodes[index(nodes.size())]->getNodeToWorldTransform();
            }
            if (step % c.checkEvery != 0 && step != c.steps) continue;

            // A check asks every node for its world transform, so the changes after it start from
            // filled caches and have to reach the descendants to pass the next check.
            for (const Node* node : nodes) {
                const std::string what = node->getName() + " at step " + std::to_string(step);
                const Affine expected = fromScratch(node);
                expectSame(node->getNodeToWorldTransform(), expected, what);
                expectSame(node->getNodeToParentTransform(), freshLocal(node), what + " (local)");
                const Vec2 p(3, -7);
                const Vec2 world = expected.apply(p);
                const Vec2 converted = node->convertToWorldSpace(p);
                EXPECT_NEAR(converted.x, world.x, 1e-3f * std::max(1.0f, std::fabs(world.x)))
                    << what;
                EXPECT_NEAR(converted.y, world.y, 1e-3f * std::max(1.0f, std::fabs(world.y)))
                    << what;
                // Starts from the expected world point, not the converted one, so an error in
                // convertToWorldSpace cannot cancel out an equal one here.
                const Vec2 back = node->convertToNodeSpace(world);
                EXPECT_NEAR(back.x, p.x, 0.05f) << what;
                EXPECT_NEAR(back.y, p.y, 0.05f) << what;
            }
            for (const ui::Widget* w : widgets) {
                const Affine expected = fromScratch(w);
                const Size& s = w->getContentSize();
                // Sizes are drawn from 0 upwards, and a widget without width or height must not be
                // hit even at its centre.
                EXPECT_EQ(w->hitTest(expected.apply(Vec2(s.width * 0.5f, s.height * 0.5f))),
                          s.width > 0 && s.height > 0)
                    << w->getName() << " centre at step " << step;
                // Beyond two edges in the widget's own space: for 20 by 12 the point is (25, -5).
                EXPECT_FALSE(w->hitTest(expected.apply(Vec2(s.width + 5, -5))))
                    << w->getName() << " outside";
            }
            // Drawing from the root with no parent transform hands each sprite its world transform.
            bwtest::RecordingRenderer renderer;
            root->visit(renderer, Affine::identity(), false);
            std::size_t quad = 0;
            // Pairs the n-th sprite in draw order with the n-th recorded quad, so both walks must
            // agree on the order.
            root->forEachInDrawOrder(
                [&](Node* node) {
                    auto* sprite = dynamic_cast<Sprite*>(node);
                    if (!sprite) return;
                    // Leaves only the lambda, which keeps this sprite from reading past the end;
                    // the walk itself goes on.
                    ASSERT_LT(quad, renderer.calls.size());
                    expectSame(renderer.calls[quad++].quad.transform, fromScratch(sprite),
                               sprite->getName() + " drawn");
                },
                true);
            // Catches quads left over that belong to no sprite.
            EXPECT_EQ(quad, renderer.calls.size());
        }
    }
}

TEST_F(WorldTransformTest, MovingAnAncestorMovesWhatItHoldsAndLeavingItForgetsIt) {
    Node* outer = Node::create();
    Node* inner = Node::create();
    Node* leaf = Node::create();
    scene()->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    outer->setPosition(100, 0);
    inner->setScale(2);
    leaf->setPosition(5, 5);
    // (5, 5) doubled by inner is (10, 10), plus outer's (100, 0). This query also fills the caches
    // that the next move has to make stale, two levels up from the leaf.
    EXPECT_EQ(leaf->convertToWorldSpace(Vec2()), Vec2(110, 10));
    outer->setPosition(0, 50);
    EXPECT_EQ(leaf->convertToWorldSpace(Vec2()), Vec2(10, 60))
        << "the ancestor's move reaches the leaf";
    // A quarter turn clockwise takes (10, 10) to (10, -10); outer's (0, 50) then gives (10, 40).
    inner->setRotation(90);
    EXPECT_NEAR(leaf->convertToWorldSpace(Vec2()).x, 10, 1e-4);
    EXPECT_NEAR(leaf->convertToWorldSpace(Vec2()).y, 40, 1e-4);
    // Keeps inner, and with it leaf, alive while it has no parent.
    RefPtr<Node> keep(inner);
    inner->removeFromParentAndCleanup(false);
    EXPECT_NEAR(leaf->convertToWorldSpace(Vec2()).x, 10, 1e-4)
        << "no parent: its own transform only";
    EXPECT_NEAR(leaf->convertToWorldSpace(Vec2()).y, -10, 1e-4);
    // inner now hangs directly under the scene, so outer's offset of 50 must not come back:
    // unrotated, the leaf is at (10, 10).
    scene()->addChild(inner);
    inner->setRotation(0);
    EXPECT_EQ(leaf->convertToWorldSpace(Vec2()), Vec2(10, 10));
}

}  // namespace
