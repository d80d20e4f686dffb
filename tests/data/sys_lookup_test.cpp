// Look-ups over loaded tables: by id, the special level slots, hero levels by position,
// skill lists, badge nodes with "hero 0 means the current hero", gift bags, awards, props.

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/Sys.h"

namespace {

using namespace datatest;

// Gives the braced field list a definite type, so that a row can be written in place inside
// Value(...).
ValueMap rec(std::initializer_list<std::pair<const std::string, Value>> fields) { return ValueMap(fields); }

// The row with areaId 0 goes to the tutorial slot and those with areaId 99 to the special slot.
// The other rows form the map list in file order, including a second record with id 1001.
TEST(SysMaps, SlotsSpawnsAndLookUpOrder) {
    SysHandle sys = loadTables({
        {"sys_teams.xml",
         {Value(rec({{"id", Value(1)}, {"mapId", Value(1001)}, {"waveId", Value(0)}})),
          Value(rec({{"id", Value(2)}, {"mapId", Value(1000)}})),
          Value(rec({{"id", Value(3)}, {"mapId", Value(1001)}, {"waveId", Value(1)}})),
          Value(rec({{"id", Value(4)}, {"mapId", Value(7)}}))}},
        {"sys_maps.xml",
         {Value(rec({{"id", Value(1001)}, {"areaId", Value(1)}, {"name", Value("Coast")}})),
          Value(rec({{"id", Value(1000)}, {"areaId", Value(0)}})),
          Value(rec({{"id", Value(9001)}, {"areaId", Value(99)}})),
          Value(rec({{"id", Value(1002)}, {"areaId", Value(1)}})),
          Value(rec({{"id", Value(9002)}, {"areaId", Value(99)}})),
          Value(rec({{"id", Value(1001)}, {"areaId", Value(2)}, {"name", Value("later copy")}}))}},
    });
    ASSERT_NE(sys->getTutorialMap(), nullptr);
    EXPECT_EQ(sys->getTutorialMap()->id, 1000);
    ASSERT_NE(sys->getSpecialMap(), nullptr);
    EXPECT_EQ(sys->getSpecialMap()->id, 9002) << "a later special level replaces the earlier";
    // Six rows were read: one went to the tutorial slot and two to the special slot, which leaves
    // 1001, 1002 and the later 1001.
    ASSERT_EQ(sys->getMapList().size(), 3u);
    EXPECT_EQ(sys->getMapList()[0]->id, 1001);
    EXPECT_EQ(sys->getMapList()[1]->id, 1002);

    // A look-up by id also covers the two slots, although their levels are not in the map list.
    EXPECT_EQ(sys->getMapById(1000), sys->getTutorialMap());
    EXPECT_EQ(sys->getMapById(9002), sys->getSpecialMap());
    EXPECT_EQ(sys->getMapById(9001), nullptr) << "the replaced special level is not found";
    // With two records of the same id the earlier one is returned, so the later copy can be
    // reached only through the list.
    EXPECT_EQ(sys->getMapById(1001)->name, "Coast");
    EXPECT_EQ(sys->getMapById(4242), nullptr);

    // Spawn rows are gathered by mapId and keep their file order: rows 1 and 3 belong to level
    // 1001. Row 4 names map 7, which does not exist, and appears in none of the levels checked
    // here.
    const Sys::Map* coast = sys->getMapById(1001);
    ASSERT_EQ(coast->spawns.size(), 2u);
    EXPECT_EQ(coast->spawns[0]->id, 1);
    EXPECT_EQ(coast->spawns[1]->id, 3);
    ASSERT_EQ(sys->getTutorialMap()->spawns.size(), 1u);
    EXPECT_EQ(sys->getTutorialMap()->spawns[0]->id, 2);
    EXPECT_EQ(sys->getMapList()[2]->spawns.size(), 2u) << "the duplicate collects the same rows";
}

// With both slots null, the look-up by id has to step over them. Id 0 must answer null and not
// match an empty slot.
TEST(SysMaps, NoSpecialLevelsLeavesTheSlotsEmpty) {
    SysHandle sys = loadTables({{"sys_maps.xml", {Value(rec({{"id", Value(1001)}, {"areaId", Value(1)}}))}}});
    EXPECT_EQ(sys->getTutorialMap(), nullptr);
    EXPECT_EQ(sys->getSpecialMap(), nullptr);
    EXPECT_EQ(sys->getMapById(1001)->id, 1001);
    EXPECT_EQ(sys->getMapById(0), nullptr);
}

// A level is a position counted from 1, not an id. The last row exists in the table but is never
// returned, so four rows serve levels 1 to 3.
TEST(SysHeroLevels, RowsByPositionNeverTheLast) {
    ValueList rows;
    // The ids run 10, 20, 30, 40 so that they cannot be taken for levels. Level 2 must find the
    // second row, whose upNeedExp is 200.
    for (int k = 1; k <= 4; ++k) rows.push_back(Value(rec({{"id", Value(k * 10)}, {"upNeedExp", Value(100 * k)}})));
    SysHandle sys = loadTables({{"sys_herolevels.xml", rows}});
    // Level 0 and negative levels answer null instead of reaching in front of the first row.
    EXPECT_EQ(sys->getHeroLevelByLevel(0), nullptr);
    EXPECT_EQ(sys->getHeroLevelByLevel(-1), nullptr);
    for (int level = 1; level <= 3; ++level) {
        ASSERT_NE(sys->getHeroLevelByLevel(level), nullptr) << level;
        EXPECT_EQ(sys->getHeroLevelByLevel(level)->upNeedExp, 100 * level);
    }
    // Level 4 would be the last row and level 5 lies past the end. Callers get null for both and
    // cannot tell them apart.
    EXPECT_EQ(sys->getHeroLevelByLevel(4), nullptr);
    EXPECT_EQ(sys->getHeroLevelByLevel(5), nullptr);
}

// The skills of hero 1 stand in the file as 1003, 1001, 1002 and come back sorted by id, so
// callers can rely on the order whatever the file does.
TEST(SysSkills, HeroSkillsAscendMonsterSkillsMatch) {
    SysHandle sys = loadTables({{"sys_skills.xml",
                                 {Value(rec({{"id", Value(1003)}, {"heroId", Value(1)}})),
                                  Value(rec({{"id", Value(1001)}, {"heroId", Value(1)}})),
                                  Value(rec({{"id", Value(2001)}, {"heroId", Value(2)}})),
                                  Value(rec({{"id", Value(1002)}, {"heroId", Value(1)}})),
                                  Value(rec({{"id", Value(5051)}, {"monsterId", Value(105)}})),
                                  Value(rec({{"id", Value(5052)}, {"monsterId", Value(105)}}))}}});
    std::vector<int> ids;
    for (const Sys::Skill* s : sys->getSkillListByHeroId(1)) ids.push_back(s->id);
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003}));
    // A hero without skills gives an empty list, not a failure.
    EXPECT_TRUE(sys->getSkillListByHeroId(9).empty());
    EXPECT_EQ(sys->getSkillListByMonsterId(105).size(), 2u);
    EXPECT_EQ(sys->getSkillById(2001)->heroId, 2);
    EXPECT_EQ(sys->getSkillById(77), nullptr);
}

