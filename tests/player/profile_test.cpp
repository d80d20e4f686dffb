// The profile's currencies, counters, heroes, awards and timers, with the events they raise.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "common/JniUtil.h"
#include "game/Scene.h"
#include "player/ProfileFixture.h"

namespace {

using namespace profiletest;

// Adds a recorder for the statistics the profile reports, one "type a b value" string per call.
// Spending two items of kind 12, for example, gives "7 12 0 2".
class ProfileDataTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        JniUtil::setStatHandler([this](int type, int a, int b, int value) {
            stats_.push_back(std::to_string(type) + " " + std::to_string(a) + " " +
                             std::to_string(b) + " " + std::to_string(value));
        });
    }
    void TearDown() override {
        // The handler is global and captures this, so it is cleared before the fixture goes away.
        JniUtil::setStatHandler(nullptr);
        ProfileTest::TearDown();
    }
    std::vector<std::string> stats_;
};

// One row of the currency test. The std::function fields hold member function pointers and take
// the profile as first argument, so a single loop can drive all currencies.
struct Currency {
    const char* name;
    const char* event;
    std::function<void(UserData*, int)> add;
    std::function<bool(UserData*, int)> sub;
    std::function<int(UserData*)> get;
    const char* stat;  // what a spend of 7 reports, or null
};

TEST_F(ProfileDataTest, EveryCurrencyRefusesAnOverdraftAndRaisesItsEvent) {
    const Currency currencies[] = {
        {"gold", "UDC_GOLD", &UserData::addGold, &UserData::subGold, &UserData::getGold, "1 0 0 7"},
        {"gem", "UDC_GEM", &UserData::addGem, &UserData::subGem, &UserData::getGem, "2 0 0 7"},
        {"ep", "UDC_EP", &UserData::addEP, &UserData::subEP, &UserData::getEP, "3 0 0 7"},
        {"lollipop", "UDC_LOLLIPOP", &UserData::addLollipop, &UserData::subLollipop, &UserData::getLollipop, nullptr},
        {"integral", "UDC_INTEGRAL", &UserData::addIntegral, &UserData::subIntegral, &UserData::getIntegral, nullptr},
        {"medal", "UDC_MEDAL", &UserData::addMedal, &UserData::subMedal, &UserData::getMedal, nullptr},
    };
    for (const Currency& c : currencies) {
        SCOPED_TRACE(c.name);
        UserData* p = profile();
        events_.clear();
        stats_.clear();
        // Only the row's own event is recorded, so the ADD_INTEGRAL that addIntegral also raises
        // does not disturb the exact comparison below.
        listen({c.event});
        c.add(p, 7);
        EXPECT_TRUE(c.sub(p, 7));  // exactly the balance
        EXPECT_EQ(c.get(p), 0);
        // A refused spend has to leave the balance at 0 and stay silent. The comparisons with the
        // full event and statistics lists below would show an extra entry.
        EXPECT_FALSE(c.sub(p, 1));
        EXPECT_EQ(c.get(p), 0);
        // Gold announces a spend as a negative amount, the other currencies as a positive one:
        // spending 7 gives "UDC_GOLD -7" but "UDC_GEM 7".
        const std::string spent = std::string(c.event) + (std::string(c.event) == "UDC_GOLD" ? " -7" : " 7");
        EXPECT_EQ(events_, (std::vector<std::string>{std::string(c.event) + " 7", spent}));
        EXPECT_EQ(stats_, c.stat ? std::vector<std::string>{c.stat} : std::vector<std::string>{});
        // A new runtime drops the listener of this round. The profile itself carries over, which
        // is harmless to the next row because each one uses a different balance.
        engine::Runtime::destroyInstance();
        engine::Runtime::getInstance();
    }
}

