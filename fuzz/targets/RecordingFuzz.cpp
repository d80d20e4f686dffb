// The recording reader: any text is either refused with one line naming its line number, or
// read into a recording that writes back to text reading into the same recording.

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "replay/RecordingFormat.h"
#include "replay/RecordingReader.h"

namespace bwfuzz {

int recordingReader(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const replay::ReadResult read = replay::readRecording(text);
    if (!read.ok) {
        if (read.error.rfind("line ", 0) != 0 || read.error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    const replay::Recording& r = read.recording;
    if (r.lastFrame > replay::kMaxFrame) std::abort();
    for (const auto& input : r.inputs)
        if (input.frame > r.lastFrame) std::abort();
    for (const auto& check : r.checkpoints)
        if (check.frame > r.lastFrame) std::abort();
    const std::string written = replay::writeRecording(r);
    const replay::ReadResult again = replay::readRecording(written);
    if (!again.ok || replay::writeRecording(again.recording) != written) std::abort();
    return 0;
}

}  // namespace bwfuzz
