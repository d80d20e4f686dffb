// The tutorial on the shipped screens: at each step the talk bubble (or, in battle, the talk
// box) stays clear of the framed target and of the undimmed square around it, and the hand
// stays on the screen; and the pilot answers the pre-battle window opened above the guide.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "autoplay/Pilot.h"
#include "engine/io/Files.h"
#include "engine/scene/ClipNode.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "ui/NewbieGuide.h"
#include "ui/PopBuyFightTools.h"
#include "views/HubFixture.h"

namespace {

constexpr float kHoleSide = 300;
constexpr int kStarterHero = 2;

std::string describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") - (" << r.getMaxX() << ", "
        << r.getMaxY() << ")";
    return out.str();
}

engine::Rect boxOf(const engine::Vec2& a, const engine::Vec2& b) {
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x),
                        std::abs(a.y - b.y));
}

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    if (a.size.width <= 0 && a.size.height <= 0) return b;
    const float minX = std::min(a.getMinX(), b.getMinX()),
                minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX()),
                maxY = std::max(a.getMaxY(), b.getMaxY());
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// What a node and its shown children cover on the screen.
engine::Rect screenBox(const engine::Node* node) {
    engine::Rect box;
    const engine::Size& s = node->getContentSize();
    if (s.width > 0 && s.height > 0)
        box = boxOf(node->convertToWorldSpace(engine::Vec2(0, 0)),
                    node->convertToWorldSpace(engine::Vec2(s.width, s.height)));
    for (const engine::Node* child : node->getChildren())
        if (child->isVisible()) box = unite(box, screenBox(child));
    return box;
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMinY() >= outer.getMinY() - 0.5f &&
           inner.getMaxX() <= outer.getMaxX() + 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

class TutorialOnScreensTest : public hubtest::HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::Files& files = engine::Files::instance();
        for (const char* path :
             {"res", "ui/loading", "res/bgs", "res/hit_effect", "scene", "res/model_shenqi"})
            files.addSearchPath(path);
        // The shipped screens, as the game builds them.
        SceneLoader::setScreenFactory(nullptr);
    }

    static UserData* user() { return UserData::getInstance(); }

    static engine::Value level(int id) {
        engine::ValueMap map;
        map["id"] = engine::Value(id);
        map["difficulty"] = engine::Value(0);
        return engine::Value(map);
    }

    // A profile that has come this far: the starter hero is owned from step 2020 on.
    void reach(int step) {
        UserData* profile = user();
        if (step >= 2020 && !profile->getHeroById(kStarterHero)) {
            profile->addHero(kStarterHero, 1, 0, 0, 0);
            profile->setHero(kStarterHero);
        }
        profile->setNewbieGuideCnt(step);
    }

    // Shows `def` and waits until the guide of the current step is on it; a battle's story
    // pages are turned by taps, twice a second.
    NewbieGuide* showAt(SceneDef def, const engine::Value& param, int frameLimit = 600) {
        SceneLoader::loadScene(def, param);
        for (int n = 1; n <= frameLimit; ++n) {
            frames(1);
            if (NewbieGuide* guide = shownGuide()) return guide;
            game::Scene* battle = game::Scene::getInstance();
            if (battle && battle->dialogLayer && !battle->dialogLayer->getChildren().empty() &&
                n % 30 == 0)
                touch(engine::Vec2(visibleRect().getMidX(), visibleRect().getMidY()));
        }
        return nullptr;
    }

    static NewbieGuide* shownGuide() {
        NewbieGuide* guide = NewbieGuide::_instance;
        if (!guide || !guide->getParent() || guide->getParent() != PublicPopWin::Publiclayer)
            return nullptr;
        return guide;
    }

    static engine::Rect holeOnScreen(const NewbieGuide* guide) {
        const engine::Rect& hole = guide->getHoleRect();
        return boxOf(guide->convertToWorldSpace(hole.origin),
                     guide->convertToWorldSpace(engine::Vec2(hole.getMaxX(), hole.getMaxY())));
    }

    static engine::Rect squareOnScreen(const NewbieGuide* guide) {
        const engine::Vec2 centre = guide->convertToWorldSpace(guide->getTargetCentre());
        return engine::Rect(centre.x - kHoleSide / 2, centre.y - kHoleSide / 2, kHoleSide,
                            kHoleSide);
    }

    static engine::Rect visibleRect() {
        const engine::Size size = engine::Runtime::getInstance()->getVisibleSize();
        return engine::Rect(0, 0, size.width, size.height);
    }

    // The bubble, whole on the screen, clear of the target and of the undimmed square (the
    // bubble is cut away inside it); the hand on the screen.
    void expectBubbleClear(const NewbieGuide* guide) {
        ASSERT_NE(guide->getClipper(), nullptr);
        const engine::Node* bubble = guide->getClipper()->getChildByName("guide_bg");
        ASSERT_NE(bubble, nullptr);
        const engine::Rect bubbleBox = screenBox(bubble);
        const engine::Rect target = holeOnScreen(guide);
        SCOPED_TRACE("bubble " + describe(bubbleBox) + ", target " + describe(target));
        EXPECT_TRUE(inside(bubbleBox, visibleRect()));
        EXPECT_FALSE(bubbleBox.intersectsRect(target));
        EXPECT_FALSE(bubbleBox.intersectsRect(squareOnScreen(guide)));
        expectHandOnScreen(guide);
    }

    void expectHandOnScreen(const NewbieGuide* guide) {
        const engine::Node* tip = guide->getChildByName("guidetip");
        ASSERT_NE(tip, nullptr);
        const engine::Node* hand = BaseUI::seekNodeByName(const_cast<engine::Node*>(tip), "hand");
        ASSERT_NE(hand, nullptr);
        const engine::Rect handBox = screenBox(hand);
        SCOPED_TRACE("hand " + describe(handBox));
        EXPECT_TRUE(inside(handBox, visibleRect()));
    }
};

