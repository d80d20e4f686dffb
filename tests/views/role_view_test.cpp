// The hero screen: the first page by mode, skill upgrades and their limits, experience books
// held or bought, the unlock panel, zero values in the tables, the fight button, the save after
// a spend, and the autoplay's road through the preparation screen.

#include <gtest/gtest.h>

#include <string>

#include "autoplay/Pilot.h"
#include "common/SysDef.h"
#include "engine/io/Plist.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/WindowFixture.h"
#include "ui/PopBuyFightTools.h"
#include "views/LoopHeadView.h"
#include "views/RoleViewScene.h"
#include "views/headNode.h"

namespace {

using windowtest::WindowTest;

// Drives the hero screen through real scene loading, frames and touches, then checks labels,
// visibility, the player's balances and the saved file. A test usually sets up the player with
// ownHero2, calls open for a mode, taps nodes found by name on a page and compares the results.
// The player state must be in place before open, because the first page is built from it. open
// leaves the view in screen_, which inPage and tip read without a null check, so tests assert its
// result first. UserData and Sys are shared singletons, so changes made by a test are seen
// directly by the screen.
class RoleViewTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The factory builds the real hero screen for its four modes only. Any other destination
        // becomes a bare scene named after its number, so leaving the hero screen needs no other
        // real screen.
        SceneLoader::setScreenFactory(
            [](SceneDef def, const engine::Value& param) -> engine::Scene* {
                if (def == ROLE_SKILL || def == ROLE_INFO || def == ROLE_LEVEL_UP ||
                    def == BATTLE_PREPARE)
                    return RoleViewScene::createScene(param, def);
                engine::Scene* scene = engine::Scene::create();
                scene->setName("SceneDef " + std::to_string(def));
                return scene;
            });
        SysDef::resetToDefaults();
    }

    // The player owns hero 2 at `level` with `gold` gold and `gems` gems.
    UserData::HeroData* ownHero2(int level, int gold, int gems) {
        UserData* user = UserData::getInstance();
        UserData::HeroData* hero = user->getHeroById(2);
        // The hero is added only when missing, so repeated calls, as in the loop over modes, reuse
        // one record. The level is then assigned separately because an existing hero would
        // otherwise keep its old one. Experience is not reset.
        if (!hero) hero = user->addHero(2, level, 0, 0, 0);
        hero->level = level;
        user->setHero(2);
        // Taking away the whole balance before adding makes it exact whatever the player held:
        // with 300 gold and a request for 0, it goes 300 - 300 + 0 = 0. Gems are treated the same
        // way.
        user->subGold(user->getGold());
        user->addGold(gold);
        user->subGem(user->getGem());
        user->addGem(gems);
        return hero;
    }

    // Builds the parameter that the battle preparation mode receives: a map with the level id and
    // a fixed difficulty of 0.
    static engine::Value level(int id) {
        engine::ValueMap map;
        map["id"] = engine::Value(id);
        map["difficulty"] = engine::Value(0);
        return engine::Value(map);
    }

    // Opens the hero screen in `mode` and waits for its first page.
    RoleViewScene* open(SceneDef mode, const engine::Value& param = engine::Value()) {
        SceneLoader::loadScene(mode, param);
        frames(2);
        // Cleared before the search, so a load that yields no hero screen returns null instead of
        // the view from an earlier open.
        screen_ = nullptr;
        if (engine::Scene* scene = SceneLoader::_instance->getCurrentScreen())
            for (engine::Node* child : scene->getChildren())
                if (auto* view = dynamic_cast<RoleViewScene*>(child)) screen_ = view;
        layer_ = screen_;
        settle();
        return screen_;
    }

    engine::Node* inPage(int page, const std::string& name) const {
        return BaseUI::seekNodeByName(screen_->getPageNode(page), name);
    }

    std::string textOf(engine::Node* node) const {
        if (auto* t = dynamic_cast<engine::ui::Text*>(node)) return t->getString();
        if (auto* b = dynamic_cast<engine::ui::BitmapText*>(node)) return b->getString();
        return "<none>";
    }

    // The text of the newest floating tip on the screen, "" when none is shown.
    std::string tip() const {
        // The loop does not stop at the first match. A later child overwrites an earlier one,
        // which is how the newest tip wins when several are still on screen.
        std::string last;
        for (engine::Node* child : screen_->getChildren())
            if (engine::Node* tips = BaseUI::seekNodeByName(child, "txt_tips")) last = textOf(tips);
        return last;
    }

    // The assertion returns from this helper only. After a null node the test is marked failed but
    // continues with its next line.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touch(centreOf(node));
    }

    // The view found by the last open; the scene owns it, not the fixture.
    RoleViewScene* screen_ = nullptr;
};

