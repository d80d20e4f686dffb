// Recordings made by the program and played back by it: a pilot run of the tutorial level
// verifies; a touch moved one frame later or another seed desyncs at the first checkpoint
// after the change; a window's 1/30 s step replays; a registration reply replays with no
// server running; keys pressed in a battle are replayed: they move the hero (the recording made
// without them no longer verifies) and a recording that carries them verifies run after run.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessRunner.h"

namespace {

// The plain build records the tutorial level to its end; the sanitizer builds a sample.
#ifdef BW_SANITIZED_BUILD
constexpr const char* kFrames = "3000";
#else
constexpr const char* kFrames = "20000";
#endif

using bwtest::runBlazewing;
using RunResult = bwtest::ProcessResult;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

uint64_t frameOf(const std::string& line) {
    return std::stoull(line.substr(line.find(' ') + 1));
}

// The "replay ok: N checkpoints" count, or -1.
int checkpointsOk(const std::string& output) {
    const std::size_t at = output.find("replay ok: ");
    if (at == std::string::npos) return -1;
    return std::stoi(output.substr(at + 11));
}

class ReplayProgramTest : public ::testing::Test {
  protected:
    RunResult record(const std::string& file, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--autoplay",
                                         "--seed",     "3",
                                         "--clock",    "1767225600",
                                         "--frames",   kFrames,
                                         "--writable", dir_.str() + "W" + std::to_string(runs_++),
                                         "--record",   file};
        args.insert(args.end(), extra.begin(), extra.end());
        return runBlazewing(args);
    }
    RunResult verify(const std::string& file) {
        return runBlazewing({"--headless", "--replay", file, "--verify", "--writable",
                             dir_.str() + "R" + std::to_string(runs_++)});
    }
    gametest::TempDir dir_{"replay"};
    int runs_ = 0;
};

