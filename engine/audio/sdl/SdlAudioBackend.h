#pragma once
// The sounding output on SDL2_mixer. SDL_mixer opens the output and decodes each file whole
// (to 16-bit stereo at the output's rate); the engine's own AudioMixer mixes, through
// SDL_mixer's music hook, so every output and capture shares its gains and limiter.
//
// Two clocks:
// - the device's: SDL's audio thread pulls the mix in real time and the ends it records are
//   collected on the game thread (takeEnded); a capture records what the device played;
// - stepped: SDL_mixer runs on SDL's dummy driver only to decode, and advance() mixes exactly
//   the frame's step of sound, so a headless run with the same seed and clock records the
//   same samples. Ends then follow the audio engine's clock, as on the silent output.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavCapture.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kRate = 44100;

    // The device's clock. Null when the audio device cannot be opened, or when SDL would use
    // its dummy driver and that is not accepted.
    static std::unique_ptr<SdlAudioBackend> open(bool acceptDummyDriver);
    // The stepped clock; null when SDL_mixer cannot be opened even on the dummy driver.
    static std::unique_ptr<SdlAudioBackend> openStepped();
    ~SdlAudioBackend() override;

    const char* getName() const override { return stepped_ ? "stepped" : "sdl"; }
    bool start(int id, const std::string& fullPath, const PlayOptions& options, ClipTiming& timing) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    bool reportsEnds() const override { return !stepped_; }
    void takeEnded(std::vector<int>& ids) override;
    void setBusGain(AudioBus bus, float gain) override;
    void advance(double dt) override;
    bool startCapture(const std::string& path) override;
    bool stopCapture() override;

private:
    struct Loaded {
        std::shared_ptr<const PcmClip> clip;
        ClipTiming timing;
    };

    SdlAudioBackend(bool stepped, int rate);
    static std::unique_ptr<SdlAudioBackend> openMixer(bool stepped, bool acceptDummyDriver);
    static void onMix(void* self, uint8_t* stream, int length);
    const Loaded* clipFor(const std::string& fullPath);
    // Writes what SDL's thread mixed for the capture since the last call.
    void flushCaptured();

    const bool stepped_;
    std::unordered_map<std::string, Loaded> clips_;

    // The mixer and the capture's pending samples, shared with SDL's audio thread.
    std::mutex mixMutex_;
    AudioMixer mixer_;
    bool capturing_ = false;
    std::vector<int16_t> captured_;

    // Game thread only.
    WavCapture capture_;
    double steppedSeconds_ = 0;
    uint64_t steppedFrames_ = 0;
    std::vector<int16_t> block_;
};

}  // namespace engine