TEST_F(TutorialOnScreensTest, TheBubbleLeavesEachStepsTargetInSightOnTheHubMapAndHeroScreen) {
    struct Case {
        int step;
        SceneDef screen;
        int levelId;  // the level the hero screen prepares
    };
    const Case cases[] = {
        {2010, MAIN, 0},
        {2020, MAIN, 0},
        {4020, MAIN, 0},
        {4060, MAIN, 0},
        {2030, MAP_SELECT, 0},
        {3010, MAP_SELECT, 0},
        {4010, MAP_SELECT, 0},
        {4070, MAP_SELECT, 0},
        {2040, BATTLE_PREPARE, 1001},
        {3020, BATTLE_PREPARE, 1002},
        {3040, BATTLE_PREPARE, 1002},
        {4030, RUNES, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " on " + std::to_string(c.screen));
        reach(c.step);
        NewbieGuide* guide = showAt(c.screen, c.levelId ? level(c.levelId) : engine::Value());
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(PublicPopWin::Publiclayer->getTag(), static_cast<int>(c.screen));
        expectBubbleClear(guide);
    }
}

// 3030 is shown once the level-up page has come in: after the press on "levelUp_btn" at 3020.
TEST_F(TutorialOnScreensTest, TheBookStepsBubbleLeavesTheUseButtonInSight) {
    reach(3020);
    user()->addExpBookByType(13, 1);
    NewbieGuide* first = showAt(BATTLE_PREPARE, level(1002));
    ASSERT_NE(first, nullptr);
    touch(first->convertToWorldSpace(first->getTargetCentre()));
    frames(60);
    ASSERT_EQ(user()->getNewbieGuideCnt(), 3030);
    NewbieGuide* guide = shownGuide();
    ASSERT_NE(guide, nullptr);
    // The frame is where the button is now, not where the page was while it came in.
    engine::Node* use = BaseUI::seekNodeByName(PublicPopWin::Publiclayer, "FileNode_3");
    ASSERT_NE(use, nullptr);
    use = BaseUI::seekNodeByName(use, "btn_use");
    ASSERT_NE(use, nullptr);
    const engine::Vec2 centre = centreOf(use);
    const engine::Vec2 framed = guide->convertToWorldSpace(guide->getTargetCentre());
    EXPECT_NEAR(framed.x, centre.x, 0.5);
    EXPECT_NEAR(framed.y, centre.y, 0.5);
    expectBubbleClear(guide);
}

