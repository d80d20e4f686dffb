// Badge groups and claimed star boxes count in battle: the session's bonuses, the hero's numbers
// in the fight and the fighting force the menus show, against a profile with neither.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/BattleFixture.h"
#include "ui/BaseUI.h"

namespace {

using battletest::kHero;

constexpr int kOtherHero = 2;
constexpr int kHp = 6;
constexpr int kAtk = 7;
constexpr int kDfs = 8;

class BattleBonusTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        tables_["sys_heros.xml"].push_back(engine::Value(engine::ValueMap{
            {"id", kOtherHero}, {"model", kHero}, {"hpBase", 900}, {"atkBase", 80}}));
        // Group 1 gives attack, group 2 defence; each level's node replaces the one before.
        for (int lv = 1; lv <= 5; ++lv) {
            addRow("sys_wenzhangs.xml", {{"id", 100 + lv}, {"heroId", kHero}, {"group", 1},
                                         {"awardType", kAtk}, {"awardValue", 10 * lv},
                                         {"costValue", 5}, {"lv", lv}});
            addRow("sys_wenzhangs.xml", {{"id", 200 + lv}, {"heroId", kHero}, {"group", 2},
                                         {"awardType", kDfs}, {"awardValue", 3 * lv},
                                         {"costValue", 5}, {"lv", lv}});
            addRow("sys_wenzhangs.xml", {{"id", 300 + lv}, {"heroId", kOtherHero}, {"group", 1},
                                         {"awardType", kAtk}, {"awardValue", 1000},
                                         {"costValue", 5}, {"lv", lv}});
        }
        addRow("sys_areaawards.xml", {{"id", 1}, {"areaId", 1}, {"difficulty", 0}, {"star", 3},
                                      {"awardType", kHp}, {"awardValue", 120}});
        addRow("sys_areaawards.xml", {{"id", 2}, {"areaId", 1}, {"difficulty", 0}, {"star", 6},
                                      {"awardType", kAtk}, {"awardValue", 7}});
    }

    // A battle with hero 1 owned and active, the profile prepared by `prepare` first.
    template <class Prepare>
    game::Hero* fight(Prepare prepare) {
        // A fresh profile each time: the last one's save is gone with it.
        UserData::destroyInstance();
        std::filesystem::remove_all(writable_.str());
        std::filesystem::create_directories(writable_.str());
        startBattle();
        UserData* user = UserData::getInstance();
        user->addHero(kHero, 1, 0, 0, 0);
        user->addHero(kOtherHero, 1, 0, 0, 0);
        user->setHero(kHero);
        prepare(*user);
        // The session reads the profile as the battle begins.
        game::Session::getInstance()->initSession(battletest::kLevel, 0);
        game::Hero* hero = addHero(180, 375);
        hero->initSysData();
        return hero;
    }
};

TEST_F(BattleBonusTest, BadgeGroupsAndClaimedStarBoxesAddTheirBonuses) {
    struct Case {
        const char* what;
        void (*prepare)(UserData&);
        int atk, dfs, hp;
    };
    const Case cases[] = {
        {"nothing raised or claimed", [](UserData&) {}, 0, 0, 0},
        {"group 1 at level 3", [](UserData& u) { for (int i = 0; i < 3; ++i) u.addArmorialLv(kHero, 1); },
         30, 0, 0},
        {"groups 1 and 2 at level 5",
         [](UserData& u) {
             for (int i = 0; i < 5; ++i) {
                 u.addArmorialLv(kHero, 1);
                 u.addArmorialLv(kHero, 2);
             }
         },
         50, 15, 0},
        {"another hero's group", [](UserData& u) { u.addArmorialLv(kOtherHero, 1); }, 0, 0, 0},
        {"both star boxes claimed",
         [](UserData& u) {
             u.addAreaAwardId(1);
             u.addAreaAwardId(2);
         },
         7, 0, 120},
        // A box read back from an older save's list counts once, not twice.
        {"a box claimed and in the save's list",
         [](UserData& u) {
             u.addAreaAwardId(1);
             u.getMapDataByDifficulty(0).setAwardRecved(1);
         },
         0, 0, 120},
    };
    int baseAtk = 0, baseDfs = 0, baseHp = 0, baseForce = 0;
    for (const Case& c : cases) {
        game::Hero* hero = fight(c.prepare);
        const game::Session& session = *game::Session::getInstance();
        EXPECT_EQ(session.getAwardValue(kAtk), c.atk) << c.what;
        EXPECT_EQ(session.getAwardValue(kDfs), c.dfs) << c.what;
        EXPECT_EQ(session.getAwardValue(kHp), c.hp) << c.what;
        const int force = BaseUI::calcFighting(kHero, 0);
        if (c.atk == 0 && c.dfs == 0 && c.hp == 0) {
            if (baseForce == 0) {
                baseAtk = hero->atk;
                baseDfs = hero->dfs;
                baseHp = hero->maxHp;
                baseForce = force;
            }
            // Nothing raised: today's numbers, in battle and on the menus.
            EXPECT_EQ(force, baseForce) << c.what;
            EXPECT_EQ(hero->atk, baseAtk) << c.what;
            continue;
        }
        EXPECT_EQ(hero->atk, baseAtk + c.atk) << c.what;
        EXPECT_EQ(hero->dfs, baseDfs + c.dfs) << c.what;
        EXPECT_EQ(hero->maxHp, baseHp + c.hp) << c.what;
        // The fighting force: hit points, 15 per attack point (no critical rate), 10 per defence.
        EXPECT_EQ(force, baseForce + c.hp + 15 * c.atk + 10 * c.dfs) << c.what;
    }
}

TEST_F(BattleBonusTest, TheFightingForceRatesEachHeroWithItsOwnBadges) {
    fight([](UserData& u) { u.addArmorialLv(kOtherHero, 1); });
    const int withOther = BaseUI::calcFighting(kOtherHero, 0);
    const int hero1 = BaseUI::calcFighting(kHero, 0);
    fight([](UserData&) {});
    EXPECT_EQ(BaseUI::calcFighting(kOtherHero, 0), withOther - 15 * 1000);
    EXPECT_EQ(BaseUI::calcFighting(kHero, 0), hero1);
}

}  // namespace
