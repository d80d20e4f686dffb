// The pilot on the artifact and badge screens: a veteran's visit of each, and the tutorial's
// badge steps.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autoplay/ArmoryRoad.h"
#include "autoplay/Pilot.h"
#include "views/ArmoryFixture.h"

namespace {

using armorytest::ArmoryTest;

// Puts a profile in place, opens the artifact or badge screen, starts the pilot and then just
// advances frames, so the purchases, levels and tutorial steps checked afterwards are the pilot's
// doing. The two veteran visits begin with loadVeteran(), which has to run before the screen is
// entered because the screen and the pilot work from that profile. The tutorial case builds its
// heroes by hand and reads the step at three moments of one run. In the end each visit must lead
// back to the hub.
class ArmoryRoadTest : public ArmoryTest {
  protected:
    void TearDown() override {
        // The pilot comes off the stage before the base fixture takes the stage down; tests that
        // start none leave the reference null.
        if (pilot_) pilot_->removeFromParent();
        pilot_ = nullptr;
        ArmoryTest::TearDown();
    }

    // std::filesystem::copy_file without an overwrite option throws when the target exists, so no
    // user.xml may lie in the writable folder at this point. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void loadVeteran() {
        freshProfile();
        std::filesystem::copy_file(gametest::fixture("profiles/veteran/user.xml"),
                                   writable_.str() + "user.xml");
        ASSERT_EQ(user()->getNewbieGuideCnt(), 9999);
    }

    void startPilot() { pilot_ = autoplay::Pilot::start(); }

    // Sixty frames make a second and the cast drops a fraction, so seconds(5) runs 300 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60)); }

    engine::RefPtr<autoplay::Pilot> pilot_;
};

TEST_F(ArmoryRoadTest, TheVeteranProfileQualifies) {
    loadVeteran();
    EXPECT_TRUE(autoplay::ArmoryRoad::isVeteran());
    EXPECT_EQ(user()->getHeroId(), 2);
    EXPECT_EQ(user()->getHeroById(2)->level, 20);
    EXPECT_TRUE(user()->getArtifacts().empty());
    EXPECT_GT(user()->getArmorialPieceCntById(2), Sys::getInstance()->getCostOfArmorial(2, 1, 1));
    user()->setNewbieGuideCnt(4080);
    EXPECT_FALSE(autoplay::ArmoryRoad::isVeteran());
}

TEST_F(ArmoryRoadTest, AVeteranBuysUpgradesAndEquipsTheFirstArtifactItLacks) {
    loadVeteran();
    WeaponScene* screen = enter<WeaponScene>(WEAPON);
    ASSERT_NE(screen, nullptr);
    startPilot();
    seconds(5);
    EXPECT_TRUE(user()->getArtifacts().empty());  // still looking at the screen
    seconds(20);
    EXPECT_EQ(user()->getArtifactLevelById(1), 2);
    EXPECT_EQ(user()->getEnabledArtifactHeroId(1), 2);
    EXPECT_EQ(currentDef(), MAIN);
}

TEST_F(ArmoryRoadTest, AVeteranStrengthensTheFirstBadgeGroup) {
    loadVeteran();
    RunesScene* screen = enter<RunesScene>(RUNES);
    ASSERT_NE(screen, nullptr);
    startPilot();
    seconds(20);
    EXPECT_EQ(user()->getArmorialLv(2, 1), 1);
    // Group 2 staying at 0 shows that the visit ends after one group.
    EXPECT_EQ(user()->getArmorialLv(2, 2), 0);
    EXPECT_EQ(currentDef(), MAIN);
}

TEST_F(ArmoryRoadTest, TheTutorialUnlocksAndBuysTheSecondWeaponAndGoesBack) {
    user()->addHero(1, 3, 0, 0, 0);
    user()->addHero(2, 1, 0, 0, 0);
    user()->setHero(1);
    user()->addGem(100000);
    user()->setNewbieGuideCnt(4030);
    RunesScene* screen = enter<RunesScene>(RUNES);
    ASSERT_NE(screen, nullptr);
    startPilot();
    // The run is sampled at 8, 16 and 24 seconds, and the tutorial moves one step between samples:
    // 4040 with the window open, 4050 once it has closed, 4060 back on the hub.
    seconds(8);
    EXPECT_NE(screen->getChildByName("PopOpenWeapon"), nullptr);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4040);
    seconds(8);
    EXPECT_EQ(screen->getChildByName("PopOpenWeapon"), nullptr);
    EXPECT_TRUE(user()->getHeroById(2)->isOpenSecondWeapon());
    EXPECT_GE(user()->getArmorialPieceCntById(2), 1200);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4050);
    seconds(8);
    EXPECT_EQ(user()->getNewbieGuideCnt(), 4060);
    EXPECT_EQ(currentDef(), MAIN);
}

}  // namespace