TEST_F(ProfileDataTest, IntegralGainAlsoAnnouncesTheAddition) {
    listen({"UDC_INTEGRAL", "ADD_INTEGRAL"});
    profile()->addIntegral(4);
    // The order matters as well: the balance event comes before the announcement.
    EXPECT_EQ(events_, (std::vector<std::string>{"UDC_INTEGRAL 4", "ADD_INTEGRAL 4"}));
}

TEST_F(ProfileDataTest, GainsSaturateInsteadOfOverflowing) {
    UserData* p = profile();
    p->addGold(INT_MAX);
    p->addGold(10);
    EXPECT_EQ(p->getGold(), INT_MAX);
    // A gain that fits only in part is cut, not refused: one below the maximum plus 5 ends at
    // INT_MAX.
    p->addGem(INT_MAX - 1);
    p->addGem(5);
    EXPECT_EQ(p->getGem(), INT_MAX);
}

TEST_F(ProfileDataTest, ItemsAndSkillCharges) {
    UserData* p = profile();
    listen({"SkillCnt"});
    // A kind that was never added reads as 0.
    EXPECT_EQ(p->getExpBookByType(12), 0);
    p->addExpBookByType(12, 2);
    // Asking for 3 of 2 takes nothing, so the full 2 can still be spent on the next line and only
    // that spend is reported.
    EXPECT_FALSE(p->subExpBookByType(12, 3));
    EXPECT_TRUE(p->subExpBookByType(12, 2));
    EXPECT_EQ(stats_, (std::vector<std::string>{"7 12 0 2"}));
    p->addEnergyPackByType(15, 1);
    EXPECT_FALSE(p->subEnergyPackByType(15, 2));
    EXPECT_TRUE(p->subEnergyPackByType(15, 1));
    // Energy packs report no statistics when spent: the single entry is still the one from the
    // books.
    EXPECT_EQ(stats_.size(), 1u);

    p->addSkillCntByType(1, 2);
    p->addSkillCntByType(1, 2);
    // Charges are capped by type: 2 + 2 stops at 3 for type 1, while type 3 below takes the full 5
    // + 5 = 10.
    EXPECT_EQ(p->getSkillCntByType(1), 3);
    p->addSkillCntByType(3, 5);
    p->addSkillCntByType(3, 5);
    EXPECT_EQ(p->getSkillCntByType(3), 10);
    EXPECT_FALSE(p->subSkillCntByType(1, 4));
    EXPECT_TRUE(p->subSkillCntByType(1, 1));
    EXPECT_EQ(p->getSkillCntByType(1), 2);
    p->clearSkillCntByType(3);
    EXPECT_EQ(p->getSkillCntByType(3), 0);
    // The payload is the skill type, not the count. An add that hits the cap still raises the
    // event, whereas the refused spend and clearing raise nothing, which leaves four adds and one
    // spend.
    EXPECT_EQ(events_, (std::vector<std::string>{"SkillCnt 1", "SkillCnt 1", "SkillCnt 3", "SkillCnt 3", "SkillCnt 1"}));

    EXPECT_FALSE(p->subUserProp(0));
    p->addUserProp(4);
    EXPECT_EQ(p->getUserPropCnt(4), 1);
    EXPECT_TRUE(p->subUserProp(4));
    p->addUserProp(5);  // outside the five counters
    p->addUserProp(-1);
    EXPECT_EQ(p->getUserPropCnt(5), 0);
}

TEST_F(ProfileDataTest, TutorialProgressSteps) {
    // From 1023, kind 0 jumps to 1030, kind 1 to 2010, and kind 2 moves on by one to 1024.
    const struct {
        int kind;
        int expected;
    } cases[] = {{0, 1030}, {1, 2010}, {2, 1024}};
    for (const auto& c : cases) {
        UserData* p = profile();
        events_.clear();
        listen({"newbieGuideCnt"});
        p->setNewbieGuideCnt(1023);
        p->addNewbieGuideCnt(c.kind);
        EXPECT_EQ(p->getNewbieGuideCnt(), c.expected) << c.kind;
        // Only the last event is compared, so one raised by setting the start value does not
        // matter.
        EXPECT_EQ(events_.back(), "newbieGuideCnt " + std::to_string(c.expected));
        // All rounds listen to the same event, so without a new runtime the recorders would pile
        // up.
        engine::Runtime::destroyInstance();
        engine::Runtime::getInstance();
    }
}

