// The loading screen at a fixed frame step: the notice page, the background reading of the
// preload list, the title page's tap, the layouts queued before a battle, and the daily reset.

#include "loading/Loading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/base/Value.h"
#include "engine/io/Files.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "loading/PreloadFiles.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "support/SingletonSwap.h"

namespace {

using engine::ValueList;
using engine::ValueMap;

constexpr int kTutorialLevel = 1000;

// mktime reads the fields as local time, with years counted from 1900 and months from 0, so March
// 2026 is 126 and 2. A tm_isdst of -1 lets it work out daylight saving itself. Noon keeps an
// hour's shift from changing the date.
int64_t localNoonMillis(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

// Gives each test a content folder of its own and fresh singletons, then drives the screen through
// runner_ one frame at a time. Files, PreloadFiles, UserData, Runtime, Sys and the log belong to
// the whole process, so what SetUp changes or a test leaves behind would otherwise reach the next
// test. Scene changes are observed through the log, not through the scene graph.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes running side by side out of each
        // other's folders. A parameterized test's name contains a slash and so gives a nested
        // folder.
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("bw_loading_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "res");
        std::filesystem::create_directories(dir_ / "save");
        engine::Files& files = engine::Files::instance();
        // Kept before the root and paths are replaced, so that TearDown can put them back.
        savedRoot_ = files.getResourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(dir_.string());
        files.clearSearchPaths();
        // The shipped pictures, title layout and texts, but a preload list of the test's own.
        for (const char* folder : {"blazewingUI", "ui", "about", "fonts"})
            std::filesystem::create_directory_symlink(std::filesystem::path(BW_CONTENT_DIR) / folder,
                                                      dir_ / folder);
        files.addSearchPath("blazewingUI");
        files.setWritablePath((dir_ / "save").string() + "/");
        // State from an earlier test in this process must go before the new runtime exists; the
        // preload list in particular is read again only after a reset.
        PreloadFiles::reset();
        UserData::destroyInstance();
        engine::Runtime::destroyInstance();
        runtime_ = engine::Runtime::getInstance();
        runner_ = std::make_unique<engine::FrameRunner>(runtime_);
        useTables();
        engine::setLogToStderr(false);
        // The prefix test, rfind at position 0, keeps just the scene changes in scenes_. The
        // lambda captures this, so the sink must be removed before the fixture is destroyed.
        logSink_ = engine::addLogSink([this](const std::string& line) {
            if (line.rfind("SceneDef->", 0) == 0) scenes_.push_back(line);
        });
    }

    void TearDown() override {
        // The worker may still be finishing its last read.
        for (int i = 0; i < 500 && PreloadFiles::pendingFiles() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::removeLogSink(logSink_);
        engine::setLogToStderr(true);
        // A test's clock may refer to a local of its body, which has ended by now.
        engine::setWallClockForTesting(nullptr);
        SoundMgr::reset();
        UserData::destroyInstance();
        // The runner was built on the runtime's pointer, so it goes first. The release pool is
        // drained after both, so that objects still waiting in it do not live on into the next
        // test.
        runner_.reset();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
        bwtest::installSingleton<Sys>(nullptr);
        PreloadFiles::reset();
        engine::Files& files = engine::Files::instance();
        files.setResourceRoot(savedRoot_);
        files.clearSearchPaths();
        for (const std::string& p : savedPaths_) files.addSearchPath(p);
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Rows chosen for the queue tests: level 7 names boss 40, whose monster row has model 12,
    // while level 8 has bossId 0 and so no boss. Level 4242, used further down, has no row on
    // purpose.
    void useTables() {
        std::map<std::string, ValueList> t;
        t["sys_heros.xml"] = {ValueMap{{"id", 3}}, ValueMap{{"id", 5}}};
        t["sys_monsters.xml"] = {ValueMap{{"id", 40}, {"model", 12}}};
        t["sys_maps.xml"] = {ValueMap{{"id", kTutorialLevel}, {"areaId", 0}},
                             ValueMap{{"id", 7}, {"areaId", 1}, {"bossId", 40}},
                             ValueMap{{"id", 8}, {"areaId", 1}, {"bossId", 0}}};
        // The map is captured by value, so the loader does not depend on this function's local. A
        // table without an entry reads as an empty list.
        bwtest::installSingleton<Sys>(Sys::load([t](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? ValueList{} : it->second;
        }));
    }

    // Writes data/preload.xml and a small file in res for each name, so that there is something to
    // read. Names go into the XML and JSON unescaped and must therefore hold no quotes or markup
    // characters. Call it before the list is loaded: a later call changes the files on disk but
    // not the list in memory.
    void writePreloadList(const std::vector<std::string>& files, const std::vector<std::string>& csbs) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>files</key><array>";
        for (const auto& f : files) {
            text += "<string>" + f + "</string>";
            std::ofstream((dir_ / "res" / f).string()) << "data of " << f;
        }
        text += "</array><key>csbs</key><array>";
        for (const auto& c : csbs) {
            text += "<string>" + c + "</string>";
            std::ofstream((dir_ / "res" / c).string())
                << R"({"root": {"kind": "node", "name": ")" << c << R"("}})";
        }
        text += "</array></dict></plist>\n";
        std::ofstream((dir_ / "data" / "preload.xml").string()) << text;
    }

    // One step is run so that the scene has started when the caller looks at it. The result
    // belongs to the scene and is null when no Loading carries the tag, which is why tests assert
    // it before use.
    Loading* show(int mapId, int difficulty) {
        engine::Scene* scene = Loading::create(mapId, difficulty);
        runtime_->runWithScene(scene);
        runner_->step();
        return dynamic_cast<Loading*>(scene->getChildByTag(Loading::kTag));
    }

    void waitForWorker() {
        for (int i = 0; i < 2000 && PreloadFiles::pendingFiles() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(PreloadFiles::pendingFiles(), 0u);
    }

    // Frames until `done` holds; -1 when it never does within `limit`.
    int framesUntil(const std::function<bool()>& done, int limit) {
        // The condition is tested before each step, so one that already holds returns 0 without
        // running a frame, and a result of n means exactly n frames were run.
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            runner_->step();
        }
        return -1;
    }

    std::filesystem::path dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    // Borrowed from the singleton, which destroyInstance() frees.
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<engine::FrameRunner> runner_;
    // The "SceneDef->N" lines since SetUp, in the order logged.
    std::vector<std::string> scenes_;
    int logSink_ = 0;
};

// "b.png" stands before "a.png" to show that the list is not sorted.
TEST_F(LoadingTest, PreloadListIsReadOnceInDocumentOrder) {
    writePreloadList({"b.png", "a.png"}, {"model_hero_1.csb", "model_monster_9.csb"});
    PreloadFiles::load();
    EXPECT_EQ(std::vector<std::string>(PreloadFiles::files.begin(), PreloadFiles::files.end()),
              (std::vector<std::string>{"b.png", "a.png"}));
    EXPECT_EQ(PreloadFiles::csbs, (std::vector<std::string>{"model_hero_1.csb", "model_monster_9.csb"}));
    // This list has no layouts, so reading it would bring the count below from 2 to 0.
    writePreloadList({"c.png"}, {});
    PreloadFiles::load();
    EXPECT_EQ(PreloadFiles::csbs.size(), 2u) << "read once per run";
}

TEST_F(LoadingTest, MissingPreloadListMovesOnAfterOnePointOneSeconds) {
    Loading* loading = show(0, 0);
    ASSERT_NE(loading, nullptr);
    runner_->runFor(3.0);
    ASSERT_NE(loading->getTitleNode(), nullptr);
    EXPECT_EQ(loading->getTotalCount(), 0);
    // 1.1 s is 66 frames and the title's start adds two, so about 68 are expected. A wait that
    // never ends returns -1 and fails the lower bound.
    const int frames = framesUntil([&] { return loading->isWaitingForTap(); }, 200);
    EXPECT_GE(frames, 60);   // 1.1 s at 60 frames a second, plus the two frames of the title's start
    EXPECT_LE(frames, 70);
}

TEST_F(LoadingTest, NoticePageForThreeSecondsThenTheTitlePage) {
    writePreloadList({"a.png"}, {});
    Loading* loading = show(0, 0);
    ASSERT_NE(loading, nullptr);
    engine::Node* notice = loading->getChildByName("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getChildren().size(), 5u);
    // 2.9 s stops just short of the three seconds, and the 0.15 s added below goes just past them.
    runner_->runFor(2.9);
    EXPECT_EQ(loading->getTitleNode(), nullptr);
    EXPECT_TRUE(notice->isVisible());
    runner_->runFor(0.15);
    ASSERT_NE(loading->getTitleNode(), nullptr);
    // The pointer taken at the start is read again here, so the notice page has to be hidden and
    // not removed.
    EXPECT_FALSE(notice->isVisible());
    engine::Node* enter = loading->getTitleNode()->getChildByName("enterGame");
    ASSERT_NE(enter, nullptr);
    EXPECT_FALSE(enter->isVisible()) << "the tap prompt waits for the loading";
}

TEST_F(LoadingTest, FourFilesShowQuarterStepsAndTheTitleWaitsAPointOneSecondsAfterTheList) {
    writePreloadList({"1.png", "2.png", "3.png", "4.png"}, {});
    Loading* loading = show(0, 0);
    ASSERT_NE(loading, nullptr);
    runner_->runFor(2.99);
    runner_->step();  // the notice page ends: the screen is built and the worker starts
    ASSERT_NE(loading->getProgressLabel(), nullptr);
    EXPECT_EQ(loading->getTotalCount(), 4);
    EXPECT_FALSE(loading->getProgressLabel()->isVisible()) << "no ring on the title page";
    // With four files each finished one adds 25, so any other percentage would mean a wrong count.
    // Both "%0" and "0%" are accepted at the start.
    const std::vector<std::string> allowed = {"%0", "0%", "25%", "50%", "75%", "100%"};
    // Frames until the tick has seen the list empty; the worker gets time between frames.
    for (int i = 0; i < 600 && loading->getProgressLabel()->getString() != "100%"; ++i) {
        // The frames are simulated but the worker runs in real time; without this pause all 600
        // could pass before it had read the files.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runner_->step();
        const std::string text = loading->getProgressLabel()->getString();
        ASSERT_NE(std::find(allowed.begin(), allowed.end(), text), allowed.end()) << text;
    }
    ASSERT_EQ(loading->getProgressLabel()->getString(), "100%");
    EXPECT_EQ(PreloadFiles::pendingFiles(), 0u);
    // Reaching 100% must not open the tap at once; a short delay still follows.
    EXPECT_FALSE(loading->isWaitingForTap());
    // 0.1 s (six frames) after that tick, then the title's two frames.
    const int frames = framesUntil([&] { return loading->isWaitingForTap(); }, 60);
    // Six frames and two make 8, and the bounds leave two on either side.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 10);
}

TEST_F(LoadingTest, WhenHandOffsAreWaitedForTheListIsReadInTheFrameThatStartsTheWorker) {
    writePreloadList({"1.png", "2.png", "3.png", "4.png"}, {});
    // From here a frame that hands work to the worker does not end until that work is done, so no
    // sleeps are needed and the outcome does not depend on thread timing.
    runner_->setWaitForJobs(true);
    Loading* loading = show(0, 0);
    ASSERT_NE(loading, nullptr);
    // The frame that ends the notice page builds the title page and starts the worker.
    ASSERT_GT(framesUntil([&] { return loading->getTitleNode() != nullptr; }, 300), 0);
    ASSERT_EQ(loading->getTotalCount(), 4);
    EXPECT_EQ(PreloadFiles::pendingFiles(), 0u) << "the worker was waited for in that frame";
    runner_->step();
    ASSERT_NE(loading->getProgressLabel(), nullptr);
    EXPECT_EQ(loading->getProgressLabel()->getString(), "100%")
        << "the first tick sees the list empty";
}

// A guide counter of 1010 leads to scene 1 and a trial hero; the next test uses 1020 and gets
// scene 3 and none. Hero 5 has its row in useTables().
TEST_F(LoadingTest, NewPlayerTapsIntoTheTutorialLevelWithTheTrialHeroAndASecondTapIsIgnored) {
    UserData::getInstance()->setNewbieGuideCnt(1010);
    Loading* loading = show(0, 0);
    runner_->runFor(3.0);
    ASSERT_GE(framesUntil([&] { return loading->isWaitingForTap(); }, 120), 0);
    runner_->tap(engine::Vec2(667, 375));
    EXPECT_EQ(scenes_, std::vector<std::string>{"SceneDef->1"});
    ASSERT_NE(UserData::getInstance()->getTrialHero(), nullptr);
    EXPECT_EQ(UserData::getInstance()->getTrialHero()->id, 5);
    EXPECT_FALSE(loading->isWaitingForTap());
    runner_->tap(engine::Vec2(667, 375));
    // The extra frame gives a second scene change, if the tap caused one, time to show up in
    // scenes_.
    runner_->step();
    EXPECT_EQ(scenes_.size(), 1u) << "only the first tap counts";
}

TEST_F(LoadingTest, ReturningPlayerTapsIntoTheMainScreen) {
    UserData::getInstance()->setNewbieGuideCnt(1020);
    Loading* loading = show(0, 0);
    runner_->runFor(3.0);
    ASSERT_GE(framesUntil([&] { return loading->isWaitingForTap(); }, 120), 0);
    // A different spot from the new player's tap, so the prompt does not depend on one position.
    runner_->tap(engine::Vec2(100, 600));
    EXPECT_EQ(scenes_, std::vector<std::string>{"SceneDef->3"});
    EXPECT_EQ(UserData::getInstance()->getTrialHero(), nullptr);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The queued layouts are listed in the order expected.
struct QueueCase {
    const char* name;
    int level;
    std::vector<std::string> queued;
};

class LoadingQueueTest : public LoadingTest, public ::testing::WithParamInterface<QueueCase> {};

// The list holds near misses: hero 30 against hero 3, and monsters 1 and 120 against model 12, so
// the whole number has to match while suffixes such as "_fx" are allowed. The hero's layouts come
// before the boss's although "model_monster_12_a.csb" stands ahead of "model_hero_3_fx.csb" in the
// list.
TEST_P(LoadingQueueTest, QueuesTheHeroAndBossLayoutsThenStartsTheBattle) {
    writePreloadList({}, {"model_hero_30.csb", "model_hero_3.csb", "model_monster_1.csb",
                          "model_monster_12_a.csb", "model_hero_3_fx.csb", "model_monster_120.csb"});
    // The hero must be owned and chosen before show(), because the queue is already filled when it
    // returns.
    UserData::getInstance()->addHero(3, 1, 0, 0, 0);
    UserData::getInstance()->setHero(3);
    Loading* loading = show(GetParam().level, 1);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(std::vector<std::string>(loading->getCsbQueue().begin(), loading->getCsbQueue().end()),
              GetParam().queued);
    ASSERT_NE(loading->getProgressLabel(), nullptr);
    EXPECT_TRUE(loading->getProgressLabel()->isVisible());
    // One layout every other 0.3 s step, then 0.1 s.
    const int frames = framesUntil([&] { return !scenes_.empty(); }, 600);
    EXPECT_EQ(scenes_, std::vector<std::string>{"SceneDef->2"});
    // 0.3 s is 18 frames, and a layout on every other step takes 36. Three layouts have two gaps,
    // so more than 72 frames must pass; two layouts need more than 36.
    EXPECT_GT(frames, static_cast<int>(GetParam().queued.size() - 1) * 2 * 18);
    EXPECT_EQ(loading->getProgressLabel()->getString(), "100%");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LoadingQueueTest,
    ::testing::Values(QueueCase{"withBoss", 7, {"model_hero_3.csb", "model_hero_3_fx.csb", "model_monster_12_a.csb"}},
                      QueueCase{"withoutBoss", 8, {"model_hero_3.csb", "model_hero_3_fx.csb"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, LevelWithoutARecordGoesToTheMainScreen) {
    Loading* loading = show(4242, 0);
    ASSERT_NE(loading, nullptr);
    runner_->step();
    EXPECT_EQ(scenes_, std::vector<std::string>{"SceneDef->3"});
}

TEST_F(LoadingTest, DailyCountersResetOnceOnALaterDateOnly) {
    UserData* user = UserData::getInstance();
    // Sets every counter to something other than its value after a reset, so isReset() cannot be
    // true by chance.
    auto dirty = [user] {
        user->setLuckyDrawCnt(4);
        user->setFreeLuckyDrawCnt(0);
        user->setPassMapCnt(6);
        user->setReceiveLollpopCnt(0);
        user->setIsSignIn(1);
        user->addOnlineAwardId(2);
    };
    auto isReset = [user] {
        return user->getLuckyDrawCnt() == 0 && user->getFreeLuckyDrawCnt() == 1 &&
               user->getPassMapCnt() == 0 && user->getReceiveLollpopCnt() == 1 &&
               user->getIsSignIn() == 0 && !user->isGetOnlineAward(2);
    };
    // Dates are stored as the number yyyymmdd, so a later date is a larger number.
    user->setCurrentTime(20260310);
    int64_t now = localNoonMillis(2026, 3, 11);
    // The clock reads the local by reference, so assigning to now below moves the time.
    engine::setWallClockForTesting([&now] { return now; });

    dirty();
    Loading::resetDailyCounters();
    EXPECT_TRUE(isReset());
    EXPECT_EQ(user->getCurrentTime(), 20260311);

    dirty();
    Loading::resetDailyCounters();  // the same day again
    EXPECT_FALSE(isReset());
    // isReset() is false as soon as one counter differs, so a counter is checked by itself to show
    // that it was left alone.
    EXPECT_EQ(user->getLuckyDrawCnt(), 4);

    now = localNoonMillis(2026, 3, 9);  // a clock set back
    Loading::resetDailyCounters();
    EXPECT_EQ(user->getLuckyDrawCnt(), 4);
    // The stored date must not follow the clock back, or returning to 11 March would count as a
    // later day and reset everything again.
    EXPECT_EQ(user->getCurrentTime(), 20260311);
}

}  // namespace
