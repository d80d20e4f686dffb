// The daily activities: sign-in ladder, online-time awards, lucky-draw turntable and the
// points exchange, opened through their factories on a plain screen.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bridge/ChannelMsgDispatcher.h"
#include "bridge/HostSettings.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "game/GiftTestSupport.h"
#include "game/Model.h"
#include "game/WindowFixture.h"
#include "ui/DailySignInPopWin.h"
#include "ui/LuckyDrawPopWin.h"
#include "ui/OnLineAwardPopWin.h"

namespace {

using namespace gifttest;

// Plays the daily windows by touch. A test puts small rows into the tables, sets the player's
// counters, opens a window through PublicPopWin, lets it settle, then taps buttons and compares
// the nodes on screen with the values in UserData. Two clocks run apart: playSeconds moves the
// player's time and frames moves the screen, so countdown tests often need both, in that order.
// Draws come from the shared random generator, which is seeded, or the table is cut to one row,
// wherever a test needs a known prize.
engine::Value signInRow(int id, int awardType, int awardValue, int isGiftBag) {
    return engine::Value(engine::ValueMap{{"id", id},
                                          {"name", "Day " + std::to_string(id)},
                                          {"awardType", awardType},
                                          {"awardValue", awardValue},
                                          {"isGiftBag", isGiftBag}});
}

// Award type 1 is paid in gold, which is why the tests read these awards back through getGold().
engine::Value onlineRow(int id, int minutes, int gold) {
    return engine::Value(engine::ValueMap{{"id", id},
                                          {"name", std::to_string(minutes) + " minutes"},
                                          {"time", minutes},
                                          {"awardType", 1},
                                          {"awardValue", gold}});
}

// The weight counts relative to the other rows; a row with zero or a negative weight is never
// drawn.
engine::Value drawRow(int id, int awardType, int awardValue, int weight) {
    return engine::Value(engine::ValueMap{{"id", id},
                                          {"name", "prize " + std::to_string(id)},
                                          {"awardType", awardType},
                                          {"awardValue", awardValue},
                                          {"probability", weight}});
}

class DailyWindowsTest : public windowtest::WindowTest {
  protected:
    // These settings outlive a window. The turntable, for one, turns isPlaySound off while it is
    // open, and a test that ends with it open would leave the next test without sound.
    void TearDown() override {
        Channel::clear();
        ChannelMsgDispatcher::destroyInstance();
        HostSettings::reset();
        game::Model::setIsPlaySound(true);
        WindowTest::TearDown();
    }

    UserData* user() { return UserData::getInstance(); }

    // Raises only the number of past sign-ins; the day's mark stays clear, so the window still
    // offers a claim.
    void signInCount(int count) {
        for (int i = 0; i < count; ++i) user()->addSignInCnt();
    }

    // Plays one second of the player's clocks `seconds` times.
    void playSeconds(int seconds) {
        // Each call is one second for the player. No frame runs here, so a label refreshed by a
        // screen timer shows the new time only after frames().
        for (int i = 0; i < seconds; ++i) user()->setOnlineTime();
    }

