#pragma once
// soundgen's instruments: notes from oscillators, noise and envelopes played into a stereo
// buffer at 44.1 kHz, and the buffer written as a 16-bit stereo WAV file.
//
// A looping buffer (music) has a loop start: whatever sounds past its end is added at the
// loop start again, so the last bar flows into the first bar of the loop without a seam.
// Notes that begin before the loop start (an intro) are cut to end before it, since the
// intro is heard only once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u | 1u) {}
    float next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_ & 0xffffff) / float(0x800000) - 1.f;
    }
    int below(int n) { return int((next() + 1.f) * 0.5f * float(n) * 0.99999f); }

private:
    uint32_t s_;
};

enum class Wave { Sine, Square, Pulse, Saw, Triangle, Noise };

struct Buffer {
    std::vector<float> l, r;
    bool loop = false;
    std::size_t loopStart = 0;

    explicit Buffer(float seconds) : l(frames(seconds), 0.f), r(l.size(), 0.f) {}
    static std::size_t frames(float seconds) { return std::size_t(seconds * kRate + 0.5f); }
    std::size_t size() const { return l.size(); }
    // Adds at frame i; past the end a loop wraps to its loop start, a one-shot drops it.
    void add(std::size_t i, float left, float right) {
        if (i >= l.size()) {
            if (!loop || l.size() <= loopStart) return;
            i = loopStart + (i - l.size()) % (l.size() - loopStart);
        }
        l[i] += left;
        r[i] += right;
    }
    // Adds `other` (a one-shot) at `start` seconds, scaled and panned.
    void mix(const Buffer& other, float start, float gain, float pan = 0.f);
};

struct Note {
    Wave wave = Wave::Sine;
    float start = 0;         // s
    float length = 0.2f;     // s, before release
    float f0 = 440, f1 = 0;  // Hz; f1 > 0 glides exponentially to f1 over the length
    float gain = 0.5f;
    float attack = 0.005f, decay = 0.05f, sustain = 0.6f, release = 0.08f;
    float vibrato = 0;  // depth in semitones (5.5 Hz), after a short delay
    float lowpass = 0;  // 0 = none, else cut-off in Hz (two poles)
    float pan = 0;      // -1 left .. 1 right
    float detune = 0;   // cents of a second, detuned oscillator (0 = none)
    uint32_t seed = 1;
};

void play(Buffer& b, const Note& n);
float midi(int note);

// Feed-forward echoes of `dry` added into `wet`: `taps` repeats `delay` seconds apart, each
// `feedback` times the last, alternating sides.
void echo(const Buffer& dry, Buffer& wet, float delay, float feedback, int taps);

// Scales to `peak` of full scale and writes 16-bit stereo; false when the file cannot be
// written.
bool writeWav(const Buffer& b, const std::string& path, float peak);

}  // namespace soundgen
