#pragma once
// The output without a sound card: sounds make no noise, their lengths come from the Ogg
// Vorbis headers, and the audio engine's game clock decides when they end.

#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* getName() const override { return "silent"; }
    bool start(int id, const std::string& fullPath, const PlayOptions& options, ClipTiming& timing) override;
    void stop(int) override {}
    void setVolume(int, float) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    bool reportsEnds() const override { return false; }
    void takeEnded(std::vector<int>&) override {}

private:
    // Each file is measured once, on its first use.
    std::unordered_map<std::string, ClipTiming> timings_;
};

}  // namespace engine