TEST_F(ProfileDataTest, DailyCountersAndClaims) {
    UserData* p = profile();
    listen({"luckyDrawCnt", "FreeLuckyDrawCnt", "SignInCnt", "OnlineAwardId", "AreaAwardId", "firstOpenGifts"});
    p->addLuckyDrawCnt();
    p->addFreeLuckyDrawCnt();
    p->subFreeLuckyDrawCnt();
    p->setFreeLuckyDrawCnt(4);
    p->addSignInCnt();
    p->addOnlineAwardId(3);
    p->addOnlineAwardId(3);
    p->addAreaAwardId(8);
    EXPECT_TRUE(p->isFirstOpenGift(14));
    p->addFirstOpenGifts(14);
    p->addFirstOpenGifts(14);
    EXPECT_FALSE(p->isFirstOpenGift(14));
    // Setting the free draws to 4 directly raises nothing. Claiming online award 3 twice raises
    // its event twice, but a repeated first-open gift raises it only once.
    EXPECT_EQ(events_, (std::vector<std::string>{"luckyDrawCnt 1", "FreeLuckyDrawCnt 1", "FreeLuckyDrawCnt 0",
                                                 "SignInCnt 1", "OnlineAwardId 3", "OnlineAwardId 3",
                                                 "AreaAwardId 8", "firstOpenGifts"}));
    EXPECT_TRUE(p->isGetOnlineAward(3));
    // Clearing the online awards leaves the free draw count at 4.
    p->clearOnlineAwardIds();
    EXPECT_FALSE(p->isGetOnlineAward(3));
    EXPECT_EQ(p->getFreeLuckyDrawCnt(), 4);
    p->setJoyGiftTime(8);
    // The setter multiplies by 60: 8 is stored as 480.
    EXPECT_EQ(p->getJoyGiftTime(), 480);
    EXPECT_FALSE(p->isGetTimeLimitPassAward(2));
    // Despite its name this call records the claim; isGetTimeLimitPassAward() is the query.
    p->getTimeLimitPassAward(2);
    EXPECT_TRUE(p->isGetTimeLimitPassAward(2));
    p->setWpSelectIndex(9, 2);  // not a badge hero: ignored
    // 1 is also what a hero without a stored choice reads as.
    EXPECT_EQ(p->getWpSelectIndex(9), 1);
}

TEST_F(ProfileDataTest, PlayClockCountsTimersDownAndRestartsEachDay) {
    UserData* p = profile();
    p->setLuckyDrawTime(0);
    p->setJoyGiftTime(0);
    // One second left on the free draw, no free draws: two ticks later there is one.
    ValueMap root = p->toValueMap();
    // The old profile is destroyed before the edited file is written, so that nothing it saves on
    // the way out replaces the edit.
    UserData::destroyInstance();
    root["luckyDrawTime"] = 1;
    root["joyGiftTime"] = 2;
    root["onlineDay"] = 19990101;
    root["onlineTime"] = 500;
    writeFile(mainFile(), engine::plist::serialize(Value(root)));
    p = profile();
    // Each call is one tick of a second. Over two ticks the draw timer goes from 1 to 0 to -1 and
    // the gift timer from 2 to 1 to 0.
    p->setOnlineTime();
    p->setOnlineTime();
    EXPECT_EQ(p->getFreeLuckyDrawCnt(), 1);
    EXPECT_EQ(p->getLuckyDrawTime(), -1);
    EXPECT_EQ(p->getJoyGiftTime(), 0);
    // The stored day was long ago: the first tick restarted today's count.
    EXPECT_EQ(p->getTotalOnlieTime(), 1);
    // The stored day has to move on too, or each later tick would restart the count again.
    EXPECT_NE(p->getOnlineDay(), 19990101);
    p->setOnlineTime();
    EXPECT_EQ(p->getTotalOnlieTime(), 2);
    // A draw timer that has run out grants its free draw once; the third tick adds no other.
    EXPECT_EQ(p->getFreeLuckyDrawCnt(), 1);
}