// Runs through the look-ups by id with one record per table. Where an absent id is tried the
// answer is null, so callers must test the pointer before they use it.
TEST(SysCombat, KeyedLookUpsAnswerNullForMissingIds) {
    SysHandle sys = loadTables({
        {"sys_models.xml", {Value(rec({{"id", Value(11)}, {"width", Value(120)}}))}},
        {"sys_rangedattacks.xml", {Value(rec({{"id", Value(3)}, {"model", Value("missile_hero")}}))}},
        {"sys_monsterais.xml", {Value(rec({{"id", Value(2)}, {"behindTarget", Value(true)}}))}},
        {"sys_storydialogs.xml", {Value(rec({{"id", Value(1)}, {"next", Value(2)}}))}},
        {"sys_castskilleffects.xml", {Value(rec({{"id", Value(1)}, {"modelFocusingX", Value(667)}}))}},
        {"sys_weatherinfos.xml", {Value(rec({{"id", Value(1)}, {"a", Value(2)}}))}},
        {"sys_monsters.xml", {Value(rec({{"id", Value(101)}, {"modelScale", Value(1.2)}}))}},
        {"sys_artifacts.xml", {Value(rec({{"id", Value(1)}, {"atkBuff", Value("1.25")}}))}},
    });
    EXPECT_EQ(sys->getModelById(11)->width, 120);
    EXPECT_EQ(sys->getModelById(12), nullptr);
    EXPECT_EQ(sys->getRangedAttackById(3)->model, "missile_hero");
    EXPECT_EQ(sys->getRangedAttackById(4), nullptr);
    EXPECT_TRUE(sys->getMonsterAIById(2)->behindTarget);
    EXPECT_EQ(sys->getDialogById(1)->next, 2);
    EXPECT_EQ(sys->getDialogById(2), nullptr) << "a missing next line reads as null";
    EXPECT_FLOAT_EQ(sys->getCastEffectById(1)->modelFocusingX, 667.0f);
    EXPECT_EQ(sys->getWeatherInfoById(1)->a, 2);
    // The same conversions apply here: a real fills this float, and the string "1.25" fills the
    // one on the next line.
    EXPECT_FLOAT_EQ(sys->getMonsterById(101)->modelScale, 1.2f);
    EXPECT_FLOAT_EQ(sys->getArtifactById(1)->atkBuff, 1.25f);
    // These three tables were not supplied at all. An empty table answers like a missing id.
    EXPECT_EQ(sys->getBuffById(1), nullptr);
    EXPECT_EQ(sys->getShakeById(1), nullptr);
    EXPECT_EQ(sys->getActionById(1), nullptr);
}

