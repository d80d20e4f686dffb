#pragma once
// Reads the 16-bit PCM WAV files the audio capture writes, and measures them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bwtest {

struct WavFile {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// False when the file is missing or not a PCM WAV with a "data" chunk of the size it states.
bool readWav(const std::string& path, WavFile& out);

struct PcmLevels {
    double peak = 0;  // of full scale (32767)
    double rms = 0;   // of full scale
    // The longest run of consecutive samples of one channel at full scale (±32767 or -32768).
    std::size_t longestClippedRun = 0;
};

PcmLevels measure(const WavFile& wav);

}  // namespace bwtest