TEST_F(RoleViewTest, TheModeChoosesTheFirstPageAndTheButtons) {
    struct Case {
        SceneDef mode;
        int page;
        bool fight;
    };
    // Each mode reopens the screen with the same poor level 1 hero, so only the mode differs.
    // Battle preparation is the one case given a level, and the one that shows the fight button in
    // place of the skill and role tabs.
    for (const Case& c : {Case{ROLE_SKILL, 2, false}, Case{ROLE_INFO, 1, false},
                          Case{ROLE_LEVEL_UP, 3, false}, Case{BATTLE_PREPARE, 1, true}}) {
        ownHero2(1, 0, 0);
        RoleViewScene* view =
            open(c.mode, c.mode == BATTLE_PREPARE ? level(1001) : engine::Value());
        ASSERT_NE(view, nullptr) << c.mode;
        EXPECT_EQ(view->getTag(), c.mode);
        EXPECT_EQ(view->getPage(), c.page) << c.mode;
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(view->getPageNode(p)->isVisible(), p == c.page) << c.mode;
        EXPECT_EQ(view->getNodeByName("fight_btn")->isVisible(), c.fight) << c.mode;
        EXPECT_EQ(view->getNodeByName("btn_skill")->isVisible(), !c.fight) << c.mode;
        EXPECT_EQ(view->getNodeByName("btn_role")->isVisible(), !c.fight) << c.mode;
        EXPECT_TRUE(view->isPageShown());
    }
}

TEST_F(RoleViewTest, ASkillAtItsHerosLevelCannotBeUpgraded) {
    // Hero and skill are both at level 1, and the gold is ample, so the refusal can only come from
    // the level limit.
    UserData::HeroData* hero = ownHero2(1, 100000, 0);
    ASSERT_NE(open(ROLE_SKILL), nullptr);
    tapNode(inPage(2, "SkillInfo1")
                ? BaseUI::seekNodeByName(inPage(2, "SkillInfo1"), "btn_strength")
                : nullptr);
    EXPECT_EQ(tip(), BaseUI::GBKToUTF8("hint_6"));
    EXPECT_EQ(UserData::getInstance()->getGold(), 100000);
    EXPECT_EQ(hero->getSkillLevel(201), 1);
}

TEST_F(RoleViewTest, ASkillUpgradeIsOnDiskAfterOneFrame) {
    // Level 5 leaves room above the skill's level 1, so the same tap that is refused for a level 1
    // hero succeeds here.
    UserData::HeroData* hero = ownHero2(5, 100000, 0);
    ASSERT_NE(open(ROLE_SKILL), nullptr);
    const Sys::Skill* skill = nullptr;
    for (Sys::Skill* s : Sys::getInstance()->getSkillListByHeroId(2))
        if (s->id == 201) skill = s;
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(textOf(BaseUI::seekNodeByName(inPage(2, "SkillInfo1"), "txt_gold")),
              std::to_string(skill->upgradeCostBase));
    tapNode(BaseUI::seekNodeByName(inPage(2, "SkillInfo1"), "btn_strength"));
    EXPECT_EQ(hero->getSkillLevel(201), 2);
    EXPECT_EQ(UserData::getInstance()->getGold(), 100000 - skill->upgradeCostBase);
    // The values in memory change with the tap itself; the file is read only after one more frame,
    // which is when the save must have happened.
    frames(1);
    engine::ValueMap saved = engine::plist::readMap(UserData::getInstance()->getSavePath());
    // Stays 0 when the hero is absent from the file, so a missing entry fails the check for level
    // 2.
    int savedLevel = 0;
    for (const engine::Value& entry : saved["heros"].asList())
        if (entry.get("id").asInt() == 2) savedLevel = entry.get("skills").get("201").asInt();
    EXPECT_EQ(savedLevel, 2);
    EXPECT_EQ(saved["gold"].asInt(), 100000 - skill->upgradeCostBase);
}

