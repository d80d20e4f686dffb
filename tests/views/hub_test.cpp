// The main hub as a player sees it: the selected hero, the locked hero's unlock and trial
// buttons, the top icons and their dots, the function buttons' dots, the joy-gift countdown, the
// flash sale's clock across visits, the prop effect of the showcase, and the buttons that lead on.

#include <algorithm>
#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "bridge/HostSettings.h"
#include "bridge/OfferGrant.h"
#include "common/ListenerRecorder.h"
#include "engine/base/Random.h"
#include "engine/event/TypedEvent.h"
#include "game/GameEvents.h"
#include "game/Hero.h"
#include "loading/Autoplay.h"
#include "player/UserData.h"
#include "ui/PopWinEvents.h"
#include "ui/popGift.h"
#include "views/HubFixture.h"
#include "views/LoopHeadView.h"
#include "views/headNode.h"

namespace {

using hubtest::HubTest;

// Opens the hub with a prepared profile, key-value store and clock, then acts as a player or the
// game would: tapping buttons, changing the profile, sending events or letting frames pass. What
// the hub shows is read back through node names, dots, texts, log lines and the current screen.
// State has to be set before openHub() when a test is about how the hub starts, and after it when
// the hub must react while shown. The profile, the Sys tables, the store and the hub's listeners
// are shared by the code under test, so many checks follow a change straight away, without a frame
// in between. The last two tests leave the playing to the pilot.
UserData* user() {
    return UserData::getInstance();
}

// The child names of the placeholder "topIcoin" + k, "" when it holds nothing.
std::string slotContent(MainView* hub, int k) {
    // The names are joined without a separator, so two icons in one placeholder give a string that
    // matches no single icon. A missing placeholder has its own answer and can't pass for an empty
    // one.
    engine::Node* slot = hub->getNodeByName(("topIcoin" + std::to_string(k)).c_str());
    if (!slot) return "<no slot>";
    std::string names;
    for (engine::Node* child : slot->getChildren()) names += child->getName();
    return names;
}

bool headHasDot(MainView* hub, int heroId) {
    // A hub without a carousel simply has no dots. A hero can have two heads, one of them a spare
    // at the end of the ring, and a dot on either is enough.
    if (!hub->getCarousel()) return false;
    for (headNode* head : hub->getCarousel()->getHeads())
        if (head->getHeroId() == heroId && head->getChildByName("cntNode")) return true;
    return false;
}

TEST_F(HubTest, ShowsTheSelectedHeroWithItsLevelAndTheBarRaised) {
    // The second argument is the level, which the hub must show as "4" further down.
    user()->addHero(3, 4, 0, 0, 0);
    user()->setHero(3);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(PublicPopWin::Publiclayer, hub);
    EXPECT_EQ(hub->getTag(), 3);
    EXPECT_EQ(hub->getSelectedHeroId(), 3);
    ASSERT_NE(hub->getShowcaseHero(), nullptr);
    EXPECT_EQ(hub->getShowcaseHero()->getParent()->getName(), "pigContainer");
    // textIn() accepts the node it is given when the names match, so a text node can be passed as
    // its own parent.
    EXPECT_EQ(HubTest::textIn(node("txt_lv"), "txt_lv"), "4");
    EXPECT_EQ(HubTest::textIn(node("txt_fightForce"), "txt_fightForce"),
              std::to_string(BaseUI::calcFighting(3, 0)));
    EXPECT_TRUE(hub->isFuncBtnShown());
    // openHub() has already run 20 frames, which is the time the bar needs to reach its raised
    // place.
    EXPECT_FLOAT_EQ(node("funcBtnBase")->getPosition().y, 44);
    EXPECT_TRUE(shownOnHub("btn_roleLvUp"));
    EXPECT_FALSE(shownOnHub("free_btn"));
    // shownOnHub() also answers false for a name it can't find, so this list doesn't prove that
    // the nodes exist.
    for (const char* hidden : {"btn_lvUpSoon", "role_1", "role_5", "chooseShine", "chooseFrame",
                               "container_name", "ani_fire"})
        EXPECT_FALSE(shownOnHub(hidden)) << hidden;
    EXPECT_NE(hub->getLayoutRoot()->getChildByName("scrollBgLayer"), nullptr);
    EXPECT_NE(hub->getCarousel(), nullptr);
}

TEST_F(HubTest, ALockedHeroFourShowsItsPriceAndTheFreeTrialUntilTried) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // Nothing was added to the profile, so hero 4 is shown as locked: a price in place of the
    // level-up button, and level 1 for want of a level of its own.
    hub->switchRole(4);
    EXPECT_EQ(HubTest::textIn(node("txt_price"), "txt_price"), BaseUI::GBKToUTF8("unlock_tips_2"));
    EXPECT_TRUE(shownOnHub("txt_price"));
    EXPECT_TRUE(shownOnHub("free_btn"));
    EXPECT_FALSE(shownOnHub("btn_roleLvUp"));
    EXPECT_FALSE(shownOnHub("font_enter"));
    EXPECT_EQ(HubTest::textIn(node("txt_lv"), "txt_lv"), "1");
    EXPECT_EQ(hub->getShowcaseWeapon(), nullptr);

