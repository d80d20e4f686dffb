#pragma once
// Wall-clock readings in the forms the save file and the daily features store.

#include <cstdint>
#include <string>

// Milliseconds since 1970-01-01 00:00 UTC.
int64_t getCurrentTime();
// Whole seconds since 1970-01-01 00:00 UTC.
int32_t getSysTime();
// The seconds count as decimal text.
std::string getTimeStamp();
// Today's local date as eight digits: year, month, day (in UTC while the engine's clock is
// stepped).
std::string getCurrentDate();
