// Layout files: every node kind with its properties, nested files, look-ups, the per-path
// cache, and what malformed, missing and self-including files give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutRecord.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Texture.h"
#include "engine/render/Caches.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// Shared setup for the layout tests: one search path, an empty layout cache and a captured log.
// Tests load a file, look up nodes by name and then count log lines, so a complaint that is
// repeated or absent fails a test just as a wrong property does.
class LayoutTest : public bwtest::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The file finder is a singleton, so paths added by one test would still be there in the
        // next. Clearing first also lets a test add its own path without undoing it.
        Files::instance().clearSearchPaths();
        Files::instance().addSearchPath(BW_TEST_FIXTURES);
        // The parsed files are held in a singleton as well. The caching test expects its file to
        // be absent at the start and counts the entries, so files left by earlier tests would
        // break it.
        LayoutCache::instance().clear();
        // The sink captures this fixture and writes into its vector, so it must not outlive the
        // test. The returned number is the handle that TearDown needs to remove it.
        sink_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
        // Several tests load bad files on purpose. Their messages go to lines_ and need not fill
        // the test output; TearDown switches this back on for other tests.
        setLogToStderr(false);
    }
    void TearDown() override {
        // Removed before anything else is torn down. A sink left registered would append to the
        // vector of a destroyed fixture at the next log line.
        removeLogSink(sink_);
        setLogToStderr(true);
        RuntimeFixture::TearDown();
        // Textures loaded for this test's sprites and widgets are dropped from the shared cache,
        // so the next test does not start with them.
        TextureCache::instance().removeAll();
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one. The search is
    // case-sensitive, and quotes in the text must appear in the log line too.
    int linesMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Gives null and leaves the scene as it was when the file cannot be loaded, so callers assert
    // on the result before using it. Repeated calls add further roots to the same scene.
    Node* loadInScene(const std::string& path) {
        Node* node = LayoutLoader::createNode(path);
        if (node) scene()->addChild(node);
        return node;
    }

    // Holds the log lines since SetUp, or since a test last cleared it. Counts therefore add up
    // over all loads made in between.
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// Null means either that no node has the name or that the first one found is of another type,
// because a dynamic_cast of null is null. One assertion on the result covers both. The root itself
// must not be null.
template <class T>
T* as(Node* root, const std::string& name) {
    return dynamic_cast<T*>(root->findByName(name));
}

TEST_F(LayoutTest, EveryNodeKindIsBuilt) {
    Node* root = loadInScene("layout/window.csb");
    ASSERT_NE(root, nullptr);
    // Pairs a node name in the file with a test of its run-time type. The lambdas capture nothing,
    // so they convert to plain function pointers.
    struct Case {
        const char* name;
        bool (*isKind)(Node*);
    };
    const Case cases[] = {
        {"headPic", [](Node* n) { return dynamic_cast<Sprite*>(n) != nullptr; }},
        {"close_btn", [](Node* n) { return dynamic_cast<ui::Button*>(n) != nullptr; }},
        {"txt_title", [](Node* n) { return dynamic_cast<ui::Text*>(n) != nullptr; }},
        {"fntTxt_gold", [](Node* n) { return dynamic_cast<ui::BitmapText*>(n) != nullptr; }},
        {"expTitle", [](Node* n) { return dynamic_cast<ui::LoadingBar*>(n) != nullptr; }},
        {"openCheckBox_1", [](Node* n) { return dynamic_cast<ui::CheckBox*>(n) != nullptr; }},
        {"ScrollView", [](Node* n) { return dynamic_cast<ui::ScrollView*>(n) != nullptr; }},
        {"touchLayout", [](Node* n) {
             // Both casts are needed to tell a plain panel from a scroll view, since a cast to a
             // base class also succeeds for objects of a derived class.
             return dynamic_cast<ui::Panel*>(n) && !dynamic_cast<ui::ScrollView*>(n);
         }},
        {"inputTxt_advice", [](Node* n) { return dynamic_cast<ui::TextInput*>(n) != nullptr; }},
        {"hpTitle", [](Node* n) { return dynamic_cast<ui::ImageView*>(n) != nullptr; }},
        {"mask", [](Node* n) { return dynamic_cast<ColorLayer*>(n) != nullptr; }},
        {"caption", [](Node* n) {
             // Plain and bitmap-font labels are the same class, so the type alone cannot tell this
             // case from the next one. The font flag does.
             auto* l = dynamic_cast<Label*>(n);
             return l && !l->isBitmapFont();
         }},
        {"BitmapFontLabel", [](Node* n) {
             auto* l = dynamic_cast<Label*>(n);
             return l && l->isBitmapFont();
         }},
        {"sparks", [](Node* n) { return dynamic_cast<ParticleEmitter*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = root->findByName(c.name);
        // A fatal assertion ends the whole test here, because the type check below needs a node. A
        // node of the wrong type only records a failure and lets the remaining cases run.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(c.isKind(node));
    }
    EXPECT_EQ(root->getName(), "Scene");
    EXPECT_EQ(root->getContentSize(), Size(1334, 750));
    EXPECT_EQ(linesMentioning("window.csb"), 0) << "a valid file loads without complaints";
}

TEST_F(LayoutTest, NodePropertiesAreApplied) {
    Node* root = loadInScene("layout/window.csb");
    ASSERT_NE(root, nullptr);
    auto* head = as<Sprite>(root, "headPic");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTag(), 11);
    EXPECT_EQ(head->getPosition(), Vec2(100, 200));
    EXPECT_EQ(head->getAnchorPoint(), Vec2(0, 1));
    // The two scales differ, so a loader that swapped the axes or applied one value to both would
    // fail.
    EXPECT_FLOAT_EQ(head->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(head->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(head->getRotation(), 45.0f);
    EXPECT_EQ(head->getOpacity(), 128);
    EXPECT_EQ(head->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(head->getLocalZOrder(), 3);
    // The content size is the size before scaling. With scales of 2 and 0.5 a scaled size would
    // read 16 by 3.
    EXPECT_EQ(head->getContentSize(), Size(8, 6)) << "a sprite takes its image's size";
    EXPECT_TRUE(head->isFlippedX());
    EXPECT_EQ(head->getBlendMode(), BlendMode::Additive);

    EXPECT_FALSE(root->findByName("txt_title")->isVisible());
    EXPECT_TRUE(root->findByName("caption")->isVisible());
    EXPECT_EQ(root->findByName("mask")->getLocalZOrder(), -1);
    EXPECT_EQ(root->findByName("mask")->getContentSize(), Size(1334, 750));
    // The child list is kept sorted, so z -1 brings the mask to the front wherever it stands in
    // the file.
    EXPECT_EQ(root->getChildren().front()->getName(), "mask") << "children are ordered by z";
    EXPECT_EQ(root->findByName("dim")->getContentSize(), runtime().getWinSize())
        << "a colour layer without a size fills the window";
    EXPECT_EQ(root->findByName("dim")->getOpacity(), 50);
}

TEST_F(LayoutTest, WidgetPropertiesAreApplied) {
    Node* root = loadInScene("layout/window.csb");
    ASSERT_NE(root, nullptr);

    auto* button = as<ui::Button>(root, "close_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 7);
    // Bright and touch-enabled are separate states: this button is not bright and still takes
    // touches.
    EXPECT_FALSE(button->isBright());
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getContentSize(), Size(10, 10));

    auto* text = as<ui::Text>(root, "txt_title");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_FLOAT_EQ(text->getFontSize(), 18.0f);
    EXPECT_EQ(text->getTextColor(), (Color4B{0, 128, 0, 255}));

    auto* gold = as<ui::BitmapText>(root, "fntTxt_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "AB");
    // The exact width depends on the font, so the test asks only for more than zero. A font that
    // failed to load would leave nothing to measure.
    EXPECT_GT(gold->getContentSize().width, 0.0f) << "the font file was found and measured";

    auto* bar = as<ui::LoadingBar>(root, "expTitle");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.0f);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBarDirection::Right);

    auto* box = as<ui::CheckBox>(root, "openCheckBox_1");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());

    auto* scroll = as<ui::ScrollView>(root, "ScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getContentSize(), Size(200, 100));
    // The view is 200 by 100 while its content is 200 by 400. Both sizes are checked to show that
    // the inner size does not overwrite the visible one.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 400));
    EXPECT_EQ(scroll->getDirection(), ui::ScrollDirection::Horizontal);
    // The look-up is made on the scroll view although the item's parent is the inner container, so
    // callers need not know about the container in between.
    Node* item = scroll->getChildByTag(101);
    ASSERT_NE(item, nullptr) << "children of a scroll view go into its inner container";
    EXPECT_EQ(item->getParent(), scroll->getInnerContainer());
    EXPECT_EQ(item->getName(), "awardNode1");

    auto* panel = as<ui::Panel>(root, "touchLayout");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getBackgroundColor(), (Color4B{0, 0, 0, 128}));

    auto* input = as<ui::TextInput>(root, "inputTxt_advice");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getPlaceholder(), "type here");
    // The limit must hold for text that comes from the file as well as for typed text, whichever
    // of the two properties is applied first.
    EXPECT_EQ(input->getMaxLength(), 5);
    EXPECT_EQ(input->getString(), "abcde") << "the text is cut to the maximum length";

    auto* picture = as<ui::ImageView>(root, "hpTitle");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isScale9Enabled());
    // Four different insets, so that two swapped sides would show.
    EXPECT_EQ(picture->getCapInsets(), (ui::Insets{2, 3, 4, 5}));
    EXPECT_EQ(picture->getContentSize(), Size(100, 20));
    // The stored name includes the layout folder, which makes it relative to the search path set
    // in SetUp.
    EXPECT_EQ(picture->getTextureFile(), "layout/images/green_10x10.png");

    EXPECT_EQ(as<Label>(root, "caption")->getString(), "Hi");
    EXPECT_EQ(as<Label>(root, "BitmapFontLabel")->getString(), "9");
}

TEST_F(LayoutTest, LookupsByNameTagAndPath) {
    Node* root = loadInScene("layout/window.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByTag(7), root->findByName("close_btn"));
    // The path names each step from the root's child downwards, while findByName searches the
    // whole tree. Here both must arrive at the same node.
    EXPECT_EQ(root->findByPath("Com_heroHpTitle/fntTxt_hp"), root->findByName("fntTxt_hp"));
    EXPECT_EQ(as<ui::Text>(root, "fntTxt_hp")->getString(), "1/2");
    // Depth-first: the first "star" is the one inside the first nested badge.
    EXPECT_EQ(root->findByName("star")->getParent(), root->findByName("FileNode_1"));
    EXPECT_EQ(root->findByName("nothing"), nullptr);
}

// A file node takes its children, size and anchor from the nested file, and its name, tag and
// position from the including one. No extra node is put between the two.
TEST_F(LayoutTest, NestedFileNodeIsTheNestedRootWithTheOuterProperties) {
    Node* root = loadInScene("layout/window.csb");
    ASSERT_NE(root, nullptr);
    Node* first = root->getChildByName("FileNode_1");
    Node* second = root->getChildByName("FileNode_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (Node* node : {first, second}) {
        SCOPED_TRACE(node->getName());
        // The star is a direct child of the file node, which would fail if the nested root were
        // wrapped in another node.
        EXPECT_NE(node->getChildByName("star"), nullptr);
        EXPECT_NE(node->getChildByName("glow"), nullptr);
        EXPECT_EQ(node->getContentSize(), Size(100, 80)) << "from the nested file";
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f)) << "from the nested file";
        EXPECT_FALSE(node->getChildByName("glow")->isVisible());
    }
    EXPECT_EQ(first->getPosition(), Vec2(400, 300));
    EXPECT_EQ(second->getPosition(), Vec2(600, 300));
    EXPECT_EQ(second->getTag(), 5);
    // Both file nodes come from one parsed file, yet each has children of its own.
    EXPECT_NE(first->getChildByName("star"), second->getChildByName("star"));

    // One file reached beside the including file and through the search paths is one file.
    const LayoutFileId badge = LayoutCache::instance().fileIdFor("layout/badge.csb");
    // Node ids are unique only within one file, so a record is always asked for an id together
    // with the file it belongs to.
    const LayoutFileId window = LayoutCache::instance().fileIdFor("layout/window.csb");
    ASSERT_NE(first->getLayoutRecord(), nullptr);
    // A nested root is known in two files at once. The first one has id 0 in the badge file and 16
    // in the window file, the second 0 and 17.
    EXPECT_EQ(first->getLayoutRecord()->idIn(badge), 0);
    EXPECT_EQ(first->getLayoutRecord()->idIn(window), 16);
    EXPECT_EQ(second->getLayoutRecord()->idIn(badge), 0);
    EXPECT_EQ(second->getLayoutRecord()->idIn(window), 17);
    EXPECT_EQ(first->getChildByName("star")->getLayoutRecord()->idIn(badge), 1);
    // The star is written only in the badge file, so it has no id in the window file even though
    // it hangs in the window's tree.
    EXPECT_EQ(first->getChildByName("star")->getLayoutRecord()->idIn(window), LayoutRecord::kNoId);
}

