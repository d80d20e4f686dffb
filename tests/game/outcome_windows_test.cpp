// The windows that end a level: level-up before victory, the victory window's awards, book,
// tutorial counter and the way out of the battle; the revive offer and its grants; defeat;
// the star-award chest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "data/SysLoader.h"
#include "engine/event/TypedEvent.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/GameEvents.h"
#include "game/Scene.h"
#include "game/WindowFixture.h"
#include "loading/Autoplay.h"
#include "player/UserDataEvents.h"
#include "support/SingletonSwap.h"
#include "ui/PopRevive.h"
#include "ui/PopWin.h"
#include "views/MapSelect.h"

namespace {

using windowtest::WindowTest;

// Fixture for the windows at the end of a level. enterBattle() sets up a battle screen and a
// session whose result a test can fill in, the PublicPopWin calls open the windows, and taps or
// drainChannel() move them on. What a window did is then read from the player data, the current
// screen and the list of open windows.
class OutcomeWindowsTest : public WindowTest {
  protected:
    // These values are statics and keep what an earlier test left, so each test starts from the
    // same ones. The victory window's way out writes several of them.
    void SetUp() override {
        WindowTest::SetUp();
        PopWin::mapId = 0;
        PopWin::isPopWin = false;
        PopWin::isPushGift = false;
        MapSelect::mode = 2;
        MapSelect::areaId = 0;
    }
    // The battle layer is released before the base class tears down what it was built on.
    // Destroying the dispatcher keeps grants still waiting on the channel from being applied in a
    // later test.
    void TearDown() override {
        battle_ = nullptr;
        ChannelMsgDispatcher::destroyInstance();
        WindowTest::TearDown();
    }

    // Navigates to a battle screen with its pop-up layer, a battle layer and a session.
    game::Session::Result& enterBattle(int mapId) {
        // The two frames finish the screen change, so that the pop-up layer and the battle layer
        // are added to the new screen and not to the one going away.
        SceneLoader::loadScene(BATTLE, engine::Value());
        frames(2);
        openScreen();
        // A repeated call replaces the reference held in battle_, so tests that loop can enter one
        // battle after another.
        battle_ = game::Scene::create();
        layer_->addChild(battle_.get());
        // The session's result is returned by reference, so a caller can still change it before
        // opening a window, as in enterBattle(1001).firstClear = true.
        return startSession(mapId);
    }

    // The player owns hero 1 and flies it.
    UserData::HeroData* ownHero() {
        // The hero is added only when missing, so loops can call this again without adding it
        // twice. The pointer returned leads into the player's own data: a level written through it
        // is the level the windows read.
        UserData* user = UserData::getInstance();
        if (!user->getHeroById(1)) user->addHero(1, 1, 0, 0, 0);
        user->setHero(1);
        return user->getHeroById(1);
    }

    // Applies the grants queued on the host channel.
    void drainChannel() { ChannelMsgDispatcher::getInstance()->loop(0.1f); }

    std::string childText(BaseUI* win, const char* parent, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(
            BaseUI::seekNodeByName(win->getNodeByName(parent), name));
        return t ? t->getString() : "<none>";
    }

