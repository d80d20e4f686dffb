// The badge screen: the board of the carousel hero, strengthening a group, the second weapon
// opening, the saved group choice, a hero not owned, the tutorial's steps and the Back key.

#include <gtest/gtest.h>

#include <string>

#include "game/Hero.h"
#include "ui/NewbieGuide.h"
#include "views/ArmoryFixture.h"

namespace {

using armorytest::ArmoryTest;

// Drives the badge screen through its buttons and checks what it shows against the stored profile.
// A test first puts levels and pieces into the profile and then opens the screen, because the
// board is read when the screen is built; after that it presses buttons or sends events. The
// button helpers look nodes up on the screen kept in the fixture, so the screen must be opened
// through the fixture first; the tutorial test enters it directly and works from its own pointer.
// Prices are asked of the loaded tables, which keeps the boundary tests on the exact cost.
class RunesSceneTest : public ArmoryTest {
  protected:
    // Hero 2 owned and selected, with `pieces` badge pieces; the screen opened.
    RunesScene* open(int pieces = 0) {
        // A hero already owned is kept as it is, so a test may add hero 2 at another level
        // beforehand.
        if (!user()->getHeroById(2)) user()->addHero(2, 10, 0, 0, 0);
        user()->setHero(2);
        // The call takes a change and not a total: 150 wanted over 0 stored passes 150, over 200
        // stored it passes -50.
        user()->changeArmoialPieceCntById(2, pieces - user()->getArmorialPieceCntById(2));
        screen_ = enter<RunesScene>(RUNES);
        return screen_;
    }
    // Adds one stored level per pass without spending pieces. The hero need not be owned yet:
    // tests call this before open() adds hero 2.
    void raise(int heroId, int group, int levels) {
        for (int i = 0; i < levels; ++i) user()->addArmorialLv(heroId, group);
    }
    // The level is the one to be bought, not the one held: with a group at 2, the next price is
    // asked with 3.
    int cost(int heroId, int group, int level) const {
        return Sys::getInstance()->getCostOfArmorial(heroId, group, level);
    }
    engine::Node* groupButton(int g) const {
        return screen_->getNodeByName(("btn_" + std::to_string(g)).c_str());
    }
    engine::Node* strength() const { return screen_->getNodeByName("strength_btn"); }
    // The hub gets three frames before the second entry, so a new screen is built from the saved
    // profile. Pointers to the earlier screen must be replaced by screen_ afterwards.
    void leaveAndComeBack() {
        SceneLoader::loadScene(MAIN, engine::Value());
        frames(3);
        screen_ = enter<RunesScene>(RUNES);
    }

    RunesScene* screen_ = nullptr;
};

TEST_F(RunesSceneTest, TheBoardOfTheActiveHeroIsShown) {
    raise(2, 1, 2);
    RunesScene* screen = open(150);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTag(), 9);
    EXPECT_EQ(screen->getHeroId(), 2);
    EXPECT_EQ(screen->getSelectedGroup(), 1);
    EXPECT_EQ(BaseUI::fighting, BaseUI::calcFighting(2, 0));
    // The badge picture is numbered by hero id, so badge_2 alone may show among the five.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(visible(screen, "badge_" + std::to_string(i)), i == 2) << i;
    EXPECT_EQ(textOf(groupButton(1), "fntTxt_level"), "Lv.2");
    EXPECT_EQ(textOf(groupButton(2), "fntTxt_level"), "Lv.0");
    // A group button is bright at level 2 and dim at level 0.
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(groupButton(1))->isBright());
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(groupButton(2))->isBright());
    EXPECT_TRUE(visible(groupButton(1), "HuiZhan_shine"));
    EXPECT_TRUE(visible(screen->getNodeByName("proBase_1"), "arrow"));
    // Group 1 at level 2 of hero 2 gives 100 HP.
    EXPECT_EQ(textOf(screen->getNodeByName("proBase_1"), "txt_proNum"), "+100");
    // Group 4 is given in percent, so even its zero carries the sign, unlike the plain HP number
    // of group 1.
    EXPECT_EQ(textOf(screen->getNodeByName("proBase_4"), "txt_proNum"), "+0%");
    EXPECT_EQ(textOf(screen, "fntTxt_resCnt"), "150");
    // The button shows the price of the next level: group 1 stands at 2, so that of level 3.
    EXPECT_EQ(textOf(strength(), "fntTxt_chipsCnt"), std::to_string(cost(2, 1, 3)));
    // 150 pieces cover level 1 of another group but not level 3 of group 1.
    EXPECT_FALSE(visible(strength(), "cntNode"));
    EXPECT_TRUE(visible(groupButton(2), "cntNode"));
    EXPECT_TRUE(endsWith(pictureOf(screen, "container_res"), "blazewingUI/Common/chips_2.png"));
    EXPECT_TRUE(visible(screen, "unlock_btn"));
    EXPECT_TRUE(visible(screen, "lockPic"));
    EXPECT_TRUE(visible(screen, "font_fill"));
    EXPECT_FALSE(visible(screen, "font_unlock"));
    ASSERT_NE(screen->getShowcaseHero(), nullptr);
    // The hero on show carries the second weapon although the lock and the unlock button are still
    // there.
    EXPECT_TRUE(screen->getShowcaseHero()->secondWeaponOn);
}

