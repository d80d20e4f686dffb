/*
 * Keeps the running jobs in a map under one mutex and lets a thread block until a given job has
 * left it. Ids count upwards and are not handed out again, so an id missing from the map means its
 * job has ended.
 */
#include "engine/base/JobRegistry.h"

#include <chrono>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

JobRegistry& JobRegistry::instance() {
    static JobRegistry registry;
    return registry;
}

JobRegistry::Id JobRegistry::begin(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Id id = nextId_++;
    jobs_.emplace(id, Job{std::move(what)});
    return id;
}

void JobRegistry::end(Id id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.erase(id) == 0) return;
    }
    // Wakes every waiter, since each may be watching a different id.
    ended_.notify_all();
}

void JobRegistry::handedOff(Id id) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!wait_) return;
    auto it = jobs_.find(id);
    if (it == jobs_.end() || it->second.abandoned) return;
    const auto limit = std::chrono::duration<double>(waitLimit_);
    // The wait releases the mutex so that end() can get in, and the predicate sorts out wake-ups
    // meant for other jobs.
    const bool ended = ended_.wait_for(lock, limit, [this, id] { return jobs_.count(id) == 0; });
    if (ended) return;
    it = jobs_.find(id);
    if (it == jobs_.end()) return;
    it->second.abandoned = true;
    // Copied under the lock, because the job may end and its entry vanish once the lock is
    // released for logging.
    const std::string what = it->second.what;
    const double seconds = waitLimit_;
    lock.unlock();
    log("jobs: %s still running after %g s; no longer waited for", what.c_str(), seconds);
}

void JobRegistry::setWaitForHandOffs(bool wait) {
    std::lock_guard<std::mutex> lock(mutex_);
    wait_ = wait;
}

bool JobRegistry::isWaitingForHandOffs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wait_;
}

void JobRegistry::setWaitLimit(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With a limit of 0 a hand-off checks once and gives up on a job still running.
    waitLimit_ = seconds < 0 ? 0 : seconds;
}

double JobRegistry::getWaitLimit() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waitLimit_;
}

std::size_t JobRegistry::getRunningCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

bool JobRegistry::isRunning(Id id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.count(id) != 0;
}

}  // namespace engine