    engine::RefPtr<game::Scene> battle_;
};

TEST_F(OutcomeWindowsTest, ALevelGainShowsTheLevelUpWindowFirstAndVictoryAfterItsConfirm) {
    UserData* user = UserData::getInstance();
    UserData::HeroData* hero = ownHero();
    ASSERT_NE(hero, nullptr);
    const int heroId = user->getHeroId();
    // The order matters: level 4 is recorded as the old level, and only then is the hero raised to
    // 6. Recording after the raise would leave no gain to show.
    hero->level = 4;
    user->updateNowHeroOldLv();
    hero->level = 6;
    enterBattle(1002);
    // The victory window is passed as the completion, so it opens once the level-up window has
    // been confirmed. Until then the test expects it to be absent.
    PublicPopWin::showLevelUp(heroId, [] { PublicPopWin::showWin(); });
    BaseUI* levelUp = shown("PopLevelUp");
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(shown("PopWin"), nullptr);
    const Sys::Hero* record = Sys::getInstance()->getHeroById(heroId);
    EXPECT_EQ(levelUp->getValue("fntTxt_orgLevel"), "4");
    EXPECT_EQ(levelUp->getValue("fntTxt_level"), "6");
    // Each gain is the number of levels won times the hero's step for that value, here 6 - 4 = 2
    // steps.
    EXPECT_EQ(childText(levelUp, "proTitle_1", "txt_num"),
              "+" + std::to_string(2 * record->hpStep));
    EXPECT_EQ(childText(levelUp, "proTitle_2", "txt_num"),
              "+" + std::to_string(2 * record->atkStep));
    EXPECT_EQ(childText(levelUp, "proTitle_3", "txt_num"),
              "+" + std::to_string(2 * record->dfsStep));
    EXPECT_EQ(levelUp->getValue("fntTxt_fightForce"),
              BaseUI::GBKToUTF8("fightValue") + std::to_string(BaseUI::calcFighting(heroId, 6)));
    // Taps in these tests follow settle(), which gives the window time to become ready for input.
    settle();
    tap(levelUp, "btn_define");
    EXPECT_EQ(shown("PopLevelUp"), nullptr);
    ASSERT_NE(shown("PopWin"), nullptr);
    // Confirming brings the recorded old level up to 6, so the same gain is not there to be shown
    // a second time.
    EXPECT_EQ(user->getNowHeroOldLv(), 6);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

// The autoplay's pilot answers both windows with taps of their confirm buttons; its road goes
// on from the screen the victory window leads to.
TEST_F(OutcomeWindowsTest, ThePilotConfirmsTheLevelUpThenTheVictoryWindow) {
    UserData* user = UserData::getInstance();
    UserData::HeroData* hero = ownHero();
    ASSERT_NE(hero, nullptr);
    hero->level = 4;
    user->updateNowHeroOldLv();
    hero->level = 6;
    enterBattle(1002);
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    PublicPopWin::showLevelUp(user->getHeroId(), [] { PublicPopWin::showWin(); });
    ASSERT_NE(shown("PopLevelUp"), nullptr);
    // Counted at 60 frames a second, the level-up window must still be open after half a second
    // and gone after one and a half.
    frames(30);
    EXPECT_NE(shown("PopLevelUp"), nullptr) << "answered after a second, not at once";
    frames(60);
    EXPECT_EQ(shown("PopLevelUp"), nullptr);
    ASSERT_NE(shown("PopWin"), nullptr);
    EXPECT_EQ(user->getNowHeroOldLv(), 6);
    // The victory window is looked at a while before its confirm.
    frames(60 * 5);
    EXPECT_NE(shown("PopWin"), nullptr);
    EXPECT_FALSE(Autoplay::hasRoadEnded());
    frames(60 * 7);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_NE(currentDef(), BATTLE);
    // Leaving the battle does not end the road by itself; the screen that comes up next still
    // belongs to it.
    EXPECT_FALSE(Autoplay::hasRoadEnded());
}

// The completion has to run even when there is nothing to show, since the victory window may be
// waiting on it. It runs inside the call, so no frame is needed before the count is checked.
TEST_F(OutcomeWindowsTest, ALevelUpOfAHeroWithoutARecordOnlyRunsItsCompletion) {
    int done = 0;
    PublicPopWin::showLevelUp(77, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(countLog("PopLevelUp: hero 77 has no record"), 1);
}

TEST_F(OutcomeWindowsTest, TheAwardGroupShowsWhatWasWon) {
    struct Case {
        int gold, ep, pieces;
        bool group, chips;
    };
    // Any single kind of award is enough to show the group, while the piece icon and its count
    // depend on the pieces alone. With 150 gold and no pieces the group is visible and the chips
    // are hidden.
    const Case cases[] = {
        {0, 0, 0, false, false},
        {0, 0, 2, true, true},
        {150, 0, 0, true, false},
        {0, 3, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " " + std::to_string(c.ep) + " " +
                     std::to_string(c.pieces));
        game::Session::Result& r = startSession(1002);
        r.gold = c.gold;
        r.ep = c.ep;
        r.pieceKind = 3;
        r.pieceCount = c.pieces;
        r.stars = 2;
        PublicPopWin::showWin();
        BaseUI* win = shown("PopWin");
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->getNodeByName("awardComponent")->isVisible(), c.group);
        EXPECT_EQ(win->getNodeByName("chips")->isVisible(), c.chips);
        EXPECT_EQ(win->getNodeByName("fntTxt_chipsCnt")->isVisible(), c.chips);
        // The numbers are written even where their nodes are hidden, so a row without awards still
        // reads "0".
        EXPECT_EQ(win->getValue("fntTxt_goldCnt"), std::to_string(c.gold));
        EXPECT_EQ(win->getValue("fntTxt_chipsCnt"), std::to_string(c.pieces));
        // The stars earned, with their own animation, in their container.
        EXPECT_EQ(win->getNodeByName("container_star")->getChildrenCount(), 1u);
        EXPECT_EQ(win->getNodeByName("container_star")->getChildren().front()->getName(),
                  "win_star_2");
        // The window is closed and a frame run before the next case, so that shown() finds the new
        // window and not this one.
        win->closePopWin(true);
        frames(1);
    }
}

TEST_F(OutcomeWindowsTest, StarTargetsAndTheExperienceBar) {
    game::Session::Result& r = startSession(1002);
    r.exp = 40;
    const Sys::HeroLevel* level2 = Sys::getInstance()->getHeroLevelByLevel(2);
    ASSERT_NE(level2, nullptr);
    r.levelBefore = 2;
    // A quarter of the requirement by integer division. The expected percentage repeats that
    // division, so a requirement not divisible by 4 does not upset the comparison. The 40 points
    // just won are not in the bar yet when the window opens.
    r.expBefore = level2->upNeedExp / 4;
    PublicPopWin::showWin();
    BaseUI* win = shown("PopWin");
    const Sys::Map* map = Sys::getInstance()->getMapById(1002);
    // The two targets put their number on different sides: the health target has it after the text
    // and before a percent sign, the time target in front of the text.
    EXPECT_EQ(childText(win, "target_2", "txt_target"),
              BaseUI::GBKToUTF8("target_2") + std::to_string(map->starHP) + "%");
    EXPECT_EQ(childText(win, "target_3", "txt_target"),
              std::to_string(map->starTime) + BaseUI::GBKToUTF8("target_3"));
    EXPECT_EQ(win->getValue("fntTxt_exp"), "+40" + BaseUI::GBKToUTF8("awardType_3"));
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(win->getNodeByName("expTitle"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(
        bar->getPercent(),
        100.0f * static_cast<float>(level2->upNeedExp / 4) / static_cast<float>(level2->upNeedExp),
        0.01);
}

TEST_F(OutcomeWindowsTest, TheExperienceBarIsFullPastTheTableOrWithoutARequirement) {
    // Replaces the level table with four rows whose values the cases below rely on: level 2 needs
    // 0 experience and the others 200. The other data files load as usual, so the rest of Sys
    // stays complete.
    bwtest::installSingleton<Sys>(Sys::load([](const std::string& name) {
        if (name != "sys_herolevels.xml") return loadSysFile(name);
        engine::ValueList rows;
        for (int id = 1; id <= 4; ++id)
            rows.push_back(
                engine::Value(engine::ValueMap{{"id", id}, {"upNeedExp", id == 2 ? 0 : 200}}));
        return rows;
    }));
    // With 50 points, level 1 gives 50 / 200 = 25%. Level 2 has a requirement of 0, so it must
    // give 100 instead of dividing by it. Level 4 is the last row and counts as full despite its
    // 200, and levels 9 and 0 have no row at all.
    const std::pair<int, float> cases[] = {
        {1, 25.0f}, {2, 100.0f}, {4, 100.0f}, {9, 100.0f}, {0, 100.0f}};
    for (const auto& [level, percent] : cases)
        EXPECT_FLOAT_EQ(PopWin::expPercent(level, 50), percent) << level;
}

TEST_F(OutcomeWindowsTest, ConfirmingVictoryMovesTheTutorialCounterOnlyAtTheChainsSteps) {
    // Three of the counters are steps where a victory moves the tutorial on: 1010 to 2010, 2070 to
    // 3010 and 3050 to 4010. The other two lie near such steps and must stay as they are, so an
    // exact match is needed and not a range.
    const std::pair<int, int> cases[] = {
        {1010, 2010}, {1070, 1070}, {2070, 3010}, {3050, 4010}, {1011, 1011}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        // Confirming leaves the battle, so each case enters a new one, and the two frames at the
        // end of the loop let that exit finish first.
        enterBattle(1002);
        UserData::getInstance()->setNewbieGuideCnt(before);
        PublicPopWin::showWin();
        settle();
        tap(shown("PopWin"), "btn_define");
        EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), after);
        frames(2);
    }
}

TEST_F(OutcomeWindowsTest, TheSmallBookComesWithTheFirstClearOf1001Only) {
    struct Case {
        int mapId;
        bool firstClear;
        int books;
    };
    // The second row fails on the first clear and the third on the level, so both conditions are
    // needed for the book.
    const Case cases[] = {{1001, true, 1}, {1001, false, 0}, {1002, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        // The count is read afresh for each case because the book won in the first one stays with
        // the player.
        const int before = UserData::getInstance()->getExpBookByType(12);
        enterBattle(c.mapId).firstClear = c.firstClear;
        PublicPopWin::showWin();
        settle();
        tap(shown("PopWin"), "btn_define");
        EXPECT_EQ(UserData::getInstance()->getExpBookByType(12) - before, c.books);
        frames(2);
    }
}

TEST_F(OutcomeWindowsTest, LeavingAWonBattle) {
    const Sys* sys = Sys::getInstance();
    const std::vector<Sys::Map*>& list = sys->getMapList();
    ASSERT_GE(list.size(), 4u);
    struct Case {
        const char* what;
        int mapId;
        int progress;  // levels with stars in the normal difficulty
        SceneDef screen;
        int areaId;  // MapSelect::areaId afterwards (starts at -1)
        bool pushGift;
    };
    // The rows take the exits in turn. Winning the newest early level moves the map to the next
    // level's area, while a replay leaves the area alone. A later level goes straight to the next
    // preparation screen and sets isPushGift. The last level has no next one, so it falls back to
    // the map.
    const Case cases[] = {
        {"tutorial", 1000, 0, MAIN, -1, false},
        {"newest early level", list[0]->id, 1, MAP_SELECT, list[1]->areaId, false},
        {"replayed early level", list[0]->id, 3, MAP_SELECT, -1, false},
        // Goes on to the next level's preparation.
        {"later level", list[3]->id, 4, BATTLE_PREPARE, -1, true},
        {"last level", list.back()->id, static_cast<int>(list.size()), MAP_SELECT, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::MapData& data = UserData::getInstance()->getMapDataByDifficulty(0);
        // Old stars are cleared first, then the first c.progress levels of the list get one each.
        // That makes list[0] the newest level with a progress of 1 and a replay with a progress of
        // 3.
        data.mapStar.clear();
        for (int k = 0; k < c.progress; ++k) data.setMapStar(list[k]->id, 1);
        // -1 marks the area as untouched, so the check afterwards can tell a value that was
        // written from one left alone.
        MapSelect::areaId = -1;
        PopWin::isPushGift = false;
        PopWin::isPopWin = false;
        enterBattle(c.mapId);
        // The way out is called directly, without opening the victory window, so just the choice
        // of the next screen and the statics it leaves behind are tested.
        PopWin::returnMapSelect();
        frames(2);
        EXPECT_EQ(currentDef(), c.screen);
        EXPECT_EQ(MapSelect::areaId, c.areaId);
        EXPECT_EQ(PopWin::isPushGift, c.pushGift);
        EXPECT_TRUE(PopWin::isPopWin);
        EXPECT_EQ(PopWin::mapId, c.mapId);
    }
}

TEST_F(OutcomeWindowsTest, TheTutorialLevelAdvancesTheCounterOnlyBelow2010) {
    // Finishing the tutorial level raises the counter to 2010; one that already stands there is
    // left as it is.
    const std::pair<int, int> cases[] = {{1010, 2010}, {2010, 2010}};
    for (const auto& [before, after] : cases) {
        enterBattle(1000);
        UserData::getInstance()->setNewbieGuideCnt(before);
        PopWin::returnMapSelect();
        EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), after);
        frames(2);
    }
}

TEST_F(OutcomeWindowsTest, LeavingWithoutABattleOrFromTheSpecialLevel) {
    SceneLoader::loadScene(MAP_SELECT, engine::Value());
    frames(2);
    // The map screen stays and isPopWin is still false, so without a session the call returns
    // before it changes anything.
    PopWin::returnMapSelect();  // no session: nothing
    frames(2);
    EXPECT_EQ(currentDef(), MAP_SELECT);
    EXPECT_FALSE(PopWin::isPopWin);
    const Sys::Map* special = Sys::getInstance()->getSpecialMap();
    ASSERT_NE(special, nullptr);
    // This battle is entered from the map screen, and leaving it goes back there. isPopWin stays
    // false, which sets this exit apart from that of an ordinary level.
    enterBattle(special->id);
    PopWin::returnMapSelect();
    frames(2);
    EXPECT_EQ(currentDef(), MAP_SELECT);  // back where it came from
    EXPECT_FALSE(PopWin::isPopWin);
}

TEST_F(OutcomeWindowsTest, ReviveOffersCompleteOnlyOnceTheirGrantIsApplied) {
    struct Case {
        const char* button;
        int levelGain;
    };
    const Case cases[] = {{"btn_revive", 0}, {"btn_levelUp", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        enterBattle(1002);
        UserData* user = UserData::getInstance();
        UserData::HeroData* hero = ownHero();
        ASSERT_NE(hero, nullptr);
        hero->level = 1;
        // Stores the hero's level at the moment each revive event arrives. A result of {21}
        // therefore proves two things: the event came once, and the 20 levels had been added
        // before it.
        std::vector<int> reviveLevels;
        engine::CustomEventListener* revive = engine::listen(
            *hub(), events::kBuyRevive, [&] { reviveLevels.push_back(hero->level); });
        int pickUps = 0;
        engine::CustomEventListener* eat = engine::listen(*hub(), events::kEatProps, [&](int type) {
            if (type == 2) ++pickUps;
        });
        // Taken before the purchase, so the check below counts just the charges this revive adds,
        // whatever earlier cases left.
        const int charges = user->getSkillCntByType(3);
        int done = 0;
        PublicPopWin::showRevive([&] { ++done; });
        BaseUI* win = shown("PopRevive");
        settle();
        tap(win, c.button);
        tap(win, c.button);  // a second press is ignored
        // Pressing the button only sends the request. The window stays open and the completion
        // waits until drainChannel() applies the grant, so a purchase that is not granted does not
        // revive.
        EXPECT_EQ(done, 0);
        EXPECT_NE(shown("PopRevive"), nullptr);
        drainChannel();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(shown("PopRevive"), nullptr);
        EXPECT_EQ(hero->level, 1 + c.levelGain);
        if (c.levelGain) {
            // The level pack's revive comes after its levels.
            EXPECT_EQ(reviveLevels, std::vector<int>{1 + c.levelGain});
            EXPECT_EQ(pickUps, 0);
        } else {
            EXPECT_EQ(pickUps, 1);
            // The pack's own charge and the window's.
            EXPECT_EQ(user->getSkillCntByType(3), charges + 2);
        }
        // A second drain must find nothing left. If the ignored second press had queued another
        // grant, done would rise to 2 here.
        drainChannel();
        frames(2);
        EXPECT_EQ(done, 1);
        // Both listeners capture variables of this loop pass by reference, so they have to be
        // removed before the pass ends.
        hub()->removeListener(revive);
        hub()->removeListener(eat);
        PublicPopWin::openWins.clear();
    }
}

// Declining is not a completion: done stays at 0 to the end, and the defeat window takes the
// offer's place. The battle remains the current screen until the player touches somewhere.
TEST_F(OutcomeWindowsTest, ADeclinedReviveShowsTheDefeatWindowAndATouchOutsideGoesToTheHub) {
    enterBattle(1002);
    int done = 0;
    PublicPopWin::showRevive([&] { ++done; });
    settle();
    tap(shown("PopRevive"), "close_btn");
    EXPECT_EQ(done, 0);
    EXPECT_EQ(shown("PopRevive"), nullptr);
    BaseUI* fail = shown("PopFail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getChildByName("mask")->getOpacity(), 150);
    settle();
    EXPECT_EQ(currentDef(), BATTLE);
    touch(engine::Vec2(20, 730));  // nowhere near a button
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
    EXPECT_EQ(done, 0);
}

TEST_F(OutcomeWindowsTest, TheDefeatWindowsButtonsLeadToTheHeroScreens) {
    // Each button leads to its own hero screen. The defeat window is opened directly here, without
    // the revive offer in front of it.
    const std::pair<const char*, SceneDef> cases[] = {{"btn_levelUp", ROLE_LEVEL_UP},
                                                      {"btn_strength", ROLE_SKILL}};
    for (const auto& [button, screen] : cases) {
        enterBattle(1002);
        PublicPopWin::showFail();
        settle();
        tap(shown("PopFail"), button);
        frames(2);
        EXPECT_EQ(currentDef(), screen) << button;
    }
}

TEST_F(OutcomeWindowsTest, TheStarAwardIsTakenWithGetAndNotWithClose) {
    const Sys::AreaAward* award = Sys::getInstance()->getAreaAwardById(1);
    ASSERT_NE(award, nullptr);
    UserData* user = UserData::getInstance();
    // Closing the window must not use up the award: the gold stays the same, and the second
    // opening can still pay it out.
    PublicPopWin::showStarAward(1);
    BaseUI* win = shown("PopStarAward");
    ASSERT_NE(win, nullptr);
    auto* stars = dynamic_cast<engine::ui::Text*>(win->getNodeByName("txt_starCnt"));
    EXPECT_EQ(stars->getString(), std::to_string(award->star));
    EXPECT_FALSE(win->getNodeByName("itemPic_2")->isVisible());
    const int gold = user->getGold();
    settle();
    tap(win, "close_btn");
    EXPECT_EQ(user->getGold(), gold);
    frames(1);
    PublicPopWin::showStarAward(1);
    settle();
    tap(shown("PopStarAward"), "btn_get");
    // The gold check below makes sense only for an award of type 1, so a change in the data stops
    // the test here instead of failing with a misleading amount.
    ASSERT_EQ(award->awardType, 1);
    EXPECT_EQ(user->getGold(), gold + award->awardValue);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

}  // namespace