    // Enter on a locked hero 4 opens the hero's gift (type 1), and the hero stays shown.
    tap(hub, "btn_enter");
    ASSERT_FALSE(PublicPopWin::openWins.empty());
    auto* gift = dynamic_cast<popGift*>(PublicPopWin::openWins.back());
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getGiftType(), 1);
    // Closing the gift without buying must leave both the screen and the chosen hero as they were.
    gift->closePopWin(true);
    EXPECT_EQ(hub->getSelectedHeroId(), 4);
    EXPECT_EQ(currentDef(), MAIN);

    user()->addAlreadyTrialHeroId(4);
    // The trial is recorded in the profile, and showing the hero again makes the hub read it and
    // hide the button.
    hub->switchRole(4);
    EXPECT_FALSE(shownOnHub("free_btn"));
}

TEST_F(HubTest, TheFreeTrialPlaysTheSpecialLevelWithTheTrialHero) {
    const Sys::Map* special = Sys::getInstance()->getSpecialMap();
    ASSERT_NE(special, nullptr);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->switchRole(5);
    tap(hub, "free_btn");
    // The trial is used up as soon as the level is started, whatever happens in the battle.
    EXPECT_TRUE(user()->isAlreadyTrial(5));
    ASSERT_NE(user()->getTrialHero(), nullptr);
    EXPECT_EQ(user()->getTrialHero()->id, 5);
    // One press makes one screen change, and the battle receives the special map's id with
    // difficulty 0 as its parameters.
    EXPECT_EQ(countLog("SceneDef->2"), 1);
    EXPECT_EQ(currentDef(), BATTLE);
    EXPECT_EQ(SceneLoader::_instance->getCurParam().get("id").asInt(), special->id);
    EXPECT_EQ(SceneLoader::_instance->getCurParam().get("difficulty").asInt(), 0);
}

TEST_F(HubTest, EnterUnlocksTheStarterHeroAtStep2010ThenLeadsToTheMapAt2020) {
    user()->setNewbieGuideCnt(2010);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->switchRole(2);
    ASSERT_EQ(user()->getHeroById(2), nullptr);
    tap(hub, "btn_enter");
    // The first press just unlocks the hero: the step moves to 2020 and the hub stays. It takes
    // another press, with the hero owned, to leave.
    EXPECT_NE(user()->getHeroById(2), nullptr);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 2020);
    EXPECT_EQ(currentDef(), MAIN);
    frames(30);
    // Owned now: the bar slides down, then the map.
    tap(hub, "btn_enter");
    // This press falls into the slide that the one before it started. It must be swallowed, or the
    // map would be loaded twice and the step could move too far.
    tap(hub, "btn_enter");
    EXPECT_EQ(currentDef(), MAIN) << "the map follows the slide";
    frames(20);
    EXPECT_EQ(currentDef(), MAP_SELECT);
    EXPECT_EQ(countLog("SceneDef->4"), 1) << "two presses, one screen change";
    EXPECT_EQ(user()->getNewbieGuideCnt(), 2030);
}

TEST_F(HubTest, TheCarouselsTurnSelectsTheHeroInTheMiddle) {
    user()->addHero(1, 2, 0, 0, 0);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // Called directly, without a touch, with the id of the hero that has arrived in the middle. As
    // hero 1 is owned, it becomes the profile's current hero too.
    hub->dragEndNode(1);
    EXPECT_EQ(countLog("moveHeadId:1"), 1);
    EXPECT_EQ(hub->getSelectedHeroId(), 1);
    EXPECT_EQ(user()->getCurHero()->id, 1);
    EXPECT_EQ(HubTest::textIn(node("txt_lv"), "txt_lv"), "2");
}

// ---- top icons ----------------------------------------------------------------------------------

TEST_F(HubTest, TopIconsFillTheHighestPlaceholdersAndTheNewcomerPackGoesOnceTaken) {
    struct Case {
        int newSoldier;
        int wheel;
        std::vector<std::string> slots;  // topIcoin1 ... topIcoin9
    };
    // The wheel setting alone decides whether topIcoin9 is filled. A newcomer pack already taken
    // empties topIcoin1, and the icons in between keep their places in all three cases.
    const Case cases[] = {
        {0,
         0,
         {"Gift_Enter_5", "Gift_Enter_8", "Gift_Enter_4", "Gift_Enter_7", "Gift_Enter_24",
          "Gift_Enter_23", "Gift_Enter_22", "Gift_Enter_21", ""}},
        {1,
         0,
         {"", "Gift_Enter_8", "Gift_Enter_4", "Gift_Enter_7", "Gift_Enter_24", "Gift_Enter_23",
          "Gift_Enter_22", "Gift_Enter_21", ""}},
        {0,
         1,
         {"Gift_Enter_5", "Gift_Enter_8", "Gift_Enter_4", "Gift_Enter_7", "Gift_Enter_24",
          "Gift_Enter_23", "Gift_Enter_22", "Gift_Enter_21", "Gift_Enter_20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("isGetNewSoldier " + std::to_string(c.newSoldier) + ", wheel " +
                     std::to_string(c.wheel));
        // Both settings come before openHub(), so they are in place when the icons are first
        // handed out.
        user()->setIsGetNewSoldier(c.newSoldier);
        HostSettings::setShowTurntable(c.wheel);
        MainView* hub = openHub();
        ASSERT_NE(hub, nullptr);
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(slotContent(hub, k), c.slots[k - 1]) << k;
        // Leaves the hub, so that the next round builds a new one under its own settings.
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
        frames(2);
    }
    // These settings outlast the hub, so they are put back for the tests that follow.
    HostSettings::reset();
}

TEST_F(HubTest, ANewcomerPackGrantedWhileShownTakesItsIconAway) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(slotContent(hub, 1), "Gift_Enter_5");
    user()->setIsGetNewSoldier(1);
    // The flag alone isn't what the test relies on; this event tells the hub to hand out its icons
    // again. The result is read without a frame in between.
    engine::dispatch(*events(), OFFER_GRANTED);
    EXPECT_EQ(slotContent(hub, 1), "");
    EXPECT_EQ(slotContent(hub, 2), "Gift_Enter_8");
    EXPECT_EQ(slotContent(hub, 8), "Gift_Enter_21");
    // The placeholders stay where the layout put them, however often the icons are handed out.
    const engine::Vec2 at = node("topIcoin8")->getPosition();
    engine::dispatch(*events(), OFFER_GRANTED);
    EXPECT_EQ(node("topIcoin8")->getPosition(), at);
}