// 4040 is shown over the second-weapon window the unlock press at 4030 opens; 4050 once the
// weapon is bought.
TEST_F(TutorialOnScreensTest, TheBadgeScreensBubblesLeaveTheWindowsButtonsInSight) {
    reach(4030);
    NewbieGuide* guide = showAt(RUNES, engine::Value());
    ASSERT_NE(guide, nullptr);
    for (int next : {4040, 4050}) {
        SCOPED_TRACE(next);
        touch(guide->convertToWorldSpace(guide->getTargetCentre()));
        // The window grows in before the guide frames its button.
        frames(90);
        ASSERT_EQ(user()->getNewbieGuideCnt(), next);
        guide = shownGuide();
        ASSERT_NE(guide, nullptr);
        expectBubbleClear(guide);
    }
}

// In battle the talk box hangs from the top of the screen; it leaves the framed hero and skill
// buttons in sight. One battle per case, each entered from the start as the game does.
struct BattleStep {
    int step;
    bool tutorialLevel;  // else the first ordinary level
};

class TutorialBattleTalkTest : public TutorialOnScreensTest,
                               public ::testing::WithParamInterface<BattleStep> {};

TEST_P(TutorialBattleTalkTest, TheTalkBoxLeavesTheFramedTargetInSight) {
    const BattleStep c = GetParam();
    reach(c.step);
    const Sys::Map* tutorial = Sys::getInstance()->getTutorialMap();
    ASSERT_NE(tutorial, nullptr);
    if (c.tutorialLevel) user()->setTrialHero(5);
    NewbieGuide* guide = showAt(BATTLE, level(c.tutorialLevel ? tutorial->id : 1001), 1200);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(game::Scene::getInstance(), nullptr);
    engine::Node* talk = guide->getChildByName("guildTalk");
    ASSERT_NE(talk, nullptr);
    const engine::Node* box = BaseUI::seekNodeByName(talk, "guildTips");
    ASSERT_NE(box, nullptr);
    const engine::Rect boxOnScreen = screenBox(box);
    const engine::Rect target = holeOnScreen(guide);
    SCOPED_TRACE("talk box " + describe(boxOnScreen) + ", target " + describe(target));
    EXPECT_TRUE(inside(boxOnScreen, visibleRect()));
    EXPECT_FALSE(boxOnScreen.intersectsRect(target));
    expectHandOnScreen(guide);
}

INSTANTIATE_TEST_SUITE_P(FramedSteps, TutorialBattleTalkTest,
                         ::testing::Values(BattleStep{1010, true}, BattleStep{1060, true},
                                           BattleStep{2060, false}),
                         [](const ::testing::TestParamInfo<BattleStep>& info) {
                             return "Step" + std::to_string(info.param.step);
                         });

// At 2040 the Fight button opens the pre-battle window above the guide, which still frames
// the button; the pilot answers the window with its own "btn_enter" and the battle starts.
TEST_F(TutorialOnScreensTest, ThePilotAnswersThePreBattleWindowOpenedAboveTheGuide) {
    reach(2040);
    NewbieGuide* guide = showAt(BATTLE_PREPARE, level(1001));
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    bool windowOverGuide = false;
    for (int n = 0; n < 60 * 30 && countLog("SceneDef->2") == 0; ++n) {
        frames(1);
        for (BaseUI* win : PublicPopWin::openWins)
            if (dynamic_cast<PopBuyFightTools*>(win) && !win->isClosed() && shownGuide())
                windowOverGuide = true;
    }
    EXPECT_TRUE(windowOverGuide) << "the window was opened while the guide still showed";
    EXPECT_EQ(countLog("autoplay: entering level 1001"), 1);
    EXPECT_EQ(countLog("SceneDef->2"), 1);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 2050);
}

}  // namespace
