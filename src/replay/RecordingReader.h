#pragma once
// Reads a recording's text (see RecordingFormat.h). Anything broken (a missing or unknown
// line, a bad number, frames going back, a frame past kMaxFrame, no end line) is refused with
// one line saying where and what; nothing in the text can make the reader crash or allocate
// more than the text's own size.

#include <string>
#include <string_view>

#include "replay/Recording.h"

namespace replay {

struct ReadResult {
    bool ok = false;
    Recording recording;
    // "line N: what is wrong", when not ok.
    std::string error;
};

ReadResult readRecording(std::string_view text);

}  // namespace replay
