/*
 * Formats a message into one line, strips trailing line breaks, then writes it to standard error
 * and passes it to each installed sink. The sink list and the output switch share one mutex, held
 * while writing and copying the list but not while sinks run.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    // Built on first use, so logging already works while other files' static objects are being
    // constructed.
    static LogState s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first formatting pass uses up its argument list, so a second pass for long messages
    // needs its own copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        // When formatting fails, the raw format string is logged instead.
        line = format;
    } else if (static_cast<std::size_t>(needed) < sizeof buffer) {
        line.assign(buffer, static_cast<std::size_t>(needed));
    } else {
        // The extra byte holds the terminator vsnprintf writes. A message of 2000 characters gets
        // 2001 bytes and is then cut back to 2000.
        line.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<std::size_t>(needed));
    }
    va_end(copy);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    LogState& s = state();
    std::vector<std::function<void(const std::string&)>> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.toStderr) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        sinks.reserve(s.sinks.size());
        // Copies are called, so a sink removed while a line is being delivered can still receive
        // that line.
        for (auto& entry : s.sinks) sinks.push_back(entry.second);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) sink(line);
}

int addLogSink(std::function<void(const std::string&)> sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->first == id) {
            s.sinks.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace engine
