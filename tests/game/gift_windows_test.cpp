// The gift windows (gift, level pack, treasure box) and the joy gift, flash sale and
// time-limited reward windows, opened through their factories on a plain screen.

#include <gtest/gtest.h>

#include <string>

#include "autoplay/GiftsRoad.h"
#include "autoplay/Pilot.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "common/Clock.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/GiftTestSupport.h"
#include "game/WindowFixture.h"
#include "ui/LuckyDrawPopWin.h"
#include "ui/PopLimitTimeGift.h"

namespace {

using namespace gifttest;

// Builds one record for sys_giftpops.xml. The arguments are the columns the tests vary; the rest
// stay fixed, so "extra" reads +2 in the window and "material" puts the picture title.png on the
// node container_title.
engine::Value giftPop(int type, int style, int gold, int gem, int ep, int prop) {
    return engine::Value(engine::ValueMap{{"giftbagType", type},
                                          {"name", "pack"},
                                          {"style", style},
                                          {"hero", 1},
                                          {"gold", gold},
                                          {"gem", gem},
                                          {"ep", ep},
                                          {"book", 0},
                                          {"prop", prop},
                                          {"extra", 2},
                                          {"material", "container_title:title"}});
}

// A missing node, a node that is not a sprite and a sprite without a texture all give an empty
// string, so a wrong layout fails the comparison instead of crashing the test.
std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The length check must come first: sizes are unsigned, and the subtraction would wrap around
    // for a text shorter than its tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class GiftWindowsTest : public windowtest::WindowTest {
  protected:
    // Queued messages and the dispatcher are dropped before the base class tears down, so nothing
    // left in the channel reaches the next test.
    void TearDown() override {
        Channel::clear();
        ChannelMsgDispatcher::destroyInstance();
        WindowTest::TearDown();
    }

    UserData* user() { return UserData::getInstance(); }
    // Runs one pass of the dispatcher, for tests that need queued grants to take effect and not
    // merely to be queued.
    void drainChannel() { ChannelMsgDispatcher::getInstance()->loop(0.1f); }

    // Takes the style from the gift's table record, so the tests name a gift by type and need not
    // know its layout. A type without a record gives an empty name.
    std::string giftLayout(int type) {
        const Sys::GiftPop* pop = Sys::getInstance()->getGiftPopByGiftbagType(type);
        return pop ? "PopGiftType_" + std::to_string(pop->style) : std::string();
    }
};

// ---- gift window ------------------------------------------------------------------------------

TEST_F(GiftWindowsTest, StyleThreeWithoutGoldOrGemsShowsThePropWithTheBoxIcons) {
    // Type 90 has neither gold nor gems, so its 5 props are shown; type 91 has the same props but
    // 7 gems, and the gems win.
    replaceTable("sys_giftpops.xml", {giftPop(90, 3, 0, 0, 0, 5), giftPop(91, 3, 0, 7, 0, 5)});
    PublicPopWin::showGift(90, {}, {});
    BaseUI* win = shown("PopGiftType_3");
    ASSERT_NE(win, nullptr);
    // Copied as a string because the window is closed before the comparison at the end, where the
    // gem gift must show a different picture on the same node.
    const std::string keptPicture = pictureOf(win->getNodeByName("gold_m"));
    EXPECT_EQ(textIn(win, "goldNum"), "+5");
    EXPECT_EQ(textIn(win, "extraNum"), "+2");
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("gold")), "Common/xuanLinHe.png"));
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("font_gold")), "PopGift/font_xuanLinHe.png"));
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("gold_small")), "Common/xuanLinHe.png"));
    EXPECT_TRUE(
        endsWith(pictureOf(win->getNodeByName("container_title")), "PopGiftType_3/title.png"));
    EXPECT_TRUE(visibleIn(win, "btn_buy", "btnFont_buy"));
    EXPECT_FALSE(visibleIn(win, "btn_buy", "btnFont_get"));
    EXPECT_NE(nodeIn(win, "btn_buy", "guidetip"), nullptr);
    // The first window has to go before the next gift opens, since both share the layout name that
    // shown() looks up.
    win->closePopWin(true);

    PublicPopWin::showGift(91, {}, {});
    win = shown("PopGiftType_3");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textIn(win, "goldNum"), "+7");
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("gold_m")), "PopStoreObject_1/picGem_b.png"));
    EXPECT_NE(pictureOf(win->getNodeByName("gold_m")), keptPicture);
}