// Groups 1 and 2 already stand at level 1, so the press that takes group 3 from 0 to 1 completes
// the three and opens the weapon. The success tip belongs to that opening: the later press on
// group 4 raises its level too, but must show no tip.
TEST_F(RunesSceneTest, TheThirdGroupAtLevelOneOpensTheSecondWeaponOnce) {
    raise(2, 1, 1);
    raise(2, 2, 1);
    RunesScene* screen = open(1000);
    const std::string success = BaseUI::GBKToUTF8("strengthenSuccess");
    press(groupButton(3));
    EXPECT_EQ(screen->getSelectedGroup(), 3);
    press(strength());
    EXPECT_EQ(user()->getArmorialLv(2, 3), 1);
    EXPECT_TRUE(user()->getHeroById(2)->isOpenSecondWeapon());
    EXPECT_EQ(tipsShowing(success), 1);
    EXPECT_FALSE(visible(screen, "unlock_btn"));
    EXPECT_FALSE(visible(screen, "lockPic"));
    EXPECT_FALSE(visible(screen, "unlockTips"));

    frames(240);  // the tip has gone
    press(groupButton(4));
    press(strength());
    EXPECT_EQ(user()->getArmorialLv(2, 4), 1);
    EXPECT_EQ(tipsShowing(success), 0);
}

// The lower edge of buying: a stock equal to the price is enough and ends at 0. A strict
// comparison would refuse it.
TEST_F(RunesSceneTest, PiecesEqualToTheCostBuyTheLevel) {
    RunesScene* screen = open(cost(2, 1, 1));
    int chipsEvents = 0;
    // One purchase must announce the changed piece stock once, not once per label it refreshes.
    hub()->addCustomListener("UDC_CHIPS", [&chipsEvents](engine::CustomEvent&) { ++chipsEvents; });
    EXPECT_TRUE(visible(strength(), "cntNode"));
    press(strength());
    EXPECT_EQ(user()->getArmorialPieceCntById(2), 0);
    EXPECT_EQ(user()->getArmorialLv(2, 1), 1);
    EXPECT_EQ(chipsEvents, 1);
    EXPECT_EQ(textOf(screen, "fntTxt_resCnt"), "0");
    EXPECT_EQ(textOf(groupButton(1), "fntTxt_level"), "Lv.1");
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(groupButton(1))->isBright());
    EXPECT_EQ(textOf(strength(), "fntTxt_chipsCnt"), std::to_string(cost(2, 1, 2)));
}

// The other side of that edge: one piece short leaves both level and stock as they were and offers
// the piece shop.
TEST_F(RunesSceneTest, TooFewPiecesOpenThePieceShopAndTakeNothing) {
    RunesScene* screen = open(cost(2, 1, 1) - 1);
    press(strength());
    EXPECT_EQ(user()->getArmorialLv(2, 1), 0);
    EXPECT_EQ(user()->getArmorialPieceCntById(2), cost(2, 1, 1) - 1);
    EXPECT_TRUE(opened("PopBuyChips", "PopBuyChips"));
    (void)screen;
}

// Level 5 is the top. The 5000 pieces exceed the 999 shown as the price, so the dead button and
// the hidden marks come from the level and not from a lack of pieces.
TEST_F(RunesSceneTest, AtTheTopLevelStrengtheningIsOff) {
    raise(2, 1, 5);
    open(5000);
    EXPECT_FALSE(touchable(strength()->getParent(), "strength_btn"));
    EXPECT_EQ(textOf(strength(), "fntTxt_chipsCnt"), "999");
    EXPECT_FALSE(visible(strength(), "cntNode"));
    EXPECT_FALSE(visible(groupButton(1), "cntNode"));
}

