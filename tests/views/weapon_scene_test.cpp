// The artifact screen: the artifact buttons and the detail panel, buying, upgrading and
// equipping, the carousel hero, and the Back key.

#include <gtest/gtest.h>

#include <string>

#include "data/SysLoader.h"
#include "game/Artifact.h"
#include "game/Hero.h"
#include "sound/SoundMgr.h"
#include "support/SingletonSwap.h"
#include "views/ArmoryFixture.h"
#include "views/LoopHeadView.h"
#include "views/headNode.h"

namespace {

using armorytest::ArmoryTest;

// Drives the artifact screen and compares its panel and buttons with the profile and the artifact
// table. A test fills the profile, opens the screen for hero 2, then presses buttons or turns the
// carousel, and reads back both the stored data and the shown texts. The panel and button helpers
// work on the screen kept in the fixture, so they need it opened first. Tests that loop over cases
// start each one from a fresh profile and end it on the hub, so that the next case gets a newly
// built screen.
class WeaponSceneTest : public ArmoryTest {
  protected:
    // Hero 2 owned at `level` and selected; the screen opened.
    WeaponScene* open(int level = 20) {
        // The level counts for a hero not yet owned; an owned hero 2 keeps the level it has.
        if (!user()->getHeroById(2)) user()->addHero(2, level, 0, 0, 0);
        user()->setHero(2);
        screen_ = enter<WeaponScene>(WEAPON);
        return screen_;
    }
    engine::Node* panel() const { return screen_->getNodeByName("roleBase"); }
    engine::Node* weaponButton(int i) const {
        return screen_->getNodeByName(("weaponBtn_" + std::to_string(i)).c_str());
    }
    // A newly added artifact starts at level 1, so the rest is added on top: own(1, 25) adds 24.
    // Calling it twice for one artifact would add to the earlier level, so looping tests take a
    // fresh profile first.
    void own(int artifactId, int level) {
        user()->addArtifactById(artifactId);
        user()->addArtifactLevelById(artifactId, level - 1);
    }

    WeaponScene* screen_ = nullptr;
};

TEST_F(WeaponSceneTest, TheScreenIsBuiltWithTheArtifactTableAndTheActiveHero) {
    WeaponScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTag(), 12);
    EXPECT_EQ(screen->getHeroId(), 2);
    EXPECT_EQ(screen->getArtifactId(), 1);
    const auto& table = Sys::getInstance()->getArtifactList();
    // Buttons count from 1 and table rows from 0. The tag holds the artifact id, which is what a
    // press on the button selects.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(weaponButton(i)->getTag(), table[i - 1]->id) << i;
    EXPECT_TRUE(visible(weaponButton(1), "currentChoose"));
    // The chosen button takes no touches, so it cannot be selected again; the others stay live.
    EXPECT_FALSE(touchable(screen, "weaponBtn_1"));
    EXPECT_TRUE(touchable(screen, "weaponBtn_2"));
    EXPECT_EQ(textOf(panel(), "txt_name"), table[0]->name);
    ASSERT_NE(screen->getChipsRes(), nullptr);
    EXPECT_EQ(textOf(screen->getChipsRes(), "goldNum"), std::to_string(user()->getEP()));
    ASSERT_NE(screen->getShowcaseHero(), nullptr);
    ASSERT_NE(screen->getShowcaseArtifact(), nullptr);
    EXPECT_EQ(screen->getShowcaseArtifact()->getParent()->getName(), "artifctContainer");
    EXPECT_EQ(screen->getShowcaseHero()->getParent()->getName(), "pigContainer");
}

TEST_F(WeaponSceneTest, AShortArtifactTableHidesTheSpareButtonsAndSaysSo) {
    // The tables loaded afresh with only the first three artifacts.
    bwtest::installSingleton<Sys>(Sys::load([](const std::string& name) {
        engine::ValueList rows = loadSysFile(name);
        // The size check keeps resize from padding a shorter table with empty rows.
        if (name == "sys_artifacts.xml" && rows.size() > 3) rows.resize(3);
        return rows;
    }));
    ASSERT_EQ(Sys::getInstance()->getArtifactList().size(), 3u);
    // The tables must be replaced before the screen is opened, because the buttons are matched to
    // the rows while it is being built.
    WeaponScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(countLog("WeaponScene: 3 artifacts for 5 buttons"), 1);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(weaponButton(i)->isVisible(), i <= 3);
        // Button 1 is shown but chosen, and 4 and 5 have no artifact, which leaves 2 and 3 to be
        // touched.
        EXPECT_EQ(touchable(screen, "weaponBtn_" + std::to_string(i)), i == 2 || i == 3);
    }
    EXPECT_EQ(textOf(panel(), "txt_name"), Sys::getInstance()->getArtifactById(1)->name);
}

