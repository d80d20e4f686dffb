/*
 * Supplies the wall-clock time from one of three sources kept in a single mutex-guarded state. A
 * test clock wins, then the stepped clock, then the system clock. Stepped time starts with
 * startSteppedWallClock(), grows through advanceSteppedWallClock() and ends with
 * stopSteppedWallClock().
 */
#include "engine/base/Time.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

struct ClockState {
    std::mutex mutex;
    std::function<int64_t()> testClock;
    bool stepped = false;
    int64_t steppedStart = 0;
    // Summed in double from the steps, read as whole milliseconds.
    double steppedSeconds = 0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

int64_t systemMillis() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    // Whole seconds × 1000 plus the microseconds part / 1000.
    int64_t seconds = micros / 1000000;
    int64_t rest = micros % 1000000;
    return seconds * 1000 + rest / 1000;
}

}  // namespace

int64_t wallClockMillis() {
    ClockState& s = state();
    std::function<int64_t()> replaced;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.testClock && s.stepped) {
            // The epsilon keeps 60 steps of 1/60 s on the full second.
            return s.steppedStart +
                   static_cast<int64_t>(std::floor(s.steppedSeconds * 1000.0 + 1e-6));
        }
        // Copied under the lock but called after it is released, so a test clock may call back
        // into these functions without deadlocking on the non-recursive mutex.
        replaced = s.testClock;
    }
    if (replaced) return replaced();
    return systemMillis();
}

// For -1 ms the seconds come out as -((1 + 999) / 1000) = -1, the last second of 1969, where plain
// division would give 0.
bool wallClockCalendar(int64_t millis, std::tm& out) {
    // Floor division keeps a reading before 1970 on the right second.
    const int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    out = std::tm{};
    return isWallClockStepped() ? gmtime_r(&t, &out) != nullptr : localtime_r(&t, &out) != nullptr;
}

void startSteppedWallClock(int64_t startMillis) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stepped = true;
    s.steppedStart = startMillis;
    s.steppedSeconds = 0;
}

void advanceSteppedWallClock(double seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero, negative and NaN steps are ignored, as is any step while the clock is not stepped, so
    // a step cannot move the time backward.
    if (s.stepped && seconds > 0) s.steppedSeconds += seconds;
}

void stopSteppedWallClock() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stepped = false;
    s.steppedStart = 0;
    s.steppedSeconds = 0;
}

bool isWallClockStepped() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.stepped;
}

void setWallClockForTesting(std::function<int64_t()> millis) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.testClock = std::move(millis);
}

}  // namespace engine
