/*
 * Hands tasks from posting threads to a draining one through a vector guarded by mutex_.
 */
#include "engine/base/ThreadQueue.h"

namespace engine {

void ThreadQueue::post(Task task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void ThreadQueue::drain() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    // Tasks run unlocked, so a task may itself call post() without deadlock.
    for (Task& task : batch) task();
}

bool ThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

}  // namespace engine
