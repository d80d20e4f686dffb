#pragma once
// A queue of tasks that any thread may post to and one thread drains.
// The runtime owns two: the game-thread queue, drained at the start of every frame, and the
// host-call queue, which the main loop drains even while the frame loop is stopped.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class ThreadQueue {
public:
    using Task = std::function<void()>;
    void post(Task task);
    // Runs every task posted before the call, in posting order. Tasks posted while draining
    // wait for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
