// Child lists under churn: order by local z then arrival after any mix of adds, removals,
// re-adds and z changes, checked against a plain model; removal while the tree is walked by
// clean-up, by a removal sweep and by the scheduler's dispatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;
using Names = std::vector<std::string>;

Names namesOf(const std::vector<Node*>& nodes) {
    Names out;
    for (const Node* n : nodes) out.push_back(n ? n->getName() : std::string("<null>"));
    return out;
}

// The order the list must have: z, then arrival.
std::vector<Node*> expectedOrder(std::vector<Node*> nodes) {
    std::sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder())
            return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return nodes;
}

// Removes a sibling when it exits, as a game object that takes its companion along.
class TakesAlong : public Node {
  public:
    static TakesAlong* create(const std::string& name) {
        auto* node = new TakesAlong();
        node->init();
        node->setName(name);
        node->autorelease();
        return node;
    }
    void onExit() override {
        Node::onExit();
        if (companion && companion->getParent()) companion->removeFromParent();
    }
    Node* companion = nullptr;
};

class ChildListTest : public bwtest::RuntimeFixture {
  protected:
    Node* add(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
        return n;
    }
    // The draw order of the direct children, as the renderer walks them.
    static Names drawOrder(Node* parent) {
        Names out;
        parent->forEachInDrawOrder(
            [parent, &out](Node* n) {
                if (n->getParent() == parent) out.push_back(n->getName());
            },
            false);
        return out;
    }
};

TEST_F(ChildListTest, RandomAddsRemovalsReaddsAndZChangesKeepTheOrder) {
    struct Case {
        const char* name;
        uint32_t seed;
        int steps;
        int zRange;     // z drawn from [-zRange, zRange]
        int readEvery;  // the list is read (and so closed up) every this many steps
    };
    const Case cases[] = {
        {"one z, reads every step", 1, 600, 0, 1},
        {"few z, rare reads", 2, 1500, 2, 37},
        {"wide z, no reads until the end", 3, 1500, 50, 100000},
        {"negative and positive z, reads now and then", 4, 1200, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = add(scene(), "parent");
        std::mt19937 random(c.seed);
        std::vector<RefPtr<Node>> pool;  // every node made, attached or not
        std::vector<Node*> model;        // the attached ones
        int made = 0;
        auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        auto z = [&] { return std::uniform_int_distribution<int>(-c.zRange, c.zRange)(random); };
        for (int step = 1; step <= c.steps; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 9)(random);
            if (op <= 3 || model.empty()) {  // a new child
                Node* n = Node::create();
                n->setName("n" + std::to_string(made++));
                parent->addChild(n, z());
                pool.emplace_back(n);
                model.push_back(n);
            } else if (op <= 6) {  // a removal, with or without clean-up
                const std::size_t i = pick(model.size());
                parent->removeChild(model[i], op == 5);
                model.erase(model.begin() + std::ptrdiff_t(i));
            } else if (op == 7) {  // a removed node comes back
                std::vector<Node*> detached;
                for (const auto& n : pool)
                    if (!n->getParent()) detached.push_back(n.get());
                if (detached.empty()) continue;
                Node* n = detached[pick(detached.size())];
                parent->addChild(n, z());
                model.push_back(n);
            } else {  // a z change, sometimes to the same z
                Node* n = model[pick(model.size())];
                n->setLocalZOrder(op == 8 ? n->getLocalZOrder() : z());
            }
            ASSERT_EQ(parent->getChildrenCount(), model.size()) << "step " << step;
            if (step % c.readEvery == 0 || step == c.steps) {
                const std::vector<Node*> expected = expectedOrder(model);
                ASSERT_EQ(namesOf(parent->getChildren()), namesOf(expected)) << "step " << step;
                ASSERT_EQ(drawOrder(parent), namesOf(expected)) << "step " << step;
            }
        }
        for (Node* n : model) EXPECT_EQ(n->getParent(), parent);
        for (const auto& n : pool) {
            if (std::find(model.begin(), model.end(), n.get()) == model.end()) {
                EXPECT_EQ(n->getParent(), nullptr);
            }
        }
        parent->removeFromParent();
    }
}

TEST_F(ChildListTest, HighestZArrivesLastAndOthersFindTheirPlace) {
    Node* parent = add(scene(), "parent");
    add(parent, "a", 1);
    add(parent, "b", 1);
    add(parent, "c", 5);
    add(parent, "d", 0);
    add(parent, "e", 5);
    add(parent, "f", -3);
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"f", "d", "a", "b", "c", "e"}));
    // A z change moves the child behind the others of its new z, even to the same z it had
    // relative to them before.
    parent->getChildByName("a")->setLocalZOrder(5);
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"f", "d", "b", "c", "e", "a"}));
    parent->getChildByName("e")->setLocalZOrder(5);  // unchanged: stays where it is
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"f", "d", "b", "c", "e", "a"}));
}

