// The node tree: child order, look-ups, node/world conversion through nested transforms,
// opacity and colour cascade, enter/exit/clean-up, drawing order and the user slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Actions.h"
#include "support/RecordingRenderer.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;
using Names = std::vector<std::string>;

// Notes its lifecycle calls and draws into a shared log.
class LoggingNode : public Node {
public:
    // The log is borrowed, so it must outlive the node.
    explicit LoggingNode(std::vector<std::string>* log) : log_(log) {}
    // The node is handed to the autorelease pool. A caller who wants to keep it must retain it or
    // add it to a parent.
    static LoggingNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new LoggingNode(log);
        node->init();
        node->setName(name);
        node->autorelease();
        return node;
    }
    // Writes its line before calling the base class, which passes the event on to the children. A
    // parent's line therefore comes before those of its children; the other two lifecycle methods
    // do the same.
    void onEnter() override {
        log_->push_back(getName() + " enter");
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back(getName() + " exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(getName() + " cleanup");
        Node::cleanup();
    }
    // Logs the bare name, without a suffix, so drawing can be told from lifecycle lines. Nothing
    // is sent to the renderer.
    void draw(Renderer&, const Affine&) override { log_->push_back(getName()); }

private:
    std::vector<std::string>* log_;
};

Names namesOf(const std::vector<Node*>& nodes) {
    Names out;
    for (const Node* n : nodes) out.push_back(n->getName());
    return out;
}

// Rotations go through sine and cosine and leave small rounding errors, so exact comparison would
// fail. Each coordinate is compared on its own to show which one is off.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

class NodeTest : public bwtest::RuntimeFixture {
protected:
    // The returned child belongs to its parent. A test that removes it and still reads it retains
    // it first.
    Node* add(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
        return n;
    }
};

// ---- tree ----

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* root = Node::create();
    add(root, "a", 0);
    add(root, "b", -1);
    Node* c = add(root, "c", 0);
    add(root, "d", 2);
    add(root, "e", -1);
    // Sorted by z, with equal values in order of arrival: b and e at -1, then a and c at 0, then d
    // at 2.
    EXPECT_EQ(namesOf(root->getChildren()), (Names{"b", "e", "a", "c", "d"}));
    c->setLocalZOrder(-1);  // a changed z counts as a new arrival
    // Node c was added before e, but now stands after it, because its move to -1 counts as the
    // later arrival.
    EXPECT_EQ(namesOf(root->getChildren()), (Names{"b", "e", "c", "a", "d"}));
    Node* f = Node::create();
    f->setName("f");
    f->setLocalZOrder(2);
    // This overload takes no z, so f keeps its 2 and goes behind d, which has the same z and came
    // first.
    root->addChild(f);  // keeps its own z
    EXPECT_EQ(namesOf(root->getChildren()), (Names{"b", "e", "c", "a", "d", "f"}));
    EXPECT_EQ(root->getChildrenCount(), 6u);
}

