#include "common/Clock.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "common/Saturate.h"
#include "engine/base/Time.h"

namespace {

// For example, -1500 ms gives -(2499 / 1000) = -2, where plain division would give -1.
int64_t secondsNow() {
    int64_t millis = engine::wallClockMillis();
    // Floor division keeps a (test) clock before 1970 on the right second.
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

}  // namespace

int64_t getCurrentTime() {
    return engine::wallClockMillis();
}

int32_t getSysTime() {
    // Past 2038 the count stays at its end rather than wrapping to 1901.
    return saturateInt(secondsNow());
}

std::string getTimeStamp() {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, secondsNow());
    return text;
}

std::string getCurrentDate() {
    std::tm local{};
    if (!engine::wallClockCalendar(engine::wallClockMillis(), local)) return "";
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}