TEST_F(LayoutTest, InstancesAreIndependentAndTheParsedFileIsCached) {
    EXPECT_FALSE(LayoutCache::instance().isCached("layout/badge.csb"));
    Node* a = loadInScene("layout/badge.csb");
    Node* b = loadInScene("layout/badge.csb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(LayoutCache::instance().isCached("layout/badge.csb"));
    // Two loads leave one entry, because the second reuses the parsed file.
    EXPECT_EQ(LayoutCache::instance().size(), 1u);
    EXPECT_NE(a, b);
    // Changes one copy by moving a child and removing another. The second copy must show neither
    // change, or the nodes would be shared through the cache.
    a->getChildByName("star")->setPosition(50, 50);
    a->getChildByName("glow")->removeFromParent();
    EXPECT_EQ(b->getChildByName("star")->getPosition(), Vec2(0, 0));
    EXPECT_NE(b->getChildByName("glow"), nullptr);

    // Nodes a and b are still in the scene at this point. They do not keep the cache entry alive.
    purgeUnusedCaches();
    EXPECT_FALSE(LayoutCache::instance().isCached("layout/badge.csb"))
        << "the cache empties with the shared caches";
    Node* c = loadInScene("layout/badge.csb");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getLayoutRecord()->idIn(LayoutCache::instance().fileIdFor("layout/badge.csb")), 0)
        << "file ids survive a purge";
}

