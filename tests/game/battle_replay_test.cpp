// The pilot plays the shipped tutorial level with one seed: the battle state, sampled every
// 60 frames, is the same in two runs and in every build (no fused or fast floating point).
// The plain build plays the level to its end; the sanitizer builds a sample of its start.
// A hero that falls twice: the pilot takes the first revive, declines the second and taps the
// defeat window, which leads to the hub.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "bridge/ChannelMsgDispatcher.h"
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
#include "loading/Autoplay.h"
#include "player/UserData.h"
#include "replay/StateHash.h"
#include "support/SingletonSwap.h"
#include "ui/SceneLoader.h"

namespace {

// 1200 frames give 20 samples. Both kinds of build play at least these, so one expected hash can
// serve both.
constexpr int kSampleFrames = 1200;
#ifdef BW_SANITIZED_BUILD
constexpr int kFrames = kSampleFrames;
#else
// An upper bound: the run stops earlier, as soon as the level is won.
constexpr int kFrames = 12000;
#endif

// The list is shorter when the level is won early: a win at frame 630 leaves ten samples.
struct Replay {
    std::vector<uint64_t> samples;  // one per 60 frames
    bool won = false;
};

class BattleReplayTest : public ::testing::Test {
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
    }
    void TearDown() override {
        engine::Files& files = engine::Files::instance();
        files.setResourceRoot(savedRoot_);
        files.setWritablePath(savedWritable_);
        engine::setLogToStderr(true);
        files.clearSearchPaths();
        for (const std::string& path : savedPaths_) files.addSearchPath(path);
    }

    // A fresh profile in `writable`, a new runtime, the shipped tables and seed 5.
    static void fresh(const std::string& writable) {
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        engine::Files::instance().setWritablePath(writable);
        engine::Runtime::destroyInstance();
        engine::Random::shared().seed(5);
        bwtest::installSingleton<Sys>(nullptr);
    }
    static void finish() {
        UserData::destroyInstance();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        bwtest::installSingleton<Sys>(nullptr);
    }

    // Plays the tutorial level once, from a clean start to the win or the frame limit. All that
    // differs between two calls is the profile directory.
    Replay play(const std::string& writable) {
        fresh(writable);
        Sys* sys = Sys::getInstance();
        Sys::Map* level = sys->getTutorialMap();
        EXPECT_NE(level, nullptr);
        Replay run;
        if (!level) return run;
        UserData::getInstance()->setTrialHero(5);
        engine::Runtime* runtime = engine::Runtime::getInstance();
        engine::Scene* screen = game::Scene::createScene(level->id, 0);
        screen->addChild(autoplay::Pilot::create());
        runtime->runWithScene(screen);
        const std::string won = "battle " + std::to_string(level->id) + " won";
        // The win is noticed through the log line, so the battle needs no hook for the test.
        const int sink = engine::addLogSink([&](const std::string& line) {
            if (line.rfind(won, 0) == 0) run.won = true;
        });
        engine::FrameRunner runner(runtime);
        for (int frame = 1; frame <= kFrames && !run.won; ++frame) {
            runner.step();
            // Frames count from 1 and the sample is taken after the step, so the first one
            // describes the state after 60 whole frames.
            if (frame % 60 == 0) run.samples.push_back(hash(frame));
        }
        engine::removeLogSink(sink);
        finish();
        return run;
    }

    // The state a replay checks, with the frame it was taken at.
    static uint64_t hash(int frame) {
        replay::Fnv64 f;
        f.add(frame);
        const uint64_t state = replay::battleStateHash();
        f.add(&state, sizeof state);
        return f.value();
    }

    static uint64_t combined(const std::vector<uint64_t>& samples, std::size_t count) {
        replay::Fnv64 f;
        for (std::size_t i = 0; i < count && i < samples.size(); ++i)
            f.add(&samples[i], sizeof samples[i]);
        return f.value();
    }

    std::string savedRoot_, savedWritable_;
    std::vector<std::string> savedPaths_;
};

TEST_F(BattleReplayTest, TheSameSeedPlaysTheSameBattleInEveryBuild) {
    gametest::TempDir dir("replay");
    const Replay first = play(dir.str() + "a/");
    const Replay second = play(dir.str() + "b/");
    ASSERT_GE(first.samples.size(), static_cast<std::size_t>(kSampleFrames / 60));
    EXPECT_EQ(first.samples, second.samples);
    EXPECT_EQ(first.won, second.won);
    const std::size_t sample = kSampleFrames / 60;
    EXPECT_EQ(combined(first.samples, sample), 0x7da51674aae2a601ull)
        << std::hex << combined(first.samples, sample);
#ifndef BW_SANITIZED_BUILD
    EXPECT_TRUE(first.won);
    EXPECT_EQ(combined(first.samples, first.samples.size()), 0xddb59fe24120f9cdull)
        << std::hex << combined(first.samples, first.samples.size());
#endif
}

// From the title page, as a fresh install plays: the hero is struck down whenever it is flying
// in a running fight, until it has fallen twice.
TEST_F(BattleReplayTest, AHeroFallingTwiceIsRevivedOnceThenTheDefeatLeadsToTheHub) {
    gametest::TempDir dir("twice");
    fresh(dir.str() + "w/");
    // Loads the tables up front; finish relies on them being there.
    Sys::getInstance();
    std::vector<std::string> lines;
    const int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->runWithScene(SceneLoader::createScene());
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    engine::FrameRunner runner(runtime);
    runner.setWaitForJobs(true);
    int falls = 0;
    for (int frame = 1; frame <= 6000 && !Autoplay::hasRoadEnded(); ++frame) {
        game::Scene* battle = game::Scene::getInstance();
        // Strikes only a living hero in a fight that is visible, unfinished and not held. After a
        // fall the hit points are below 1, so the second strike has to wait until the revive has
        // brought the hero back.
        if (falls < 2 && battle && battle->hero && battle->hero->hp >= 1 && battle->hud &&
            battle->uiLayer->isVisible() && battle->finishState < 1 && battle->pauseCount < 1) {
            battle->hero->hp = 0;
            battle->hero->dead();
            ++falls;
        }
        runner.step();
        // The program hands the offers' grants over every tenth of a second.
        if (frame % 6 == 0) ChannelMsgDispatcher::getInstance()->loop(0.1f);
    }
    engine::removeLogSink(sink);
    ChannelMsgDispatcher::destroyInstance();
    // Read before finish takes the game down. LOADING stands in when there is no loader, and the
    // check for MAIN then fails.
    const SceneDef reached = SceneLoader::_instance ? SceneLoader::_instance->getCurDef() : LOADING;
    finish();

    EXPECT_EQ(falls, 2);
    EXPECT_EQ(reached, MAIN);
    // What happened, in order: each fall logged, the offer answered, the hub shown.
    const std::vector<std::string> wanted = {
        "SceneDef->2",
        "battle 1000 lost",
        "autoplay: revive taken",
        "battle 1000 lost",
        "autoplay: revive declined",
        "SceneDef->3",
        "autoplay: the road ends at SceneDef 3 after the defeat window of battle 1000"};
    std::vector<std::string> seen;
    for (const std::string& line : lines)
        if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) seen.push_back(line);
    EXPECT_EQ(seen, wanted);
    // A win line carries more text after this prefix, so the exact match above would not catch it.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("battle 1000 won", 0) == 0; }),
        0);
}

}  // namespace
