#include "engine/base/Time.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

std::function<int64_t()>& testClock() {
    static std::function<int64_t()> clock;
    return clock;
}

}  // namespace

int64_t wallClockMillis() {
    std::function<int64_t()> replaced;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        replaced = testClock();
    }
    if (replaced) return replaced();
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    // Whole seconds × 1000 plus the microseconds part / 1000.
    int64_t seconds = micros / 1000000;
    int64_t rest = micros % 1000000;
    return seconds * 1000 + rest / 1000;
}

void setWallClockForTesting(std::function<int64_t()> millis) {
    std::lock_guard<std::mutex> lock(clockMutex());
    testClock() = std::move(millis);
}

}  // namespace engine