TEST_F(LayoutTest, NamesWithoutFolderAreFoundThroughSearchPaths) {
    // Adds a second path beside the fixture root, so the same file can be reached with and without
    // its folder name.
    Files::instance().addSearchPath(std::string(BW_TEST_FIXTURES) + "/layout");
    Node* node = loadInScene("plain.csb");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "plain");
    // Ids belong to the file that is found, not to the spelling of its name. Two ids for one file
    // would make records written under one spelling unreadable under the other.
    EXPECT_EQ(LayoutCache::instance().fileIdFor("plain.csb"),
              LayoutCache::instance().fileIdFor("layout/plain.csb"));
}

TEST_F(LayoutTest, MissingOrMalformedFilesGiveNullAndOneLogLine) {
    struct Case {
        const char* path;
        const char* says;
    };
    const Case cases[] = {
        {"layout/missing.csb", "not found"},
        {"layout/broken.csb", "not valid JSON"},
        {"layout/noroot.csb", "no \"root\""},
        {"layout/array.csb", "JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The timeline calls at the end of the previous case may have logged too. Without this the
        // count below would include their lines.
        lines_.clear();
        EXPECT_EQ(LayoutLoader::createNode(c.path), nullptr);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(c.path), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(c.says), std::string::npos) << lines_[0];
        EXPECT_EQ(LayoutLoader::createTimeline(c.path), nullptr);
        // A value that is not null and is never dereferenced. It proves that a failed load writes
        // null to the output instead of leaving it untouched.
        Timeline* timeline = reinterpret_cast<Timeline*>(1);
        EXPECT_EQ(LayoutLoader::createNodeWithTimeline(c.path, &timeline), nullptr);
        EXPECT_EQ(timeline, nullptr);
        // A failed load leaves no entry in the cache.
        EXPECT_FALSE(LayoutCache::instance().isCached(c.path));
    }
}

