// Headless runs of the desktop program as repeatable experiments: the same command in fresh
// folders writes the same log and the same screenshot bytes; the stepped clock reaches the
// profile; a run without a frame count ends by itself; log lines never name the run's folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

#include "engine/io/Plist.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace {

using RunResult = bwtest::ProcessResult;

// Runs the program in `workingDir` with the test drivers.
RunResult runIn(const fs::path& workingDir, const std::vector<std::string>& args) {
    return bwtest::runBlazewing(args, bwtest::headlessDrivers(), workingDir.string());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

class HeadlessReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = bwtest::makeTempFolder("bw_replay_");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A fresh folder to run in.
    fs::path freshFolder(const std::string& name) {
        fs::path folder = dir_ / name;
        fs::create_directories(folder);
        return folder;
    }
    fs::path dir_;
};

// The full check: one minute of play from a fresh profile into the battle, a screenshot a
// second. The sanitizer builds run the part up to just past the battle's first frames.
#ifdef BW_SANITIZED_BUILD
constexpr const char* kFrames = "420";
#else
constexpr const char* kFrames = "3600";
#endif

TEST_F(HeadlessReplay, TheSameCommandInFreshFoldersWritesTheSameLogAndScreenshots) {
    struct Run {
        std::string log;
        std::map<std::string, std::string> shots;
    };
    std::vector<Run> runs;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        // Each run in a folder of its own; the second names its folders with absolute paths.
        const fs::path here = freshFolder("run-" + std::to_string(i + 1) + std::string(i, 'x'));
        const std::string prefix = i == 1 ? here.string() + "/" : "";
        RunResult r = runIn(here, {"--headless", "--autoplay", "--seed", "7", "--clock",
                                   "1767225600", "--frames", kFrames, "--writable", prefix + "W",
                                   "--screenshot-dir", prefix + "S", "--log", prefix + "run.log"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        Run run{readFile(here / "run.log"), filesIn(here / "S")};
        EXPECT_NE(run.log.find("SceneDef->2"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find(dir_.string()), std::string::npos)
            << "a log line names the run's folder:\n"
            << run.log;
        runs.push_back(std::move(run));
    }
    const int64_t frames = std::atoll(kFrames);
    ASSERT_EQ(runs[0].shots.size(), static_cast<size_t>(frames / 60));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(runs[i].log, runs[0].log) << "run " << i + 1;
        ASSERT_EQ(runs[i].shots.size(), runs[0].shots.size());
        for (const auto& [name, bytes] : runs[0].shots) {
            EXPECT_TRUE(runs[i].shots.at(name) == bytes) << name << " differs in run " << i + 1;
        }
    }
}

TEST_F(HeadlessReplay, TheSteppedClockDatesTheProfileInUtc) {
    const fs::path here = freshFolder("clock");
    struct Case {
        const char* clock;
        const char* day;
    };
    // 1 January 2026 00:00 UTC, and ten seconds before it: the day is stamped after the
    // notice page's three seconds.
    const std::vector<Case> cases = {{"1767225600", "20260101"}, {"1767225590", "20251231"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        const std::string writable = (here / c.clock).string();
        RunResult r = runIn(
            here, {"--headless", "--frames", "240", "--clock", c.clock, "--writable", writable});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string profile = readFile(fs::path(writable) / "user.xml");
        const std::string stamp =
            std::string("<key>currentTime</key>\n\t<integer>") + c.day + "</integer>";
        EXPECT_NE(profile.find(stamp), std::string::npos) << profile.substr(0, 2000);
    }
    // A window runs in real time: the stepped clock is refused.
    RunResult windowed = runIn(here, {"--frames", "3", "--clock", "1767225600"});
    EXPECT_EQ(windowed.exitCode, 2) << windowed.output;
    EXPECT_NE(windowed.output.find("--clock needs --headless"), std::string::npos)
        << windowed.output;
}

TEST_F(HeadlessReplay, WithoutAFrameCountARunEndsByItself) {
    const fs::path here = freshFolder("unbounded");
    // With the tutorial done the pilot's road runs on the hub and ends through the quit window,
    // which ends the program as a player's quit does.
    fs::create_directories(here / "Q");
    std::ofstream(here / "Q" / "debug_cfg.json") << "{\"skipNewbieGuide\": true}";
    RunResult quit =
        runIn(here, {"--headless", "--autoplay", "--debug-cfg", "--seed", "3", "--writable", "Q"});
    EXPECT_EQ(quit.exitCode, 0) << quit.output;
    EXPECT_NE(quit.output.find("host call: showQuitDialog()V"), std::string::npos) << quit.output;

    RunResult autoplay = runIn(
        here, {"--headless", "--autoplay", "--seed", "3", "--frames", "40000", "--writable", "A"});
    EXPECT_EQ(autoplay.exitCode, 0) << autoplay.output;
    // The pilot wins the tutorial level and confirms its victory window; on the hub that
    // follows it takes the starter hero and goes on to the map, where it chooses the first
    // level and goes on to its preparation.
    std::size_t at = 0;
    for (const char* line : {"SceneDef->1", "SceneDef->2", "battle 1000 won, ", "SceneDef->3",
                             "SceneDef->4", "SceneDef->10"}) {
        at = autoplay.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order:\n"
                                         << autoplay.output;
    }
    const std::string profile = readFile(here / "A" / "user.xml");
    // The map's card press moved the tutorial on from 2030.
    const std::string counterKey = "<key>newbieGuideCnt</key>\n\t<integer>";
    const std::size_t counterAt = profile.find(counterKey);
    ASSERT_NE(counterAt, std::string::npos) << profile.substr(0, 2000);
    EXPECT_GE(std::atoi(profile.c_str() + counterAt + counterKey.size()), 2040)
        << profile.substr(0, 2000);
    EXPECT_NE(profile.find("<key>hero</key>\n\t<integer>2</integer>"), std::string::npos)
        << profile.substr(0, 2000);

    RunResult idle = runIn(here, {"--headless", "--writable", "B"});
    EXPECT_EQ(idle.exitCode, 0) << idle.output;
    EXPECT_NE(idle.output.find("stopped after 36000 frames"), std::string::npos) << idle.output;
    EXPECT_EQ(idle.output.find("SceneDef->2"), std::string::npos) << "nobody tapped the title page";
}

// With the tutorial skipped the program opens on the hub; the pilot turns the hero carousel
// one place and back before anything else.
TEST_F(HeadlessReplay, AFinishedTutorialTurnsTheCarouselOnTheHub) {
    const fs::path here = freshFolder("carousel");
    fs::create_directories(here / "W");
    std::ofstream(here / "W" / "debug_cfg.json") << "{\"skipNewbieGuide\": true}";
    RunResult r = runIn(here, {"--headless", "--autoplay", "--debug-cfg", "--frames", "3000",
                               "--seed", "5", "--writable", "W"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("SceneDef->3"), std::string::npos) << r.output;
    std::size_t turns = 0;
    for (std::size_t at = r.output.find("moveHeadId:"); at != std::string::npos;
         at = r.output.find("moveHeadId:", at + 1))
        ++turns;
    EXPECT_EQ(turns, 2u) << r.output;
    EXPECT_NE(r.output.find("autoplay: the carousel turned one place and back"), std::string::npos)
        << r.output;
}

// The screens a run went through, in order, from its "SceneDef->N" lines.
std::vector<int> sceneDefs(const std::string& log) {
    std::vector<int> defs;
    const std::string mark = "SceneDef->";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        defs.push_back(std::atoi(log.c_str() + at + mark.size()));
    return defs;
}

// A fresh profile's whole road: the tutorial from the first battle to its last step, through
// the map, the hero screen, two levels, the badge screen and its second weapon, then the quit
// window, which ends the program before its frame count.
TEST_F(HeadlessReplay, AFreshRoadPlaysTheWholeTutorialThenQuits) {
    const fs::path here = freshFolder("fresh-road");
    RunResult r =
        runIn(here, {"--headless", "--autoplay", "--seed", "5", "--frames", "240000", "--writable",
                     "W", "--screenshot-dir", "S", "--screenshot-every", "3000"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("host call: showQuitDialog"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(here / "S" / "shot-240000.png")) << "ended by the quit window";
    const std::vector<int> expected = {1, 2, 3, 4, 10, 2, 2, 4, 10, 2, 2, 4, 3, 9, 3, 4, 10, 3};
    EXPECT_EQ(sceneDefs(r.output), expected) << r.output;
    for (const char* line : {"battle 1001 won, ", "battle 1002 won, ", "NewbieGuideCnt 4080"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line;

    engine::ValueMap profile = engine::plist::readMap((here / "W" / "user.xml").string(),
                                                      engine::plist::Lookup::ExactPath);
    EXPECT_EQ(profile["newbieGuideCnt"].asInt(), 4080);
    EXPECT_GT(profile["mapData0"].get("mapStar").get("1001").asInt(), 0);
    EXPECT_GT(profile["mapData0"].get("mapStar").get("1002").asInt(), 0);
    // Hero 2 (the second row of the badge tables): three groups strengthened, weapon open.
    const engine::ValueList levels = profile["armorialLv"].asList().at(1).asList();
    for (int group = 0; group < 3; ++group) EXPECT_GE(levels.at(group).asInt(), 1) << group;
    EXPECT_GE(profile["armorialPiece"].asList().at(1).asInt(), 1200);
    bool weaponOpen = false;
    for (const engine::Value& hero : profile["heros"].asList())
        if (hero.get("id").asInt() == 2) weaponOpen = hero.get("secondWeapon").asInt() == 1;
    EXPECT_TRUE(weaponOpen);
}

// A veteran's road: the artifact screen (buy, upgrade, equip), the badge screen (one
// strengthening), then the hub's errands and the quit window.
TEST_F(HeadlessReplay, AVeteranVisitsTheArtifactAndBadgeScreensThenQuits) {
    const fs::path here = freshFolder("veteran-road");
    fs::create_directories(here / "W");
    fs::copy_file(fs::path(BW_TEST_FIXTURES) / "profiles/veteran/user.xml",
                  here / "W" / "user.xml");
    RunResult r = runIn(
        here, {"--headless", "--autoplay", "--seed", "5", "--frames", "40000", "--writable", "W"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("host call: showQuitDialog"), std::string::npos) << r.output;
    std::vector<int> defs = sceneDefs(r.output);
    defs.resize(std::min<std::size_t>(defs.size(), 5));
    EXPECT_EQ(defs, (std::vector<int>{3, 12, 3, 9, 3})) << r.output;
    engine::ValueMap profile = engine::plist::readMap((here / "W" / "user.xml").string(),
                                                      engine::plist::Lookup::ExactPath);
    EXPECT_EQ(profile["artifacts"].get("1").asInt(), 2);
    EXPECT_EQ(profile["enabledArtifacts"].get("1").asInt(), 2);
    EXPECT_EQ(profile["armorialLv"].asList().at(1).asList().at(0).asInt(), 1);
}

TEST_F(HeadlessReplay, LogLinesNameWritableFilesWithoutTheirFolder) {
    const fs::path here = freshFolder("names");
    const fs::path writable = here / "profile";
    fs::create_directories(writable);
    std::ofstream(writable / "user.xml") << "not a profile";
    RunResult r = runIn(here, {"--headless", "--frames", "5", "--writable", writable.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("user.xml"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(writable.string()), std::string::npos) << r.output;
}

}  // namespace

namespace {

// A campaign from a fresh profile: the tutorial, then every level of both difficulties, each
// battle logged; its recording replays to the same checkpoints (the campaign's choices of level
// and its purchases are made again, not read from the file).
TEST_F(HeadlessReplay, ACampaignWinsEveryLevelAndReplaysExactly) {
#ifdef BW_SANITIZED_BUILD
    GTEST_SKIP() << "a few dozen battles: the plain build only";
#endif
    const fs::path here = freshFolder("campaign");
    RunResult r = runIn(here, {"--headless", "--campaign", "--seed", "1", "--clock", "1767225600",
                               "--writable", "W", "--record", "c.rec"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string done = "campaign done: ";
    const std::size_t at = r.output.find(done);
    ASSERT_NE(at, std::string::npos) << r.output;
    int battles = 0, losses = 0;
    ASSERT_EQ(std::sscanf(r.output.c_str() + at, "campaign done: %d battles, %d losses", &battles,
                          &losses),
              2);
    EXPECT_LE(battles, 40);
    // One line per battle, numbered from 1, in the log's own format.
    for (int n = 1; n <= battles; ++n) {
        const std::string head = "campaign battle " + std::to_string(n) + ": level ";
        const std::size_t line = r.output.find(head);
        ASSERT_NE(line, std::string::npos) << head;
        int level = 0, difficulty = 0, stars = 0, revives = 0, hero = 0, heroLevel = 0;
        char result[8] = {};
        EXPECT_EQ(std::sscanf(r.output.c_str() + line + head.size(),
                              "%d difficulty %d result %7s stars %d revives %d hero %d level %d",
                              &level, &difficulty, result, &stars, &revives, &hero, &heroLevel),
                  7)
            << r.output.substr(line, 120);
        EXPECT_EQ(revives, 0) << "a thrifty player takes no revive";
    }
    // Every level of both difficulties is won in the profile.
    engine::ValueMap profile = engine::plist::readMap((here / "W" / "user.xml").string(),
                                                      engine::plist::Lookup::ExactPath);
    for (const char* key : {"mapData0", "mapData1"})
        for (const char* level : {"1001", "1007", "2001", "2007"})
            EXPECT_GT(profile[key].get("mapStar").get(level).asInt(), 0) << key << " " << level;

    RunResult replayed =
        runIn(here, {"--headless", "--replay", "c.rec", "--verify", "--writable", "R"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay ok: "), std::string::npos) << replayed.output;
}

}  // namespace