TEST_F(HubTest, AGiftIconOpensItsGiftAndLosesItsFirstTimeDot) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::Node* icon = hub->getTopIcon(7);
    ASSERT_NE(icon, nullptr);
    // A gift that has never been opened carries a dot. Opening it clears the profile's first-time
    // mark and the dot at the same moment, before the window is closed.
    EXPECT_TRUE(MainView::isDotShown(icon));
    frames(15);
    touch(centreOf(BaseUI::seekNodeByName(icon, "btn")));
    EXPECT_FALSE(user()->isFirstOpenGift(7));
    EXPECT_FALSE(MainView::isDotShown(icon));
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    auto* gift = dynamic_cast<popGift*>(PublicPopWin::openWins.back());
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getGiftType(), 7);
}

TEST_F(HubTest, ThePointsExchangeDotNeedsMoreThanFourPoints) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    struct Case {
        int points;
        bool dot;
    };
    // Crosses the limit in both directions, so the dot has to go out again and not just light up.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{4, false}}) {
        while (user()->getIntegral() > c.points) user()->subIntegral(1);
        // Adds what is missing to reach the case's points, which is 0 after the loop above has
        // come down to them. The hub isn't asked to refresh; the change of points has to be
        // enough.
        user()->addIntegral(c.points - user()->getIntegral());
        EXPECT_EQ(MainView::isDotShown(hub->getTopIcon(21)), c.dot) << c.points;
    }
}

TEST_F(HubTest, TheSignInAndOnlineAwardDotsFollowTheProfile) {
    // Signed in before the hub opens, so the sign-in icon must start without a dot.
    user()->setIsSignIn(1);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(MainView::isDotShown(hub->getTopIcon(23)));
    const auto& awards = Sys::getInstance()->getOnlineAwardList();
    ASSERT_FALSE(awards.empty());
    // No play time yet: nothing to claim unless an award needs no time at all.
    const bool freeAward = std::any_of(awards.begin(), awards.end(),
                                       [](const Sys::OnlineAward* a) { return a->time == 0; });
    // The expected value comes from the award table, so the test still holds if an award that
    // needs no time is added or dropped.
    EXPECT_EQ(MainView::isDotShown(hub->getTopIcon(22)), freeAward);
    // The first tick of a day starts its count.
    for (int s = 0; s <= awards.front()->time * 60; ++s) user()->setOnlineTime();
    user()->addOnlineAwardId(9999);
    // The loop above ran one tick per second for the first award's minutes, plus one tick to start
    // the day's count. An award of 5 minutes would take 301 ticks.
    EXPECT_TRUE(MainView::isDotShown(hub->getTopIcon(22)));
    for (const Sys::OnlineAward* a : awards) user()->addOnlineAwardId(a->id);
    // With each award in the table marked as taken, the time already played must no longer light
    // the dot.
    EXPECT_FALSE(MainView::isDotShown(hub->getTopIcon(22)));
}

// ---- red dots ------------------------------------------------------------------------------

