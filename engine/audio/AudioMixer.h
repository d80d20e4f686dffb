#pragma once
// The software mixer every sounding output shares: decoded clips played by id, each with
// its volume, playback speed and bus, summed in floating point, scaled by the bus gains and
// passed through the soft limiter before becoming 16-bit stereo. The sound card's callback
// and a stepped (headless) capture both render through it, so they sound the same.
//
// Not locked: its owner serialises calls (the sound card's callback runs on SDL's thread).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/PlayOptions.h"
#include "engine/audio/SoftLimiter.h"

namespace engine {

// 16-bit interleaved stereo at the mixer's rate. A looping clip returns to `loopStart`
// (a frame index) after its last frame, so an intro plays once.
struct PcmClip {
    std::vector<int16_t> samples;
    std::size_t loopStart = 0;
    std::size_t frames() const { return samples.size() / 2; }
};

class AudioMixer {
public:
    // Defaults: music well under the effects, both with room for many at once.
    static constexpr float kDefaultMusicGain = 0.5f;
    static constexpr float kDefaultEffectsGain = 0.7f;

    explicit AudioMixer(int sampleRate);

    int sampleRate() const { return rate_; }
    void start(int id, std::shared_ptr<const PcmClip> clip, const PlayOptions& options);
    void stop(int id);
    void setVolume(int id, float volume);
    void setPaused(bool paused) { paused_ = paused; }
    void setBusGain(AudioBus bus, float gain);
    float busGain(AudioBus bus) const { return bus == AudioBus::Music ? musicGain_ : effectsGain_; }
    std::size_t voiceCount() const { return voices_.size(); }

    // Mixes the next `frames` frames into `out` (2 × frames samples). While paused it writes
    // silence and every sound keeps its place.
    void render(int16_t* out, std::size_t frames);
    // Ids that played out (not looping) since the last call.
    void takeEnded(std::vector<int>& ids);

private:
    // Positions in 1/65536 frames, so a speed other than 1 steps exactly the same every run.
    static constexpr int kFractionBits = 16;
    struct Voice {
        std::shared_ptr<const PcmClip> clip;
        uint64_t position = 0;
        uint64_t step = uint64_t(1) << kFractionBits;
        float volume = 1.0f;
        AudioBus bus = AudioBus::Effects;
        bool loop = false;
    };
    // Adds the voice into `mix`; false when it has played out.
    bool mixVoice(Voice& voice, float gain, float* mix, std::size_t frames) const;

    int rate_;
    float musicGain_ = kDefaultMusicGain;
    float effectsGain_ = kDefaultEffectsGain;
    bool paused_ = false;
    // Ordered by id so the sum is added up in the same order every run.
    std::vector<std::pair<int, Voice>> voices_;
    std::vector<int> ended_;
    std::vector<float> mix_;
    SoftLimiter limiter_;
};

}  // namespace engine