TEST_F(GiftWindowsTest, StyleFourWithoutGoldShowsItsEpAndKeepsThePicture) {
    // Both records carry 300 ep. With no gold the number shown is 300 and the layout's own picture
    // stays; with 800 gold both the number and the picture switch to gold.
    replaceTable("sys_giftpops.xml",
                 {giftPop(92, 4, 0, 0, 300, 0), giftPop(93, 4, 800, 0, 300, 0)});
    PublicPopWin::showGift(92, {}, {});
    BaseUI* win = shown("PopGiftType_4");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textIn(win, "epNum"), "300");
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("container_pic")), "PopGiftType_4/pic.png"));
    win->closePopWin(true);
    PublicPopWin::showGift(93, {}, {});
    win = shown("PopGiftType_4");
    EXPECT_EQ(textIn(win, "epNum"), "800");
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("container_pic")),
                         "PopStoreObject_1/pic_gold_b.png"));
}

TEST_F(GiftWindowsTest, BothExitsRunOnDoneOnceAndTheSecondCallbackNever) {
    struct Case {
        const char* button;
        std::vector<long long> bags;
    };
    // Closing queues no gift bag, while buying queues bag 4; in both cases the first callback runs
    // and the second stays untouched.
    const Case cases[] = {{"close_btn", {}}, {"btn_buy", {4}}};
    for (const Case& c : cases) {
        int done = 0, second = 0;
        PublicPopWin::showGift(
            4, [&] { ++done; }, [&] { ++second; });
        BaseUI* win = shown(giftLayout(4));
        ASSERT_NE(win, nullptr) << c.button;
        settle();
        tap(win, c.button);
        EXPECT_EQ(done, 1) << c.button;
        EXPECT_EQ(second, 0) << c.button;
        EXPECT_EQ(shown(giftLayout(4)), nullptr) << c.button;
        EXPECT_EQ(queued(GRANT_GIFT_BAG), c.bags) << c.button;
        // Extra frames would expose a callback that is scheduled again after the window has
        // closed.
        frames(5);
        EXPECT_EQ(done, 1) << c.button;
        // Empties the queue so the next case does not see the bag bought in this one.
        Channel::clear();
    }
}