TEST_F(WeaponSceneTest, StarsAreTheLevelInTens) {
    struct Case {
        int level;
        int stars;
    };
    // One star stands for ten full levels and the remainder is dropped: 25 gives 2 stars, while 30
    // reaches the third exactly.
    for (const Case& c : {Case{25, 2}, Case{30, 3}}) {
        SCOPED_TRACE(c.level);
        freshProfile();
        own(1, c.level);
        open();
        for (int j = 1; j <= 5; ++j) {
            const std::string star = "star" + std::to_string(j);
            EXPECT_EQ(visible(panel(), star), j <= c.stars) << star;
            // The panel and the artifact's own button draw their stars separately, so both are
            // checked.
            EXPECT_EQ(visible(weaponButton(1), star), j <= c.stars) << star;
        }
        SceneLoader::loadScene(MAIN, engine::Value());
        frames(3);
    }
}

TEST_F(WeaponSceneTest, AnArtifactNotOwnedShowsItsPriceAndBuyingItShowsTheUpgrade) {
    const Sys::Artifact* r = Sys::getInstance()->getArtifactById(1);
    // Adding the full price makes the purchase possible whatever gems the profile starts with.
    user()->addGem(r->costDiamond);
    WeaponScene* screen = open();
    EXPECT_TRUE(visible(screen, "buy_btn"));
    EXPECT_EQ(textOf(screen->getNodeByName("buy_btn"), "fntTxt_stoneCnt"),
              "+" + std::to_string(r->costDiamond));
    EXPECT_FALSE(visible(screen, "equip_btn"));
    EXPECT_FALSE(visible(screen, "upgrade_btn"));
    EXPECT_FALSE(visible(panel(), "txt_attackUp"));
    EXPECT_FALSE(visible(panel(), "upArrow"));
    EXPECT_TRUE(visible(weaponButton(1), "cntNode"));

    // Taken after the gems were added, so the check below sees the purchase alone.
    const int gems = user()->getGem();
    press(screen, "buy_btn");
    EXPECT_TRUE(user()->isOwnArtifact(1));
    EXPECT_EQ(user()->getGem(), gems - r->costDiamond);
    EXPECT_TRUE(visible(screen, "upgrade_btn"));
    EXPECT_TRUE(visible(screen, "equip_btn"));
    EXPECT_FALSE(visible(screen, "buy_btn"));
    // The new artifact is at level 1, where the first upgrade costs the base price with no step
    // added.
    EXPECT_EQ(textOf(screen->getNodeByName("upgrade_btn"), "fntTxt_stoneCnt"),
              "+" + std::to_string(r->costBase));
    EXPECT_TRUE(visible(panel(), "txt_attackUp"));
    // The panel previews the next level: level 2 has the base attack plus one step.
    EXPECT_EQ(textOf(panel(), "txt_attackUp"), std::to_string(r->atkBase + r->atkStep));
    EXPECT_FALSE(visible(weaponButton(1), "cntNode"));
}

TEST_F(WeaponSceneTest, BuyingWithTooFewGemsOpensTheGemPackAndChangesNothing) {
    const int gems = user()->getGem();
    // Guards the premise: if the starting gems covered the price, the press would buy the artifact
    // and the test would check nothing about a shortage.
    ASSERT_LT(gems, Sys::getInstance()->getArtifactById(1)->costDiamond);
    WeaponScene* screen = open();
    press(screen, "buy_btn");
    EXPECT_FALSE(user()->isOwnArtifact(1));
    EXPECT_EQ(user()->getGem(), gems);
    EXPECT_TRUE(giftOpened(14));
}

