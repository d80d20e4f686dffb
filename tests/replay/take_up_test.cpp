// Background work taken up: a recording writes down the frame of each take-up; a replay holds
// each one back to its recorded frame, even when the work is done earlier.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/TakeUp.h"
#include "game/GameTestSupport.h"
#include "replay/Player.h"
#include "replay/Recorder.h"

namespace {

TEST(TakeUpTest, WithoutARecordingTheWorkIsTakenUpWhenReady) {
    EXPECT_FALSE(replay::takeUp("preload files", false));
    EXPECT_TRUE(replay::takeUp("preload files", true));
}

TEST(TakeUpTest, ARecordingWritesDownTheFrameOfEachTakeUp) {
    gametest::TempDir dir("takeup");
    const std::string file = dir.str() + "r.rec";
    {
        replay::Recording header;
        header.programVersion = "test";
        header.contentDigest = "0";
        replay::Recorder recorder(file, header);
        ASSERT_TRUE(recorder.isOpen());
        recorder.beforeFrame(1, 1.0 / 60);
        EXPECT_FALSE(replay::takeUp("preload files", false));
        recorder.afterFrame(1);
        recorder.beforeFrame(2, 1.0 / 60);
        EXPECT_TRUE(replay::takeUp("preload files", true));
        recorder.afterFrame(2);
        recorder.finish(2);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\njob 2 preload%20files\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("\njob 1 "), std::string::npos) << text.str();
}

TEST(TakeUpTest, AReplayHoldsEachTakeUpBackToItsFrame) {
    replay::Recording recording;
    recording.takeUps = {{5, "preload files"}, {9, "preload files"}};
    recording.lastFrame = 20;
    replay::Player player(recording, false);
    player.beforeFrame(4);
    EXPECT_FALSE(replay::takeUp("preload files", true));
    player.beforeFrame(5);
    EXPECT_TRUE(replay::takeUp("preload files", true));
    player.beforeFrame(6);
    EXPECT_FALSE(replay::takeUp("preload files", true));
    player.beforeFrame(9);
    EXPECT_TRUE(replay::takeUp("preload files", true));
    // Other work, and take-ups the recording does not have, go when ready.
    EXPECT_TRUE(replay::takeUp("preload files", true));
    EXPECT_FALSE(replay::takeUp("other work", false));
    EXPECT_TRUE(replay::takeUp("other work", true));
}

}  // namespace
