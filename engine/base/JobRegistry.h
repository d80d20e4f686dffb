#pragma once
// Work handed off to another thread: an HTTP transfer, a background file read. Whoever starts
// such a job registers it and ends it once its results are where the game thread will find
// them (for a transfer: its reply posted to the game-thread queue).
//
// A headless run can ask for hand-offs to be waited for: then the call that handed a job off
// returns only once the job has ended, so its results and log lines land in the same frame on
// every run. A job still running after the wait limit (10 s by default) is logged once and no
// longer waited for. Waiting is off by default; a window run keeps it off and runs in real time.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class JobRegistry {
  public:
    using Id = uint64_t;
    static constexpr double kDefaultWaitLimit = 10.0;

    static JobRegistry& instance();

    JobRegistry() = default;
    JobRegistry(const JobRegistry&) = delete;
    JobRegistry& operator=(const JobRegistry&) = delete;

    // Registers a job before it is handed to its thread; `what` names it in the log.
    Id begin(std::string what);
    // From any thread, once the job's results have been handed back. Unknown ids are ignored.
    void end(Id id);
    // Called by the code that handed the job off, right after, on its own thread, holding no
    // lock the job needs. Waits for the job when waiting is on; returns at once otherwise.
    void handedOff(Id id);

    void setWaitForHandOffs(bool wait);
    bool isWaitingForHandOffs() const;
    // Seconds a hand-off is waited for at most.
    void setWaitLimit(double seconds);
    double getWaitLimit() const;

    // Jobs begun and not yet ended.
    std::size_t getRunningCount() const;
    bool isRunning(Id id) const;

  private:
    struct Job {
        std::string what;
        bool abandoned = false;  // outlived the wait limit once; never waited for again
    };

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::map<Id, Job> jobs_;
    Id nextId_ = 1;
    bool wait_ = false;
    double waitLimit_ = kDefaultWaitLimit;
};

}  // namespace engine