TEST_F(ReplayProgramTest, APilotRunOfTheTutorialReplaysCheckpointForCheckpoint) {
    const std::string file = dir_.str() + "tutorial.rec";
    const RunResult recorded = record(file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string text = readFile(file);
    ASSERT_EQ(text.rfind("blazewing-replay 1\n", 0), 0u);
    EXPECT_NE(text.find("\nseed 3\n"), std::string::npos);
    EXPECT_NE(text.find("\nclock 1767225600000 "), std::string::npos);
    EXPECT_NE(text.find("\nautoplay 1\n"), std::string::npos);
    EXPECT_NE(text.find("\nend " + std::string(kFrames) + "\n"), std::string::npos);
#ifndef BW_SANITIZED_BUILD
    EXPECT_NE(recorded.output.find("won"), std::string::npos);
#endif

    const RunResult replayed = verify(file);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_GE(checkpointsOk(replayed.output), 10) << replayed.output;
    // The pilot decided nothing: the victory is the recorded touches' doing.
    EXPECT_EQ(replayed.output.find("autoplay: revive"), std::string::npos);
}

TEST_F(ReplayProgramTest, AMovedTouchOrAnotherSeedDesyncsAtTheNextCheckpoint) {
    const std::string file = dir_.str() + "tutorial.rec";
    ASSERT_EQ(record(file).exitCode, 0);
    const std::vector<std::string> lines = linesOf(readFile(file));

    // The first touch (the title page's tap: began and ended) one frame later.
    std::vector<std::string> moved = lines;
    uint64_t touchFrame = 0;
    for (std::string& line : moved) {
        if (line.rfind("touch ", 0) != 0) continue;
        const uint64_t frame = frameOf(line);
        if (touchFrame == 0) touchFrame = frame;
        if (frame != touchFrame) break;
        line = "touch " + std::to_string(frame + 1) + line.substr(line.find(' ', 6));
    }
    ASSERT_GT(touchFrame, 0u);
    uint64_t expectedAt = 0;
    for (const std::string& line : lines)
        if (line.rfind("check ", 0) == 0 && frameOf(line) >= touchFrame) {
            expectedAt = frameOf(line);
            break;
        }
    writeFile(dir_.str() + "moved.rec", joined(moved));
    const RunResult late = verify(dir_.str() + "moved.rec");
    EXPECT_EQ(late.exitCode, 3) << late.output;
    EXPECT_NE(late.output.find("desync at frame " + std::to_string(expectedAt) + ": expected "),
              std::string::npos)
        << late.output;

    std::vector<std::string> reseeded = lines;
    for (std::string& line : reseeded)
        if (line == "seed 3") line = "seed 4";
    writeFile(dir_.str() + "seed.rec", joined(reseeded));
    const RunResult seeded = verify(dir_.str() + "seed.rec");
    EXPECT_EQ(seeded.exitCode, 3) << seeded.output;
    EXPECT_NE(seeded.output.find("desync at frame "), std::string::npos) << seeded.output;
    EXPECT_EQ(seeded.output.find("replay ok"), std::string::npos);
}

TEST_F(ReplayProgramTest, AWindowsStepReplaysToTheSameCheckpoints) {
    const std::string file = dir_.str() + "step.rec";
    const RunResult recorded = record(file, {"--step", "0.0333333"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string text = readFile(file);
    // 0.0333333 to the bit.
    EXPECT_NE(text.find("\nstep 1 3fa1110ff2bc4a9f\n"), std::string::npos) << text.substr(0, 400);
    const RunResult replayed = verify(file);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_GE(checkpointsOk(replayed.output), 10) << replayed.output;
}

TEST_F(ReplayProgramTest, ARegistrationReplyReplaysWithNoServerRunning) {
    const std::string file = dir_.str() + "registered.rec";
    {
        bwtest::LoopbackHttpServer server;
        ASSERT_TRUE(server.isListening());
        bwtest::HttpReply reply;
        reply.body = R"({"code":0,"uid":"u-77","ukey":"k-77"})";
        server.setRoute("/runabout/create.php", reply);
        const RunResult recorded = runBlazewing(
            {"--headless", "--seed", "9", "--clock", "1767225600", "--frames", "240", "--writable",
             dir_.str() + "W", "--account-server", server.url(""), "--record", file});
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        EXPECT_EQ(server.requests().size(), 1u);
    }
    const std::string text = readFile(file);
    EXPECT_NE(text.find("\nhttp 1 1 200 1 ~ {\"code\":0,\"uid\":\"u-77\",\"ukey\":\"k-77\"}\n"),
              std::string::npos)
        << text.substr(0, 600);
    const std::string replayFolder = dir_.str() + "again/";
    const RunResult replayed =
        runBlazewing({"--headless", "--replay", file, "--verify", "--writable", replayFolder});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_GE(checkpointsOk(replayed.output), 1) << replayed.output;
    EXPECT_EQ(replayed.output.find("Network Error"), std::string::npos) << replayed.output;
    EXPECT_NE(readFile(replayFolder + "user.xml").find("u-77"), std::string::npos);

    // A recording of that profile carries placeholders, never the account itself.
    const std::string again = dir_.str() + "again.rec";
    ASSERT_EQ(runBlazewing({"--headless", "--frames", "5", "--writable", dir_.str() + "W",
                            "--record", again})
                  .exitCode,
              0);
    const std::string profileLine = linesOf(readFile(again))[6];
    EXPECT_EQ(profileLine.rfind("profile ", 0), 0u) << profileLine;
    EXPECT_EQ(profileLine.find("u-77"), std::string::npos) << profileLine;
    EXPECT_EQ(profileLine.find("k-77"), std::string::npos) << profileLine;
    EXPECT_NE(profileLine.find("replay-uid"), std::string::npos) << profileLine;
    EXPECT_NE(profileLine.find("replay-ukey"), std::string::npos) << profileLine;
}

// The frame of a frame record ("kind F ..."), or 0 for the header's lines.
uint64_t recordFrame(const std::string& line) {
    for (const char* kind : {"step ", "touch ", "key ", "stick ", "text ", "backspace ", "background ",
                             "foreground ", "http ", "job ", "check ", "end "})
        if (line.rfind(kind, 0) == 0) return std::stoull(line.substr(line.find(' ') + 1));
    return 0;
}

bool isInputLine(const std::string& line) {
    for (const char* kind : {"touch ", "key ", "stick ", "text ", "backspace ", "background ", "foreground "})
        if (line.rfind(kind, 0) == 0) return true;
    return false;
}

// `line` placed before the first input of a later frame (or the end line), keeping the inputs'
// frames in order.
void insertInput(std::vector<std::string>& lines, const std::string& line, uint64_t frame) {
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if ((isInputLine(*it) && recordFrame(*it) > frame) || it->rfind("end ", 0) == 0) {
            lines.insert(it, line);
            return;
        }
}

TEST_F(ReplayProgramTest, KeysPressedInABattleMoveTheHeroAndReplayCheckpointForCheckpoint) {
    // The veteran flies level 1001 by the pilot.
    const std::string writable = dir_.str() + "veteran/";
    std::filesystem::create_directories(writable);
    std::filesystem::copy_file(std::string(BW_TEST_FIXTURES) + "/profiles/veteran/user.xml", writable + "user.xml");
    const std::string file = dir_.str() + "battle.rec";
    const RunResult recorded =
        runBlazewing({"--headless", "--autoplay", "--battle", "1001", "--seed", "1", "--clock", "1767225600",
                      "--frames", "900", "--writable", writable, "--record", file});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::vector<std::string> lines = linesOf(readFile(file));
    uint64_t battleFrom = 0;
    for (const std::string& line : lines)
        if (line.rfind("check ", 0) == 0 && line.find(" 2 ", 6) != std::string::npos) {
            battleFrom = recordFrame(line);
            break;
        }
    ASSERT_GT(battleFrom, 0u) << "no battle checkpoint";
    const RunResult unchanged = verify(file);
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.output;

    // Right (27) held for 60 frames once the hero flies (the pilot's finger moves; before that
    // the level's opening dialogue holds the battle and keys steer nothing).
    uint64_t flying = 0;
    for (const std::string& line : lines)
        if (line.rfind("touch ", 0) == 0 && line.find(" p moved ") != std::string::npos &&
            recordFrame(line) > battleFrom) {
            flying = recordFrame(line);
            break;
        }
    ASSERT_GT(flying, 0u) << "the pilot never flew";
    const uint64_t k = flying + 20;
    std::vector<std::string> keyed = lines;
    insertInput(keyed, "key " + std::to_string(k) + " b 27 1", k);
    insertInput(keyed, "key " + std::to_string(k + 60) + " b 27 0", k + 60);
    writeFile(dir_.str() + "keyed.rec", joined(keyed));
    const RunResult moved = verify(dir_.str() + "keyed.rec");
    EXPECT_EQ(moved.exitCode, 3) << moved.output;
    const std::size_t at = moved.output.find("desync at frame ");
    ASSERT_NE(at, std::string::npos) << moved.output;
    EXPECT_GE(std::stoull(moved.output.substr(at + 16)), k);

    // The keyed recording, its checkpoints taken from its own replay, verifies and does so again:
    // the keys are played back the same way each time. A short end keeps the checkpoints few.
    const uint64_t end = k + 130;
    std::vector<std::string> cut;
    for (const std::string& line : keyed)
        if (recordFrame(line) <= end && line.rfind("end ", 0) != 0) cut.push_back(line);
    cut.push_back("end " + std::to_string(end));
    const std::string cutFile = dir_.str() + "keyed-cut.rec";
    RunResult replayed;
    for (int round = 0; round < 6; ++round) {
        writeFile(cutFile, joined(cut));
        replayed = verify(cutFile);
        if (replayed.exitCode == 0) break;
        // "desync at frame N: expected S:X, got S:Y": the replay's own hash goes into the file.
        const std::size_t d = replayed.output.find("desync at frame ");
        ASSERT_NE(d, std::string::npos) << replayed.output;
        const uint64_t frame = std::stoull(replayed.output.substr(d + 16));
        const std::size_t got = replayed.output.find(", got ", d);
        ASSERT_NE(got, std::string::npos);
        const std::string scene = replayed.output.substr(got + 6, replayed.output.find(':', got + 6) - got - 6);
        const std::string hash = replayed.output.substr(replayed.output.find(':', got + 6) + 1, 16);
        bool fixed = false;
        for (std::string& line : cut)
            if (line.rfind("check " + std::to_string(frame) + " ", 0) == 0) {
                line = "check " + std::to_string(frame) + " " + scene + " " + hash;
                fixed = true;
            }
        ASSERT_TRUE(fixed) << replayed.output;
        EXPECT_GE(frame, k);
    }
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    const RunResult again = verify(cutFile);
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(checkpointsOk(again.output), checkpointsOk(replayed.output));
}

}  // namespace
