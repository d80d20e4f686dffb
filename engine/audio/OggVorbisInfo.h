#pragma once
// The length of an Ogg Vorbis file, read without decoding: the sample rate from the
// identification header on the first page, the sample count from the granule position of
// the stream's last page, and the loop start from a "LOOPSTART=<sample>" comment on the
// second page (music with an intro that plays once).

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct OggVorbisInfo {
    int channels = 0;
    uint32_t sampleRate = 0;
    int64_t totalSamples = 0;
    int64_t loopStartSample = 0;  // 0 without the comment, or with one past the end

    double durationSeconds() const {
        return sampleRate ? static_cast<double>(totalSamples) / sampleRate : 0.0;
    }
    double loopStartSeconds() const {
        return sampleRate ? static_cast<double>(loopStartSample) / sampleRate : 0.0;
    }
};

// False when the file cannot be read or is not an Ogg Vorbis stream.
bool readOggVorbisInfo(const std::string& fullPath, OggVorbisInfo& out);

// The same from the start and the end of a file already in memory (`head` may be the whole
// file, then `tail` may be the same bytes).
bool parseOggVorbisInfo(const uint8_t* head, std::size_t headSize, const uint8_t* tail,
                        std::size_t tailSize, OggVorbisInfo& out);

}  // namespace engine
