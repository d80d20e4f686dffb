#pragma once
// Wall-clock readings. Game timing never uses these; it runs on the frame clock. Every reading
// of the date and time, in the engine and the game, goes through wallClockMillis().

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

// Milliseconds since 1970-01-01 00:00 UTC.
int64_t wallClockMillis();
// The calendar fields of a reading: local time, or UTC while the clock is stepped (so a
// stepped run gives the same dates in every time zone). False when the reading has no date.
bool wallClockCalendar(int64_t millis, std::tm& out);

// A stepped clock, for reproducible runs: readings start at `startMillis` and move only by
// advanceSteppedWallClock(), which the headless loop calls with each frame step.
void startSteppedWallClock(int64_t startMillis);
void advanceSteppedWallClock(double seconds);
void stopSteppedWallClock();
bool isWallClockStepped();

// Tests replace the wall clock; pass an empty function to restore the real one.
void setWallClockForTesting(std::function<int64_t()> millis);

}  // namespace engine