TEST_F(HubTest, RedDotsMarkWhatThePlayerCanDoNow) {
    // Heroes 2 and 3 are owned and hero 2 is selected, so the test can tell a dot for the hero on
    // show from a dot on another hero's head.
    user()->addHero(2, 1, 0, 0, 0);
    user()->addHero(3, 1, 0, 0, 0);
    user()->setHero(2);
    while (user()->getGold() > 0) user()->subGold(user()->getGold());
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // With no gold left the five buttons must start dark; otherwise the dots that appear later
    // would prove nothing.
    for (const char* name :
         {"btn_skill", "btn_skillStrength", "btn_heXin", "btn_roleLvUp", "btn_weapon"})
        EXPECT_FALSE(MainView::isDotShown(node(name))) << name;
    EXPECT_FALSE(headHasDot(hub, 2));

    // A book of experience: the level-up button and every owned hero's head.
    user()->addExpBookByType(13, 1);
    // The dots are worked out again on this call, so it follows each change of the profile before
    // the dots are read.
    hub->showRedDot();
    EXPECT_TRUE(MainView::isDotShown(node("btn_roleLvUp")));
    EXPECT_TRUE(headHasDot(hub, 2));
    EXPECT_TRUE(headHasDot(hub, 3));
    EXPECT_FALSE(headHasDot(hub, 1)) << "not owned";
    // The book is taken back so that the next part depends on gold alone.
    user()->subExpBookByType(13, 1);

    // Gold for a skill of hero 3 only: that head, not the selected hero's buttons.
    const std::vector<Sys::Skill*> skills3 = Sys::getInstance()->getSkillListByHeroId(3);
    ASSERT_FALSE(skills3.empty());
    // Starts above any real cost, then keeps the lowest. A skill costs its base plus one step for
    // each level above the first: base 100 and step 50 at level 3 make 200.
    int cheapest = 1 << 30;
    for (const Sys::Skill* s : skills3) {
        const int level = user()->getHeroById(3)->getSkillLevel(s->id);
        cheapest = std::min(cheapest, s->upgradeCostBase + s->upgradeCostStep * (level - 1));
    }
    int cheapest2 = 1 << 30;
    for (const Sys::Skill* s : Sys::getInstance()->getSkillListByHeroId(2)) {
        const int level = user()->getHeroById(2)->getSkillLevel(s->id);
        cheapest2 = std::min(cheapest2, s->upgradeCostBase + s->upgradeCostStep * (level - 1));
    }
    user()->addGold(cheapest);
    hub->showRedDot();
    EXPECT_TRUE(headHasDot(hub, 3));
    // Hero 2 may have a skill just as cheap, so the table decides whether its button lights at
    // this point.
    EXPECT_EQ(MainView::isDotShown(node("btn_skill")), cheapest2 <= cheapest);
    // Adds the difference to hero 2's cheapest skill, or nothing if the gold already covers it;
    // from here on its buttons and head must show the dot.
    user()->addGold(std::max(0, cheapest2 - cheapest));
    hub->showRedDot();
    EXPECT_TRUE(MainView::isDotShown(node("btn_skill")));
    EXPECT_TRUE(MainView::isDotShown(node("btn_skillStrength")));
    EXPECT_TRUE(headHasDot(hub, 2));
    // All gold goes again, so a skill dot can't be mistaken for the badge dot that follows.
    user()->subGold(user()->getGold());

    // Badge pieces for the next level of a group: the badge button.
    const int cost = Sys::getInstance()->getCostOfArmorial(2, 1, user()->getArmorialLv(2, 1) + 1);
    ASSERT_LT(cost, 999);
    // Changes the count by the difference, so the hero holds exactly the cost of the next level
    // and not one piece more; having just enough must count.
    user()->changeArmoialPieceCntById(2, cost - user()->getArmorialPieceCntById(2));
    hub->showRedDot();
    EXPECT_TRUE(MainView::isDotShown(node("btn_heXin")));
    EXPECT_FALSE(MainView::isDotShown(node("btn_skill")));
    EXPECT_TRUE(headHasDot(hub, 2));
}

TEST_F(HubTest, TheArtifactDotUsesTheCostTheArtifactScreenCharges) {
    Sys::Artifact* artifact = Sys::getInstance()->getArtifactList().front();
    ASSERT_NE(artifact, nullptr);
    // Upgrade steps unlike the attack steps, so the two readings of the cost differ.
    artifact->costBase = 100;
    // At level 6 the cost is 100 + 50 * 5 = 350. Worked out with the attack step it would be 100 +
    // 10 * 5 = 150, and the case with 349 EP below would then wrongly show a dot.
    artifact->costStep = 50;
    artifact->atkStep = 10;
    artifact->maxLevel = 20;
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(2);
    user()->addArtifactById(artifact->id);
    // Adds whatever is missing to level 6, so the test doesn't depend on the level a new artifact
    // starts at.
    user()->addArtifactLevelById(artifact->id, 6 - user()->getArtifactLevelById(artifact->id));
    ASSERT_EQ(user()->getArtifactLevelById(artifact->id), 6);
    const int charged = 100 + 50 * 5;
    user()->addEP(charged - 1 - user()->getEP());
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    struct Case {
        int levels;
        int ep;
        bool dot;
    };
    // The first case has the EP but one level too few, the second has the levels but one EP too
    // few, and the third meets both conditions exactly.
    const Case cases[] = {{6, charged, false}, {7, charged - 1, false}, {7, charged, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.ep) + " EP");
        UserData::MapData& normal = user()->getMapDataByDifficulty(0);
        // Begins each case with no stars, then gives one star to each of the wanted number of
        // maps, counting up from id 1001.
        normal.mapStar.clear();
        for (int k = 0; k < c.levels; ++k) normal.setMapStar(1001 + k, 1);
        // One of these two lines brings the EP to the exact figure, whichever side the case before
        // left it on.
        if (user()->getEP() < c.ep) user()->addEP(c.ep - user()->getEP());
        if (user()->getEP() > c.ep) user()->subEP(user()->getEP() - c.ep);
        hub->showRedDot();
        EXPECT_EQ(MainView::isDotShown(node("btn_weapon")), c.dot);
    }
}

