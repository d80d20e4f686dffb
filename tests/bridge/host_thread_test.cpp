// Host threads against the game thread: the channel under many producers, the host settings,
// and the calls that must run on the game thread even while the frame loop is stopped.

#include <atomic>
#include <thread>

#include "bridge/BridgeFixture.h"
#include "bridge/HostEntry.h"
#include "bridge/HostEvents.h"
#include "engine/event/TypedEvent.h"
#include "loading/Loading.h"

namespace bridgetest {
namespace {

// Runs host calls on threads of their own while the test thread acts as the game thread and turns
// frames by hand with loop() or runner_->step(). The first two tests let both sides run at once
// and check order and completeness. The last two join the host thread before stepping, which ties
// a state change to a step and not to the call itself.
TEST_F(BridgeTest, ProducersBlockWhileTheGameThreadDrainsAndNothingIsLostOrReordered) {
    constexpr int kProducers = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kProducers);
    engine::listen(*runtime_->getEventHub(), events::kLotteryResult, [&](std::intptr_t result) {
        // The value carries producer and position: 1203 gives 1203 / 500 = 2 and 1203 % 500 = 203,
        // so it lands in seen[2] as 203.
        const int v = static_cast<int>(result);
        seen[v / kEach].push_back(v % kEach);
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([p] {
            for (int i = 0; i < kEach; ++i) HostEntry::setLotteryResult(p * kEach + i);
        });
    }
    std::atomic<bool> done{false};
    // Joining on the test thread would stop the draining that blocked producers wait for, so
    // another thread joins them and then raises done.
    std::thread joiner([&] {
        for (auto& t : producers) t.join();
        done = true;
    });
    while (!done) loop();
    joiner.join();
    // done may turn true after the last drain in the while loop, so one more turn collects what is
    // still queued.
    loop();
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kEach)) << "producer " << p;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

TEST_F(BridgeTest, HostSettingsAreWrittenAndReadFromTwoThreads) {
    std::atomic<bool> stop{false};
    std::thread host([&] {
        for (int i = 1; i <= 2000; ++i) {
            HostSettings::setShowTurntable(i);
            HostSettings::setMailbox("mail" + std::to_string(i));
        }
        stop = true;
    });
    int last = 0;
    while (!stop) {
        const int now = HostSettings::getShowTurntable();
        // The host writes 1 to 2000 in rising order, so a smaller value than the last one read
        // would be stale.
        EXPECT_GE(now, last);
        last = now;
        const std::string mail = HostSettings::getMailbox();
        EXPECT_TRUE(mail.empty() || mail.rfind("mail", 0) == 0);
    }
    host.join();
    EXPECT_EQ(HostSettings::getShowTurntable(), 2000);
    EXPECT_EQ(HostSettings::getMailbox(), "mail2000");
}

TEST_F(BridgeTest, PauseAndResumeFromTheHostRunOnTheGameThreadEvenWhileStopped) {
    std::thread([] { HostEntry::pauseGame(); }).join();
    EXPECT_FALSE(runtime_->isPaused()) << "the host thread itself changes nothing";
    runner_->step();
    runner_->step();
    EXPECT_TRUE(runtime_->isPaused());

    runtime_->stopAnimation();  // the app went to the background
    runner_->step();
    std::thread([] { HostEntry::resumeGame(); }).join();
    runner_->step();
    runner_->step();
    EXPECT_FALSE(runtime_->isPaused()) << "the host-call queue runs while the loop is stopped";
}

TEST_F(BridgeTest, HintNumberFromTheHostArrivesBetweenFrames) {
    Loading::setIPInfo(1);
    std::thread([] { HostEntry::setIPInfo(3); }).join();
    EXPECT_EQ(Loading::_showIPInfo, 1);
    runner_->step();
    EXPECT_EQ(Loading::_showIPInfo, 3);
    // The hint number is static and outlives the fixture, so it is put back for later tests.
    Loading::setIPInfo(1);
}

}  // namespace
}  // namespace bridgetest
