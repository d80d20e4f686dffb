// Saves asked for by buttons and windows: written once, at the start of the next frame.

#include "engine/app/FrameRunner.h"
#include "player/ProfileFixture.h"

namespace {

using profiletest::ProfileTest;

class SaveSoonTest : public ProfileTest {
  protected:
    // Reads the file again at each call, so it shows what was written and not what the profile
    // holds in memory.
    int goldOnDisk() const { return profiletest::readSave(mainFile())["gold"].asInt(); }
    void frames(int n) {
        // A new runner for each call is enough, because the queued save does not belong to the
        // runner.
        engine::FrameRunner runner;
        runner.runFrames(n);
    }
};

TEST_F(SaveSoonTest, ManyRequestsInAFrameWriteTheFileOnceOnTheNextFrame) {
    UserData* user = profile();
    const int savesBefore = user->getSaveCount();
    user->addGold(40);
    user->saveSoon();
    user->addGold(2);
    user->saveSoon();
    user->saveSoon();
    EXPECT_TRUE(user->isSaveQueued());
    EXPECT_EQ(user->getSaveCount(), savesBefore);
    frames(1);
    EXPECT_EQ(user->getSaveCount(), savesBefore + 1);
    EXPECT_FALSE(user->isSaveQueued());
    // Includes the 2 gold added after the first request: the save takes the state at the time of
    // writing.
    EXPECT_EQ(goldOnDisk(), user->getGold());
    frames(2);
    EXPECT_EQ(user->getSaveCount(), savesBefore + 1);
}

TEST_F(SaveSoonTest, ASaveInBetweenMakesTheQueuedOneNeedless) {
    UserData* user = profile();
    user->saveSoon();
    user->saveData();
    // Counted after the direct save, so any further save on the next frame would show.
    const int saves = user->getSaveCount();
    frames(1);
    EXPECT_EQ(user->getSaveCount(), saves);
}

TEST_F(SaveSoonTest, AQueuedSaveOutlivesNoProfile) {
    profile()->saveSoon();
    UserData::destroyInstance();
    frames(1);
    // peekInstance() is used because profile() would create the very instance whose absence is
    // checked.
    EXPECT_EQ(UserData::peekInstance(), nullptr);
}

}  // namespace