TEST_F(HubTest, TheArtifactButtonAnswersWithATipBeforeSevenLevels) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // No map has a star in this profile, so the lock picture is shown. The press is still taken,
    // but it leaves a tip on the hub instead of changing the screen.
    EXPECT_TRUE(shownOnHub("lockPic"));
    tap(hub, "btn_weapon");
    EXPECT_EQ(currentDef(), MAIN);
    EXPECT_NE(hub->getChildByName("Ani_fontTips"), nullptr);
}

// ---- joy gift ------------------------------------------------------------------------------

TEST_F(HubTest, TheJoyGiftCountsDownThenOffersItself) {
    // The time is given in minutes and counted down in seconds: 6 * 60 - 53 = 307, shown as
    // 00:05:07.
    user()->setJoyGiftTime(6);
    for (int s = 0; s < 53; ++s) user()->setOnlineTime();
    ASSERT_EQ(user()->getJoyGiftTime(), 307);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::Node* joy = node("qiaoYiGift_btn");
    ASSERT_NE(joy, nullptr);
    EXPECT_EQ(textOf("qiaoYiGift_btn"), "00:05:07");
    // While the time runs, the button takes no touch and shows neither its dot nor its circle;
    // these three change together at zero.
    EXPECT_FALSE(touchable(joy));
    EXPECT_FALSE(MainView::isDotShown(joy));
    EXPECT_FALSE(BaseUI::seekNodeByName(joy, "ani_bgCircle")->isVisible());

    for (int s = 0; s < 307; ++s) user()->setOnlineTime();
    ASSERT_EQ(user()->getJoyGiftTime(), 0);
    // The profile is at zero already, but no frame has run since. A little over a second gives the
    // hub's own tick time to read it and change the button.
    frames(65);
    EXPECT_EQ(textOf("qiaoYiGift_btn"), BaseUI::GBKToUTF8("joyGifthint"));
    EXPECT_TRUE(touchable(joy));
    EXPECT_TRUE(MainView::isDotShown(joy));
    EXPECT_TRUE(BaseUI::seekNodeByName(joy, "ani_bgCircle")->isVisible());
}

// Needs no hub, as clockText() is called on the class itself. 14398 is two seconds short of four
// hours, and a time below zero reads as zero instead of showing a minus sign.
TEST(HubClock, ShowsHoursMinutesAndSecondsInTwoDigits) {
    EXPECT_EQ(MainView::clockText(307), "00:05:07");
    EXPECT_EQ(MainView::clockText(14398), "03:59:58");
    EXPECT_EQ(MainView::clockText(0), "00:00:00");
    EXPECT_EQ(MainView::clockText(-5), "00:00:00");
}

// ---- flash sale ----------------------------------------------------------------------------

TEST_F(HubTest, TheFirstRunStartsAFourHourSaleOfAnUnownedArtifact) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // The fixture clears the store before each test, so the hub finds no earlier sale and begins
    // one at its full length.
    EXPECT_EQ(hub->getSaleSeconds(), MainView::kSaleSeconds);
    EXPECT_FALSE(user()->isOwnArtifact(hub->getSaleArtifactId()));
    EXPECT_EQ(textOf("limitTimeGift_btn"), "04:00:00");
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // A new sale is written to the store at once, not on leaving: the moment, the artifact, the
    // hero and the seconds left. The test clock stands still unless a test moves it, so the saved
    // moment is exact.
    EXPECT_EQ(store.getInteger("nowTime"), kStartSeconds);
    EXPECT_EQ(store.getInteger("artFactIdIconId"), hub->getSaleArtifactId());
    EXPECT_EQ(store.getInteger("headIcon"), hub->getStrongestHeroId());
    EXPECT_EQ(store.getInteger("flashsaletime"), MainView::kSaleSeconds);
}

TEST_F(HubTest, TheSaleLosesNoSecondWhileTheHubIsShown) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    const int before = hub->getSaleSeconds();
    // 7200 frames are 120 seconds. The wall clock stays where it was, so it's the frames that
    // count the sale down here; the wall clock matters between visits.
    frames(120 * 60);
    EXPECT_EQ(hub->getSaleSeconds(), before - 120);
    EXPECT_EQ(textOf("limitTimeGift_btn"), MainView::clockText(before - 120));
}

TEST_F(HubTest, SixHoursAwayWithAnHourLeftShowsThreeHoursOfANewSale) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setInteger("flashsaletime", 3600);
    store.setInteger("nowTime", static_cast<int>(kStartSeconds));
    store.setInteger("artFactIdIconId", 1);
    store.setInteger("headIcon", 1);
    // Moves the clock on before the hub opens, which makes the stored moment six hours old.
    nowSeconds_ = kStartSeconds + 6 * 3600;
    engine::Random::shared().seed(11);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // The hour that was left uses up one of the six. The other five hold one whole sale of four
    // hours and one hour of the next, which leaves three.
    EXPECT_EQ(hub->getSaleSeconds(), 3 * 3600);
    EXPECT_EQ(textOf("limitTimeGift_btn"), "03:00:00");
    // Chosen again and saved at once.
    EXPECT_EQ(store.getInteger("nowTime"), kStartSeconds + 6 * 3600);
    EXPECT_FALSE(user()->isOwnArtifact(hub->getSaleArtifactId()));
}