TEST_F(ProfileDataTest, HeroesSelectionAndTrial) {
    UserData* p = profile();
    listen({"UDC_ADDHERO", "UDC_HERO", "UDC_TRIAL_HERO"});
    UserData::HeroData* h2 = p->addHero(2, 3, 10, 0, 0);
    ASSERT_NE(h2, nullptr);
    // Adding an owned hero returns the existing record and ignores the new values, so the level
    // stays 3 and does not become 9.
    EXPECT_EQ(p->addHero(2, 9, 9, 9, 9), h2);
    EXPECT_EQ(h2->level, 3);
    // Hero 99 has no row in the hero table, so no record is made.
    EXPECT_EQ(p->addHero(99, 1, 0, 0, 0), nullptr);
    // Records keep their address while more heroes are added.
    p->setHero(2);
    for (int id : {1, 3, 4, 5}) p->addHero(id, 1, 0, 0, 0);
    EXPECT_EQ(p->getCurHero(), h2);
    EXPECT_EQ(p->getNowHeroOldLv(), 3);
    // Selecting a hero that is not owned is ignored, and hero 2 stays current.
    p->setHero(42);
    EXPECT_EQ(p->getHeroId(), 2);

    // Starts over with an empty profile. The files are removed after the instance is destroyed,
    // and the backup goes too, so that the heroes added above cannot be read back. The listeners
    // stay, as the runtime is the same.
    UserData::destroyInstance();
    std::filesystem::remove(mainFile());
    std::filesystem::remove(mainFile() + ".bak");
    p = profile();
    events_.clear();
    p->addHero(1, 4, 0, 0, 0);
    // Hero 3 is not owned in this new profile, so it gets a temporary record at level 1, and
    // getHeroId() reports it as the current hero.
    p->setTrialHero(3);
    ASSERT_NE(p->getTrialHero(), nullptr);
    EXPECT_EQ(p->getHeroId(), 3);
    EXPECT_EQ(p->getTrialHero()->level, 1);
    EXPECT_EQ(p->getTrialHero()->secondWeapon, 1);
    p->setTrialHero(1);  // owned: simply selected
    EXPECT_EQ(p->getTrialHero(), nullptr);
    EXPECT_EQ(p->getHeroId(), 1);
    // Hero 77 is not in the tables: there is no trial and no event.
    p->setTrialHero(77);
    EXPECT_EQ(p->getTrialHero(), nullptr);
    // A trial raises its own event and not UDC_ADDHERO. Picking an owned hero through
    // setTrialHero() counts as a normal selection.
    EXPECT_EQ(events_, (std::vector<std::string>{"UDC_ADDHERO 1", "UDC_TRIAL_HERO 3", "UDC_HERO 1"}));
    p->addAlreadyTrialHeroId(3);
    EXPECT_TRUE(p->isAlreadyTrial(3));
}

TEST_F(ProfileDataTest, MapDataIsCreatedOnDemand) {
    UserData* p = profile();
    // Asking for difficulty 1 in an empty profile creates 0 as well, so that the index in the list
    // equals the difficulty.
    UserData::MapData& hard = p->getMapDataByDifficulty(1);
    EXPECT_EQ(hard.difficulty, 1);
    ASSERT_EQ(p->getMapData().size(), 2u);
    EXPECT_EQ(p->getMapData()[0].difficulty, 0);
    EXPECT_EQ(hard.getMapStar(5), 0);
    p->getMapDataByDifficulty(1).setMapStar(5, 2);
    p->getMapDataByDifficulty(1).setMapStar(5, 1);
    // The last value written wins, even when it is lower: 2 followed by 1 reads as 1.
    EXPECT_EQ(p->getMapDataByDifficulty(1).getMapStar(5), 1);
}