// Builds group 1 with five levels for heroes 1 and 2, and one extra node in group 2 for hero 2.
// Ids and costs are computed from hero and level, so each expected number can be worked out by
// hand.
class SysBadgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ValueList nodes;
        for (int hero : {1, 2}) {
            for (int lv = 1; lv <= 5; ++lv) {
                // The id is 100 * hero + 10 + level and the cost 100 * level + hero. Hero 2 at
                // level 3 therefore has id 213 and cost 302.
                nodes.push_back(Value(rec({{"id", Value(100 * hero + 10 + lv)}, {"heroId", Value(hero)},
                                           {"group", Value(1)}, {"lv", Value(lv)},
                                           {"costValue", Value(100 * lv + hero)}})));
            }
        }
        nodes.push_back(Value(rec({{"id", Value(221)}, {"heroId", Value(2)}, {"group", Value(2)},
                                   {"lv", Value(1)}, {"costValue", Value(50)}})));
        sys_ = loadTables({{"sys_wenzhangs.xml", nodes}});
    }
    // The provider belongs to the class Sys and not to the loaded tables, so it would outlive this
    // test and change what hero 0 means in the next one.
    void TearDown() override { Sys::setCurrentHeroProvider(nullptr); }
    SysHandle sys_;
};

// Mind the order of arguments, which differs between these calls. The maximum level and the group
// list take the group first and then the hero, the cost and the node by hero take the hero first,
// and the look-up by id takes the hero last.
TEST_F(SysBadgeTest, NodesByHeroGroupAndLevel) {
    EXPECT_EQ(sys_->getWarpatternMaxLv(1, 1), 5);
    EXPECT_EQ(sys_->getWarpatternMaxLv(2, 2), 1);
    // A pair of hero and group without nodes has the maximum level 0.
    EXPECT_EQ(sys_->getWarpatternMaxLv(3, 1), 0);
    EXPECT_EQ(sys_->getCostOfArmorial(2, 1, 3), 302);
    // 999 is the answer when no node matches, whether the level or the hero is unknown. It is an
    // ordinary number, so callers cannot see from it that the node is missing.
    EXPECT_EQ(sys_->getCostOfArmorial(2, 1, 6), 999) << "no node at that level";
    EXPECT_EQ(sys_->getCostOfArmorial(4, 1, 1), 999);
    EXPECT_EQ(sys_->getWarpatternNodeById(113, 1)->lv, 3);
    EXPECT_EQ(sys_->getWarpatternNodeById(113, 2), nullptr) << "the id belongs to hero 1";
    EXPECT_EQ(sys_->getWarpatternNodeByHero(2, 2, 1)->id, 221);
    // Five nodes of group 1 and the single one of group 2.
    EXPECT_EQ(sys_->getWarpatternNodesByHero(2).size(), 6u);
    // Only the nodes of hero 2 in group 1 are returned, from level 1 with id 211 to level 5 with
    // id 215.
    auto group = sys_->getWarpatternNodesByGroup(1, 2);
    ASSERT_EQ(group.size(), 5u);
    EXPECT_EQ(group.front()->id, 211);
    EXPECT_EQ(group.back()->id, 215);
}

