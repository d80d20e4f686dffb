#pragma once
// Wall-clock readings. Game timing never uses these; it runs on the frame clock.

#include <cstdint>
#include <functional>

namespace engine {

// Milliseconds since 1970-01-01 00:00 UTC.
int64_t wallClockMillis();
// Tests replace the wall clock; pass an empty function to restore the real one.
void setWallClockForTesting(std::function<int64_t()> millis);

}  // namespace engine