TEST_F(WeaponSceneTest, UpgradingWithExactlyTheCostOrOneEpLess) {
    const Sys::Artifact* r = Sys::getInstance()->getArtifactById(1);
    struct Case {
        int shortBy;
        int levelAfter;
    };
    // Both sides of the edge: EP equal to the cost takes the artifact from level 1 to 2, and one
    // EP less leaves it at 1 and opens the gift window.
    for (const Case& c : {Case{0, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.shortBy);
        freshProfile();
        own(1, 1);
        // Emptying the EP first makes the stock exact, whatever the fresh profile holds.
        user()->subEP(user()->getEP());
        user()->addEP(r->costBase - c.shortBy);
        WeaponScene* screen = open();
        // Log and sounds are cleared after the screen has opened, so what is found later comes
        // from the upgrade press.
        logLines_.clear();
        SoundMgr::reset();
        press(screen, "upgrade_btn");
        EXPECT_EQ(user()->getArtifactLevelById(1), c.levelAfter);
        if (c.shortBy == 0) {
            EXPECT_EQ(user()->getEP(), 0);
            EXPECT_EQ(textOf(panel(), "txt_level"), "2/" + std::to_string(r->maxLevel));
            // Each level adds one step to the price: 1 to 2 cost the base, so 2 to 3 costs the
            // base plus one step.
            EXPECT_EQ(textOf(screen->getNodeByName("upgrade_btn"), "fntTxt_stoneCnt"),
                      "+" + std::to_string(r->costBase + r->costStep));
            EXPECT_EQ(textOf(screen->getChipsRes(), "goldNum"), "0");
            EXPECT_EQ(SoundMgr::sounds.count(SoundMgr::pathFor("levelup")), 1u);
            EXPECT_FALSE(giftOpened(9));
        } else {
            EXPECT_EQ(user()->getEP(), r->costBase - 1);
            EXPECT_EQ(textOf(panel(), "txt_level"), "1/" + std::to_string(r->maxLevel));
            EXPECT_TRUE(giftOpened(9));
            // A refused upgrade must stay silent, or the player would hear a level-up that did not
            // happen.
            EXPECT_EQ(SoundMgr::sounds.count(SoundMgr::pathFor("levelup")), 0u);
        }
        SceneLoader::loadScene(MAIN, engine::Value());
        frames(3);
    }
}

// With no next level there is neither a price nor an attack to preview, so both go, while
// equipping stays possible.
TEST_F(WeaponSceneTest, AtTheTopLevelTheUpgradeIsHidden) {
    const Sys::Artifact* r = Sys::getInstance()->getArtifactById(1);
    own(1, r->maxLevel);
    WeaponScene* screen = open();
    EXPECT_FALSE(visible(screen, "upgrade_btn"));
    EXPECT_TRUE(visible(screen, "equip_btn"));
    EXPECT_FALSE(visible(panel(), "txt_attackUp"));
}

// An artifact has at most one wearer. Equipping it on hero 2 must also clear it from hero 1, or
// two heroes would claim the same artifact.
TEST_F(WeaponSceneTest, EquippingAnArtifactAnotherHeroWearsMovesIt) {
    user()->addHero(1, 10, 0, 0, 0);
    own(1, 1);
    user()->setArtifact(1, 1);
    WeaponScene* screen = open();
    EXPECT_TRUE(visible(weaponButton(1), "container_equHero"));
    EXPECT_TRUE(endsWith(pictureOf(weaponButton(1), "container_equHero"), "ui/hero/hero_1.png"));
    press(screen, "equip_btn");
    EXPECT_EQ(user()->getEnabledArtifactHeroId(1), 2);
    EXPECT_EQ(user()->getHeroById(1)->artifactId, 0);
    EXPECT_TRUE(endsWith(pictureOf(weaponButton(1), "container_equHero"), "ui/hero/hero_2.png"));
    // Once the shown hero wears the artifact, the button turns into a label and takes no touches.
    EXPECT_TRUE(visible(screen->getNodeByName("equip_btn"), "font_equiped"));
    EXPECT_FALSE(touchable(screen, "equip_btn"));
    // Counts over the heroes themselves, since the lookup by artifact names a single hero and
    // would not reveal a second wearer.
    int wearers = 0;
    for (const auto& hero : user()->getHeros()) wearers += hero->artifactId == 1 ? 1 : 0;
    EXPECT_EQ(wearers, 1);
}

TEST_F(WeaponSceneTest, EquippingOnAHeroThatCannotWearIt) {
    struct Case {
        const char* what;
        int heroId;
        bool owned;
    };
    const int lowLevel = 1;
    // Three refusals with three answers: too low a level gives a tip, hero 1 not owned gives the
    // unlock hint, and hero 3 not owned opens the gift window. In each case the artifact must stay
    // without a wearer.
    for (const Case& c : {Case{"below needLevel", 2, true}, Case{"hero 1 not owned", 1, false},
                          Case{"hero 3 not owned", 3, false}}) {
        SCOPED_TRACE(c.what);
        freshProfile();
        logLines_.clear();
        // Artifact 3 asks for level 5.
        own(3, 1);
        if (c.owned) user()->addHero(2, lowLevel, 0, 0, 0);
        WeaponScene* screen = open(lowLevel);
        // The carousel hero is set before the artifact, so the press concerns this case's hero and
        // not hero 2, whom open() selects.
        screen->dragEndNode(c.heroId);
        screen->switchArtifct(3);
        frames(1);
        press(screen, "equip_btn");
        EXPECT_EQ(user()->getEnabledArtifactHeroId(3), 0);
        if (c.owned) {
            EXPECT_EQ(tipsShowing(BaseUI::GBKToUTF8("equipHint")), 1);
            // The text is the hero's level over the level asked for: 1 of 5 here, and 0 of 5 for a
            // hero not owned.
            EXPECT_EQ(textOf(panel(), "txt_equLevel"), "1/5");
        } else if (c.heroId == 1) {
            EXPECT_TRUE(opened("PopUnlockHint", "PopOperateTips"));
            EXPECT_FALSE(giftOpened(2));
        } else {
            EXPECT_TRUE(giftOpened(2));
            EXPECT_FALSE(opened("PopUnlockHint", "PopOperateTips"));
            EXPECT_EQ(textOf(panel(), "txt_equLevel"), "0/5");
        }
        SceneLoader::loadScene(MAIN, engine::Value());
        frames(3);
    }
}

TEST_F(WeaponSceneTest, TheCarouselHeroBecomesTheSelectedHeroOnlyWhenOwned) {
    user()->addHero(1, 5, 0, 0, 0);
    WeaponScene* screen = open();
    screen->dragEndNode(1);
    EXPECT_EQ(user()->getHeroId(), 1);
    EXPECT_EQ(screen->getHeroId(), 1);
    // Hero 4 is shown but not owned, so the profile keeps hero 1, the last owned hero the carousel
    // stopped on.
    screen->dragEndNode(4);
    EXPECT_EQ(screen->getHeroId(), 4);
    EXPECT_EQ(user()->getHeroId(), 1);
    EXPECT_EQ(textOf(panel(), "txt_equLevel"),
              "0/" + std::to_string(Sys::getInstance()->getArtifactById(1)->needLevel));
}

TEST_F(WeaponSceneTest, TappingAPortraitOfTheCarouselTurnsItAndShowsThatHero) {
    user()->addHero(1, 5, 0, 0, 0);
    WeaponScene* screen = open();
    ASSERT_NE(screen->getCarousel(), nullptr);
    headNode* middle = screen->getCarousel()->getHeadAtPlace(LoopHeadView::kMiddlePlace);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getHeroId(), 2);
    headNode* above = screen->getCarousel()->getHeadAtPlace(LoopHeadView::kMiddlePlace - 1);
    ASSERT_NE(above, nullptr);
    const int heroAbove = above->getHeroId();
    // The tap changes the selected hero only if the portrait belongs to an owned one, and hero 1
    // was added for this.
    ASSERT_EQ(heroAbove, 1);
    touch(centreOf(above->getPortrait()));
    // Gives the carousel time to finish turning; the hero changes once it has come to rest.
    frames(90);
    EXPECT_EQ(screen->getHeroId(), heroAbove);
    EXPECT_EQ(user()->getHeroId(), heroAbove);
}

