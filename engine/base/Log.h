#pragma once
// The one log function: printf-style, one line per message, to standard error and to any
// sinks installed (a copy file, a test capture).

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A sink receives every line (without the trailing newline). Returns an id for removal.
int addLogSink(std::function<void(const std::string&)> sink);
void removeLogSink(int id);
// Stops writing to standard error (tests that capture the log keep their output quiet).
void setLogToStderr(bool enabled);

}  // namespace engine