TEST_F(RunesSceneTest, ALevelTheTablesLackCannotBeBought) {
    raise(2, 1, 1);
    // The tables lose hero 2's second level of group 1.
    Sys::WarpatternNode* missing = Sys::getInstance()->getWarpatternNodeByHero(2, 1, 2);
    ASSERT_NE(missing, nullptr);
    // With its level set to 0 the row no longer matches level 2, so the next level has no price.
    missing->lv = 0;
    // The stock is above the 999 on show, so a screen that took 999 for a real price would sell
    // the level and fail the checks on pieces and level.
    RunesScene* screen = open(1200);
    EXPECT_EQ(textOf(strength(), "fntTxt_chipsCnt"), "999");
    EXPECT_FALSE(touchable(strength()->getParent(), "strength_btn"));
    EXPECT_FALSE(visible(groupButton(1), "cntNode"));
    // Even a press that reaches the button takes nothing.
    screen->ClickButtonResponse(strength());
    // The direct call goes past the button's touch state, so the handler itself has to refuse.
    EXPECT_EQ(user()->getArmorialPieceCntById(2), 1200);
    EXPECT_EQ(user()->getArmorialLv(2, 1), 1);
}

// Two values are in play: the saved index, which drives the highlight, and the screen's own
// selected group, which strengthening uses. Pressing group 3 sets both; a new screen starts its
// own at 1 while the saved index is still 3.
TEST_F(RunesSceneTest, OnReEntryStrengtheningActsOnGroupOneWhileTheHighlightFollowsTheSavedChoice) {
    RunesScene* screen = open(1000);
    press(groupButton(3));
    EXPECT_EQ(user()->getWpSelectIndex(2), 3);
    EXPECT_TRUE(visible(groupButton(3), "HuiZhan_shine"));
    leaveAndComeBack();
    // The first pointer belongs to the screen that was left.
    screen = screen_;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSelectedGroup(), 1);
    EXPECT_TRUE(visible(groupButton(3), "HuiZhan_shine"));
    EXPECT_FALSE(visible(groupButton(1), "HuiZhan_shine"));
    EXPECT_TRUE(visible(screen->getNodeByName("proBase_1"), "arrow"));
    press(strength());
    EXPECT_EQ(user()->getArmorialLv(2, 1), 1);
    EXPECT_EQ(user()->getArmorialLv(2, 3), 0);
    // A press brings the two together again, so the highlight leaves 3 for 2.
    press(groupButton(2));
    EXPECT_TRUE(visible(groupButton(2), "HuiZhan_shine"));
    EXPECT_FALSE(visible(groupButton(3), "HuiZhan_shine"));
}

TEST_F(RunesSceneTest, AHeroNotOwnedShowsItsStoredLevelsAndEveryButtonUnlocks) {
    raise(3, 1, 2);
    user()->changeArmoialPieceCntById(3, 500);
    // Hero 2 gets 100 pieces against hero 3's 500, so the count on the screen tells whose stock is
    // shown.
    RunesScene* screen = open(100);
    screen->dragEndNode(3);
    EXPECT_EQ(user()->getHeroId(), 2);
    EXPECT_EQ(screen->getHeroId(), 3);
    EXPECT_TRUE(visible(screen, "badge_3"));
    EXPECT_EQ(textOf(groupButton(1), "fntTxt_level"), "Lv.2");
    EXPECT_EQ(textOf(screen, "fntTxt_resCnt"), "500");
    for (const char* button : {"btn_2", "strength_btn", "unlock_btn", "add_btn"}) {
        SCOPED_TRACE(button);
        // What an earlier button wrote to the log must not be taken for this button's result.
        logLines_.clear();
        press(screen, button);
        EXPECT_TRUE(giftOpened(2));
        EXPECT_FALSE(opened("PopBuyChips", "PopBuyChips"));
        EXPECT_FALSE(opened("PopOpenWeapon", "PopOpenWeapon"));
    }
    EXPECT_EQ(user()->getArmorialLv(3, 1), 2);
    EXPECT_EQ(user()->getArmorialLv(3, 2), 0);
    EXPECT_EQ(user()->getArmorialPieceCntById(3), 500);
    // btn_2 was pressed, yet the saved choice is still 1: a press for a hero not owned stores
    // nothing.
    EXPECT_EQ(user()->getWpSelectIndex(3), 1);
}