TEST_F(ProfileDataTest, AwardsByKind) {
    // Type 3 gives experience to the current hero: 150 at level 1 pays the 100 needed and leaves
    // 50 at level 2. Books and energy packs are stored under the award type itself, while type 21
    // adds charges of skill type 3. For types 23 to 27 the piece ids are 2, 1, 3, 4 and 5, so they
    // cannot be worked out from the type by a fixed offset.
    const struct {
        int type, value;
        std::function<bool(UserData*)> granted;
    } cases[] = {
        {1, 30, [](UserData* p) { return p->getGold() == 30; }},
        {2, 4, [](UserData* p) { return p->getGem() == 4; }},
        {3, 150, [](UserData* p) { return p->getHeroById(1)->level == 2 && p->getHeroById(1)->exp == 50; }},
        {4, 6, [](UserData* p) { return p->getEP() == 6; }},
        {5, 2, [](UserData* p) { return p->getHeroById(2) && p->getHeroById(2)->level == 1; }},
        {12, 2, [](UserData* p) { return p->getExpBookByType(12) == 2; }},
        {14, 1, [](UserData* p) { return p->getExpBookByType(14) == 1; }},
        {15, 3, [](UserData* p) { return p->getEnergyPackByType(15) == 3; }},
        {17, 1, [](UserData* p) { return p->getEnergyPackByType(17) == 1; }},
        {21, 5, [](UserData* p) { return p->getSkillCntByType(3) == 5; }},
        {23, 3, [](UserData* p) { return p->getArmorialPieceCntById(2) == 3; }},
        {24, 3, [](UserData* p) { return p->getArmorialPieceCntById(1) == 3; }},
        {25, 3, [](UserData* p) { return p->getArmorialPieceCntById(3) == 3; }},
        {26, 3, [](UserData* p) { return p->getArmorialPieceCntById(4) == 3; }},
        {27, 3, [](UserData* p) { return p->getArmorialPieceCntById(5) == 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case gets an empty profile, because the checks compare exact amounts and a saved
        // hero or balance would shift them.
        UserData::destroyInstance();
        std::filesystem::remove(mainFile());
        std::filesystem::remove(mainFile() + ".bak");
        UserData* p = profile();
        // The experience award needs a selected hero. Hero 1 is used so that award 5, which grants
        // hero 2, still has something to add.
        p->addHero(1, 1, 0, 0, 0);
        p->setHero(1);
        p->recvAward(c.type, c.value);
        EXPECT_TRUE(c.granted(p));
    }
}

TEST_F(ProfileDataTest, AwardsThatNeedAHeroOrABattleOnlyLogWithoutThem) {
    UserData* p = profile();
    listen({"BUY_REVIVE", "HERO_EXP"});
    // Type 3 has no current hero to receive it and type 22 no running battle. Each leaves one log
    // line and raises no event.
    p->recvAward(3, 100);
    p->recvAward(22, 1);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(countLog("no hero"), 1);
    EXPECT_EQ(countLog("no battle"), 1);

    // Battle bonuses belong to the battle session: the profile does not change.
    const ValueMap before = p->toValueMap();
    for (int type : {6, 7, 8, 9, 10, 11, 18, 19, 20, 99}) p->recvAward(type, 3);
    EXPECT_EQ(p->toValueMap(), before);

    p->addHero(2, 1, 0, 0, 0);
    // Listening starts after hero 2 was added, so that its own UDC_ADDHERO is not recorded.
    listen({"UDC_ADDHERO"});
    p->recvAward(5, 2);  // already owned: nothing changes, nothing is raised
    EXPECT_TRUE(events_.empty());
}

}  // namespace
