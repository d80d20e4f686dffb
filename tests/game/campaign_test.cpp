// The campaign's road through the levels and its thrifty spending, on small tables: which level
// comes next (normal in map order, then hard as areas open), which one is replayed after a
// loss, and what a player's purse buys between battles, exactly as the screens charge for it.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "autoplay/Campaign.h"
#include "game/BattleFixture.h"

namespace {

using autoplay::CampaignLevel;
using battletest::kHero;

constexpr int kSkill = 501;
constexpr int kArtifactId = 21;

class CampaignTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Area 1: 101 and 102; area 2: 201. The tutorial slot is not a campaign level.
        tables_["sys_maps.xml"] = {
            engine::Value(engine::ValueMap{{"id", 1000}, {"areaId", 0}, {"totalExp", 9000}}),
            engine::Value(engine::ValueMap{{"id", 101}, {"areaId", 1}, {"totalExp", 100}}),
            engine::Value(engine::ValueMap{{"id", 102}, {"areaId", 1}, {"totalExp", 300}}),
            engine::Value(engine::ValueMap{{"id", 201}, {"areaId", 2}, {"totalExp", 200}}),
        };
        addRow("sys_skills.xml", {{"id", kSkill}, {"heroId", kHero}, {"upgradeCostBase", 100},
                                  {"upgradeCostStep", 50}, {"actionId", 0}});
        for (int group = 1; group <= 3; ++group)
            for (int lv = 1; lv <= 2; ++lv)
                addRow("sys_wenzhangs.xml", {{"id", 10 * group + lv}, {"heroId", kHero},
                                             {"group", group}, {"awardType", 7},
                                             {"awardValue", lv}, {"costValue", 10 * lv},
                                             {"lv", lv}});
        tables_["sys_artifacts.xml"][0].asMap()["maxLevel"] = 3;
        tables_["sys_artifacts.xml"][0].asMap()["costBase"] = 40;
        tables_["sys_artifacts.xml"][0].asMap()["costStep"] = 20;
        addRow("sys_areaawards.xml", {{"id", 1}, {"areaId", 1}, {"difficulty", 0}, {"star", 4},
                                      {"awardType", 1}, {"awardValue", 500}});
        startBattle();
    }
    static std::optional<CampaignLevel> next() {
        return autoplay::campaign::nextLevel(*Sys::getInstance(), *UserData::getInstance());
    }
    static void win(int level, int difficulty, int stars = 2) {
        UserData::getInstance()->getMapDataByDifficulty(difficulty).setMapStar(level, stars);
    }
};

TEST_F(CampaignTest, NormalLevelsInMapOrderThenHardOnesAsTheirAreasOpen) {
    using Level = std::optional<CampaignLevel>;
    EXPECT_EQ(next(), (Level{{101, 0}}));
    win(101, 0);
    EXPECT_EQ(next(), (Level{{102, 0}}));
    win(102, 0);
    EXPECT_EQ(next(), (Level{{201, 0}}));
    win(201, 0);
    EXPECT_EQ(next(), (Level{{101, 1}}));
    win(101, 1);
    win(102, 1);
    EXPECT_EQ(next(), (Level{{201, 1}}));
    win(201, 1);
    EXPECT_EQ(next(), std::nullopt) << "everything won";

    // A hard level waits for every normal level of its area.
    UserData::getInstance()->getMapDataByDifficulty(0).mapStar.erase(201);
    UserData::getInstance()->getMapDataByDifficulty(1).mapStar.clear();
    EXPECT_EQ(next(), (Level{{201, 0}}));
}

TEST_F(CampaignTest, TheReplayAfterALossIsTheWonLevelThatPaysMostExperience) {
    const Sys& sys = *Sys::getInstance();
    UserData& user = *UserData::getInstance();
    EXPECT_EQ(autoplay::campaign::bestPayingLevel(sys, user), std::nullopt) << "nothing won yet";
    win(101, 0);
    EXPECT_EQ(autoplay::campaign::bestPayingLevel(sys, user), (CampaignLevel{101, 0}));
    win(201, 0);
    EXPECT_EQ(autoplay::campaign::bestPayingLevel(sys, user), (CampaignLevel{201, 0}));
    win(102, 1);
    EXPECT_EQ(autoplay::campaign::bestPayingLevel(sys, user), (CampaignLevel{102, 1}));
}

TEST_F(CampaignTest, SpendsGoldPiecesAndEpAsTheScreensChargeAndNeverGems) {
    const Sys& sys = *Sys::getInstance();
    UserData& user = *UserData::getInstance();
    user.addHero(kHero, 3, 0, 0, 0);
    user.setHero(kHero);
    user.addGold(400);
    user.addGem(1000);
    user.changeArmoialPieceCntById(kHero, 50);
    user.addArtifactById(kArtifactId);
    user.addEP(70);
    win(101, 0, 3);

    const int bought = autoplay::campaign::spend(sys, user);
    UserData::HeroData& hero = *user.getHeroById(kHero);
    // The star box of 4 stars is not reached with 3.
    EXPECT_FALSE(user.isgetAreaAward(1));
    // Skill 1 → 2 costs 100, 2 → 3 costs 150; a skill never passes the hero's level 3.
    EXPECT_EQ(hero.getSkillLevel(kSkill), 3);
    EXPECT_EQ(user.getGold(), 400 - 100 - 150);
    // Badge levels 1 cost 10 pieces each, levels 2 cost 20: three level-1s, then one level-2.
    EXPECT_EQ(user.getArmorialLv(kHero, 1), 2);
    EXPECT_EQ(user.getArmorialLv(kHero, 2), 1);
    EXPECT_EQ(user.getArmorialLv(kHero, 3), 1);
    EXPECT_EQ(user.getArmorialPieceCntById(kHero), 0);
    // Three groups raised open the second weapon, as the badge screen does.
    EXPECT_TRUE(hero.isOpenSecondWeapon());
    // The artifact: level 1 → 2 costs 40 EP; 2 → 3 (60) is not affordable with 30 left.
    EXPECT_EQ(user.getArtifactLevelById(kArtifactId), 2);
    EXPECT_EQ(user.getEP(), 30);
    EXPECT_EQ(user.getGem(), 1000) << "gems are never spent";
    EXPECT_EQ(bought, 2 + 4 + 1);

    // A reached star box is claimed as its window's get button does; nothing left to buy.
    win(102, 0, 1);
    const int gold = user.getGold();
    EXPECT_EQ(autoplay::campaign::spend(sys, user), 1);
    EXPECT_TRUE(user.isgetAreaAward(1));
    EXPECT_EQ(user.getGold(), gold + 500);
}

}  // namespace
