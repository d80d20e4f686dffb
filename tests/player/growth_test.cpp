// Hero growth, skills, artifacts, badges and the fighting-force ratings.

#include <string>
#include <vector>

#include "player/ProfileFixture.h"
#include "ui/BaseUI.h"

namespace {

using namespace profiletest;

class GrowthTest : public ProfileTest {
protected:
    // Checks with EXPECT because the ASSERT macros can't be used in a function that returns a
    // value.
    UserData::HeroData* owned(int id, int level = 1, int exp = 0) {
        UserData::HeroData* hero = profile()->addHero(id, level, exp, 0, 0);
        EXPECT_NE(hero, nullptr);
        return hero;
    }
};

// With 100 and 200 needed for the first two levels, 350 pays for both and the remaining 50 are
// dropped at the top, while 150 leaves 50 at level 2. HERO_EXP reports the sum before any level is
// paid for, as in 150 + 60 = 210, and HERO_LEVEL comes once with the final level even when two
// were gained.
TEST_F(GrowthTest, ExperienceClimbsLevelsUpToTheTop) {
    const struct {
        int startLevel, startExp, gain;
        int level, exp;
        std::vector<std::string> events;
    } cases[] = {
        {1, 0, 350, 3, 0, {"HERO_EXP 350", "HERO_LEVEL 3", "HERO_FIGHT"}},
        {1, 0, 150, 2, 50, {"HERO_EXP 150", "HERO_LEVEL 2", "HERO_FIGHT"}},
        {1, 0, 99, 1, 99, {"HERO_EXP 99"}},
        {2, 150, 60, 3, 0, {"HERO_EXP 210", "HERO_LEVEL 3", "HERO_FIGHT"}},
        {3, 0, 500, 3, 0, {}},  // at the top the experience is not taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startLevel) + "+" + std::to_string(c.gain));
        // Each case needs a new profile. The old one is ended before its file is removed, so
        // nothing it may write on the way out is read back.
        UserData::destroyInstance();
        std::filesystem::remove(mainFile());
        // Drops the listeners of the previous case with their hub; otherwise listen() would add a
        // second set and every event would be recorded twice.
        engine::Runtime::destroyInstance();
        events_.clear();
        listen({"HERO_EXP", "HERO_LEVEL", "HERO_FIGHT"});
        UserData::HeroData* hero = owned(1, c.startLevel, c.startExp);
        hero->addExp(c.gain);
        EXPECT_EQ(hero->level, c.level);
        EXPECT_EQ(hero->exp, c.exp);
        EXPECT_EQ(events_, c.events);
        // The third skill follows the level whenever a level was gained.
        if (c.level != c.startLevel) EXPECT_EQ(hero->skills[103], c.level);
        else EXPECT_EQ(hero->skills.count(103), 0u);
    }
}

TEST_F(GrowthTest, MaxExpAndLevelGrant) {
    Tables tables = defaultTables();
    tables["sys_herolevels.xml"] = heroLevelRows({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    useTables(tables);
    listen({"HERO_LEVEL", "HERO_FIGHT"});
    UserData::HeroData* hero = owned(2, 5, 7);
    EXPECT_EQ(hero->getMaxExp(), 50);
    // Asks for 20 with only ten level rows: the level stops at 10 and the experience of 7 is kept.
    // At the top getMaxExp() is 0 even though row 10 says 100.
    hero->maxLevel(20);
    EXPECT_EQ(hero->level, 10);
    EXPECT_EQ(hero->exp, 7);
    EXPECT_EQ(hero->getMaxExp(), 0);
    // The event carries the requested 20, not the reached 10, and HERO_FIGHT comes first, the
    // reverse of the order after addExp().
    EXPECT_EQ(events_, (std::vector<std::string>{"HERO_FIGHT", "HERO_LEVEL 20"}));
}

TEST_F(GrowthTest, SkillLevels) {
    listen({"HERO_FIGHT", "HERO_SKILL"});
    UserData::HeroData* hero = owned(2);
    EXPECT_EQ(hero->getSkillLevel(101), 0);  // hero 1's skill
    EXPECT_FALSE(hero->addSkillLevel(101, 1));
    EXPECT_EQ(hero->getSkillLevel(999), 0);
    EXPECT_EQ(hero->getSkillLevel(201), 1);  // the look-up stores the entry
    EXPECT_EQ(hero->skills.at(201), 1);
    EXPECT_TRUE(hero->addSkillLevel(201, 2));
    EXPECT_EQ(hero->getSkillLevel(201), 3);
    // Raising the first skill leaves the last one without an entry.
    EXPECT_EQ(hero->skills.count(204), 0u);
    // The second-to-last skill drags the last one along.
    hero->skills[203] = 2;
    // From 2 to 3, and skill 204 receives the same level although it had no entry before.
    EXPECT_TRUE(hero->addSkillLevel(203, 1));
    EXPECT_EQ(hero->skills.at(203), 3);
    EXPECT_EQ(hero->skills.at(204), 3);
    // Two pairs for the two successful calls; the refused one for another hero's skill raised
    // nothing.
    EXPECT_EQ(events_, (std::vector<std::string>{"HERO_FIGHT", "HERO_SKILL", "HERO_FIGHT", "HERO_SKILL"}));

    events_.clear();
    listen({"secondWeapans"});
    EXPECT_FALSE(hero->isOpenSecondWeapon());
    hero->openSecondWeapon();
    EXPECT_TRUE(hero->isOpenSecondWeapon());
    // The earlier listeners are still active, so this also shows that opening the weapon raises
    // neither HERO_FIGHT nor HERO_SKILL.
    EXPECT_EQ(events_, (std::vector<std::string>{"secondWeapans"}));
}

TEST_F(GrowthTest, ArtifactsOwnedLevelledAndWornByOneHeroAtMost) {
    UserData* p = profile();
    listen({"ARTIFACT", "ARTIFACT_LEVEL"});
    owned(1);
    owned(2);
    p->setHero(1);
    EXPECT_FALSE(p->addArtifactLevelById(7, 1));
    p->addArtifactById(99);  // not in the tables
    EXPECT_FALSE(p->isOwnArtifact(99));
    p->addArtifactById(7);
    // Adding an owned artifact again changes nothing: the level stays 1 and no second event is
    // raised.
    p->addArtifactById(7);
    EXPECT_EQ(p->getArtifactLevelById(7), 1);
    EXPECT_TRUE(p->addArtifactLevelById(7, 7));
    // Level 1 + 7 = 8, and 5 more would be 13, which is cut to the maximum of 10. The call still
    // succeeds.
    EXPECT_TRUE(p->addArtifactLevelById(7, 5));
    EXPECT_EQ(p->getArtifactLevelById(7), 10);

    p->setArtifact(8, 1);  // not owned
    EXPECT_EQ(p->getHeroById(1)->artifactId, 0);
    p->setArtifact(7, 0);  // the selected hero, recorded under its own id
    EXPECT_EQ(p->getEnabledArtifactHeroId(7), 1);
    // Moving the artifact takes it from hero 1 first, which is why the event list has an "ARTIFACT
    // 0" before the next "ARTIFACT 7".
    p->setArtifact(7, 2);
    EXPECT_EQ(p->getHeroById(1)->artifactId, 0);
    EXPECT_EQ(p->getHeroById(2)->artifactId, 7);
    EXPECT_EQ(p->getEnabledArtifacts(), (std::map<int, int>{{7, 2}}));
    // A hero changing artifacts frees the old one.
    p->addArtifactById(8);
    p->setArtifact(8, 2);
    EXPECT_EQ(p->getEnabledArtifacts(), (std::map<int, int>{{8, 2}}));
    EXPECT_FALSE(p->isEnabledArtifact(7));
    p->removeArtifact(2);
    EXPECT_TRUE(p->getEnabledArtifacts().empty());
    EXPECT_EQ(p->getHeroById(2)->artifactId, 0);
    // In order: gained, two level-ups, worn by hero 1, taken off, worn by hero 2, the second
    // artifact gained, then worn, then removed. Swapping 7 for 8 on the same hero raises no
    // "ARTIFACT 0" in between.
    EXPECT_EQ(events_, (std::vector<std::string>{"ARTIFACT 7", "ARTIFACT_LEVEL", "ARTIFACT_LEVEL", "ARTIFACT 7",
                                                 "ARTIFACT 0", "ARTIFACT 7", "ARTIFACT 8", "ARTIFACT 8",
                                                 "ARTIFACT 0"}));
}

TEST_F(GrowthTest, BadgePiecesAndGroupLevels) {
    UserData* p = profile();
    listen({"UDC_CHIPS"});
    EXPECT_TRUE(p->changeArmoialPieceCntById(1, 4));
    // Taking 5 from 4 would go below zero and is refused as a whole; taking exactly 4 is allowed.
    // The events carry the signed change, and refused calls raise none.
    EXPECT_FALSE(p->changeArmoialPieceCntById(1, -5));
    EXPECT_TRUE(p->changeArmoialPieceCntById(1, -4));
    EXPECT_FALSE(p->changeArmoialPieceCntById(0, 1));
    EXPECT_FALSE(p->changeArmoialPieceCntById(6, 1));
    EXPECT_EQ(p->getArmorialPieceCntById(6), 0);
    EXPECT_EQ(events_, (std::vector<std::string>{"UDC_CHIPS 4", "UDC_CHIPS -4"}));

    p->addArmorialLv(2, 1);
    p->addArmorialLv(2, 2);
    EXPECT_FALSE(p->checkArmorialLv(2));
    p->addArmorialLv(2, 3);
    EXPECT_TRUE(p->checkArmorialLv(2));
    // A level of 6 and a badge of 0 are ignored without an error; reading a level that isn't held
    // gives 0.
    p->addArmorialLv(2, 6);
    p->addArmorialLv(0, 1);
    EXPECT_EQ(p->getArmorialLv(2, 6), 0);
    EXPECT_EQ(p->getArmorialLv(2, 3), 1);
}

TEST_F(GrowthTest, LitNodes) {
    UserData* p = profile();
    listen({"NODE_ID"});
    owned(1);
    p->setHero(1);
    p->addWarpatternNodeId(12, 1);
    p->addWarpatternNodeId(13, 1);
    p->addWarpatternNodeId(11, 9);  // no entry for hero 9
    EXPECT_TRUE(p->isIllumeNode(12, 1));
    EXPECT_FALSE(p->isIllumeNode(11, 9));
    // Both lit nodes lie in group 2, so the groups count as one while the group itself holds two
    // nodes.
    EXPECT_EQ(p->getWarpatternGroupCnt(1), 1);
    EXPECT_EQ(p->getWarpatternNodeByGroup(1, 2).size(), 2u);
    EXPECT_EQ(events_, (std::vector<std::string>{"NODE_ID 12", "NODE_ID 13"}));
}

TEST_F(GrowthTest, FightingForceOfHeroes) {
    UserData* p = profile();
    // Not owned, level 1: 100 + 150 × 1.1 = 265, + 50, + 3 × 2.
    EXPECT_EQ(BaseUI::calcFighting(1, 0), 321);
    EXPECT_EQ(BaseUI::calcFighting(1, 1), 321);
    EXPECT_EQ(BaseUI::calcFighting(42, 1), 0);
    // Hero 2 at level 3: hp 240, atk 36, dfs 10, crit 20 %: 240 + 540 × 1.2 = 888, + 100,
    // + 5 + 6 + 7 (not owned: one step of each of its first three skills).
    EXPECT_EQ(BaseUI::calcFighting(2, 3), 1006);

    // Owned: the owned level and skill levels count, and the active hero's artifact.
    UserData::HeroData* hero = owned(2, 3);
    hero->skills = {{201, 2}, {202, 3}, {203, 1}};
    p->setHero(2);
    // Each skill now counts its level times its step: 2 * 5 = 10, 3 * 6 = 18 and 1 * 7 = 7. The
    // level argument 0 uses the owned level 3.
    EXPECT_EQ(BaseUI::calcFighting(2, 0), 888 + 100 + 10 + 18 + 7);
    p->addArtifactById(7);
    p->addArtifactLevelById(7, 2);  // level 3: (20 + 10) × 15 × 1.5 = 675 → 67
    EXPECT_EQ(BaseUI::calcArtifactFighting(7), 67);
    p->setArtifact(7, 2);
    EXPECT_EQ(BaseUI::calcFighting(2, 0), 888 + 100 + 10 + 18 + 7 + 67);
    EXPECT_EQ(BaseUI::calcArtifactFighting(0), 0);
    // Artifact 8 isn't owned, so its level 0 puts it one step below its base: (10 - 2) * 15 = 120,
    // and a tenth of that is 12.
    EXPECT_EQ(BaseUI::calcArtifactFighting(8), static_cast<int>(float((10 - 2) * 15)) / 10);

    // Lit nodes of the active hero: +50 hp, +2 atk, +1 reduce-damage bonus, +7.
    UserData::HeroData* first = owned(1);
    p->setHero(1);
    for (int node : {11, 12, 13, 14}) p->addWarpatternNodeId(node, 1);
    first->skills = {{101, 1}, {102, 1}, {103, 1}};
    // Hp 150 and attack 12 give 150 + 180 * 1.1 = 348. Defence adds 50, the damage bonus of 1
    // counts 1000, the last node adds 7 and the skills 3 * 2 = 6, together 1411.
    const int force = static_cast<int>(150.0f + float(12 * 15) * 1.1f) + 50 + 1000 + 7 + 6;
    EXPECT_EQ(BaseUI::calcFighting(1, 0), force);
}

// Six tenths of the enemy level times 321, the level 1 force of hero 1: level 5 gives 963, and
// level 3 gives 577.8, cut to 577. A map without a row gives 0.
TEST_F(GrowthTest, RecommendedForceOfALevel) {
    EXPECT_EQ(BaseUI::calcGameFighting(1), static_cast<int>(5 * 0.6 * 321));
    EXPECT_EQ(BaseUI::calcGameFighting(2), static_cast<int>(3 * 0.6 * 321));
    EXPECT_EQ(BaseUI::calcGameFighting(77), 0);
}

}  // namespace