TEST_F(LayoutTest, UnknownKindsAndBadPropertiesAreLoggedAndSkipped) {
    Node* root = loadInScene("layout/odd.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "odd");

    EXPECT_EQ(root->findByName("ghost"), nullptr) << "an unknown kind is skipped with its subtree";
    EXPECT_EQ(root->findByName("ghostChild"), nullptr);
    // Searched with its quotes, so it matches the kind as it is quoted in the message.
    EXPECT_EQ(linesMentioning("\"hologram\""), 1);

    Node* keeps = root->findByName("keeps");
    ASSERT_NE(keeps, nullptr);
    EXPECT_EQ(keeps->getPosition(), Vec2(5, 6)) << "good properties of the node still count";
    // The bad value leaves the default of 255 in place, and the position from the same node is
    // still applied.
    EXPECT_EQ(keeps->getOpacity(), 255) << "an out-of-range value is ignored";
    EXPECT_EQ(linesMentioning("\"opacity\""), 1);
    EXPECT_EQ(linesMentioning("\"percent\" does not apply"), 1);
    EXPECT_EQ(linesMentioning("unknown property \"wobble\""), 1);

    Node* twin = root->findByName("twin");
    ASSERT_NE(twin, nullptr);
    // Only the id is lost. The node itself is built and can be found by name, but without a record
    // it has no id in the file.
    EXPECT_EQ(twin->getLayoutRecord(), nullptr) << "a repeated id is dropped";
    EXPECT_EQ(linesMentioning("used twice"), 1);

    Node* lost = root->findByName("lost");
    ASSERT_NE(lost, nullptr) << "a missing nested file leaves an empty node in its place";
    EXPECT_EQ(lost->getPosition(), Vec2(7, 8));
    EXPECT_EQ(lost->getChildrenCount(), 0u);
    EXPECT_EQ(linesMentioning("nowhere.csb"), 1);
    EXPECT_EQ(linesMentioning("must be an object"), 1) << "the non-object child";
    // The unknown kind and the non-object child take no place here, while the missing nested file
    // still does.
    EXPECT_EQ(root->getChildrenCount(), 3u);

    // Loaded from the same file after the node checks. The log is not cleared, so the counts below
    // cover both loads.
    Timeline* timeline = LayoutLoader::createTimeline("layout/odd.csb");
    ASSERT_NE(timeline, nullptr);
    // One faulty animation is refused without losing the good one beside it.
    EXPECT_FALSE(timeline->hasAnimationInfo("bad"));
    EXPECT_TRUE(timeline->hasAnimationInfo("ok"));
    EXPECT_EQ(linesMentioning("node id 99"), 1);
    EXPECT_EQ(linesMentioning("\"glow\""), 1);
    EXPECT_EQ(linesMentioning("\"sparkle\""), 1);
    EXPECT_EQ(timeline->getEndFrame(), 4);
}

// File A holds B, which holds A again. The second A stays as an empty node, so the tree ends at
// toA instead of growing without end.
TEST_F(LayoutTest, FileThatIncludesItselfStopsAtTheRepeat) {
    Node* root = loadInScene("layout/self_a.csb");
    ASSERT_NE(root, nullptr);
    Node* toB = root->getChildByName("toB");
    ASSERT_NE(toB, nullptr);
    Node* toA = toB->getChildByName("toA");
    ASSERT_NE(toA, nullptr);
    EXPECT_EQ(toA->getChildrenCount(), 0u);
    EXPECT_EQ(linesMentioning("includes itself"), 1);
}

TEST_F(LayoutTest, NodeWithTimelineCarriesItIdle) {
    Timeline* timeline = nullptr;
    Node* root = LayoutLoader::createNodeWithTimeline("layout/window.csb", &timeline);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    scene()->addChild(root);
    // The timeline counts as a running action even while it is idle, so a count of one does not
    // mean that anything is moving.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(timeline->getTarget(), root);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getEndFrame(), 20) << "without a duration the last frame used counts";
    // The root is in the scene, so ten frames would have moved the sprite if the timeline had
    // started by itself.
    frames().runFrames(10);
    EXPECT_EQ(root->findByName("headPic")->getPosition(), Vec2(100, 200)) << "not played yet";

    Node* plain = LayoutLoader::createNode("layout/window.csb");
    ASSERT_NE(plain, nullptr);
    // The plain loader attaches no timeline, even for a file that has one.
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
