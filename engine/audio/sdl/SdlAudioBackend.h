#pragma once
// The sound-card output on SDL2_mixer. Music and effects alike are decoded whole into
// chunks and played on mixer channels, so every sound has a known length. The mixer's
// channel-finished callback (on the mixer's thread, or inside a halt) only records which
// sound ended; the audio engine collects those records on the game thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Null when the audio device cannot be opened, or when SDL would use its dummy driver
    // and that is not accepted.
    static std::unique_ptr<SdlAudioBackend> open(bool acceptDummyDriver);
    ~SdlAudioBackend() override;

    const char* getName() const override { return "sdl"; }
    bool start(int id, const std::string& fullPath, bool loop, float volume,
               double& durationSeconds) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    bool reportsEnds() const override { return true; }
    void takeEnded(std::vector<int>& ids) override;

private:
    static constexpr int kMaxChannels = 256;

    SdlAudioBackend() = default;
    static void onChannelFinished(int channel);
    Mix_Chunk* chunkFor(const std::string& fullPath, double& durationSeconds);
    int freeChannel();

    int frequency_ = 0;
    int outputChannels_ = 0;
    int bytesPerSample_ = 0;
    int channelCount_ = 0;

    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        double duration = 0;
    };
    std::unordered_map<std::string, Loaded> chunks_;
    // Game-thread view of the channels: the id playing on each, or -1.
    std::vector<int> channelSound_;
    std::unordered_map<int, int> soundChannel_;
    // The id on each channel as the mixer's callback reads it; set before a channel starts.
    std::unique_ptr<std::atomic<int>[]> channelOwner_;

    std::mutex endedMutex_;
    std::vector<std::pair<int, int>> ended_;  // channel, id

    static std::atomic<SdlAudioBackend*> active_;
};

}  // namespace engine