TEST_F(RoleViewTest, AMediumBookNotHeldIsBoughtWithGems) {
    UserData::HeroData* hero = ownHero2(1, 0, 1000);
    const Sys::ExpBook* book = Sys::getInstance()->getExpBookById(2);
    ASSERT_NE(book, nullptr);
    // With a book of this type in hand the tap would have no reason to spend gems, so the test
    // first makes sure there is none.
    ASSERT_EQ(UserData::getInstance()->getExpBookByType(13), 0);
    ASSERT_NE(open(ROLE_LEVEL_UP), nullptr);
    engine::Node* item = inPage(3, "itemInfo2");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(BaseUI::seekNodeByName(item, "gem")->isVisible());
    EXPECT_EQ(textOf(BaseUI::seekNodeByName(item, "fnt_goldNum")), std::to_string(book->costValue));
    const int expBefore = hero->exp;
    tapNode(BaseUI::seekNodeByName(item, "btn_use"));
    EXPECT_EQ(UserData::getInstance()->getGem(), 1000 - book->costValue);
    // Gaining a level may change the remaining experience, so either a higher level or exactly the
    // book's value added is accepted.
    EXPECT_TRUE(hero->level > 1 || hero->exp == expBefore + book->value);
}

TEST_F(RoleViewTest, AHeroAtTheTopLevelUsesNoBook) {
    // The level table's size serves as the highest level, so the test follows the table if levels
    // are added.
    const int top = static_cast<int>(Sys::getInstance()->getHeroLevelList().size());
    UserData::HeroData* hero = ownHero2(top, 0, 1000);
    // Two books and 1000 gems are available, so neither a missing book nor a lack of gems can
    // explain the refusal. Both amounts must stay unchanged.
    UserData::getInstance()->addExpBookByType(12, 2);
    ASSERT_NE(open(ROLE_LEVEL_UP), nullptr);
    tapNode(BaseUI::seekNodeByName(inPage(3, "itemInfo1"), "btn_use"));
    EXPECT_EQ(tip(), BaseUI::GBKToUTF8("hint_11"));
    EXPECT_EQ(UserData::getInstance()->getExpBookByType(12), 2);
    EXPECT_EQ(UserData::getInstance()->getGem(), 1000);
    EXPECT_EQ(hero->level, top);
    // The top level's bar is full and says so.
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(inPage(3, "lv_title"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    EXPECT_EQ(textOf(inPage(3, "txt_progress")), BaseUI::GBKToUTF8("maxLevel"));
}

TEST_F(RoleViewTest, TheUnlockPanelShowsTheGoldCostOnlyForHeroesOutsideTwoToFive) {
    ownHero2(1, 0, 0);
    RoleViewScene* view = open(ROLE_INFO);
    ASSERT_NE(view, nullptr);
    struct Case {
        int hero;
        bool cost;
    };
    for (const Case& c : {Case{6, true}, Case{3, false}}) {
        // Called directly with a hero id, this selects the hero as the end of a carousel drag
        // would, without simulating the gesture.
        view->dragEndNode(c.hero);
        engine::Node* panel = view->getNodeByName("unlockComponent");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible()) << c.hero;
        engine::Node* gold = BaseUI::seekNodeByName(panel, "fnt_goldNum");
        EXPECT_EQ(gold->isVisible(), c.cost) << c.hero;
        EXPECT_EQ(BaseUI::seekNodeByName(panel, "gold")->isVisible(), c.cost) << c.hero;
        if (c.cost) {
            EXPECT_EQ(textOf(gold), "30000");
        }
    }
}

TEST_F(RoleViewTest, ZeroYardstickValuesGiveEmptyBars) {
    // Hero 5's figures are what the first three bars are measured against. They are zeroed in the
    // shared table before the screen opens, so the page is built with nothing to divide by.
    Sys::Hero* yardstick = Sys::getInstance()->getHeroById(5);
    ASSERT_NE(yardstick, nullptr);
    yardstick->hpBase = yardstick->hpStep = yardstick->atkBase = yardstick->atkStep = 0;
    yardstick->dfsBase = yardstick->dfsStep = 0;
    ownHero2(1, 0, 0);
    ASSERT_NE(open(ROLE_INFO), nullptr);
    for (int k = 1; k <= 3; ++k) {
        engine::Node* row = inPage(1, "proBase_" + std::to_string(k));
        ASSERT_NE(row, nullptr);
        engine::Node* bar = row->getChildByName("loadProgress");
        ASSERT_NE(bar, nullptr) << k;
        EXPECT_FLOAT_EQ(bar->getScaleX(), 0.0f) << k;
    }
    // The critical row compares with 100 and is drawn.
    engine::Node* crit = inPage(1, "proBase_4")->getChildByName("loadProgress");
    ASSERT_NE(crit, nullptr);
    // The number beside the bar is hero 2's own attack, which at level 1 equals its base value, so
    // the zeroed yardstick must not affect it.
    EXPECT_EQ(textOf(BaseUI::seekNodeByName(inPage(1, "proBase_2"), "txt_num")),
              std::to_string(Sys::getInstance()->getHeroById(2)->atkBase));
}

TEST_F(RoleViewTest, TheFightButtonOpensThePreBattleWindowForTheLevel) {
    ownHero2(1, 0, 0);
    RoleViewScene* view = open(BATTLE_PREPARE, level(1002));
    ASSERT_NE(view, nullptr);
    tapNode(view->getNodeByName("fight_btn"));
    auto* prep = dynamic_cast<PopBuyFightTools*>(view->getChildByName("PopBuyFightTools"));
    ASSERT_NE(prep, nullptr);
    // The id given to open must reach the window unchanged, passing through the scene parameter
    // and the fight button.
    EXPECT_EQ(prep->getLevelId(), 1002);
}

TEST_F(RoleViewTest, TheTabsChangePagesAfterTheDisappearance) {
    ownHero2(1, 0, 0);
    RoleViewScene* view = open(ROLE_INFO);
    ASSERT_NE(view, nullptr);
    // The tap only starts the change: page 1 is still current right after it, and page 3 takes
    // over within the next 30 frames.
    tapNode(view->getNodeByName("btn_lvUp"));
    EXPECT_EQ(view->getPage(), 1) << "the old page leaves first";
    frames(30);
    EXPECT_EQ(view->getPage(), 3);
    EXPECT_TRUE(view->getPageNode(3)->isVisible());
    EXPECT_FALSE(view->getPageNode(1)->isVisible());
    EXPECT_TRUE(BaseUI::seekNodeByName(view->getNodeByName("btn_lvUp"), "font_blue")->isVisible());
}

}  // namespace