TEST_F(NodeTest, LookUpByNameTagPathAndDepthFirstSearch) {
    Node* root = Node::create();
    root->setName("root");
    Node* x = add(root, "x");
    // Two nodes share the name t at different depths, which separates the look-up among children
    // from the search of the whole tree.
    Node* deep = add(x, "t");
    Node* shallow = add(root, "t");
    Node* tagged = Node::create();
    // The arguments are z and then tag; the checks on 42 and 3 would catch a swap.
    root->addChild(tagged, 3, 42);
    EXPECT_EQ(root->getChildByName("t"), shallow);
    EXPECT_EQ(root->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(root->getChildByName("missing"), nullptr);
    // The node itself first, then each child in child order, recursively.
    EXPECT_EQ(root->findByName("root"), root);
    // The subtree of x is searched to its end before the next child of the root, so the deeper t
    // is found first.
    EXPECT_EQ(root->findByName("t"), deep);
    EXPECT_EQ(root->findByPath("x/t"), deep);
    EXPECT_EQ(root->findByPath("x/missing"), nullptr);
    EXPECT_EQ(deep->getParent(), x);
}

TEST_F(NodeTest, AddChildRefusesSecondParentsAndCycles) {
    Node* root = Node::create();
    Node* child = add(root, "child");
    Node* other = Node::create();
    // A child that already has a parent stays where it is; it is not moved.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), root);
    // This would make the root a descendant of itself, and walks up or down the tree would never
    // end.
    child->addChild(root);
    EXPECT_EQ(root->getParent(), nullptr);
    root->addChild(root);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->addChild(nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTest, RemovedChildHasNoParentAndRemoveAllEmptiesTheNode) {
    Node* root = Node::create();
    Node* a = add(root, "a");
    // The extra reference keeps the node readable after its parent lets go of it. It is given back
    // at the end of the test.
    a->retain();
    add(root, "b");
    root->removeChildByName("a");
    EXPECT_EQ(a->getParent(), nullptr);
    add(root, "c");
    root->removeChildByTag(Node::kInvalidTag);  // the first untagged child: "b"
    // Both b and c were untagged, so this also shows that only one child is removed per call.
    EXPECT_EQ(namesOf(root->getChildren()), (Names{"c"}));
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    a->release();
}

// ---- transforms ----

TEST_F(NodeTest, NodeToWorldThroughNestedScaleRotationAndMirroring) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    Node* mirrored = Node::create();
    mirrored->setPosition(10, 0);
    // Local x now runs to the left inside the parent: the point 5 becomes 10 - 5 = 5 there.
    mirrored->setScaleX(-1);
    parent->addChild(mirrored);

    struct Case {
        const char* name;
        Node* node;
        Vec2 local, world;
    };
    // The parent doubles a point and turns it clockwise, so (x, y) lands at (100 + 2y, 50 - 2x).
    // The child's point (5, 0) is (15, 0) in the parent and gives (100, 20).
    const Case cases[] = {
        {"origin of the child", child, {0, 0}, {100, 30}},
        {"a point right of the child", child, {5, 0}, {100, 20}},
        {"a point above the child", child, {0, 5}, {110, 30}},
        {"mirrored child", mirrored, {5, 0}, {100, 40}},
        {"the parent itself", parent, {10, 0}, {100, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.node->convertToWorldSpace(c.local), c.world);
        // The same row read backwards, which checks that the inverse also handles the mirrored
        // node.
        expectNear(c.node->convertToNodeSpace(c.world), c.local);
    }
}

TEST_F(NodeTest, AnchorPointsAndLayersPivotWhereTheyShould) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 200);
    n->setRotation(180);
    // The corner lies 50 left of and 25 below the anchor. Half a turn puts it as far right and
    // above, at (250, 225).
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(250, 225));
    expectNear(n->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(200, 200));
    // Measured from the anchor instead of the corner: 10 to the right in the world is 10 to the
    // left in the turned node.
    expectNear(n->convertToNodeSpaceAR(Vec2(210, 200)), Vec2(-10, 0));
    EXPECT_EQ(n->getAnchorPointInPoints(), Vec2(50, 25));
    const Rect box = n->getBoundingBox();
    // Half a turn about the centre leaves the box unchanged, from 150 to 250 across and 175 to 225
    // up.
    EXPECT_NEAR(box.getMinX(), 150, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 225, 1e-3);

    // A layer's position is its bottom-left corner; it scales about the window centre.
    Layer* layer = Layer::create();
    layer->setScale(2);
    const Size win = runtime().getWinSize();
    expectNear(layer->convertToWorldSpace(Vec2(win.width / 2, win.height / 2)), Vec2(win.width / 2, win.height / 2));
    // The corner moves to twice its distance from the centre, which is half a window beyond the
    // old corner on each axis.
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(-win.width / 2, -win.height / 2));
    layer->setScale(1);
    layer->setPosition(-30, 0);
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(-30, 0));
}

// ---- opacity and colour ----

TEST_F(NodeTest, OpacityCascadesToDescendantsAndColourOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = add(parent, "child");
    Node* grandchild = add(child, "grandchild");
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Displayed values multiply down the tree: 128 * 128 / 255 is about 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = add(parent, "late");
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later joins the fade";
    // Cutting the link must refresh the descendants at once. The child falls back to its own 128,
    // and the grandchild keeps only the child's share.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setColor(Color3B::red());
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    // The red was set before cascading was allowed, so switching it on has to pass on the existing
    // colour.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::red());
}

