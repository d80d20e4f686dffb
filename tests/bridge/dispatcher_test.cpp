// The channel drained on the game thread: offer grants, every message the host sends, and the
// once-a-second online tick.

#include "bridge/BridgeFixture.h"
#include "bridge/HostEntry.h"
#include "bridge/OfferGrant.h"
#include "engine/event/TypedEvent.h"

namespace bridgetest {
namespace {

// One grant call and its expected outcome. The gold and gem fields are compared as changes from
// the starting balances, so the profile's initial amounts don't matter.
struct GrantCase {
    const char* name;
    int shopType, shopId, count;
    int gold, gem;  // the balances after the dispatcher call
    bool announced;
};

class OfferGrantTest : public BridgeTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(OfferGrantTest, ContentArrivesOnTheNextDispatcherCallThenTheGrantIsAnnounced) {
    const GrantCase& c = GetParam();
    const int gold0 = user()->getGold(), gem0 = user()->getGem();
    // The listener notes the balance changes at the moment of the announcement, which shows that
    // the content had already arrived by then and not merely by the end of the call.
    engine::listen(*runtime_->getEventHub(), OFFER_GRANTED, [&] {
        events_.push_back("granted gold " + std::to_string(user()->getGold() - gold0) + " gem " +
                          std::to_string(user()->getGem() - gem0));
    });
    OfferGrant(c.shopType, c.shopId, c.count, 0);
    EXPECT_EQ(user()->getGold(), gold0) << "nothing is granted before the dispatcher runs";
    EXPECT_EQ(user()->getGem(), gem0);
    loop();
    EXPECT_EQ(user()->getGold() - gold0, c.gold);
    EXPECT_EQ(user()->getGem() - gem0, c.gem);
    std::vector<std::string> expected;
    if (c.announced)
        expected.push_back("granted gold " + std::to_string(c.gold) + " gem " + std::to_string(c.gem));
    // Comparing the whole list also catches a second announcement, or one raised for a case that
    // should stay silent.
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(Channel::pendingForTesting(), 0u);
}

// With shop type 9 the id selects the currency and the count is the amount: id 2 with 500 gives
// 500 gems, id 1 with 77 gives 77 gold, and id 7 gives nothing but is still announced. A zero type
// or id is the only thing here that suppresses the announcement; a missing pack or an unknown type
// does not.
INSTANTIATE_TEST_SUITE_P(
    Offers, OfferGrantTest,
    ::testing::Values(GrantCase{"gems500", 9, 2, 500, 0, 500, true},
                      GrantCase{"gold77", 9, 1, 77, 77, 0, true},
                      GrantCase{"unknownCurrency", 9, 7, 500, 0, 0, true},
                      GrantCase{"noShopType", 0, 5, 1, 0, 0, false},
                      GrantCase{"noShopId", 9, 0, 1, 0, 0, false},
                      GrantCase{"goldPack", 2, 1, 1, 1200, 0, true},
                      GrantCase{"gemPack", 2, 2, 1, 0, 66, true},
                      GrantCase{"missingPack", 2, 9, 1, 0, 0, true},
                      GrantCase{"giftBag6", 1, 6, 1, 0, 99, true},
                      GrantCase{"ignoredType5", 5, 3, 1, 0, 0, true},
                      GrantCase{"droppedType8", 8, 3, 1, 0, 0, true},
                      GrantCase{"unknownType", 7, 3, 1, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both fixture rows of bag type 5 must be applied, 300 gold from one and 40 gems from the other,
// so stopping at the first match would fail here.
TEST_F(BridgeTest, GiftBagFiveGrantsEveryItemAndMarksTheNewSoldier) {
    const int gold0 = user()->getGold(), gem0 = user()->getGem();
    // Cleared first so that the 1 read later can only come from the grant.
    user()->setIsGetNewSoldier(0);
    OfferGrant(1, 5, 1, 0);
    loop();
    EXPECT_EQ(user()->getIsGetNewSoldier(), 1);
    EXPECT_EQ(user()->getGold() - gold0, 300);
    EXPECT_EQ(user()->getGem() - gem0, 40);
}

TEST_F(BridgeTest, StorePackPlaysTheBuySound) {
    OfferGrant(2, 1, 1, 0);
    loop();
    // The sound is observed through the manager's map, keyed by path; the fixture copied the
    // matching audio file into the test folder.
    EXPECT_EQ(SoundMgr::sounds.count(SoundMgr::pathFor("buy_success")), 1u);
}

// The pack adds 20 levels: the owned hero goes from 3 to 23. Hero 1 exists in the table but is not
// owned, and the pack must not create it.
TEST_F(BridgeTest, HeroLevelPackRaisesAnOwnedHeroOnly) {
    UserData::HeroData* hero = user()->addHero(2, 3, 0, 0, 0);
    ASSERT_NE(hero, nullptr);
    OfferGrant(4, 2, 1, 0);
    loop();
    EXPECT_EQ(hero->level, 23);
    OfferGrant(4, 1, 1, 0);  // not owned
    loop();
    EXPECT_EQ(user()->getHeroById(1), nullptr);
}

TEST_F(BridgeTest, RevivePackAddsOneChargeOfSkillKindThree) {
    const int before = user()->getSkillCntByType(3);
    OfferGrant(3, 1, 1, 0);
    loop();
    EXPECT_EQ(user()->getSkillCntByType(3), before + 1);
}

// The save count is read inside the listener, so it shows the order of the two steps. Starting
// from -1 makes a missing announcement fail too, and the expected value allows exactly one save
// before it.
TEST_F(BridgeTest, AGrantIsWrittenToTheSaveFileBeforeItIsAnnounced) {
    int savesAtAnnouncement = -1;
    engine::listen(*runtime_->getEventHub(), OFFER_GRANTED,
                   [&] { savesAtAnnouncement = user()->getSaveCount(); });
    const int saves0 = user()->getSaveCount();
    OfferGrant(9, 2, 5, 0);
    loop();
    EXPECT_EQ(savesAtAnnouncement, saves0 + 1);
}

TEST_F(BridgeTest, TenEmptyCallsTickTheOnlineTimeOnceOnTheTenth) {
    user()->setJoyGiftTime(1);  // 60 seconds, counted down by the tick
    const int joy0 = user()->getJoyGiftTime();
    // ASSERT stops at the first early tick and names the call that caused it.
    for (int i = 1; i <= 9; ++i) {
        loop();
        ASSERT_EQ(user()->getJoyGiftTime(), joy0) << "call " << i;
    }
    loop();
    EXPECT_EQ(user()->getJoyGiftTime(), joy0 - 1);
    // The counter is back at zero after the tick, so the next ten calls form a new round.
    EXPECT_EQ(ChannelMsgDispatcher::getInstance()->getTickCount(), 0);
}

// Thirty frames of 0.1 seconds give thirty dispatcher calls and so three ticks. Another thirty
// frames after stopAnimation must leave the count where it was.
TEST_F(BridgeTest, ScheduledEveryTenthOfASecondTheTickCountsRunningTimeOnly) {
    user()->setJoyGiftTime(1);
    const int joy0 = user()->getJoyGiftTime();
    ChannelMsgDispatcher* dispatcher = ChannelMsgDispatcher::getInstance();
    runtime_->getScheduler()->schedule([dispatcher](float dt) { dispatcher->loop(dt); }, dispatcher,
                                       "loop", 0.1f, engine::Scheduler::kRepeatForever, 0.0f, false);
    // The step equals the scheduled interval, so each frame makes one dispatcher call.
    runner_->setStep(0.1);
    runner_->runFrames(30);
    EXPECT_EQ(user()->getJoyGiftTime(), joy0 - 3);
    runtime_->stopAnimation();
    runner_->runFrames(30);
    EXPECT_EQ(user()->getJoyGiftTime(), joy0 - 3) << "no ticks while the frame loop is stopped";
    // The scheduled lambda holds a plain pointer to the dispatcher, and TearDown destroys the
    // dispatcher before the runtime, so the entry is removed first.
    runtime_->getScheduler()->unschedule("loop", dispatcher);
}

// The middle message is of a different type and carries a number, so the order is checked across
// message types, not just within one.
TEST_F(BridgeTest, MessagesSentBeforeOneCallAreHandledInThatCallInOrder) {
    listen({"first", "LotteryResult", "third"});
    Channel::send(DISPATCH_EVENT, 0, "first");
    Channel::send(LOTTERY_RESULT, 42);
    Channel::send(DISPATCH_EVENT, 0, "third");
    loop();
    EXPECT_EQ(events_, (std::vector<std::string>{"first", "LotteryResult 42", "third"}));
}

TEST_F(BridgeTest, TheGameThreadNeverWaitsForTheChannelLock) {
    Channel::send(DISPATCH_EVENT, 0, "late");
    listen({"late"});
    {
        std::lock_guard<std::mutex> held(Channel::lock);
        // With the lock taken, recv gives up and returns null instead of waiting; a blocking wait
        // would hang here, as the same thread holds the lock.
        EXPECT_EQ(Channel::recv(), nullptr);
        loop();  // returns at once; the message waits
    }
    EXPECT_TRUE(events_.empty());
    // The lock was released at the end of the block above, so this call finds the message still
    // queued and delivers it.
    loop();
    EXPECT_EQ(events_, std::vector<std::string>{"late"});
}

// One host call and the records it should leave, in the format listen writes. The call is a plain
// function pointer, which is why each host entry below has a small wrapper with fixed arguments.
struct HostCase {
    const char* name;
    void (*call)();
    std::vector<std::string> events;
};

void zpText() { HostEntry::setZPActiveProbability("10,20,30"); }
void zdText() { HostEntry::setZDActiveProbability("1,2"); }
void sjText() { HostEntry::setSJActiveProbability("7"); }
void emptyZp() { HostEntry::setZPActiveProbability(""); }
void lottery() { HostEntry::setLotteryResult(3); }
void awardStatus() { HostEntry::setZPActiveGetAwardStatus(4); }
void exchange() { HostEntry::setZPActiveExChange(5); }
void netError() { HostEntry::networkError(); }
void feedback() { HostEntry::setFeedbackStatus(1); }
void kefu() { HostEntry::showKefu(2); }
void rank() { HostEntry::setDJRank(8); }
void enabledRank() { HostEntry::setEabledPropRank(9); }
void activeDate() { HostEntry::setActiveDate(20260101, 20260131); }
// Six messages with types the dispatcher has no event for; they must still be taken off the
// channel, as the pending count shows.
void unknownTypes() {
    for (int type : {10, 13, 15, 20, 24, 99}) Channel::send(type, 1, "x", 2);
}

class HostMessageTest : public BridgeTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostMessageTest, ReachesTheGameThreadAsTheMatchingEvent) {
    // Every case listens to all nine events, so a message that raises the wrong one shows up as
    // well as one that raises none.
    listen({"ZPStatusResult", "ZDStatusResult", "SJStatusResult", "LotteryResult", "ZPSaveAward",
            "ZPSaveUserInfo", "netWorkError", "FeedbackStatus", "IsShowkefu"});
    GetParam().call();
    EXPECT_TRUE(events_.empty()) << "nothing happens on the sending thread";
    loop();
    EXPECT_EQ(events_, GetParam().events);
    EXPECT_EQ(Channel::pendingForTesting(), 0u);
}

// Number events carry their argument, as in LotteryResult 3, while the probability texts raise a
// bare name. The rank and date cases expect no event because their values are only stored, which
// the next test reads back.
INSTANTIATE_TEST_SUITE_P(Host, HostMessageTest,
                         ::testing::Values(HostCase{"zp", zpText, {"ZPStatusResult"}},
                                           HostCase{"zd", zdText, {"ZDStatusResult"}},
                                           HostCase{"sj", sjText, {"SJStatusResult"}},
                                           HostCase{"emptyText", emptyZp, {}},
                                           HostCase{"lottery", lottery, {"LotteryResult 3"}},
                                           HostCase{"awardStatus", awardStatus, {"ZPSaveAward 4"}},
                                           HostCase{"exchange", exchange, {"ZPSaveUserInfo 5"}},
                                           HostCase{"networkError", netError, {"netWorkError"}},
                                           HostCase{"feedback", feedback, {"FeedbackStatus 1"}},
                                           HostCase{"kefu", kefu, {"IsShowkefu 2"}},
                                           HostCase{"rank", rank, {}},
                                           HostCase{"enabledRank", enabledRank, {}},
                                           HostCase{"activeDate", activeDate, {}},
                                           HostCase{"unknownTypes", unknownTypes, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The values end up in two places: some in the static HostSettings, the rest in the dispatcher.
// Comma-separated text is split into a list of strings, and the number given to showKefu is read
// back through getShowFeedback.
TEST_F(BridgeTest, HostValuesLandWhereTheGameReadsThem) {
    HostEntry::setZPActiveProbability("10,20,30");
    HostEntry::setZDActiveProbability("1,2");
    HostEntry::setSJActiveProbability("7");
    HostEntry::showKefu(2);
    HostEntry::setActiveDate(20260101, 20260131);
    HostEntry::setDJRank(8);
    HostEntry::setEabledPropRank(9);
    loop();
    ChannelMsgDispatcher* d = ChannelMsgDispatcher::getInstance();
    EXPECT_EQ(HostSettings::getZpProbability(), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(d->getZdProbability(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(d->getSjProbability(), std::vector<std::string>{"7"});
    EXPECT_EQ(HostSettings::getShowFeedback(), 2);
    EXPECT_EQ(d->getActivityDateStart(), 20260101);
    EXPECT_EQ(d->getActivityDateEnd(), 20260131);
    EXPECT_EQ(d->getPropRank(), 8);
    EXPECT_EQ(d->getEnabledPropRank(), 9);
}

// There is no loop call here, since these setters take effect at once without going through the
// channel. The second mailbox call leaves the first address in place.
TEST_F(BridgeTest, DirectHostSettingsIgnoreAnEmptyMailbox) {
    HostEntry::setShowAtivity(1);
    HostEntry::setShowTurntable(3);
    HostEntry::setMailbox("help@example.invalid");
    HostEntry::setMailbox("");
    EXPECT_EQ(HostSettings::getShowAtivity(), 1);
    EXPECT_EQ(HostSettings::getShowTurntable(), 3);
    EXPECT_EQ(HostSettings::getMailbox(), "help@example.invalid");
}

TEST_F(BridgeTest, DesktopHostRecordsCallsIntoTheHost) {
    user()->addGold(100);
    ASSERT_TRUE(user()->subGold(30));
    // A refused spend must not be reported to the host, so the list below holds a single Stat
    // entry, for the 30 that was spent.
    EXPECT_FALSE(user()->subGold(100000));
    JniUtil::showDialog();
    JniUtil::clickFeedback("555", "more levels");
    JniUtil::clickQQConsult();
    JniUtil::clickPhoneConsult();
    std::vector<std::string> seen;
    for (const JniUtil::HostCall& c : JniUtil::recordedCalls()) {
        // Each call is flattened into one string of method, JNI signature, numbers and texts, so a
        // single comparison covers arguments, order and unexpected extra calls.
        std::string s = c.method + c.signature;
        for (int v : c.ints) s += " " + std::to_string(v);
        for (const std::string& t : c.texts) s += " " + t;
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Stat(IIII)V 1 0 0 30", "showQuitDialog()V",
                                              "clickFeedback(Ljava/lang/String;Ljava/lang/String;)V 555 more levels",
                                              "clickConsult()V", "clickPhoneConsult()V"}));
}

}  // namespace
}  // namespace bridgetest
