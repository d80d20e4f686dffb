// The pilot plays every level of the shipped data on normal, one after the other in one
// process: each ends within 36 000 frames, won or held at the revive offer. The sanitizer
// builds play the first level only.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"
#include "game/GameTestSupport.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "support/SingletonSwap.h"
#include "ui/PopRevive.h"
#include "ui/PublicPopWin.h"

namespace {

// A level that reaches this limit counts as not ended, which fails the test.
constexpr int kFrameLimit = 36000;
constexpr int kTutorialHero = 5;

// Both flags stay false when the frames run out. The stars mean something only when the level was
// won.
struct Outcome {
    int levelId = 0;
    bool won = false;
    bool heldAtRevive = false;
    int stars = 0;
    int frames = 0;
};

class BattlePilotLevelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
        engine::Files& files = engine::Files::instance();
        savedRoot_ = files.getResourceRoot();
        savedWritable_ = files.getWritablePath();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(std::string(BW_CONTENT_DIR) + "/");
        files.clearSearchPaths();
        for (const char* path : {"res", "blazewingUI", "ui/loading", "res/bgs", "res/hit_effect",
                                 "demoUI", "scene", "res/model_shenqi"})
            files.addSearchPath(path);
        bwtest::installSingleton<Sys>(nullptr);
        Sys::getInstance();
    }
    void TearDown() override {
        bwtest::installSingleton<Sys>(nullptr);
        engine::Files& files = engine::Files::instance();
        files.setResourceRoot(savedRoot_);
        files.setWritablePath(savedWritable_);
        engine::setLogToStderr(true);
        files.clearSearchPaths();
        for (const std::string& path : savedPaths_) files.addSearchPath(path);
    }

    // Looks for a revive window anywhere in the list of open windows, not just on top.
    static bool reviveOffered() {
        for (BaseUI* win : PublicPopWin::openWins)
            if (dynamic_cast<PopRevive*>(win)) return true;
        return false;
    }

    // One level on a fresh profile in `writable`, until it is won or the revive is offered (or
    // `frameLimit` frames have run). `heroId` 0 flies the first hero of the tables.
    Outcome play(int levelId, const std::string& writable, int heroId = 0, int heroLevel = 1,
                 int frameLimit = kFrameLimit) {
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        engine::Files::instance().setWritablePath(writable);
        engine::Runtime::destroyInstance();
        engine::Random::shared().seed(7);
        Outcome out;
        out.levelId = levelId;
        const std::string won = "battle " + std::to_string(levelId) + " won, ";
        const int sink = engine::addLogSink([&](const std::string& line) {
            if (line.rfind(won, 0) == 0) {
                out.won = true;
                out.stars = std::stoi(line.substr(won.size()));
            }
        });
        // The tutorial lends its trial hero; elsewhere the profile owns the first hero at level 1.
        UserData* user = UserData::getInstance();
        Sys* sys = Sys::getInstance();
        if (sys->getTutorialMap() && sys->getTutorialMap()->id == levelId) {
            user->setTrialHero(kTutorialHero);
        } else {
            if (heroId == 0) heroId = sys->getHeroList().front()->id;
            user->addHero(heroId, heroLevel, 0, 0, 0);
            user->setHero(heroId);
        }
        engine::Runtime* runtime = engine::Runtime::getInstance();
        engine::Scene* screen = game::Scene::createScene(levelId, 0);
        screen->addChild(autoplay::Pilot::create());
        runtime->runWithScene(screen);
        engine::FrameRunner runner(runtime);
        while (out.frames < frameLimit && !out.won) {
            runner.step();
            ++out.frames;
            game::Scene* battle = game::Scene::getInstance();
            if (battle && battle->hero && battle->hero->hp < 1 && reviveOffered()) {
                out.heldAtRevive = true;
                // Held: the battle stays where it is while the offer waits.
                EXPECT_GE(battle->pauseCount, 1) << levelId;
                break;
            }
        }
        engine::removeLogSink(sink);
        // The windows' list outlives the runtime: nothing of this level's windows is left.
        PublicPopWin::openWins.clear();
        UserData::destroyInstance();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        return out;
    }

    std::string savedRoot_, savedWritable_;
    std::vector<std::string> savedPaths_;
};

TEST_F(BattlePilotLevelsTest, ThePilotEndsEveryLevelOnNormalWonOrHeldAtTheReviveOffer) {
    gametest::TempDir dir("pilot-levels");
    std::vector<int> levels;
    for (Sys::Map* map : Sys::getInstance()->getAllMaps()) levels.push_back(map->id);
    ASSERT_FALSE(levels.empty());
#ifdef BW_SANITIZED_BUILD
    // Shrinking to one level relies on the list being non-empty, which the check above ensures.
    levels.resize(1);
#endif
    for (int levelId : levels) {
        const Outcome out = play(levelId, dir.str() + std::to_string(levelId) + "/");
        // A failed expectation lets the loop go on, so one stuck level does not hide the results
        // of the others.
        EXPECT_TRUE(out.won || out.heldAtRevive)
            << "level " << levelId << " still running after " << out.frames << " frames";
        if (out.won) {
            EXPECT_GE(out.stars, 0);
            EXPECT_LE(out.stars, 3);
        }
        std::printf("level %d: %s, %d frames\n", levelId,
                    out.won            ? ("won, " + std::to_string(out.stars) + " stars").c_str()
                    : out.heldAtRevive ? "held at the revive offer"
                                       : "not ended",
                    out.frames);
    }
}

// The first two ordinary levels are the autoplay's first battles after the tutorial: the pilot
// wins them with hero 2 at its first levels, without a revive, well inside the run's budget.
TEST_F(BattlePilotLevelsTest, ThePilotWinsTheFirstTwoLevelsWithHeroTwo) {
    gametest::TempDir dir("pilot-first-levels");
    struct Case {
        int levelId;
        int heroLevel;
    };
    for (const Case& c : {Case{1001, 1}, Case{1002, 1}, Case{1002, 2}}) {
        const Outcome out =
            play(c.levelId,
                 dir.str() + std::to_string(c.levelId) + "_" + std::to_string(c.heroLevel) + "/", 2,
                 c.heroLevel, 20000);
        EXPECT_TRUE(out.won) << "level " << c.levelId << " at hero level " << c.heroLevel << ": "
                             << (out.heldAtRevive ? "fell" : "not won") << " after " << out.frames
                             << " frames";
        std::printf("hero 2 at level %d on %d: %s, %d frames\n", c.heroLevel, c.levelId,
                    out.won ? "won" : "not won", out.frames);
    }
}

}  // namespace
