// A process killed at random moments while it saves: every fresh load finds a complete
// profile, one of the last two saved.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "player/ProfileFixture.h"

namespace {

using namespace profiletest;

// Save number k changes several parts of the profile together, so a mix of two saves shows.
void shapeProfile(UserData* p, int k) {
    p->addGold(k - p->getGold());
    p->addGem(2 * k - p->getGem());
    p->addAreaAwardId(k);
    p->getMapDataByDifficulty(k % 2).setMapStar(k, k % 4);
    p->getHeroById(1)->exp = k;
}

void expectShapeOf(UserData* p, int k) {
    EXPECT_EQ(p->getGold(), k);
    EXPECT_EQ(p->getGem(), 2 * k);
    EXPECT_TRUE(k == 0 || p->isgetAreaAward(k));
    EXPECT_FALSE(p->isgetAreaAward(k + 1));
    ASSERT_NE(p->getHeroById(1), nullptr);
    EXPECT_EQ(p->getHeroById(1)->exp, k);
    if (k > 0) {
        EXPECT_EQ(p->getMapDataByDifficulty(k % 2).getMapStar(k), k % 4);
    }
}

[[noreturn]] void saveForever(int reportFd) {
    UserData* p = UserData::getInstance();
    int k = p->getGold();
    for (;;) {
        shapeProfile(p, ++k);
        if (p->saveData() && ::write(reportFd, &k, sizeof k) != sizeof k) _exit(3);
    }
}

class SaveCrashTest : public ProfileTest {};

TEST_F(SaveCrashTest, KilledWhileSavingLeavesOneOfTheLastTwoSaves) {
    // Registered, so no new nickname is drawn at each start and the whole profile compares.
    UserData* p = profile();
    ASSERT_TRUE(p->applyRegistrationReply(R"({"code":0,"uid":"crash","ukey":"test"})"));
    p->addHero(1, 1, 0, 0, 0);
    p->setHero(1);
    UserData::destroyInstance();

    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> pauseUs(0, 6000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int verified = 0;
    int kills = 0;
    for (; kills < 200 && std::chrono::steady_clock::now() < deadline; ++kills) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(fds[1]);
        }
        ::close(fds[1]);
        int lastSaved = verified, k = 0;
        // Every tenth child dies only after it has finished a save, so the profile moves on
        // however slow the machine is; the others die at any moment, also before their first.
        if (kills % 10 == 9 && ::read(fds[0], &k, sizeof k) == sizeof k) lastSaved = k;
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        while (::read(fds[0], &k, sizeof k) == sizeof k) lastSaved = k;
        ::close(fds[0]);

        SCOPED_TRACE("kill " + std::to_string(kills) + ", last save reported " + std::to_string(lastSaved));
        UserData* loaded = profile();
        const int got = loaded->getGold();
        ASSERT_TRUE(got == lastSaved || got == lastSaved + 1) << "loaded save " << got;
        expectShapeOf(loaded, got);
        EXPECT_EQ(loaded->getUid(), "crash");
        // The file read holds the hash of exactly what was loaded: nothing is half written.
        EXPECT_EQ(readSave(mainFile())["hash"].asString(), loaded->getHash());
        verified = got;
        UserData::destroyInstance();
    }
    EXPECT_EQ(kills, 200) << "ran out of time";
    EXPECT_GT(verified, 0);
}

}  // namespace