TEST_F(SysBadgeTest, HeroZeroAsksForTheCurrentHero) {
    // Without a current hero nothing belongs to hero 0.
    EXPECT_EQ(sys_->getWarpatternMaxLv(1, 0), 0);
    EXPECT_EQ(sys_->getCostOfArmorial(0, 1, 1), 999);
    // Set after the tables were loaded, so the current hero is asked for at the time of each
    // look-up and is not fixed during loading.
    Sys::setCurrentHeroProvider([] { return 2; });
    EXPECT_EQ(sys_->getWarpatternMaxLv(2, 0), 1);
    // Resolved to hero 2, level 1 of group 1 costs 100 * 1 + 2 = 102, where the same call gave 999
    // before.
    EXPECT_EQ(sys_->getCostOfArmorial(0, 1, 1), 102);
    EXPECT_EQ(sys_->getWarpatternNodeById(211, 0)->heroId, 2);
    EXPECT_EQ(sys_->getWarpatternNodeByHero(0, 1, 5)->id, 215);
    EXPECT_EQ(sys_->getWarpatternNodesByGroup(1, 0).size(), 5u);
    EXPECT_EQ(sys_->getWarpatternNodesByHero(0).size(), 6u);
}

// These tables are searched by type or by level instead of by id. The test rows are interleaved,
// so both the filter and the order of the results show.
TEST(SysEconomy, GiftBagsStoresAndAwards) {
    SysHandle sys = loadTables({
        {"sys_giftbags.xml",
         {Value(rec({{"id", Value(1)}, {"giftbagType", Value(3)}})), Value(rec({{"id", Value(2)}, {"giftbagType", Value(1)}})),
          Value(rec({{"id", Value(3)}, {"giftbagType", Value(3)}})), Value(rec({{"id", Value(4)}, {"giftbagType", Value(2)}}))}},
        {"sys_stores.xml",
         {Value(rec({{"id", Value(1)}, {"buyType", Value(0)}})), Value(rec({{"id", Value(4)}, {"buyType", Value(1)}})),
          Value(rec({{"id", Value(2)}, {"buyType", Value(0)}}))}},
        {"sys_finishawards.xml",
         {Value(rec({{"id", Value(1)}, {"mapId", Value(1001)}, {"mode", Value(0)}})),
          Value(rec({{"id", Value(2)}, {"mapId", Value(1001)}, {"mode", Value(1)}, {"awardvalue", Value(30)}})),
          Value(rec({{"id", Value(3)}, {"mapId", Value(1002)}, {"mode", Value(1)}})),
          Value(rec({{"id", Value(4)}, {"mapId", Value(1001)}, {"mode", Value(1)}}))}},
        {"sys_giftpops.xml", {Value(rec({{"giftbagType", Value(14)}, {"gem", Value(500)}}))}},
        {"sys_areaawards.xml", {Value(rec({{"id", Value(5)}, {"star", Value(12)}}))}},
    });
    // Each type is listed once, in the order of its first appearance: the rows read 3, 1, 3, 2,
    // which gives 3, 1, 2 and not a sorted list.
    EXPECT_EQ(sys->getGiftbagTypes(), (std::vector<int>{3, 1, 2}));
    auto bag = sys->getGiftbagssByGiftbagType(3);
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[0]->id, 1);
    EXPECT_EQ(bag[1]->id, 3);
    EXPECT_TRUE(sys->getGiftbagssByGiftbagType(9).empty());
    // The two rows with buyType 0 stand on either side of a GEM row, so the filter has to skip one
    // and keep the file order.
    auto gold = sys->getStoresBybuyType(Sys::Store::GOLD);
    ASSERT_EQ(gold.size(), 2u);
    EXPECT_EQ(gold[1]->id, 2);
    EXPECT_EQ(sys->getStoreById(4)->buyType, Sys::Store::GEM);
    // Level and mode must both match. Row 1 has the other mode and row 3 the other level, so rows
    // 2 and 4 are left.
    auto hard = sys->getFinishAwardsByMapId(1001, Sys::Map::HARD);
    ASSERT_EQ(hard.size(), 2u);
    EXPECT_EQ(hard[0]->awardvalue, 30);
    EXPECT_EQ(hard[1]->id, 4);
    EXPECT_EQ(sys->getFinishAwardsByMapId(1001, Sys::Map::NORMAL).size(), 1u);
    EXPECT_EQ(sys->getGiftPopByGiftbagType(14)->gem, 500);
    EXPECT_EQ(sys->getGiftPopByGiftbagType(9), nullptr);
    EXPECT_EQ(sys->getAreaAwardById(5)->star, 12);
    EXPECT_EQ(sys->getAreaAwardById(6), nullptr);
}