TEST_F(RunesSceneTest, TheCarouselHeroBecomesTheSelectedHeroWhenOwned) {
    user()->addHero(1, 3, 0, 0, 0);
    RunesScene* screen = open();
    screen->dragEndNode(1);
    EXPECT_EQ(user()->getHeroId(), 1);
    EXPECT_TRUE(visible(screen, "badge_1"));
    EXPECT_FALSE(visible(screen, "badge_2"));
}

TEST_F(RunesSceneTest, BuyingTheSecondWeaponRefreshesTheBoard) {
    raise(2, 1, 1);
    RunesScene* screen = open();
    // These levels change the profile behind the open board, which goes on showing the unlock
    // button until the event makes it read the profile again.
    raise(2, 2, 1);
    raise(2, 3, 1);
    EXPECT_TRUE(visible(screen, "unlock_btn"));
    hub()->dispatchCustomEvent("BUYWEAPON");
    EXPECT_EQ(tipsShowing(BaseUI::GBKToUTF8("TiShiWeapon")), 1);
    EXPECT_FALSE(visible(screen, "unlock_btn"));
    EXPECT_EQ(textOf(groupButton(3), "fntTxt_level"), "Lv.1");
}

TEST_F(RunesSceneTest, TheTutorialShowsHeroTwoAndMovesOnFromUnlockAndBack) {
    user()->addHero(1, 5, 0, 0, 0);
    user()->addHero(2, 1, 0, 0, 0);
    // Hero 1 is the selected one, so it is step 4030 that puts hero 2 on the screen.
    user()->setHero(1);
    user()->addGem(100000);
    user()->setNewbieGuideCnt(4030);
    RunesScene* screen = enter<RunesScene>(RUNES);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getHeroId(), 2);
    press(screen, "unlock_btn");
    EXPECT_TRUE(opened("PopOpenWeapon", "PopOpenWeapon"));
    frames(6);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4030);  // the window is still growing in
    frames(9);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4040);

    // The second-weapon window's purchase, tapped where the guide's hand points, moves the
    // tutorial on and opens the weapon.
    settle();
    auto* window = dynamic_cast<BaseUI*>(screen->getChildByName("PopOpenWeapon"));
    ASSERT_NE(window, nullptr);
    auto* guide = dynamic_cast<NewbieGuide*>(screen->getChildByName("guide"));
    ASSERT_NE(guide, nullptr);
    // The guide's target and the buy button must share a centre to within one unit, so that the
    // tap at the guide's point lands on the button.
    EXPECT_TRUE(centreOf(window->getNodeByName("buy_btn"))
                    .distance(guide->convertToWorldSpace(guide->getTargetCentre())) < 1);
    touch(guide->convertToWorldSpace(guide->getTargetCentre()));
    frames(1);
    frames(2);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4050);
    EXPECT_TRUE(user()->getHeroById(2)->isOpenSecondWeapon());
    EXPECT_FALSE(visible(screen, "unlock_btn"));
    EXPECT_EQ(tipsShowing(BaseUI::GBKToUTF8("TiShiWeapon")), 1);

    press(screen, "back_btn");
    frames(2);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4060);
    EXPECT_EQ(currentDef(), MAIN);
}

// 9999 is not one of the tutorial's steps, so the press that moved 4030 to 4040 opens the same
// window here and leaves the counter alone.
TEST_F(RunesSceneTest, UnlockOutsideTheTutorialLeavesTheCounter) {
    user()->setNewbieGuideCnt(9999);
    RunesScene* screen = open();
    press(screen, "unlock_btn");
    frames(6);
    EXPECT_TRUE(opened("PopOpenWeapon", "PopOpenWeapon"));
    EXPECT_EQ(user()->getNewbieGuideCnt(), 9999);
}

// The Back key has an order of answers: a child named "guide" holds the screen, an open window is
// closed next, and with neither the screen goes to the hub. Each obstacle is gone before the next
// key press, so every press tests one answer.
TEST_F(RunesSceneTest, BackKeyWithTheGuideAWindowOrNothing) {
    RunesScene* screen = open();
    engine::Node* guide = engine::Node::create();
    guide->setName("guide");
    screen->addChild(guide);
    key(engine::KeyCode::Back);
    frames(2);
    EXPECT_EQ(currentDef(), RUNES);
    guide->removeFromParent();

    BaseUI* win = BaseUI::create();
    win->setCSBName("probe");
    ASSERT_TRUE(PublicPopWin::present(win, false));
    key(engine::KeyCode::Back);
    frames(2);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(currentDef(), RUNES);
    key(engine::KeyCode::Back);
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
}

}  // namespace