TEST_F(HubTest, ASaleStillRunningGoesOnWhereItWas) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setInteger("flashsaletime", 5000);
    store.setInteger("nowTime", static_cast<int>(kStartSeconds));
    store.setInteger("artFactIdIconId", 3);
    store.setInteger("headIcon", 2);
    // Away for 1000 of the 5000 seconds left, so the sale goes on with 4000 and keeps its artifact
    // instead of choosing again.
    nowSeconds_ = kStartSeconds + 1000;
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getSaleArtifactId(), 3);
    EXPECT_EQ(hub->getSaleSeconds(), 4000);
    // Leaving the hub keeps what is left.
    SceneLoader::loadScene(MAP_SELECT, engine::Value());
    frames(3);
    // Emptying the release pool lets go of objects whose release was put off, so the hub is
    // finished with before the store is read.
    engine::ReleasePool::instance().drain();
    // The hub was open for well under a second of frames, so what is saved equals what it opened
    // with.
    EXPECT_EQ(store.getInteger("flashsaletime"), 4000);
    EXPECT_EQ(store.getInteger("artFactIdIconId"), 3);
}

TEST_F(HubTest, ASaleOfAnArtifactNowOwnedStartsAgain) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setInteger("flashsaletime", 5000);
    store.setInteger("nowTime", static_cast<int>(kStartSeconds));
    store.setInteger("artFactIdIconId", 3);
    // The stored sale still has 5000 seconds to run, but its artifact is in the profile now, and
    // that outweighs the time left.
    user()->addArtifactById(3);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getSaleSeconds(), MainView::kSaleSeconds);
    EXPECT_NE(hub->getSaleArtifactId(), 3);
}

TEST_F(HubTest, OwningEveryArtifactSwitchesTheSaleOff) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    for (const Sys::Artifact* a : Sys::getInstance()->getArtifactList())
        user()->addArtifactById(a->id);
    // The loop above gave the profile each artifact in the table. This event makes the hub choose
    // again, and it finds nothing left to offer.
    engine::dispatch(*events(), events::kRefreshFlashSale);
    EXPECT_FALSE(touchable(node("limitTimeGift_btn")));
    const int stopped = hub->getSaleSeconds();
    // Five seconds in which a clock that was still running would lose time.
    frames(5 * 60);
    EXPECT_EQ(hub->getSaleSeconds(), stopped);
}

TEST_F(HubTest, ABoughtSaleStartsANewOne) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // Lets the sale fall below its full length; without this a sale that wasn't restarted would
    // pass the check for kSaleSeconds.
    frames(3 * 60);
    const int sold = hub->getSaleArtifactId();
    user()->addArtifactById(sold);
    // Owning the artifact is one half and this event the other, as it has the hub look at the
    // profile again. Unlike the case where nothing is left, the button stays open to touch.
    engine::dispatch(*events(), events::kRefreshFlashSale);
    EXPECT_EQ(hub->getSaleSeconds(), MainView::kSaleSeconds);
    EXPECT_FALSE(user()->isOwnArtifact(hub->getSaleArtifactId()));
    EXPECT_TRUE(touchable(node("limitTimeGift_btn")));
}

TEST_F(HubTest, TheSaleOffersTheStrongestHerosArtifactAndTiesGoToTheLowerId) {
    Sys* sys = Sys::getInstance();
    // Heroes 2 and 4 equally strong, the others weaker.
    for (Sys::Hero* h : sys->getHeroList()) {
        // Heroes 2 and 4 get the same base values. The steps and the critical rate are set to zero
        // for each hero, so nothing else can separate the two.
        const bool strong = h->id == 2 || h->id == 4;
        h->hpBase = strong ? 5000 : 10;
        h->atkBase = strong ? 500 : 1;
        h->dfsBase = strong ? 300 : 1;
        h->hpStep = h->atkStep = h->dfsStep = 0;
        h->rateCRI = 0;
    }
    // Confirms the tie itself; without it the choice of hero 2 wouldn't show what happens when two
    // are equal.
    ASSERT_EQ(BaseUI::calcFighting(2, 0), BaseUI::calcFighting(4, 0));
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    std::vector<int> seen;
    // Chance may choose among artifacts but not among heroes: whatever the seed, hero 2 has to
    // come out as the strongest.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::shared().seed(seed);
        hub->refreshSale();
        EXPECT_EQ(hub->getStrongestHeroId(), 2);
        const Sys::Artifact* sale = nullptr;
        for (const Sys::Artifact* a : sys->getArtifactList())
            if (a->id == hub->getSaleArtifactId()) sale = a;
        ASSERT_NE(sale, nullptr);
        EXPECT_FALSE(user()->isOwnArtifact(sale->id));
        // The tie to the hero holds only if the table has an artifact for hero 2 that isn't owned
        // yet, so that is worked out from the table first.
        bool heroHasOne = false;
        for (const Sys::Artifact* a : sys->getArtifactList())
            if (a->proper == 2 && !user()->isOwnArtifact(a->id)) heroHasOne = true;
        if (heroHasOne) {
            EXPECT_EQ(sale->proper, 2);
        }
        seen.push_back(sale->id);
    }
    // The same seed chooses the same artifact.
    engine::Random::shared().seed(3);
    hub->refreshSale();
    // Index 2 holds the choice made with seed 3, as the seeds began at 1.
    EXPECT_EQ(hub->getSaleArtifactId(), seen[2]);
    // With the strongest hero's artifacts owned, one of the others.
    for (const Sys::Artifact* a : sys->getArtifactList())
        if (a->proper == 2) user()->addArtifactById(a->id);
    hub->refreshSale();
    EXPECT_FALSE(user()->isOwnArtifact(hub->getSaleArtifactId()));
}

