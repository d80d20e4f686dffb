#pragma once
// A recording of the final mix as a 16-bit stereo PCM WAV file. The header is written first
// with empty sizes and completed by finish(), so a run that stops early still leaves the
// samples written so far behind a header that says "no data".
//
// Not locked: the owner serialises calls.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavCapture {
public:
    WavCapture() = default;
    ~WavCapture();
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;

    // Creates (or truncates) the file; false, with one log line naming the failed step.
    bool open(const std::string& path, int sampleRate);
    bool isOpen() const { return file_ != nullptr; }
    // Appends `frames` interleaved stereo frames.
    void write(const int16_t* stereo, std::size_t frames);
    // Completes the header and closes the file; false when any write failed (logged once).
    bool finish();
    uint64_t framesWritten() const { return frames_; }

private:
    void fail(const char* step);

    std::FILE* file_ = nullptr;
    std::string path_;
    int rate_ = 0;
    uint64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