TEST_F(WeaponSceneTest, PressingAnArtifactButtonSelectsIt) {
    WeaponScene* screen = open();
    press(weaponButton(3));
    // The id is read from the button's tag, so a press leads to the right artifact as long as tags
    // and table agree.
    EXPECT_EQ(screen->getArtifactId(), weaponButton(3)->getTag());
    EXPECT_TRUE(visible(weaponButton(3), "currentChoose"));
    EXPECT_FALSE(visible(weaponButton(1), "currentChoose"));
    EXPECT_EQ(textOf(panel(), "txt_name"), Sys::getInstance()->getArtifactById(3)->name);
}

// Back meets the guide first, then an open window, then the screen itself. The Menu key in between
// is logged and must not leave the screen, which separates it from Back.
TEST_F(WeaponSceneTest, BackKeyWithTheGuideAWindowOrNothing) {
    WeaponScene* screen = open();
    engine::Node* guide = engine::Node::create();
    guide->setName("guide");
    screen->addChild(guide);
    key(engine::KeyCode::Back);
    frames(2);
    EXPECT_EQ(currentDef(), WEAPON);
    // The guide has to go before the next press, or it would hold the key back from the window as
    // well.
    guide->removeFromParent();

    BaseUI* win = BaseUI::create();
    win->setCSBName("probe");
    ASSERT_TRUE(PublicPopWin::present(win, false));
    key(engine::KeyCode::Back);
    frames(2);
    // The first Back is spent on closing the window, so the screen must still be there.
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(currentDef(), WEAPON);

    key(engine::KeyCode::Menu);
    EXPECT_EQ(countLog("KEY_MENU"), 1);
    EXPECT_EQ(currentDef(), WEAPON);
    key(engine::KeyCode::Back);
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
}

// Unlike the Back key above, the button is pressed with no guide or window in the way and leaves
// at once.
TEST_F(WeaponSceneTest, TheBackButtonLeavesForTheHub) {
    WeaponScene* screen = open();
    press(screen, "back_btn");
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
}

}  // namespace