// ---- showcase ------------------------------------------------------------------------------

TEST_F(HubTest, TheLastSkillsActionCarriesThePropEffect) {
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(2);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    game::Hero* hero = hub->getShowcaseHero();
    ASSERT_NE(hero, nullptr);
    const std::vector<Sys::Skill*> skills = Sys::getInstance()->getSkillListByHeroId(2);
    ASSERT_FALSE(skills.empty());
    // A thousand above the last skill's action, so it can't be equal to it; that action must begin
    // without an effect.
    int other = skills.back()->actionId + 1000;
    engine::dispatch(*events(), events::kHeroActionBegin, other);
    EXPECT_EQ(hero->getChildByName("propEffect"), nullptr);
    EXPECT_FALSE(hub->isPropEffectShown());
    int last = skills.back()->actionId;
    engine::dispatch(*events(), events::kHeroActionBegin, last);
    engine::Node* effect = hero->getChildByName("propEffect");
    // The effect hangs on the hero itself and is looked for by name, so one left over from an
    // earlier action would be found here too.
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), 5);
    EXPECT_TRUE(hub->isPropEffectShown());
    engine::dispatch(*events(), events::kHeroActionEnd, nullptr);
    // The end of the action takes the node away and clears the hub's own flag; if the two
    // disagreed, the next action could start with a stale state.
    EXPECT_EQ(hero->getChildByName("propEffect"), nullptr);
    EXPECT_FALSE(hub->isPropEffectShown());
}

TEST_F(HubTest, GoldComingInBurstsOnTheShowcase) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::Node* container = node("pigContainer");
    ASSERT_NE(container, nullptr);
    // The container holds the hero already, so the burst is recognised by one child more than
    // before, not by a fixed number.
    const std::size_t before = container->getChildren().size();
    user()->subGold(1);
    EXPECT_EQ(container->getChildren().size(), before) << "a spend shows nothing";
    user()->addGold(50);
    EXPECT_EQ(container->getChildren().size(), before + 1);
    // Two seconds, enough for the burst to play to its end and remove itself.
    frames(120);
    EXPECT_EQ(container->getChildren().size(), before) << "played once, then gone";
}

TEST_F(HubTest, AnUnlockedHeroShinesAndIsShownAgain) {
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // Shows hero 3 while it is still locked, so that unlocking it happens to the hero on the
    // stage.
    hub->switchRole(3);
    user()->addHero(3, 1, 0, 0, 0);
    // The unlock alone makes hero 3 the current one and turns the locked view into the owned one;
    // switchRole() isn't called again.
    EXPECT_EQ(user()->getCurHero()->id, 3);
    EXPECT_TRUE(shownOnHub("proLevel"));
    EXPECT_FALSE(shownOnHub("free_btn"));
}

TEST_F(HubTest, LeavingTheHubPutsTheCurrencyBarBackAndStopsListening) {
    engine::Node* before = SceneLoader::getCommonUI();
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::Node* common = SceneLoader::getCommonUI();
    ASSERT_NE(common, nullptr);
    // The position can be foretold only if the hub created the bar; a bar that was already there
    // may have stood elsewhere, so the check after leaving compares with the position read here.
    if (!before) {
        EXPECT_FLOAT_EQ(common->getPosition().x, -MainView::kCommonUIShift);
    }
    const float shifted = common->getPosition().x;
    // Kept as a bare address because the hub is gone by the time of the last check; it serves as a
    // key for the recorder and is never followed.
    const void* owner = hub;
    // A count above zero shows that the recorder sees the hub's listeners, which gives the zero at
    // the end its meaning.
    EXPECT_GT(ListenerRecorder::getInstance()->countFor(owner), 0u);
    SceneLoader::loadScene(MAP_SELECT, engine::Value());
    frames(3);
    engine::ReleasePool::instance().drain();
    EXPECT_FLOAT_EQ(common->getPosition().x, shifted + MainView::kCommonUIShift);
    // No listener of the hub is left to hear the profile.
    EXPECT_EQ(ListenerRecorder::getInstance()->countFor(owner), 0u);
}

// ---- buttons -------------------------------------------------------------------------------