// One or two rows per table are enough here: the points of interest are the defaults, the answers
// for missing records and which of two matching rows wins.
TEST(SysEconomy, DailyPropsAndSmallTables) {
    SysHandle sys = loadTables({
        {"sys_beforefightprops.xml", {Value(rec({{"id", Value(2)}, {"awardType", Value(29)}})),
                                      Value(rec({{"id", Value(3)}, {"buyType", Value(1)}}))}},
        {"sys_openweapongems.xml", {Value(rec({{"id", Value(1)}, {"heroId", Value(3)}, {"costGem", Value(200)}})),
                                    Value(rec({{"id", Value(2)}, {"heroId", Value(3)}, {"costGem", Value(1)}}))}},
        {"sys_timelimitpassawards.xml", {Value(rec({{"id", Value(1)}, {"areaId", Value(1)}, {"checkId", Value(1003)}}))}},
        {"sys_dailysignins.xml", {Value(rec({{"id", Value(7)}, {"isGiftBag", Value(7)}})),
                                  Value(rec({{"id", Value(1)}, {"awardType", Value(1)}, {"awardValue", Value(1000)}}))}},
        {"sys_luckydraws.xml", {Value(rec({{"id", Value(8)}, {"probability", Value(1)}}))}},
        {"sys_buychips.xml", {Value(rec({{"id", Value(5)}, {"chipNum", Value(300)}}))}},
        {"sys_integralexchanges.xml", {Value(rec({{"id", Value(1)}, {"costValue", Value(5)}}))}},
        {"sys_onlineawards.xml", {Value(rec({{"id", Value(2)}, {"time", Value(5)}}))}},
        {"sys_expbooks.xml", {Value(rec({{"id", Value(1)}, {"value", Value(100)}}))}},
        {"sys_newbieguides.xml", {Value(rec({{"id", Value(1010)}, {"talkPosX", Value(400.5)}}))}},
        {"sys_soundlifecycles.xml", {Value(rec({{"id", Value(1)}, {"time", Value(0.3)}}))}},
    });
    // The first row is the default, whatever its id, and here the table holds no id 1.
    EXPECT_EQ(sys->getDefaultBFP()->id, 2);
    EXPECT_EQ(sys->getBFPbyId(3)->buyType, 1);
    EXPECT_EQ(sys->getBFPbyId(1), nullptr);
    // Two rows name hero 3, and the earlier one with 200 gems wins.
    EXPECT_EQ(sys->getOpenWeaponGemByHeroId(3), 200);
    // A hero without a row costs 0, which looks the same as a row that asks for no gems.
    EXPECT_EQ(sys->getOpenWeaponGemByHeroId(2), 0);
    // Area and checkpoint must both match: the next line fails on the area, and checkpoint 1004
    // after it fails on the checkId.
    EXPECT_TRUE(sys->isHaveTimeLimitPassAward(1, 1003));
    EXPECT_FALSE(sys->isHaveTimeLimitPassAward(2, 1003));
    EXPECT_EQ(sys->getTLPAward(1, 1004), nullptr);
    EXPECT_EQ(sys->getDailySignInById(7)->isGiftBag, 7);
    // This row has no isGiftBag key, so it reads as 0.
    EXPECT_EQ(sys->getDailySignInById(1)->isGiftBag, 0);
    EXPECT_EQ(sys->getDailySignInList().front()->id, 7) << "file order";
    // The look-up gives a writable pointer to the stored record, not a copy. The new value 40
    // therefore shows up in the list as well, and it stays for as long as these tables are in use.
    sys->getLuckyDrawById(8)->probability = 40;
    EXPECT_EQ(sys->getLuckyDrawList()[0]->probability, 40);
    EXPECT_EQ(sys->getBuyChipById(5)->chipNum, 300);
    EXPECT_EQ(sys->getIntegralExchangeById(1)->costValue, 5);
    EXPECT_EQ(sys->getOnlineAwardById(2)->time, 5);
    EXPECT_EQ(sys->getExpBookById(1)->value, 100);
    EXPECT_FLOAT_EQ(sys->getNewbieGuideById(1010)->talkPosX, 400.5f);
    // The list is reached through at(), which throws on an empty table, so a failed load ends this
    // test with an error instead of reading past the end.
    EXPECT_FLOAT_EQ(sys->getSoundLifeCycleList().at(0)->time, 0.3f);
}

}  // namespace
