/*
 * Turns note descriptions into samples and saves the result as 16-bit stereo WAV. play renders one
 * note through oscillator, filter, envelope and pan; mix pastes a rendered buffer; echo adds
 * delayed copies. These add to what the buffer already holds, so sounds can be layered freely and
 * levels are only relative until writeWav scales the loudest sample to the requested peak.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {

// One period of a sine, looked up with linear interpolation: the music plays millions of
// sine samples, and the library's sin would make the content build slow.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        // One entry past the period, so interpolating in the last cell can read v_[i + 1]: p =
        // 0.9999 uses entries 4095 and 4096.
        for (int i = 0; i <= kSize; ++i) v_[i] = std::sin(kTau * float(i) / kSize);
    }
    float operator()(float p) const {  // p in [0, 1)
        const float x = p * kSize;
        const int i = int(x);
        return v_[i] + (v_[i + 1] - v_[i]) * (x - float(i));
    }

private:
    float v_[kSize + 1];
};

// Filled during static initialization, so play must not be called from another file's static
// initializers.
const SineTable sine;

float osc(Wave w, float p, Rng& rng) {
    switch (w) {
        case Wave::Sine: return sine(p);
        case Wave::Square: return p < 0.5f ? 0.8f : -0.8f;
        case Wave::Pulse: return p < 0.25f ? 0.8f : -0.8f;
        case Wave::Saw: return 2 * p - 1;
        case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
        case Wave::Noise: return rng.next();
    }
    return 0;
}

}  // namespace

// Equal temperament around 440 Hz at note 69; 12 notes double the frequency, so 81 gives 880.
float midi(int note) { return 440.f * std::pow(2.f, float(note - 69) / 12.f); }

void Buffer::mix(const Buffer& other, float start, float gain, float pan) {
    const std::size_t at = frames(start);
    // Pan only turns down the far side: 0 leaves both at full gain, 0.3 gives 0.7 left and 1
    // right. Values should stay within -1 to 1, or one side changes sign.
    const float gl = gain * std::min(1.f, 1.f - pan), gr = gain * std::min(1.f, 1.f + pan);
    for (std::size_t i = 0; i < other.size(); ++i) add(at + i, other.l[i] * gl, other.r[i] * gr);
}

void play(Buffer& b, const Note& given) {
    Note n = given;
    const std::size_t start = Buffer::frames(n.start);
    // An intro note fades out before the loop begins: the intro is not heard again.
    if (b.loop && start < b.loopStart) {
        const float room = float(b.loopStart - start) / kRate;
        if (n.length + n.release > room) {
            // The release keeps at most half the room and the note gets the rest. With 1 s of
            // room, length 0.9 and release 0.4 become 0.6 and 0.4, ending exactly at the loop
            // start.
            n.release = std::min(n.release, room * 0.5f);
            n.length = std::max(0.f, room - n.release);
        }
    }
    Rng rng(n.seed);
    const std::size_t count = Buffer::frames(n.length + n.release);
    // A glide multiplies the frequency by the same ratio each frame until the note's length.
    const float glide = n.f1 > 0 ? std::exp(std::log(n.f1 / n.f0) / std::max(n.length, 1e-3f) / kRate) : 1.f;
    // After this frame the pitch holds its final value through the release.
    const std::size_t glideEnd = Buffer::frames(n.length);
    float glided = n.f0, vibratoPhase = 0;
    const float alpha = n.lowpass > 0 ? 1 - std::exp(-kTau * n.lowpass / kRate) : 1;
    // Detune is in cents, 1200 to the octave: 7 gives a ratio of about 1.004.
    const float detune = n.detune != 0 ? std::pow(2.f, n.detune / 1200.f) : 1.f;
    const float gl = n.gain * std::min(1.f, 1.f - n.pan), gr = n.gain * std::min(1.f, 1.f + n.pan);
    // The second voice starts at another phase, so the pair does not begin in step.
    float phase = 0, phase2 = 0.37f, lp1 = 0, lp2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        float env;
        // A zero attack skips this branch, which also avoids dividing by it.
        if (t < n.attack) env = t / n.attack;
        else if (t < n.attack + n.decay) env = 1 - (1 - n.sustain) * (t - n.attack) / n.decay;
        else if (t < n.length) env = n.sustain;
        else env = n.sustain * std::max(0.f, 1 - (t - n.length) / n.release);
        // For example, the snare's noise lasts 0.06 s against 0.061 s of attack and decay, so it
        // releases from 0.2625, not from its sustain of 0.25, and the level does not jump.
        if (n.length < n.attack + n.decay && t >= n.length) {
            // A note shorter than its attack and decay releases from where it got to.
            const float at = n.length < n.attack ? n.length / n.attack
                                                  : 1 - (1 - n.sustain) * (n.length - n.attack) / n.decay;
            env = at * std::max(0.f, 1 - (t - n.length) / n.release);
        }
        if (glide != 1.f && i < glideEnd) glided *= glide;
        float f = glided;
        if (n.vibrato > 0 && t > 0.15f) {
            vibratoPhase += 5.5f / kRate;
            vibratoPhase -= std::floor(vibratoPhase);
            f *= 1 + n.vibrato * 0.0578f * sine(vibratoPhase);
        }
        // Phase is accumulated, not computed from t, so the wave stays continuous while glide and
        // vibrato change the frequency.
        phase += f / kRate;
        phase -= std::floor(phase);
        float v = osc(n.wave, phase, rng);
        if (n.detune != 0) {
            phase2 += f * detune / kRate;
            phase2 -= std::floor(phase2);
            v = 0.5f * (v + osc(n.wave, phase2, rng));
        }
        // Two one-pole low-passes in series cut the highs more steeply than one.
        lp1 += alpha * (v - lp1);
        lp2 += alpha * (lp1 - lp2);
        const float s = (n.lowpass > 0 ? lp2 : v) * env;
        b.add(start + i, s * gl, s * gr);
    }
}

// dry and wet must be different buffers, or echoes would be echoed again while being written. With
// feedback 0.32 the taps have gains 0.32, 0.102 and 0.033, alternating left and right.
void echo(const Buffer& dry, Buffer& wet, float delay, float feedback, int taps) {
    const std::size_t step = Buffer::frames(delay);
    float gain = 1.f;
    for (int k = 1; k <= taps; ++k) {
        gain *= feedback;
        const bool left = k % 2 == 1;
        const std::size_t shift = step * std::size_t(k);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            // Echoes of the intro stop at the loop start, like its notes.
            if (wet.loop && i < wet.loopStart && i + shift >= wet.loopStart) continue;
            const float m = 0.5f * (dry.l[i] + dry.r[i]) * gain;
            wet.add(i + shift, left ? m : m * 0.35f, left ? m * 0.35f : m);
        }
    }
}

bool writeWav(const Buffer& b, const std::string& path, float peak) {
    float top = 0;
    for (std::size_t i = 0; i < b.size(); ++i) top = std::max({top, std::fabs(b.l[i]), std::fabs(b.r[i])});
    // Silence stays silent and does not divide by zero.
    const float scale = top > 0 ? peak / top : 0;
    std::ofstream f(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the machine's byte order.
    auto u32 = [&](uint32_t v) {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        f.write(bytes, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char bytes[2] = {char(v), char(v >> 8)};
        f.write(bytes, 2);
    };
    // Two channels of two bytes make 4 bytes a frame; the format's 32-bit sizes limit the file to
    // under 4 GiB.
    const uint32_t bytes = uint32_t(b.size() * 4);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Written in blocks: a theme's samples need not be held twice.
    char block[4096];
    std::size_t used = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float side[2] = {b.l[i], b.r[i]};
        for (int c = 0; c < 2; ++c) {
            // Scaling to 32767 keeps both signs in range: -1 becomes -32767. A peak above 1 would
            // clip here.
            const auto s = uint16_t(int16_t(std::lround(std::clamp(side[c] * scale, -1.f, 1.f) * 32767)));
            block[used++] = char(s);
            block[used++] = char(s >> 8);
        }
        // The block size is a multiple of the 4-byte frame, so it fills exactly; the second
        // condition writes the partial last block.
        if (used == sizeof block || i + 1 == b.size()) {
            f.write(block, std::streamsize(used));
            used = 0;
        }
    }
    // A failed open leaves the stream in error, so the writes do nothing and this returns false.
    return bool(f);
}

}  // namespace soundgen