TEST_F(HubTest, EachButtonLeadsWhereItSays) {
    struct Case {
        const char* button;
        SceneDef screen;              // MAIN: the hub stays
        const char* windowLog;        // "" when no window opens
        const char* windowName = "";  // a built window that stays open
    };
    // A button either changes the screen or leaves the hub in place and opens the window named in
    // the last column. The screen cases leave out that name and get the empty default.
    const Case cases[] = {
        {"btn_role", ROLE_INFO, ""},
        {"btn_skill", ROLE_SKILL, ""},
        {"btn_skillStrength", ROLE_SKILL, ""},
        {"btn_roleLvUp", ROLE_LEVEL_UP, ""},
        {"btn_heXin", RUNES, ""},
        {"btn_store", MAIN, "", "PopStore"},
        {"btn_setting", MAIN, "", "PopSettig"},
        {"qiaoYiGift_btn", MAIN, "", "PopQiaoYiGift"},
        {"limitTimeGift_btn", MAIN, "", "PopLimitTimeGift"},
    };
    // The role, skill, level and badge buttons work on the selected hero, so an owned one is put
    // in place first.
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MainView* hub = openHub();
        ASSERT_NE(hub, nullptr);
        const int logged = c.windowLog[0] ? countLog(c.windowLog) : 0;
        tap(hub, c.button);
        frames(2);
        EXPECT_EQ(currentDef(), c.screen);
        if (c.windowLog[0]) {
            EXPECT_EQ(countLog(c.windowLog), logged + 1);
        }
        if (c.windowName[0]) {
            ASSERT_FALSE(PublicPopWin::openWins.empty());
            EXPECT_EQ(PublicPopWin::openWins.back()->getName(), c.windowName);
            // Closes the window before the next round, so that the last open window belongs to the
            // button being tried.
            PublicPopWin::openWins.back()->closePopWin();
        }
        // Cases that changed the screen have left the hub already. The others leave it here, so
        // that each round opens a new one.
        if (currentDef() == MAIN) {
            SceneLoader::loadScene(MAP_SELECT, engine::Value());
            frames(2);
        }
    }
}

TEST_F(HubTest, LevelAndSkillButtonsWaitForAnOwnedHeroAndTheTopLevelShowsAHint) {
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(2);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // The level table has one entry per level, so its size is the top level. It is set straight on
    // the hero, after the hub has opened.
    user()->getHeroById(2)->level = static_cast<int>(Sys::getInstance()->getHeroLevelList().size());
    tap(hub, "btn_roleLvUp");
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
    // The button stays in use at the top level, but it answers with a tip instead of opening the
    // level-up screen.
    EXPECT_NE(hub->getChildByName("Ani_fontTips"), nullptr);
    // A hero not owned: the buttons are hidden, and a press that still reaches them does nothing.
    hub->switchRole(4);
    // Goes past the touch handling, where a hidden button would stop the press, and straight to
    // the handler, which has to check ownership itself.
    hub->ClickButtonResponse(node("btn_skillStrength"));
    hub->ClickButtonResponse(node("btn_roleLvUp"));
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
}

TEST_F(HubTest, TheBadgeButtonMovesTheTutorialOnAtStep4020) {
    user()->addHero(2, 1, 0, 0, 0);
    user()->setNewbieGuideCnt(4020);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tap(hub, "btn_heXin");
    // The step, the closed button and the new screen follow from a single press. With the button
    // closed to touch, a second press can't move the tutorial on again.
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4030);
    EXPECT_FALSE(touchable(node("btn_heXin")));
    EXPECT_EQ(currentDef(), RUNES);
}

// ---- the pilot -----------------------------------------------------------------------------

TEST_F(HubTest, ThePilotTakesTheStarterHeroThenGoesToTheMap) {
    // Step 2010 is the one at which entering unlocks hero 2, so the pilot has two presses ahead of
    // it: one for the hero and one for the map.
    user()->setNewbieGuideCnt(2010);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    // The pilot is sampled at 5, 7 and 14 seconds: first nothing has changed, then the hero is
    // owned at step 2020, then the map is open at step 2030.
    frames(5 * 60);
    EXPECT_EQ(user()->getHeroById(2), nullptr) << "the hub is looked at first";
    frames(2 * 60);
    EXPECT_NE(user()->getHeroById(2), nullptr);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 2020);
    frames(7 * 60);
    EXPECT_EQ(currentDef(), MAP_SELECT);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 2030);
    EXPECT_FALSE(Autoplay::hasRoadEnded()) << "the road goes on on the map";
}

TEST_F(HubTest, ThePilotTurnsTheCarouselOnePlaceAndBackOnceTheTutorialIsDone) {
    // The profile counts as done with the tutorial, so the pilot has no hero to unlock and tries
    // the carousel instead.
    user()->setNewbieGuideCnt(9999);
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(2);
    MainView* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    frames(12 * 60);
    // Counts finished turns by the log line the hub writes for each, whichever hero it names. Two
    // turns that end on hero 2 mean one away and one back.
    int turns = 0;
    for (const std::string& line : logLines_)
        if (line.rfind("moveHeadId:", 0) == 0) ++turns;
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(hub->getSelectedHeroId(), 2) << "back where it started";
    EXPECT_EQ(countLog("autoplay: the carousel turned one place and back"), 1);
}

}  // namespace
