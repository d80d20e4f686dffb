// The built battle-screen content: every layout the battle and the menu landscape show builds
// without a single complaint (all its pictures found, every key understood), the animations
// last what the battle waits for, and the HUD holds what the battle looks up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Caches.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Node.h"

namespace {

// Loads the built battle layouts through the engine's own loader and checks what comes out:
// whether building them logs anything, how long their timelines run, which nodes can be found by
// name or path, and whether the landscape pictures wrap. SetUp points the process-wide Files
// object at the content folder and hooks a sink that copies log lines into log_. TearDown undoes
// both, so a test can rely on a known root but must not keep nodes past its end.
class BattleContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Files::instance().clearSearchPaths();
        engine::Files::instance().setResourceRoot(BW_CONTENT_DIR);
        // The sink captures this, so it has to be gone before the fixture is destroyed; sink_
        // keeps the id that TearDown needs for that.
        sink_ = engine::addLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        engine::removeLogSink(sink_);
        // The tests never release the nodes and timelines they make, so the pool lets go of them
        // first; purging before that would still find their pictures in use.
        engine::ReleasePool::instance().drain();
        engine::purgeUnusedCaches();
        engine::Files::instance().setResourceRoot("");
    }

    std::vector<std::string> log_;
    int sink_ = 0;
};

TEST_F(BattleContentTest, BattleLayoutsBuildWithoutComplaint) {
    std::vector<std::string> files = {
        "blazewingUI/fightUIScene.csb",
        "blazewingUI/Ani_fightBegin.csb",
        "blazewingUI/Ani_warning.csb",
        "blazewingUI/Ani_HpTitleWarningShine.csb",
        "blazewingUI/Ani_HpTitleShine.csb",
        "blazewingUI/Ani_addSkillShine.csb",
        "scene/yh.csb",
    };
    for (int hero = 1; hero <= 5; ++hero)
        files.push_back("blazewingUI/Ani_HeroSkill_" + std::to_string(hero) + ".csb");
    for (const char* effect : {"1_jiaxue", "2_qianghua", "3_hong", "4_lan", "5_aoyi", "6_baoxiang"})
        files.push_back(std::string("res/daoju/daoju_") + effect + ".csb");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Emptied per file, so a complaint is charged to the layout that caused it and not to the
        // ones after it.
        log_.clear();
        engine::Timeline* timeline = nullptr;
        engine::Node* root = engine::LayoutLoader::createNodeWithTimeline(file, &timeline);
        ASSERT_NE(root, nullptr);
        // Comparing with an empty list, instead of asking empty(), makes a failure print the
        // logged lines.
        EXPECT_EQ(log_, std::vector<std::string>{});
    }
}

TEST_F(BattleContentTest, AnimationsLastWhatTheBattleWaitsFor) {
    struct Case {
        std::string file;
        float atLeast, atMost;  // seconds
    };
    std::vector<Case> cases = {
        {"blazewingUI/Ani_fightBegin.csb", 0.5f, 2.0f},
        {"blazewingUI/Ani_HpTitleShine.csb", 0.2f, 1.5f},
        {"blazewingUI/Ani_addSkillShine.csb", 0.2f, 1.5f},
    };
    // The cut-in freezes the battle for its whole length.
    for (int hero = 1; hero <= 5; ++hero)
        cases.push_back({"blazewingUI/Ani_HeroSkill_" + std::to_string(hero) + ".csb", 1.0f, 3.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(c.file);
        ASSERT_NE(timeline, nullptr);
        // Whole timeline, first frame to last, whatever named ranges it has; the enhance effect
        // below is measured by range name instead.
        const float seconds = timeline->getDuration(0, timeline->getEndFrame());
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
    }
    engine::Timeline* enhance =
        engine::LayoutLoader::createTimeline("res/daoju/daoju_2_qianghua.csb");
    ASSERT_NE(enhance, nullptr);
    EXPECT_GT(enhance->getDuration("start"), 0.1f);
    EXPECT_GT(enhance->getDuration("root"), 0.3f);
}

TEST_F(BattleContentTest, HudHoldsTheNodesTheBattleAndTheTutorialFind) {
    engine::Node* hud = engine::LayoutLoader::createNode("blazewingUI/fightUIScene.csb");
    ASSERT_NE(hud, nullptr);
    for (const char* path : {"Com_operatieBtn/bigSkill_btn", "Com_operatieBtn/skill2_btn",
                             "stop_btn", "Com_heroHpTitle", "Com_bossHpTitle", "warningRect"})
        EXPECT_NE(hud->findByPath(path), nullptr) << path;
    engine::Node* boss = hud->getChildByName("Com_bossHpTitle");
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->isVisible());  // until the boss is born
    // The hero bar, drawn full, spans 280 + 27 pixels.
    engine::Node* bar = hud->findByName("hpTitle");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 307);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(hud->findByPath("Com_operatieBtn/skill1_btn/rect_" + std::to_string(k)), nullptr);
}

TEST_F(BattleContentTest, LandscapeLayersAreOnePeriodWideAndJoinThemselves) {
    engine::Node* land = engine::LayoutLoader::createNode("scene/yh.csb");
    ASSERT_NE(land, nullptr);
    for (int k = 1; k <= 4; ++k) {
        const std::string rel = "scene/yh_" + std::to_string(k) + ".png";
        SCOPED_TRACE(rel);
        engine::Node* layer = land->getChildByName(std::to_string(k));
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->getContentSize().width, 1800);
        engine::RgbaImage img;
        ASSERT_TRUE(engine::readImageFile(std::string(BW_CONTENT_DIR) + "/" + rel, img));
        // Must stop the test when wrong: columnStep indexes columns 899 and 900 without a bounds
        // check.
        ASSERT_EQ(img.width, 1800);
        // Mean difference per row between columns a and b, summed over the four channels: 0 for
        // equal columns, 1020 at most (4 x 255).
        auto columnStep = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < img.height; ++y)
                for (int c = 0; c < 4; ++c)
                    sum += std::abs(int(img.pixels[(std::size_t(y) * img.width + a) * 4 + c]) -
                                    int(img.pixels[(std::size_t(y) * img.width + b) * 4 + c]));
            return sum / img.height;
        };
        // Across the wrap the step is like the step between two inner neighbours.
        EXPECT_LT(columnStep(img.width - 1, 0), columnStep(899, 900) * 3 + 8);
    }
}

}  // namespace
