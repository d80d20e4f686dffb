/*
 * Walks the chunks of a RIFF file held whole in memory until it reaches the samples, then measures
 * their level and clipping. The format chunk has to precede the data chunk, whose decoding depends
 * on it, and the caller's WavFile is changed only on success.
 */
#include "support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bwtest {

namespace {

// Assembling the value byte by byte works for unaligned chunks and on hosts of either byte order.
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool readWav(const std::string& path, WavFile& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    WavFile wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = le32(chunk + 4);
        // A chunk claiming more bytes than remain is refused, which keeps the sample loop inside
        // the buffer.
        if (at + 8 + size > bytes.size()) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (le16(chunk + 8) != 1) return false;  // PCM only
            wav.channels = le16(chunk + 10);
            wav.sampleRate = int(le32(chunk + 12));
            wav.bitsPerSample = le16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || wav.bitsPerSample != 16) return false;
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = int16_t(le16(chunk + 8 + 2 * i));
            out = std::move(wav);
            return true;
        }
        // An odd-sized chunk is followed by a pad byte its size leaves out: 5 bytes in a chunk at
        // 12 put the next at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    return false;
}

PcmLevels measure(const WavFile& wav) {
    PcmLevels levels;
    if (wav.samples.empty() || wav.channels <= 0) return levels;
    double sum = 0;
    int peak = 0;
    // Samples of the channels alternate, so each channel needs its own counter, or a quiet channel
    // would break the other's run.
    std::vector<std::size_t> run(std::size_t(wav.channels), 0);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        const int v = wav.samples[i];
        peak = std::max(peak, std::abs(v));
        sum += double(v) * double(v);
        std::size_t& r = run[i % std::size_t(wav.channels)];
        r = (v >= 32767 || v <= -32767) ? r + 1 : 0;
        levels.longestClippedRun = std::max(levels.longestClippedRun, r);
    }
    // A sample of -32768 gives a peak slightly above 1, as the divisor is 32767.
    levels.peak = peak / 32767.0;
    levels.rms = std::sqrt(sum / double(wav.samples.size())) / 32767.0;
    return levels;
}

}  // namespace bwtest