TEST_F(ChildListTest, ReaddedChildArrivesAnew) {
    Node* parent = add(scene(), "parent");
    Node* other = add(scene(), "other");
    Node* a = add(parent, "a");
    add(parent, "b");
    add(parent, "c");
    RefPtr<Node> keep(a);
    parent->removeChild(a, false);
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"b", "c"}));
    parent->addChild(a);
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"b", "c", "a"}));
    EXPECT_EQ(a->getParent(), parent);
    a->removeFromParentAndCleanup(false);
    other->addChild(a, -1);
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"b", "c"}));
    EXPECT_EQ(namesOf(other->getChildren()), (Names{"a"}));
    EXPECT_TRUE(a->isRunning());
}

TEST_F(ChildListTest, RemovalWhileTheListIsWalked) {
    Node* parent = add(scene(), "parent");
    for (int i = 0; i < 10; ++i) add(parent, "n" + std::to_string(i), i % 3);
    // A sweep over a copy that removes every other child keeps the rest in order.
    const std::vector<Node*> copy = parent->getChildren();
    for (std::size_t i = 0; i < copy.size(); i += 2) copy[i]->removeFromParent();
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"n3", "n9", "n4", "n2", "n8"}));
    // Walking the list itself: a removed child leaves an empty slot the walk can see and skip,
    // never a shifted list.
    const std::vector<Node*>& live = parent->getChildren();
    Names seen;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (!live[i]) {
            seen.push_back("<gap>");
            continue;
        }
        seen.push_back(live[i]->getName());
        if (live[i]->getName() == "n3") parent->getChildByName("n4");  // a read in between
        if (live[i]->getName() == "n9") {
            live[i]->removeFromParent();       // itself
            parent->removeChild(live[i + 1]);  // the next one
        }
    }
    EXPECT_EQ(seen, (Names{"n3", "n9", "<gap>", "n2", "n8"}));
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"n3", "n2", "n8"}));
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}

TEST_F(ChildListTest, ExitHandlersRemovingSiblingsBeforeAndAfterThemselves) {
    Node* parent = add(scene(), "parent");
    TakesAlong* first = TakesAlong::create("first");
    parent->addChild(first);
    Node* middle = add(parent, "middle");
    TakesAlong* last = TakesAlong::create("last");
    parent->addChild(last);
    Node* tail = add(parent, "tail");
    first->companion = tail;   // later in the list than itself
    last->companion = middle;  // earlier
    RefPtr<Node> holdTail(tail), holdMiddle(middle);
    parent->removeChild(last);
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"first", "tail"}));
    EXPECT_EQ(middle->getParent(), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_EQ(tail->getParent(), nullptr);
    EXPECT_EQ(middle->getParent(), nullptr);
    add(parent, "again");
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"again"}));
}

TEST_F(ChildListTest, ScheduledCallbacksRemovingNodesDuringDispatch) {
    Node* parent = add(scene(), "parent");
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) nodes.push_back(add(parent, "n" + std::to_string(i)));
    Names ran;
    // n1 removes itself and n4 in the first frame; n4's own callback must not run after that.
    for (Node* n : nodes) {
        n->schedule(
            [n, &ran, &nodes](float) {
                ran.push_back(n->getName());
                if (n == nodes[1]) {
                    nodes[4]->removeFromParent();
                    n->removeFromParent();
                }
            },
            "tick");
    }
    frames().step();
    EXPECT_EQ(ran, (Names{"n0", "n1", "n2", "n3", "n5"}));
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"n0", "n2", "n3", "n5"}));
    ran.clear();
    add(parent, "late", -1);
    frames().step();
    EXPECT_EQ(ran, (Names{"n0", "n2", "n3", "n5"}));
    EXPECT_EQ(namesOf(parent->getChildren()), (Names{"late", "n0", "n2", "n3", "n5"}));
}

TEST_F(ChildListTest, UnreadListKeepsCountAndOrderUnderChurn) {
    Node* hidden = add(scene(), "hidden");
    hidden->setVisible(false);  // never visited, never read
    std::vector<RefPtr<Node>> live;
    for (int frame = 0; frame < 50; ++frame) {
        for (int i = 0; i < 100; ++i) {
            Node* n = Node::create();
            n->setName(std::to_string(frame) + "." + std::to_string(i));
            hidden->addChild(n, i % 4);
            live.emplace_back(n);
        }
        // The oldest go, in scattered order.
        for (std::size_t i = 0; i + 100 < live.size(); ++i)
            if (live[i]->getParent()) live[i]->removeFromParent();
        frames().step();
    }
    EXPECT_EQ(hidden->getChildrenCount(), 100u);
    // Only the last frame's nodes remain, in order.
    std::vector<Node*> expected;
    for (std::size_t i = live.size() - 100; i < live.size(); ++i) expected.push_back(live[i].get());
    EXPECT_EQ(namesOf(hidden->getChildren()), namesOf(expectedOrder(expected)));
}

}  // namespace
