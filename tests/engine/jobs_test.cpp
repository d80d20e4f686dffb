// Work handed off to other threads: the job registry, waiting at hand-off (and its limit), the
// frame runner's option, and HTTP requests as jobs whose replies land in the next frame.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using engine::FrameRunner;
using engine::JobRegistry;
using engine::Runtime;

// Log lines written while it exists.
class LogLines {
  public:
    // The sink captures this, so the object must stay at one address for as long as the sink is
    // registered. The handle in sink_ lets the destructor take it out again.
    LogLines() {
        sink_ = engine::addLogSink([this](const std::string& line) {
            // Lines may be logged from job threads, so the list is only touched under the mutex.
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogLines() { engine::removeLogSink(sink_); }
    // Counts lines, not occurrences: a line that holds the part twice still adds 1, since the
    // comparison yields 0 or 1.
    int count(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
        return n;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// A gate the job thread waits at until the test opens it.
class Gate {
  public:
    // The flag is set under the lock and the waiters are woken after it is released. A gate never
    // shuts again, so a later pass() returns at once.
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers both a spurious wake-up and an open() that came before the wait
        // began.
        changed_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

TEST(JobRegistry, WithoutWaitingAHandOffReturnsWhileTheJobRuns) {
    JobRegistry jobs;
    Gate gate;
    const JobRegistry::Id id = jobs.begin("held");
    std::thread worker([&] {
        gate.pass();
        jobs.end(id);
    });
    // The gate is still shut here, so the job cannot have ended. Returning at all shows that the
    // hand-off did not wait for it.
    jobs.handedOff(id);
    EXPECT_TRUE(jobs.isRunning(id));
    EXPECT_EQ(jobs.getRunningCount(), 1u);
    gate.open();
    worker.join();
    EXPECT_FALSE(jobs.isRunning(id));
    EXPECT_EQ(jobs.getRunningCount(), 0u);
}

// The vector has no lock of its own. Reading it before the join relies on handedOff() returning
// only after end(), which the worker calls once its last push is done.
TEST(JobRegistry, WhenWaitingAHandOffReturnsWithTheJobsResultsInPlace) {
    JobRegistry jobs;
    jobs.setWaitForHandOffs(true);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> results;
        const JobRegistry::Id id = jobs.begin("fill");
        std::thread worker([&] {
            // Slow enough that a hand-off that did not wait would see it unfinished.
            std::this_thread::sleep_for(1ms);
            for (int i = 0; i < 100; ++i) results.push_back(i);
            jobs.end(id);
        });
        jobs.handedOff(id);
        EXPECT_EQ(results.size(), 100u) << "round " << round;
        EXPECT_FALSE(jobs.isRunning(id));
        // Joined after the checks, so that the hand-off and not the join is what puts the results
        // in place.
        worker.join();
    }
}

TEST(JobRegistry, AJobPastTheLimitIsLoggedOnceAndNoLongerWaitedFor) {
    LogLines log;
    JobRegistry jobs;
    jobs.setWaitForHandOffs(true);
    // The limit is in seconds. The gate stays shut throughout the first hand-off, so these 50 ms
    // are certain to run out.
    jobs.setWaitLimit(0.05);
    Gate gate;
    const JobRegistry::Id id = jobs.begin("stuck reader");
    std::thread worker([&] {
        gate.pass();
        jobs.end(id);
    });
    jobs.handedOff(id);
    EXPECT_TRUE(jobs.isRunning(id));
    EXPECT_EQ(log.count("stuck reader still running after 0.05 s"), 1);
    // Given up on: a second hand-off of the same job neither waits nor logs again.
    jobs.setWaitLimit(3600);
    // With the limit now at an hour and the gate still shut, a renewed wait would stall the test
    // instead of slipping by on a short timeout.
    jobs.handedOff(id);
    EXPECT_EQ(log.count("stuck reader"), 1);
    gate.open();
    worker.join();
    // Giving up on a job only stops the waiting. It still counts as running until its own end()
    // takes it off.
    EXPECT_EQ(jobs.getRunningCount(), 0u);
}

// Handing off a job that ended first is an ordinary race, so it must return at once. An id that
// was never given out is ignored by both calls and leaves the count at 0.
TEST(JobRegistry, EndedAndUnknownJobsAreNotWaitedFor) {
    JobRegistry jobs;
    jobs.setWaitForHandOffs(true);
    const JobRegistry::Id id = jobs.begin("quick");
    jobs.end(id);
    jobs.handedOff(id);
    jobs.handedOff(9999);
    jobs.end(9999);
    EXPECT_EQ(jobs.getRunningCount(), 0u);
    EXPECT_NE(jobs.begin("next"), id) << "ids are not reused";
}

// This works on the process-wide registry that other tests share, so it requires waiting to be off
// at the start and leaves it off at the end.
TEST(JobRegistry, TheFrameRunnersOptionHoldsWaitingUntilItIsTurnedOffOrTheRunnerGoes) {
    JobRegistry& jobs = JobRegistry::instance();
    ASSERT_FALSE(jobs.isWaitingForHandOffs());
    {
        FrameRunner runner;
        EXPECT_FALSE(runner.isWaitingForJobs());
        runner.setWaitForJobs(true);
        EXPECT_TRUE(jobs.isWaitingForHandOffs());
        runner.setWaitForJobs(false);
        EXPECT_FALSE(jobs.isWaitingForHandOffs());
        // Left on as the scope closes, so that the runner's destructor is what has to turn it off.
        runner.setWaitForJobs(true);
    }
    EXPECT_FALSE(jobs.isWaitingForHandOffs());
    // A runner leaves waiting on when it was on before it.
    jobs.setWaitForHandOffs(true);
    {
        FrameRunner runner;
        runner.setWaitForJobs(true);
        // Turning the option off goes back to the state found before the runner, which here is on,
        // rather than forcing waiting off.
        runner.setWaitForJobs(false);
        EXPECT_TRUE(jobs.isWaitingForHandOffs());
    }
    jobs.setWaitForHandOffs(false);
    Runtime::destroyInstance();
}

// Runs a real client against a loopback server. Handlers may block in gate_ on a server thread, so
// it is declared first and, as members die in reverse order, destroyed last.
class HttpJobs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.isListening());
        client_ = std::make_unique<engine::HttpClient>(4);
    }
    void TearDown() override {
        // Whatever a test left held, the server's threads may finish.
        gate_.open();
        // The client goes before the runtime whose frames deliver its replies.
        client_.reset();
        Runtime::destroyInstance();
        // Catches a test whose frame runner left the shared registry waiting.
        EXPECT_FALSE(JobRegistry::instance().isWaitingForHandOffs());
    }
    // Holds the replies of the handlers that pass it; outlives the server.
    Gate gate_;
    bwtest::LoopbackHttpServer server_;
    std::unique_ptr<engine::HttpClient> client_;
};

TEST_F(HttpJobs, WhenWaitingEveryReplyArrivesInTheFrameAfterItsRequest) {
    bwtest::HttpReply slow;
    slow.body = "late";
    // Long enough that a get() which did not wait would return with its job still running.
    slow.delayMs = 30;
    server_.setRoute("/slow", slow);
    FrameRunner runner;
    runner.setWaitForJobs(true);
    for (int round = 0; round < 3; ++round) {
        // The callback holds these by reference. That works because it runs inside step() below,
        // before the round ends.
        std::optional<uint64_t> deliveredIn;
        std::string body;
        client_->get(server_.url("/slow"), [&](const engine::HttpResponse& r) {
            deliveredIn = runner.runtime().getFrameCount();
            body = r.bodyText();
        });
        EXPECT_EQ(JobRegistry::instance().getRunningCount(), 0u)
            << "send() returned before the reply was posted";
        EXPECT_FALSE(deliveredIn.has_value()) << "replies wait for a frame";
        const uint64_t framesBefore = runner.runtime().getFrameCount();
        runner.step();
        ASSERT_TRUE(deliveredIn.has_value()) << "round " << round;
        // Delivered during the one frame that followed the request.
        EXPECT_EQ(*deliveredIn, framesBefore);
        EXPECT_EQ(runner.runtime().getFrameCount(), framesBefore + 1);
        EXPECT_EQ(body, "late");
    }
    EXPECT_EQ(JobRegistry::instance().getRunningCount(), 0u);
}

TEST_F(HttpJobs, WithoutWaitingAReplyCanBeHeldAcrossFrames) {
    server_.setHandler("/held", [this](const bwtest::ReceivedRequest&) {
        gate_.pass();
        bwtest::HttpReply reply;
        reply.body = "held";
        return reply;
    });
    FrameRunner runner;
    bool delivered = false;
    client_->get(server_.url("/held"), [&](const engine::HttpResponse&) { delivered = true; });
    // Without this the three frames could pass before the request even reached the server, and the
    // test would prove nothing about a held reply.
    ASSERT_TRUE(server_.waitForRequests(1, 5000ms));
    runner.runFrames(3);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(JobRegistry::instance().getRunningCount(), 1u);
    gate_.open();
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Replies are delivered only inside a frame, so the loop has to keep stepping. The short sleep
    // gives the network threads time, and the deadline turns a lost reply into a failure instead
    // of a hang.
    while (!delivered && std::chrono::steady_clock::now() < until) {
        runner.step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(delivered);
    EXPECT_EQ(JobRegistry::instance().getRunningCount(), 0u);
}

TEST_F(HttpJobs, AShutDownClientEndsTheJobsItDrops) {
    server_.setHandler("/never", [this](const bwtest::ReceivedRequest&) {
        gate_.pass();
        return bwtest::HttpReply{};
    });
    // One worker: the second request waits in the queue behind the first.
    client_ = std::make_unique<engine::HttpClient>(1);
    client_->get(server_.url("/never"), [](const engine::HttpResponse&) {});
    client_->get(server_.url("/never"), [](const engine::HttpResponse&) {});
    ASSERT_TRUE(server_.waitForRequests(1, 5000ms));
    // A job begins with get(), not when a worker picks it up, so the queued request counts as well
    // as the one in flight.
    EXPECT_EQ(JobRegistry::instance().getRunningCount(), 2u);
    // The gate is still shut, so no reply can end these jobs. Only the shutdown itself can bring
    // the count to 0.
    client_->shutdown();
    EXPECT_EQ(JobRegistry::instance().getRunningCount(), 0u);
}

}  // namespace