namespace {

using RoleViewRoadTest = RoleViewTest;

// The autoplay's road: the level-up page and the first held book (medium here), then the fight
// button, then "btn_enter" of the pre-battle window, which buys nothing.
TEST_F(RoleViewRoadTest, ThePilotUsesTheFirstHeldBookThenFightsAndEnters) {
    // The 500 gems make a purchase possible, so an unchanged balance at the end shows that the
    // pilot chose not to buy.
    UserData::HeroData* hero = ownHero2(1, 0, 500);
    UserData* user = UserData::getInstance();
    user->addExpBookByType(13, 1);
    user->addExpBookByType(14, 1);
    RoleViewScene* view = open(BATTLE_PREPARE, level(1001));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getHeadView(), nullptr);
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    // The waits add up: page 1 is checked after 300 frames, page 3 after 540, the used book after
    // 720 and the entered level after 1440. Changing one wait shifts all later checks.
    frames(60 * 5);
    EXPECT_EQ(view->getPage(), 1) << "the screen is looked at first";
    frames(60 * 4);
    EXPECT_EQ(view->getPage(), 3);
    frames(60 * 3);
    EXPECT_EQ(user->getExpBookByType(13), 0) << "the first held book in table order";
    EXPECT_EQ(user->getExpBookByType(14), 1);
    EXPECT_TRUE(hero->exp > 0 || hero->level > 1);
    // A level-up window may come first; the pilot confirms it, then presses fight.
    frames(60 * 12);
    // Exact counts also catch a pilot that enters the level or changes the scene twice.
    EXPECT_EQ(countLog("autoplay: entering level 1001"), 1);
    EXPECT_EQ(countLog("SceneDef->2"), 1);
    EXPECT_EQ(user->getGem(), 500) << "nothing bought";
}

TEST_F(RoleViewTest, TheCarouselMarksOwnedHeroesWithSomethingToDo) {
    ownHero2(1, 0, 0);
    RoleViewScene* view = open(ROLE_INFO);
    ASSERT_NE(view, nullptr);
    LoopHeadView* heads = view->getHeadView();
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(heads->getName(), "headView");
    // A dot is a child that exists or not, unlike the tab's marker, which is always looked up and
    // tested for visibility. The result is also false when no head carries the id.
    auto dotted = [&](int heroId) {
        for (headNode* head : heads->getHeads())
            if (head->getHeroId() == heroId) return head->getChildByName("cntNode") != nullptr;
        return false;
    };
    EXPECT_FALSE(dotted(2));
    // One book is enough to turn hero 2's mark on, but the heads are checked only after
    // refreshData has brought the view up to date.
    UserData::getInstance()->addExpBookByType(12, 1);
    view->refreshData();
    EXPECT_TRUE(dotted(2));
    EXPECT_FALSE(dotted(3)) << "not owned";
    EXPECT_TRUE(BaseUI::seekNodeByName(view->getNodeByName("btn_lvUp"), "cntNode")->isVisible());
}

}  // namespace
