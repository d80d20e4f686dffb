/*
 * Serialises sample frames into a WAV file and keeps its sizes consistent. open() writes a 44-byte
 * header with zero sizes, write() appends samples and counts frames, and finish() returns to
 * offset 0 to overwrite those same 44 bytes with sizes taken from the count. A failure flag links
 * the steps: once set, later writes and the header rewrite are skipped until the next open().
 */
#include "engine/audio/WavCapture.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr uint32_t kHeaderSize = 44;
// The RIFF sizes are 32-bit; longer captures keep the largest whole size they can state.
constexpr uint64_t kMaxDataBytes = (uint64_t(std::numeric_limits<uint32_t>::max()) - kHeaderSize) & ~uint64_t(3);

void le16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The RIFF size covers what follows its own 8 bytes, hence 36 plus the data. One second at 44100
// Hz has 176400 data bytes, a RIFF size of 176436 and a byte rate of 176400.
void header(uint8_t* h, int rate, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    le32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    le32(h + 16, 16);
    le16(h + 20, 1);  // PCM
    le16(h + 22, kChannels);
    le32(h + 24, uint32_t(rate));
    le32(h + 28, uint32_t(rate * kChannels * kBytesPerSample));
    le16(h + 32, kChannels * kBytesPerSample);
    le16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    le32(h + 40, dataBytes);
}

}  // namespace

WavCapture::~WavCapture() { finish(); }

void WavCapture::fail(const char* step) {
    // Callers clear errno before each stdio call, so a stale value is not reported; a call that
    // fails without setting it counts as EIO.
    const int err = errno ? errno : EIO;
    if (!failed_) log("audio: cannot write the capture %s (%s: %s)", path_.c_str(), step, std::strerror(err));
    failed_ = true;
}

bool WavCapture::open(const std::string& path, int sampleRate) {
    finish();
    path_ = path;
    rate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        fail("open");
        return false;
    }
    uint8_t h[kHeaderSize];
    header(h, rate_, 0);
    errno = 0;
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) fail("write");
    return !failed_;
}

void WavCapture::write(const int16_t* stereo, std::size_t frames) {
    if (!file_ || failed_ || frames == 0) return;
    uint8_t block[4096];
    std::size_t done = 0;
    while (done < frames) {
        // A block holds 4096 / 4 = 1024 frames, so 2500 frames go out as 1024, 1024 and 452.
        const std::size_t n = std::min(frames - done, sizeof block / (kChannels * kBytesPerSample));
        // Little-endian whatever the machine.
        for (std::size_t i = 0; i < n * kChannels; ++i) le16(block + 2 * i, uint16_t(stereo[done * kChannels + i]));
        errno = 0;
        if (std::fwrite(block, 1, n * kChannels * kBytesPerSample, file_) != n * kChannels * kBytesPerSample) {
            fail("write");
            return;
        }
        done += n;
    }
    frames_ += frames;
}

bool WavCapture::finish() {
    if (!file_) return !failed_;
    const uint64_t bytes = std::min<uint64_t>(frames_ * kChannels * kBytesPerSample, kMaxDataBytes);
    uint8_t h[kHeaderSize];
    header(h, rate_, uint32_t(bytes));
    errno = 0;
    if (!failed_ && std::fseek(file_, 0, SEEK_SET) != 0) fail("seek");
    errno = 0;
    if (!failed_ && std::fwrite(h, 1, sizeof h, file_) != sizeof h) fail("write");
    errno = 0;
    if (!failed_ && std::fflush(file_) != 0) fail("flush");
    errno = 0;
    if (!failed_ && ::fsync(fileno(file_)) != 0) fail("fsync");
    errno = 0;
    // The file is closed even after an earlier failure, so the handle is released on every path.
    if (std::fclose(file_) != 0) fail("close");
    file_ = nullptr;
    return !failed_;
}

}  // namespace engine
