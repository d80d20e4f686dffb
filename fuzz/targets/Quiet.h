#pragma once
// Keeps the log off standard error while a fuzz input runs (libFuzzer prints its own lines),
// and counts the lines so targets can check "one log line" rules.

#include <string>

#include "engine/base/Log.h"

namespace bwfuzz {

class QuietLog {
  public:
    QuietLog() {
        engine::setLogToStderr(false);
        sink_ = engine::addLogSink([this](const std::string&) { ++lines_; });
    }
    ~QuietLog() {
        engine::removeLogSink(sink_);
        engine::setLogToStderr(true);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    int lines() const { return lines_; }

  private:
    int sink_ = 0;
    int lines_ = 0;
};

}  // namespace bwfuzz
