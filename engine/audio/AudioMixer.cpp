/*
 * Mixes decoded clips into 16-bit stereo blocks. Each started clip becomes a voice in a list
 * sorted by id; render adds the voices into a float buffer through mixVoice, then limits and
 * converts the sum. Voices that play out leave the list, and their ids wait until takeEnded
 * collects them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

float clampUnit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// limiter_ may read rate_ because rate_ is declared, and so initialised, before it.
AudioMixer::AudioMixer(int sampleRate) : rate_(std::max(sampleRate, 1)), limiter_(rate_) {}

void AudioMixer::start(int id, std::shared_ptr<const PcmClip> clip, const PlayOptions& options) {
    stop(id);
    // mixVoice relies on this: it dereferences the clip and computes length - 1. Such a start
    // still stops the old voice with that id, but reports no end.
    if (!clip || clip->frames() == 0) return;
    Voice voice;
    voice.clip = std::move(clip);
    const float pitch = std::isfinite(options.pitch) ? std::clamp(options.pitch, 0.25f, 4.0f) : 1.0f;
    // Pitch 1.5 becomes a step of 98304, and the lowest, 0.25, becomes 16384, so a voice always
    // moves forward.
    voice.step = uint64_t(std::lround(double(pitch) * double(uint64_t(1) << kFractionBits)));
    voice.volume = clampUnit(options.volume);
    voice.bus = options.bus;
    voice.loop = options.loop;
    // Ids only grow (until they wrap), so appending keeps the order almost always.
    auto at = std::lower_bound(voices_.begin(), voices_.end(), id,
                               [](const auto& entry, int key) { return entry.first < key; });
    voices_.insert(at, {id, std::move(voice)});
}

// A stopped voice is not added to ended_; only playing out does that.
void AudioMixer::stop(int id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const auto& e) { return e.first == id; }),
                  voices_.end());
}

void AudioMixer::setVolume(int id, float volume) {
    for (auto& [voiceId, voice] : voices_) {
        if (voiceId == id) voice.volume = clampUnit(volume);
    }
}

void AudioMixer::setBusGain(AudioBus bus, float gain) {
    (bus == AudioBus::Music ? musicGain_ : effectsGain_) = clampUnit(gain);
}

bool AudioMixer::mixVoice(Voice& voice, float gain, float* mix, std::size_t frames) const {
    const PcmClip& clip = *voice.clip;
    const int16_t* s = clip.samples.data();
    const uint64_t length = clip.frames();
    // Capped at the last frame, so loopSpan is at least one frame and the division below is never
    // by zero.
    const uint64_t loopStart = std::min<uint64_t>(clip.loopStart, length - 1);
    const uint64_t end = length << kFractionBits;
    const uint64_t loopSpan = (length - loopStart) << kFractionBits;
    constexpr uint64_t kFractionMask = (uint64_t(1) << kFractionBits) - 1;
    const float scale = gain * kSampleScale;
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!voice.loop) return false;
            // Goes back as many spans as needed, since a fast voice can overshoot a short loop
            // several times. In whole frames, with length 10 and loop start 4, position 23 goes
            // back 3 × 6 to 5.
            voice.position -= loopSpan * ((voice.position - end) / loopSpan + 1);
        }
        const uint64_t frame = voice.position >> kFractionBits;
        float l = s[2 * frame], r = s[2 * frame + 1];
        // At normal speed the fraction stays zero, so samples are taken without blending.
        if (const uint64_t fraction = voice.position & kFractionMask) {
            // Between two frames: the next one is the loop's start after the last frame.
            const uint64_t next = frame + 1 < length ? frame + 1 : (voice.loop ? loopStart : frame);
            const float t = float(fraction) / float(uint64_t(1) << kFractionBits);
            l += (float(s[2 * next]) - l) * t;
            r += (float(s[2 * next + 1]) - r) * t;
        }
        mix[2 * i] += l * scale;
        mix[2 * i + 1] += r * scale;
        voice.position += voice.step;
    }
    // Reports a voice that finishes exactly with this block now, not at the start of the next one.
    return voice.loop || voice.position < end;
}

void AudioMixer::render(int16_t* out, std::size_t frames) {
    if (paused_) {
        std::fill(out, out + 2 * frames, int16_t(0));
        return;
    }
    mix_.assign(2 * frames, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        // Volume and bus gain are read once per block, so a change is heard from the next render
        // on.
        if (mixVoice(voice, voice.volume * busGain(voice.bus), mix_.data(), frames)) {
            ++it;
        } else {
            // What the voice added before running out stays in the mix.
            ended_.push_back(it->first);
            it = voices_.erase(it);
        }
    }
    limiter_.process(mix_.data(), frames);
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = int16_t(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
}

void AudioMixer::takeEnded(std::vector<int>& ids) {
    // Appends to the caller's list and keeps what is already in it.
    ids.insert(ids.end(), ended_.begin(), ended_.end());
    ended_.clear();
}

}  // namespace engine