    void back() {
        hub()->dispatchKey(engine::KeyCode::Back, true);
        hub()->dispatchKey(engine::KeyCode::Back, false);
    }
};

// ---- sign-in ----------------------------------------------------------------------------------

TEST_F(DailyWindowsTest, SignInOnTheThirdDayClaimsRowTwoAndWaitsForTheNextDay) {
    engine::ValueList rows;
    for (int id = 1; id <= 8; ++id) rows.push_back(signInRow(id, 2, 10 * id, 0));
    replaceTable("sys_dailysignins.xml", rows);
    signInCount(2);
    // The list counts from 0 while the nodes count from 1: two past sign-ins lead to index 2, the
    // row with id 3 worth 30 gems, drawn as "day3".
    const Sys::DailySignIn* row = Sys::getInstance()->getDailySignInList().at(2);
    const int gems = user()->getGem();
    PublicPopWin::showDailySignIn();
    BaseUI* win = shown("ActPopLoginAward");
    ASSERT_NE(win, nullptr);
    settle();
    EXPECT_TRUE(visibleIn(win, "day1", "label_getted"));
    EXPECT_TRUE(visibleIn(win, "day2", "label_getted"));
    EXPECT_FALSE(visibleIn(win, "day3", "label_getted"));
    EXPECT_TRUE(visibleIn(win, "day3", "rectShine"));
    EXPECT_FALSE(visibleIn(win, "day2", "rectShine"));
    EXPECT_EQ(giftwin::textOf(nodeIn(win, "day3", "fntTxt_num")), std::to_string(row->awardValue));
    EXPECT_TRUE(touchable(win, "btn_get"));

    tap(win, "btn_get");
    EXPECT_EQ(user()->getGem(), gems + row->awardValue);
    EXPECT_EQ(user()->getSignInCnt(), 3);
    EXPECT_EQ(user()->getIsSignIn(), 1);
    EXPECT_TRUE(visibleIn(win, "day3", "label_getted"));
    EXPECT_FALSE(visibleIn(win, "day3", "rectShine"));
    // The count is 3 now, but day 4 must not light up until the day's mark is cleared.
    EXPECT_FALSE(visibleIn(win, "day4", "rectShine"));
    EXPECT_FALSE(touchable(win, "btn_get"));
    // A second tap on the same day must not move the count past 3.
    tap(win, "btn_get");
    EXPECT_EQ(user()->getSignInCnt(), 3);

    // The next daily reset clears the day's mark; the window then offers row 3.
    tap(win, "close_btn");
    user()->setIsSignIn(0);
    PublicPopWin::showDailySignIn();
    win = shown("ActPopLoginAward");
    settle();
    EXPECT_TRUE(touchable(win, "btn_get"));
    EXPECT_TRUE(visibleIn(win, "day4", "rectShine"));
}

TEST_F(DailyWindowsTest, TheClaimedRowFollowsTheCountAndStopsAtTheLadderEnd) {
    struct Case {
        int count, rows, row;
    };
    // The row is the count, capped at the last row of the table and at 7 in any case. So 9 of 5
    // rows gives 4, 12 of 10 rows gives 7 rather than 9, and an empty table gives -1.
    const Case cases[] = {{0, 8, 0}, {2, 8, 2}, {7, 8, 7},   {8, 8, 7}, {30, 8, 7},
                          {9, 5, 4}, {4, 5, 4}, {12, 10, 7}, {3, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(DailySignInPopWin::claimRow(c.count, c.rows), c.row)
            << c.count << " of " << c.rows;
}

TEST_F(DailyWindowsTest, AShortLadderPastItsEndClaimsItsLastRow) {
    engine::ValueList rows;
    for (int id = 1; id <= 5; ++id) rows.push_back(signInRow(id, 1, 100 * id, 0));
    replaceTable("sys_dailysignins.xml", rows);
    signInCount(9);
    const int gold = user()->getGold();
    PublicPopWin::showDailySignIn();
    BaseUI* win = shown("ActPopLoginAward");
    settle();
    for (int day = 1; day <= 4; ++day)
        EXPECT_TRUE(visibleIn(win, "day" + std::to_string(day), "label_getted"));
    // Nine sign-ins on five rows keep offering index 4, so day 5 shines as today's claim instead
    // of showing as collected. It pays 100 * 5 = 500 gold, and the count still goes on to 10.
    EXPECT_FALSE(visibleIn(win, "day5", "label_getted"));
    EXPECT_TRUE(visibleIn(win, "day5", "rectShine"));
    tap(win, "btn_get");
    EXPECT_EQ(user()->getGold(), gold + 500);
    EXPECT_EQ(user()->getSignInCnt(), 10);
}

TEST_F(DailyWindowsTest, AGiftBagDayGrantsTheBagOfThatNumber) {
    // The last argument is the number of the gift bag. When it is not 0 it takes the place of the
    // row's own award, so the 1000 gold of day 1 is never paid.
    engine::ValueList rows = {signInRow(1, 1, 1000, 6), signInRow(2, 1, 100, 0)};
    replaceTable("sys_dailysignins.xml", rows);
    const int gold = user()->getGold();
    PublicPopWin::showDailySignIn();
    BaseUI* win = shown("ActPopLoginAward");
    settle();
    // A gift-bag day shows no amount of its own.
    EXPECT_EQ(giftwin::textOf(nodeIn(win, "day1", "fntTxt_num")), "0");
    tap(win, "btn_get");
    // The bag leaves as a queued grant carrying its number; the day counts as signed in right
    // after the tap.
    EXPECT_EQ(queued(GRANT_GIFT_BAG), std::vector<long long>{6});
    EXPECT_EQ(user()->getGold(), gold);
    EXPECT_EQ(user()->getIsSignIn(), 1);
}

// ---- online awards ----------------------------------------------------------------------------

TEST_F(DailyWindowsTest, ATenMinuteAwardUnlocksAtSixHundredSecondsAndTheCountdownMovesOn) {
    replaceTable("sys_onlineawards.xml",
                 {onlineRow(1, 1, 50), onlineRow(2, 10, 70), onlineRow(3, 20, 90)});
    playSeconds(1);  // the first tick of a day starts it at 0
    // With the one-minute award already collected, the countdown aims at the ten-minute row.
    user()->addOnlineAwardId(1);
    // One starting tick that counts 0 plus 599 more give 599 seconds, one short of 10 * 60.
    playSeconds(599);
    ASSERT_EQ(user()->getTotalOnlieTime(), 599);
    PublicPopWin::showOnLineAward();
    BaseUI* win = shown("ActPopOnlineAward");
    ASSERT_NE(win, nullptr);
    settle();
    // Joins the four digit labels, two for minutes and two for seconds: "0001" is one second and
    // "1000" is ten minutes.
    auto digits = [&] {
        std::string out;
        for (int k = 1; k <= 4; ++k)
            out += giftwin::textOf(nodeIn(win, "Node", "txt_time" + std::to_string(k)));
        return out;
    };
    // Items carry their row id as tag. A missing item or shine node counts as not shining, so a
    // false result alone doesn't prove the item exists.
    auto shines = [&](int id) {
        engine::Node* item = win->getNodeByName("ScrollView")->getChildByTag(id);
        engine::Node* shine = item ? BaseUI::seekNodeByName(item, "Ani_cardShine") : nullptr;
        return shine && shine->isVisible();
    };
    EXPECT_EQ(digits(), "0001");
    EXPECT_FALSE(shines(2));
    EXPECT_EQ(OnLineAwardPopWin::getAwardId(), 0);
    const int gold = user()->getGold();
    // One second early, the tap must pay nothing.
    tap(win, "btn_get");
    EXPECT_EQ(user()->getGold(), gold);

    playSeconds(1);
    // Just over a second of frames lets the countdown refresh. At 600 seconds row 2 is ready and
    // the clock moves on to row 3: 20 * 60 - 600 = 600 seconds, shown as "1000".
    frames(61);
    EXPECT_EQ(digits(), "1000");
    EXPECT_TRUE(shines(2));
    EXPECT_FALSE(shines(1));
    EXPECT_EQ(OnLineAwardPopWin::getAwardId(), 2);
    tap(win, "btn_get");
    EXPECT_EQ(user()->getGold(), gold + 70);
    EXPECT_TRUE(user()->isGetOnlineAward(2));
    EXPECT_FALSE(shines(2));
    engine::Node* item = win->getNodeByName("ScrollView")->getChildByTag(2);
    EXPECT_TRUE(BaseUI::seekNodeByName(item, "label_getted")->isVisible());
}

// ---- lucky draw -------------------------------------------------------------------------------

TEST_F(DailyWindowsTest, WeightedDrawsNeverPickAZeroWeightAndFollowTheWeights) {
    replaceTable("sys_luckydraws.xml", {drawRow(1, 1, 10, 10), drawRow(2, 1, 20, 0),
                                        drawRow(3, 1, 30, 30), drawRow(4, 1, 40, -5)});
    // The fixed seed makes the counts repeatable. Only weights 10 and 30 take part, so of 8000
    // draws about 2000 go to row 1 and 6000 to row 3, a ratio near 3; the limits leave room for
    // chance.
    engine::Random::shared().seed(20240101u);
    std::map<int, int> counts;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) ++counts[LuckyDrawPopWin::getLuckyId()];
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[4], 0);
    EXPECT_EQ(counts[1] + counts[3], draws);
    const double ratio = static_cast<double>(counts[3]) / counts[1];
    EXPECT_GT(ratio, 2.7);
    EXPECT_LT(ratio, 3.3);
    // The same seed draws the same prizes.
    engine::Random::shared().seed(99u);
    std::vector<int> first, second;
    for (int i = 0; i < 20; ++i) first.push_back(LuckyDrawPopWin::getLuckyId());
    engine::Random::shared().seed(99u);
    for (int i = 0; i < 20; ++i) second.push_back(LuckyDrawPopWin::getLuckyId());
    EXPECT_EQ(first, second);
}

TEST_F(DailyWindowsTest, PrizeSlotsGiveTheirAngles) {
    // Slots are 45 degrees apart, starting at 337.5, and repeat after eight: id 7 is 337.5 + 6 *
    // 45 = 607.5, id 9 falls on slot 1 and id 16 on slot 8.
    const std::pair<int, float> cases[] = {
        {1, 337.5f}, {7, 607.5f}, {8, 652.5f}, {16, 652.5f}, {9, 337.5f}};
    for (const auto& [id, angle] : cases)
        EXPECT_FLOAT_EQ(LuckyDrawPopWin::getLuckyAngle(id), angle) << id;
    EXPECT_EQ(LuckyDrawPopWin::freeTimeText(125), "00:02:05");
    EXPECT_EQ(LuckyDrawPopWin::freeTimeText(900), "00:15:00");
}

TEST_F(DailyWindowsTest, APaidSpinChargesGrantsAtOnceAndTurnsToThePrize) {
    // A single row makes the draw certain: id 16, worth 1000 gold.
    replaceTable("sys_luckydraws.xml", {drawRow(16, 1, 1000, 1)});
    user()->addGem(40);
    const int gold = user()->getGold();
    PublicPopWin::showLuckyDraw();
    auto* win = dynamic_cast<LuckyDrawPopWin*>(shown("PopTurntable"));
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(game::Model::isPlaySound);
    settle();
    tap(win, "again_btn");
    // A spin costs 20 gems. Charge and prize are both booked within the tap, before the wheel has
    // turned.
    EXPECT_EQ(user()->getGem(), 20);
    EXPECT_EQ(user()->getGold(), gold + 1000);
    EXPECT_EQ(countLog("luckyId 16"), 1);
    EXPECT_EQ(countLog("angle 652.500000"), 1);
    EXPECT_TRUE(win->isSpinning());
    EXPECT_FALSE(touchable(win, "again_btn"));
    // A tap while the wheel turns must not charge again.
    tap(win, "again_btn");
    EXPECT_EQ(user()->getGem(), 20);
    frames(4 * 60 + 30);
    EXPECT_FALSE(win->isSpinning());
    // 11160 degrees are 31 full turns, so the marker comes to rest exactly at the prize's angle of
    // 652.5.
    EXPECT_FLOAT_EQ(win->getNodeByName("chooseShine")->getRotation(), 652.5f + 11160.0f);
    EXPECT_TRUE(touchable(win, "again_btn"));
    // The end of the turn must not grant the prize a second time.
    EXPECT_EQ(user()->getGold(), gold + 1000);
}

TEST_F(DailyWindowsTest, BackDuringASpinKeepsThePrize) {
    replaceTable("sys_luckydraws.xml", {drawRow(3, 2, 50, 1)});
    user()->addGem(20);
    BaseUI* screenUI = BaseUI::create();
    layer_->addChild(screenUI);
    screenUI->intiKeyBoardListner();
    PublicPopWin::showLuckyDraw();
    BaseUI* win = shown("PopTurntable");
    settle();
    tap(win, "again_btn");
    // Thirty frames stop well inside the turn, so Back closes the window while the wheel is still
    // moving.
    frames(30);
    back();
    EXPECT_EQ(shown("PopTurntable"), nullptr);
    // Runs past the point where the turn would have ended, so a late second grant would show in
    // the gems: 20 - 20 + 50 = 50.
    frames(300);
    EXPECT_EQ(user()->getGem(), 50);
    EXPECT_TRUE(game::Model::isPlaySound);
}

TEST_F(DailyWindowsTest, APaidSpinShortOfGemsOffersTheGemPackAndSpendsNothing) {
    // One gem short of the price of 20.
    user()->addGem(19);
    PublicPopWin::showLuckyDraw();
    BaseUI* win = shown("PopTurntable");
    settle();
    tap(win, "again_btn");
    EXPECT_EQ(user()->getGem(), 19);
    const Sys::GiftPop* pack = Sys::getInstance()->getGiftPopByGiftbagType(14);
    ASSERT_NE(pack, nullptr);
    EXPECT_NE(shown("PopGiftType_" + std::to_string(pack->style)), nullptr);
    // Each draw logs a line that begins with "luckyId"; none here means no prize was picked before
    // the gems were checked. Searching back from position 0 matches only at the start of a line.
    for (const std::string& line : logLines_)
        EXPECT_EQ(line.rfind("luckyId", 0), std::string::npos) << line;
}

TEST_F(DailyWindowsTest, AFreeSpinStartsAFifteenMinuteCooldownThenTheFreeDrawComesBack) {
    user()->addFreeLuckyDrawCnt();
    PublicPopWin::showLuckyDraw();
    BaseUI* win = shown("PopTurntable");
    settle();
    EXPECT_TRUE(touchable(win, "free_btn"));
    EXPECT_TRUE(visibleIn(win, "free_btn", "cntNode"));
    EXPECT_FALSE(win->getNodeByName("txt_countDown")->isVisible());
    const int gems = user()->getGem();
    tap(win, "free_btn");
    EXPECT_EQ(user()->getLuckyDrawTime(), 15 * 60);
    EXPECT_EQ(user()->getFreeLuckyDrawCnt(), 0);
    // The prize comes from the full table and may be gems, so the test can only ask that a free
    // spin takes none.
    EXPECT_EQ(user()->getGem() >= gems, true);
    // These frames let the wheel finish but leave the player's clock alone, which is why the
    // countdown still reads the full 15 minutes.
    frames(5 * 60);
    EXPECT_FALSE(touchable(win, "free_btn"));
    EXPECT_FALSE(visibleIn(win, "free_btn", "cntNode"));
    EXPECT_TRUE(win->getNodeByName("txt_countDown")->isVisible());
    EXPECT_EQ(textIn(win, "txt_countDown"), "00:15:00");

    // 899 of the 900 seconds leave one to go, and the free draw must not come back yet.
    playSeconds(899);
    frames(61);
    EXPECT_EQ(textIn(win, "txt_countDown"), "00:00:01");
    EXPECT_EQ(user()->getFreeLuckyDrawCnt(), 0);
    // The last second returns the draw, and the open window has to switch its nodes at once, with
    // no frame in between.
    playSeconds(1);
    EXPECT_EQ(user()->getFreeLuckyDrawCnt(), 1);
    EXPECT_TRUE(touchable(win, "free_btn"));
    EXPECT_TRUE(visibleIn(win, "free_btn", "cntNode"));
    EXPECT_FALSE(win->getNodeByName("txt_countDown")->isVisible());
}

TEST_F(DailyWindowsTest, WeightsOfNothingNeitherSpinNorCharge) {
    engine::ValueList rows;
    // Odd ids get weight 0 and even ids -3, so no row can be drawn.
    for (int id = 1; id <= 8; ++id) rows.push_back(drawRow(id, 1, 10, id % 2 ? 0 : -3));
    replaceTable("sys_luckydraws.xml", rows);
    user()->addGem(100);
    user()->addFreeLuckyDrawCnt();
    PublicPopWin::showLuckyDraw();
    BaseUI* win = shown("PopTurntable");
    settle();
    tap(win, "again_btn");
    tap(win, "free_btn");
    EXPECT_EQ(user()->getGem(), 100);
    EXPECT_EQ(user()->getFreeLuckyDrawCnt(), 1);
    // An id of 0 means no prize. Both taps must stop there, before gems or the free draw are
    // taken, and open no further window.
    EXPECT_EQ(LuckyDrawPopWin::getLuckyId(), 0);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

TEST_F(DailyWindowsTest, HostWeightsReplaceTheTableSlotBySlotWhenTheyAreWholeNumbers) {
    // Copies the numbers first, because opening the window writes the host's weights into these
    // same rows.
    std::vector<int> table;
    for (const Sys::LuckyDraw* row : Sys::getInstance()->getLuckyDrawList())
        table.push_back(row->probability);
    ASSERT_EQ(table.size(), 8u);
    // Nine entries for eight slots: "x" and "-2" leave their slots at the table's value, and the
    // ninth has no slot and is ignored.
    HostSettings::setZpProbability({"5", "x", "-2", "7", "1", "1", "1", "1", "9"});
    PublicPopWin::showLuckyDraw();
    const auto& rows = Sys::getInstance()->getLuckyDrawList();
    const int expected[] = {5, table[1], table[2], 7, 1, 1, 1, 1};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->probability, expected[i]) << i;
}

// ---- points exchange --------------------------------------------------------------------------

TEST_F(DailyWindowsTest, ExchangeItemsAreTouchableByPointsAndTradePointsForTheItem) {
    const Sys::IntegralExchange* first = Sys::getInstance()->getIntegralExchangeList().at(0);
    PublicPopWin::showIntegralExchange();
    BaseUI* win = shown("ActPopExchange");
    ASSERT_NE(win, nullptr);
    settle();
    engine::Node* item =
        win->getNodeByName("ScrollView")->getChildByName("awardNode" + std::to_string(first->id));
    ASSERT_NE(item, nullptr);
    auto* button = dynamic_cast<engine::ui::Widget*>(BaseUI::seekNodeByName(item, "btn_exchange"));
    ASSERT_NE(button, nullptr);
    // Without points the button neither takes touches nor looks active.
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_FALSE(button->isBright());
    EXPECT_EQ(giftwin::textOf(BaseUI::seekNodeByName(item, "fntTxt_jiFeng")),
              std::to_string(first->costValue));

    // Three points above the price leave a remainder that is easy to tell apart. The open window
    // must follow the change by itself, before any frame runs.
    user()->addIntegral(first->costValue + 3);
    EXPECT_EQ(textIn(win, "BitmapFontLabel"), std::to_string(first->costValue + 3));
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isBright());
    touch(centreOf(button));
    EXPECT_EQ(user()->getIntegral(), 3);
    EXPECT_EQ(textIn(win, "BitmapFontLabel"), "3");
    // The 3 points left don't cover the price, so the trade locks its own button again.
    EXPECT_FALSE(button->isTouchEnabled());
    engine::Node* hint = win->getLayoutRoot()->getChildByName("awardHint");
    ASSERT_NE(hint, nullptr);
    auto* label = dynamic_cast<engine::Label*>(hint->getChildByName("hintText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(),
              BaseUI::GBKToUTF8("awardHint") +
                  BaseUI::GBKToUTF8("awardType_" + std::to_string(first->awardType)) +
                  BaseUI::GBKToUTF8("*") + std::to_string(first->awardValue));
    // The hint is short-lived and removes itself from the layout; the label pointer must not be
    // used after this.
    frames(70);
    EXPECT_EQ(win->getLayoutRoot()->getChildByName("awardHint"), nullptr);
}

}  // namespace