TEST_F(GiftWindowsTest, AGiftTypeWithoutARecordOpensNothingAndGoesOnNextFrame) {
    int done = 0;
    PublicPopWin::showGift(777, [&] { ++done; }, {});
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    // The callback is deferred, not called from within showGift: it is still 0 here, becomes 1
    // after a couple of frames and stays there.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(countLog("popGift: gift type 777 has no record"), 1);
    frames(2);
    EXPECT_EQ(done, 1);
    frames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(GiftWindowsTest, BackClosingTheGiftOrTheBoxStillLetsTheBattleGoOn) {
    BaseUI* screenUI = BaseUI::create();
    layer_->addChild(screenUI);
    // The Back key is heard by the screen's own UI, which passes it on to the open window, so this
    // listener must exist before the keys are sent.
    screenUI->intiKeyBoardListner();
    startSession(1001);
    int giftDone = 0, boxDone = 0;
    PublicPopWin::showGift(4, [&] { ++giftDone; }, {});
    settle();
    hub()->dispatchKey(engine::KeyCode::Back, true);
    hub()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_EQ(shown(giftLayout(4)), nullptr);
    EXPECT_EQ(giftDone, 1);
    // Leaving by Back counts as declining: the game goes on, yet no bag is granted.
    EXPECT_TRUE(queued(GRANT_GIFT_BAG).empty());

    const int gold = user()->getGold();
    PublicPopWin::showBattlegroundBox(300, 2, [&] { ++boxDone; });
    settle();
    // The release alone is enough to close the window; no press is sent this time.
    hub()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_EQ(shown("PopGiftType_5"), nullptr);
    // On this level close_btn would open the starter gift first and hold the callback back. Back
    // skips that gift and goes on at once, without crediting the box's 300 gold.
    EXPECT_EQ(boxDone, 1);
    EXPECT_EQ(user()->getGold(), gold);
    frames(5);
    EXPECT_EQ(giftDone, 1);
    EXPECT_EQ(boxDone, 1);
}

// ---- level pack -------------------------------------------------------------------------------

TEST_F(GiftWindowsTest, TheLevelPackOfAHeroNotOwnedGrantsNothingButCloses) {
    int fn = 0;
    // A new profile flies no owned hero yet.
    ASSERT_EQ(user()->getHeroById(user()->getHeroId()), nullptr);
    PublicPopWin::showOneKeyBox([&] { ++fn; });
    BaseUI* win = shown("PopOneKey20Level");
    ASSERT_NE(win, nullptr);
    settle();
    tap(win, "btn_buy");
    EXPECT_EQ(shown("PopOneKey20Level"), nullptr);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_TRUE(queuedMessages().empty());
    // Nothing was queued, and a dispatcher pass confirms that no hero appears by another way.
    drainChannel();
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(user()->getHeroById(id), nullptr) << id;
    // Buying for a hero that is not owned closes the window without running the callback.
    EXPECT_EQ(fn, 0);
}

TEST_F(GiftWindowsTest, TheLevelPackRaisesTheHeroFlown) {
    // The hero must be owned before it is selected; the queued grant then carries its id, 2.
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(2);
    PublicPopWin::showOneKeyBox({});
    BaseUI* win = shown("PopOneKey20Level");
    settle();
    tap(win, "btn_buy");
    EXPECT_EQ(queued(GRANT_HERO_LEVELS), std::vector<long long>{2});
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(GiftWindowsTest, TheLevelPackLeavesTheRegistryByItselfUnderANewerWindow) {
    PublicPopWin::showOneKeyBox({});
    BaseUI* pack = shown("PopOneKey20Level");
    settle();
    // The star award now lies above the pack, so closing the pack has to remove its own entry and
    // not simply the last one opened.
    PublicPopWin::showStarAward(1);
    ASSERT_EQ(PublicPopWin::openWins.size(), 2u);
    tap(pack, "close_btn");
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(PublicPopWin::openWins.at(0)->getName(), "PopStarAward");
    EXPECT_TRUE(queued(GRANT_HERO_LEVELS).empty());
}

// ---- treasure box -----------------------------------------------------------------------------

TEST_F(GiftWindowsTest, TheTreasureBoxCreditsItsGoldAndLeadsOnOnTheFirstLevels) {
    struct Case {
        int level, giftId;
        const char* button;
        int gold;
        bool starterGift;
    };
    // Closing credits the 200 gold in each close_btn row, but only level 1001 goes on to the
    // starter gift. With btn_buy the box's gold is not credited by the tap, and a gift id of 0
    // still closes normally.
    const Case cases[] = {{1001, 3, "close_btn", 200, true},
                          {1003, 3, "close_btn", 200, false},
                          {1003, 3, "btn_buy", 0, false},
                          {1002, 0, "close_btn", 200, false}};
    for (const Case& c : cases) {
        startSession(c.level);
        int done = 0;
        // Read again for each case because gold from earlier cases stays on the profile.
        const int gold = user()->getGold();
        PublicPopWin::showBattlegroundBox(200, c.giftId, [&] { ++done; });
        BaseUI* box = shown("PopGiftType_5");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(giftwin::textOf(nodeIn(box, "awardItemBase1", "fntTxt_goldNum")), "+200");
        // A box holding only gold fills the first award slot and hides the second.
        EXPECT_FALSE(box->getNodeByName("awardItemBase2")->isVisible());
        settle();
        tap(box, c.button);
        EXPECT_EQ(user()->getGold(), gold + c.gold) << c.level << c.button;
        EXPECT_TRUE(box->isClosed());
        BaseUI* gift = shown(giftLayout(4));
        EXPECT_EQ(gift != nullptr, c.starterGift) << c.level << c.button;
        // While the starter gift is open the callback waits for it; without that gift it has
        // already run. Closing the gift below then runs it exactly once.
        EXPECT_EQ(done, c.starterGift ? 0 : 1) << c.level << c.button;
        if (gift) {
            settle();
            tap(gift, "close_btn");
            EXPECT_EQ(done, 1);
        }
        // The session is taken off the screen and forgotten so the next case can start its own
        // level; the frames let the removal settle.
        session_->removeFromParent();
        session_ = nullptr;
        frames(2);
    }
}

TEST_F(GiftWindowsTest, TheTreasureBoxLeavesTheRegistryByItselfUnderANewerWindow) {
    startSession(1005);
    PublicPopWin::showBattlegroundBox(50, 0, {});
    BaseUI* box = shown("PopGiftType_5");
    settle();
    PublicPopWin::showStarAward(1);
    // The older window is closed while a newer one is open, and the newer one must keep its place
    // in the registry.
    tap(box, "close_btn");
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(PublicPopWin::openWins.at(0)->getName(), "PopStarAward");
}

// ---- joy gift ---------------------------------------------------------------------------------

TEST_F(GiftWindowsTest, TheJoyGiftGivesAHundredGoldAndComesBackInEightMinutes) {
    const int gold = user()->getGold();
    PublicPopWin::showQiaoYiGift();
    BaseUI* win = shown("PopQiaoYiGift");
    ASSERT_NE(win, nullptr);
    settle();
    tap(win, "get_btn");
    EXPECT_EQ(user()->getGold(), gold + 100);
    // The wait is held in seconds: 8 * 60 = 480.
    EXPECT_EQ(user()->getJoyGiftTime(), 480);
    EXPECT_EQ(shown("PopQiaoYiGift"), nullptr);
}

// ---- flash sale -------------------------------------------------------------------------------

class FlashSaleTest : public GiftWindowsTest {
  protected:
    void SetUp() override {
        GiftWindowsTest::SetUp();
        // The stored keys are cleared before and after each test, because the artifact on sale is
        // chosen by one of them and would otherwise carry over.
        engine::KeyValueStore::instance().reset();
        engine::KeyValueStore::instance().setInteger("artFactIdIconId", 2);
        artifact_ = Sys::getInstance()->getArtifactById(2);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use
        // artifact_ without checking it again.
        ASSERT_NE(artifact_, nullptr);
        hub()->addCustomListener("refreshFlashSale",
                                 [this](engine::CustomEvent&) { ++refreshes_; });
    }
    void TearDown() override {
        engine::KeyValueStore::instance().reset();
        GiftWindowsTest::TearDown();
    }
    // Points at the table's own record, so a test that writes costDiamond through it changes the
    // price the window shows.
    Sys::Artifact* artifact_ = nullptr;
    int refreshes_ = 0;
};

TEST_F(FlashSaleTest, TheSalePriceIsTenPercentOffTruncated) {
    // 333 less ten percent is 299.7 and becomes 299; 1 becomes 0.9 and so 0, which makes the
    // cheapest artifact free.
    const std::pair<int, int> cases[] = {{500, 450}, {333, 299}, {300, 270}, {1, 0}, {0, 0}};
    for (const auto& [cost, price] : cases)
        EXPECT_EQ(PopLimitTimeGift::salePrice(cost), price) << cost;
    artifact_->costDiamond = 333;
    PublicPopWin::showPopLimitTimeGift(60);
    BaseUI* win = shown("PopLimitTimeGift");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textIn(win, "fntTxt_oriPrice"), "333");
    EXPECT_EQ(textIn(win, "fntTxt_price"), "299");
    EXPECT_TRUE(endsWith(pictureOf(win->getNodeByName("container_weaponTitle")),
                         "PopLimitTimeGift/font_weaponTitle2.png"));
    // Asking for the sale again while its window is open adds no second window.
    PublicPopWin::showPopLimitTimeGift(60);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

TEST_F(FlashSaleTest, TheTimeLeftReadsUnpaddedAtOpeningThenPaddedAsItTicks) {
    // 3605 seconds are 1 hour, 0 minutes and 5 seconds. The 61 frames are just over one second at
    // 60 frames a second, so one tick brings it to 3604.
    PublicPopWin::showPopLimitTimeGift(3605);
    BaseUI* win = shown("PopLimitTimeGift");
    EXPECT_EQ(textIn(win, "txt_time"), "1:0:5");
    frames(61);
    EXPECT_EQ(textIn(win, "txt_time"), "01:00:04");
}

TEST_F(FlashSaleTest, ShortOfGemsOffersTheGemPackAndStaysOpen) {
    artifact_->costDiamond = 500;
    // The sale price of 500 is 450, so 449 leaves the user exactly one gem short.
    user()->addGem(449);
    PublicPopWin::showPopLimitTimeGift(100);
    BaseUI* win = shown("PopLimitTimeGift");
    settle();
    tap(win, "buy_btn");
    EXPECT_EQ(user()->getGem(), 449);
    EXPECT_FALSE(user()->isOwnArtifact(2));
    // The refused purchase opens gift type 14 above the sale, which stays open underneath with
    // nothing charged and no refresh sent.
    EXPECT_NE(shown(giftLayout(14)), nullptr);
    EXPECT_NE(shown("PopLimitTimeGift"), nullptr);
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(FlashSaleTest, AnOwnedArtifactIsRefusedWithoutCharge) {
    // Owned before the window opens, so the buy tap must neither take gems nor announce the end of
    // the sale.
    user()->addArtifactById(2);
    ASSERT_TRUE(user()->isOwnArtifact(2));
    user()->addGem(1000);
    PublicPopWin::showPopLimitTimeGift(100);
    BaseUI* win = shown("PopLimitTimeGift");
    settle();
    tap(win, "buy_btn");
    EXPECT_EQ(user()->getGem(), 1000);
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(FlashSaleTest, APurchaseTakesTheSalePriceAndEndsTheSaleOnce) {
    artifact_->costDiamond = 500;
    user()->addGem(1000);
    PublicPopWin::showPopLimitTimeGift(100);
    BaseUI* win = shown("PopLimitTimeGift");
    settle();
    tap(win, "buy_btn");
    // A second tap must not buy again: 1000 - 450 = 550 is left, where two charges would leave
    // 100, and the refresh event is sent once.
    tap(win, "buy_btn");
    EXPECT_EQ(user()->getGem(), 550);
    EXPECT_TRUE(user()->isOwnArtifact(2));
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(shown("PopLimitTimeGift"), nullptr);
}

TEST_F(FlashSaleTest, ASaleOfAnArtifactWithoutARecordOffersNothing) {
    // Replaces the id stored in SetUp with one that has no table record. The window still opens
    // and stays open after the tap, but there is nothing to buy.
    engine::KeyValueStore::instance().setInteger("artFactIdIconId", 99);
    user()->addGem(1000);
    PublicPopWin::showPopLimitTimeGift(100);
    BaseUI* win = shown("PopLimitTimeGift");
    ASSERT_NE(win, nullptr);
    settle();
    tap(win, "buy_btn");
    EXPECT_EQ(user()->getGem(), 1000);
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(countLog("PopLimitTimeGift: artifact 99 has no record"), 1);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

TEST_F(GiftWindowsTest, AChallengeWithoutARecordHandsOutNothing) {
    int taken = 0;
    hub()->addCustomListener("GET_TIME_LIMIT_PASS_AWARD", [&](engine::CustomEvent&) { ++taken; });
    // Passed as cleared, so the missing record is what keeps the award back and not an unfinished
    // challenge.
    PublicPopWin::showTimePassGift(7, 7777, true);
    BaseUI* win = shown("PopTimePassGift");
    ASSERT_NE(win, nullptr);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(win->getNodeByName(("itemBase_" + std::to_string(i)).c_str())->isVisible());
    settle();
    tap(win, "get_btn");
    // The tap on get_btn must not mark the award as taken either, and the window can still be
    // closed by hand afterwards.
    EXPECT_FALSE(user()->isGetTimeLimitPassAward(7777));
    EXPECT_EQ(taken, 0);
    tap(win, "close_btn");
    EXPECT_EQ(shown("PopTimePassGift"), nullptr);
}

// ---- time-limited reward ----------------------------------------------------------------------

TEST_F(GiftWindowsTest, AnUnclearedChallengePastItsLimitShowsZeroAndNoTakeButton) {
    const Sys::TLPAward* record = Sys::getInstance()->getTLPAwardList().at(0);
    // Moves the start back by the whole limit plus 100 seconds, so the remaining time would be
    // -100; the label stops at zero instead.
    UserData::firstEnterMapSelectTime = getSysTime() - record->time - 100;
    PublicPopWin::showTimePassGift(record->areaId, record->checkId, false);
    BaseUI* win = shown("PopTimePassGift");
    ASSERT_NE(win, nullptr);
    frames(2);
    EXPECT_EQ(textIn(win, "txt_time"), "0:00:00");
    EXPECT_TRUE(win->getNodeByName("txt_time")->isVisible());
    EXPECT_FALSE(win->getNodeByName("get_btn")->isVisible());
}

TEST_F(GiftWindowsTest, AChallengeWithTwoRewardsShowsTwoItemsAndHandsThemOver) {
    // The award text holds entries split by "|", each a kind and an amount: "1:300|2:40" pays 300
    // gold and 40 gems. Two entries fill two of the three item slots.
    replaceTable("sys_timelimitpassawards.xml",
                 {engine::Value(engine::ValueMap{{"id", 1},
                                                 {"areaId", 1},
                                                 {"checkId", 1003},
                                                 {"time", 1800},
                                                 {"mode", 0},
                                                 {"award", "1:300|2:40"}})});
    int taken = 0;
    hub()->addCustomListener("GET_TIME_LIMIT_PASS_AWARD", [&](engine::CustomEvent&) { ++taken; });
    const int gold = user()->getGold();
    const int gems = user()->getGem();
    PublicPopWin::showTimePassGift(1, 1003, true);
    BaseUI* win = shown("PopTimePassGift");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->getNodeByName("itemBase_1")->isVisible());
    EXPECT_TRUE(win->getNodeByName("itemBase_2")->isVisible());
    EXPECT_FALSE(win->getNodeByName("itemBase_3")->isVisible());
    EXPECT_EQ(giftwin::textOf(nodeIn(win, "itemBase_2", "fntTxt")), "40");
    // For a cleared challenge the countdown is hidden, the reverse of the uncleared one above.
    EXPECT_FALSE(win->getNodeByName("txt_time")->isVisible());
    settle();
    tap(win, "get_btn");
    EXPECT_EQ(user()->getGold(), gold + 300);
    EXPECT_EQ(user()->getGem(), gems + 40);
    EXPECT_TRUE(user()->isGetTimeLimitPassAward(1003));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(shown("PopTimePassGift"), nullptr);
}

// ---- the pilot's road ---------------------------------------------------------------------------

class GiftsRoadTest : public GiftWindowsTest {
  protected:
    void SetUp() override {
        GiftWindowsTest::SetUp();
        // The pilot goes onto the layer after the base class has set it up, and from then on it
        // acts by itself as frames pass; these tests tap nothing.
        layer_->addChild(autoplay::Pilot::create());
    }
    // Frames until just before and just after the pilot's first look at a window ends.
    static constexpr int kLook = static_cast<int>(autoplay::Pilot::kScreenDelay * 60);
};

TEST_F(GiftsRoadTest, InBattleTheBoxGivesItsGoldAndTheGiftItsPackThenTheBattleGoesOn) {
    startSession(1001);
    int done = 0;
    const int gold = user()->getGold();
    PublicPopWin::showBattlegroundBox(300, 2, [&] { ++done; });
    // Ten frames before the look ends the box is still untouched; twenty frames later the look is
    // over and the gold has been credited.
    frames(kLook - 10);
    EXPECT_EQ(user()->getGold(), gold);
    frames(20);
    EXPECT_EQ(user()->getGold(), gold + 300);
    ASSERT_NE(shown(giftLayout(4)), nullptr);
    EXPECT_EQ(done, 0);
    // The starter gift gets a full look of its own, counted from its opening, before the pilot
    // buys its pack and the callback runs.
    frames(kLook + 10);
    EXPECT_EQ(shown(giftLayout(4)), nullptr);
    EXPECT_EQ(queued(GRANT_GIFT_BAG), std::vector<long long>{4});
    EXPECT_EQ(done, 1);
}

TEST_F(GiftsRoadTest, OnTheHubItSignsInSpinsOnceAndTakesTheJoyGift) {
    // Gives the pilot the price of one paid spin.
    user()->addGem(20);
    const int gold = user()->getGold();
    PublicPopWin::showDailySignIn();
    frames(kLook + 10);
    EXPECT_EQ(user()->getIsSignIn(), 1);
    EXPECT_EQ(user()->getSignInCnt(), 1);
    // The first look signs in and leaves the window open; a second one is needed to close it.
    frames(kLook);
    EXPECT_EQ(shown("ActPopLoginAward"), nullptr);

    PublicPopWin::showLuckyDraw();
    frames(kLook + 10);
    // The 20 gems of a paid spin were spent (the prize may give gems back).
    EXPECT_EQ(countLog("host call: Stat(IIII)V 2 0 0 20"), 1);
    int lucky = 0;
    for (const std::string& line : logLines_) lucky += line.rfind("luckyId ", 0) == 0 ? 1 : 0;
    // Each spin logs one line beginning with "luckyId ", so this proves that the wheel was spun
    // once.
    EXPECT_EQ(lucky, 1);
    // Six seconds for the wheel on top of two more looks, after which its window must be gone.
    frames(6 * 60 + 2 * kLook);
    EXPECT_EQ(shown("PopTurntable"), nullptr);

    // Measured afresh because signing in and the wheel's prize may already have added gold, which
    // would blur the joy gift's 100.
    const int goldBeforeJoy = user()->getGold();
    PublicPopWin::showQiaoYiGift();
    frames(kLook + 10);
    EXPECT_EQ(user()->getGold(), goldBeforeJoy + 100);
    EXPECT_GE(goldBeforeJoy, gold);
    EXPECT_EQ(shown("PopQiaoYiGift"), nullptr);
}

// A hub stand-in with the top icons the errands tap, each opening its window.
class HubErrandsTest : public GiftWindowsTest {
  protected:
    void SetUp() override {
        GiftWindowsTest::SetUp();
        // The progress of the errands is kept outside the fixture, so it is reset here and again
        // in TearDown; otherwise a later test would find them already done.
        autoplay::GiftsRoad::resetHubErrands();
        SceneLoader::loadScene(MAIN, engine::Value());
        frames(2);
        openScreen();
        addIcon("Gift_Enter_23", (engine::Vec2(200, 650)), [] { PublicPopWin::showDailySignIn(); });
        addIcon("Gift_Enter_20", (engine::Vec2(320, 650)), [] { PublicPopWin::showLuckyDraw(); });
        addIcon("Gift_Enter_22", (engine::Vec2(440, 650)), [] { PublicPopWin::showOnLineAward(); });
        // Added last, when the icons it looks for are already on the layer.
        layer_->addChild(autoplay::Pilot::create());
    }
    void TearDown() override {
        autoplay::GiftsRoad::resetHubErrands();
        GiftWindowsTest::TearDown();
    }

    void addIcon(const char* name, engine::Vec2 at, std::function<void()> open) {
        engine::Node* icon = engine::Node::create();
        icon->setName(name);
        icon->setPosition(at);
        engine::ui::Button* button = engine::ui::Button::create("blazewingUI/Common/btn_green.png");
        button->setName("btn");
        button->setTouchEnabled(true);
        // The callback is captured by value because the listener outlives this call. It reacts to
        // the end of a touch alone, so one tap opens one window.
        button->addTouchEventListener([open](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::Ended) open();
        });
        icon->addChild(button);
        layer_->addChild(icon);
    }
    static constexpr int kLook = static_cast<int>(autoplay::Pilot::kScreenDelay * 60);
};

TEST_F(HubErrandsTest, TheErrandsWaitForTheTutorialsEndThenRunOneAfterTheOther) {
    // With the tutorial unfinished two full looks pass and no errand starts.
    frames(2 * kLook);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(user()->getIsSignIn(), 0);

    // Raising the guide count this far ends the tutorial, which is what releases the errands.
    user()->setNewbieGuideCnt(9999);
    frames(kLook + 5);
    EXPECT_NE(shown("ActPopLoginAward"), nullptr);
    // Time for signing in, closing the window and returning to the hub.
    frames(3 * kLook);
    EXPECT_EQ(user()->getIsSignIn(), 1);
    EXPECT_EQ(shown("ActPopLoginAward"), nullptr);
    // No exchange icon and no currency bar on this hub: passed over, then the wheel.
    frames(12 * kLook);
    EXPECT_EQ(countLog("autoplay: Gift_Enter_21 not on the hub"), 1);
    EXPECT_EQ(countLog("autoplay: res_gold not on the hub"), 1);
    int lucky = 0;
    for (const std::string& line : logLines_) lucky += line.rfind("luckyId ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lucky, 0);  // no gems and no free draw: the gem pack opened and was closed
    // Waiting on the hub for the first online award.
    frames(4 * kLook);
    // The online award is still outstanding, so the errands are not finished although no window is
    // open.
    EXPECT_FALSE(autoplay::GiftsRoad::hubErrandsDone());
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    const int gold = user()->getGold();
    // Advances the online time by 62 direct calls instead of running that many seconds of frames,
    // which makes the first award ready to take.
    for (int s = 0; s <= 61; ++s) user()->setOnlineTime();
    frames(4 * kLook);
    EXPECT_TRUE(user()->isGetOnlineAward(Sys::getInstance()->getOnlineAwardList().front()->id));
    EXPECT_GT(user()->getGold(), gold);
    EXPECT_TRUE(autoplay::GiftsRoad::hubErrandsDone());
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

}  // namespace