TEST_F(NodeTest, FadingAContainerFadesWhatItHolds) {
    Node* container = add(scene(), "container");
    Node* lock = add(container, "lock");
    container->runAction(FadeOut::create(0.5f));
    // Frames last a sixtieth of a second, so 15 of them are half of the fade and leave about
    // 127.5. The tolerance allows either rounding.
    frames().runFrames(15);
    EXPECT_NEAR(lock->getDisplayedOpacity(), 128, 1);
    frames().runFrames(15);
    EXPECT_EQ(lock->getDisplayedOpacity(), 0);
    // The fade changes only what is displayed. The child's own opacity is untouched and would show
    // again with the container.
    EXPECT_EQ(lock->getOpacity(), 255);
}

// ---- lifecycle ----

TEST_F(NodeTest, EnterExitAndCleanupPropagateDownTheTree) {
    Names log;
    LoggingNode* a = LoggingNode::create(&log, "a");
    a->addChild(LoggingNode::create(&log, "b"));
    // Being added to a parent that is not in a running scene triggers no enter call, so the log is
    // still empty here.
    EXPECT_FALSE(a->isRunning());
    scene()->addChild(a);
    EXPECT_EQ(log, (Names{"a enter", "b enter"}));
    EXPECT_TRUE(a->getChildByName("b")->isRunning());
    log.clear();
    // The parent is already running, so the newcomer enters at once and alone.
    a->addChild(LoggingNode::create(&log, "c"));
    EXPECT_EQ(log, (Names{"c enter"}));
    log.clear();
    a->retain();
    a->removeFromParent();
    // The whole subtree exits before the first clean-up begins.
    EXPECT_EQ(log, (Names{"a exit", "b exit", "c exit", "a cleanup", "b cleanup", "c cleanup"}));
    EXPECT_FALSE(a->isRunning());
    a->release();
}

TEST_F(NodeTest, CleanupStopsActionsAndSchedulesOfTheWholeSubtree) {
    Node* parent = add(scene(), "parent");
    Node* child = add(parent, "child");
    // The child is read after its parent has been removed, so the test holds a reference of its
    // own.
    child->retain();
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    child->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames().runFrames(3);
    // Only the parent is removed directly; the child's schedule and action must stop through the
    // clean-up passed down to it.
    scene()->removeAllChildren();
    const float x = child->getPositionX();
    frames().runFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getPositionX(), x);
    // Sixty units per second for three frames of a sixtieth make 3.
    EXPECT_NEAR(x, 3.0f, 1e-3);
    child->release();
}

TEST_F(NodeTest, DestructionHookRunsOnceAndTheUserObjectIsNotRetained) {
    int hookRuns = 0;
    Node* partner = Node::create();
    partner->retain();
    {
        // Never retained and never given a parent, so the pool holds its only reference and the
        // node outlives this block until the pool is emptied.
        Node* n = Node::create();
        n->setUserObject(partner);
        n->setOnDestroy([&](Node* dying) {
            ++hookRuns;
            // The user object must still be set while the hook runs, so that the hook can reach
            // it.
            EXPECT_EQ(dying->getUserObject(), partner);
        });
        EXPECT_EQ(partner->referenceCount(), 2u) << "its own and the pool's, not the node's";
    }
    // Ending a frame empties the pool. That destroys the node and also takes the partner's count
    // from 2 to 1.
    frames().step();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(partner->referenceCount(), 1u);
    partner->release();
}

// ---- drawing order ----

TEST_F(NodeTest, VisitDrawsNegativeZFirstThenTheNodeThenTheRestAndSkipsHiddenSubtrees) {
    Names log;
    LoggingNode* root = LoggingNode::create(&log, "root");
    root->addChild(LoggingNode::create(&log, "front"), 2);
    root->addChild(LoggingNode::create(&log, "mask"), -1);
    LoggingNode* hidden = LoggingNode::create(&log, "hidden");
    // This child is visible itself, so it is missing from the log only because its parent is
    // hidden.
    hidden->addChild(LoggingNode::create(&log, "under hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 1);
    root->addChild(LoggingNode::create(&log, "behind all"), -2);
    bwtest::RecordingRenderer renderer;
    // Visited directly and never added to a scene, so no lifecycle lines mix with the drawing
    // order.
    root->visit(renderer, Affine::identity(), false);
    EXPECT_EQ(log, (Names{"behind all", "mask", "root", "front"}));
}

}  // namespace
