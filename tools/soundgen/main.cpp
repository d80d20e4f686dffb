// soundgen: synthesises one sound of the sample content as a 16-bit mono WAV file.
//   soundgen <name> <out.wav>
// Names are the game's sound names; music names give seamless loops of a few bars.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Recipes give times in seconds; multiplying by this turns them into sample counts, and the WAV
// header carries the same value, so changing it keeps pitch and duration.
constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

class Rng {
public:
    // Setting the low bit keeps the state away from zero, where xorshift would stay forever. It
    // also makes an even seed and the odd one above it give the same sequence, so 10 and 11 sound
    // alike.
    explicit Rng(uint32_t seed) : s_(seed | 1u) {}
    float next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The low 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2,
        // shifted to -1 up to just under 1.
        return float(s_ & 0xffffff) / float(0x800000) - 1.f;
    }

private:
    uint32_t s_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A mono buffer; music buffers wrap around so note tails continue at the loop start.
struct Buffer {
    std::vector<float> s;
    bool loop = false;
    explicit Buffer(float seconds, bool looping = false) : s(std::size_t(seconds * kRate), 0.f), loop(looping) {}
    // Samples are summed, so overlapping notes mix. Past the end, a one-shot buffer drops the
    // sample and a looping one wraps it to the start, which needs a non-empty buffer.
    void add(std::size_t i, float v) {
        if (i < s.size()) s[i] += v;
        else if (loop) s[i % s.size()] += v;
    }
};

float osc(Wave w, float phase, Rng& rng) {
    // Phase counts whole cycles, so only its fraction selects the point on the waveform.
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Square: return p < 0.5f ? 0.8f : -0.8f;
        case Wave::Saw: return 2 * p - 1;
        // Runs from 1 at p = 0 down to -1 at p = 0.5 and back up.
        case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
        case Wave::Noise: return rng.next();
    }
    return 0;
}

// Recipes fill this by position and leave trailing fields at their defaults. Nearly all fields are
// floats, so reordering them would compile and quietly change the sounds.
struct Note {
    Wave wave = Wave::Sine;
    float start = 0;       // s
    float length = 0.2f;   // s, before release
    float f0 = 440, f1 = 0;  // Hz; f1 > 0 sweeps exponentially to f1 over the length
    float gain = 0.5f;
    // Attack and decay lie inside the length, while release is added after it. Sustain is a level,
    // not a time.
    float attack = 0.005f, decay = 0.05f, sustain = 0.6f, release = 0.08f;
    float vibrato = 0;     // depth in semitones (6 Hz)
    float lowpass = 0;     // 0 = none, else cut-off in Hz (one pole)
    uint32_t seed = 1;
};

void play(Buffer& b, const Note& n) {
    Rng rng(n.seed);
    float total = n.length + n.release;
    std::size_t start = std::size_t(n.start * kRate), count = std::size_t(total * kRate);
    float phase = 0, lp = 0;
    // One-pole smoothing factor: a 1200 Hz cut-off gives about 0.29, so each sample moves 29% of
    // the way to the input. A factor of 1 passes the input through.
    float alpha = n.lowpass > 0 ? 1 - std::exp(-kTau * n.lowpass / kRate) : 1;
    for (std::size_t i = 0; i < count; ++i) {
        float t = float(i) / kRate;
        float env;
        // The stages are tested in order, so when attack plus decay exceeds the length, decay
        // still finishes first. Release is measured from the length regardless: with length 0.04,
        // attack 0.003 and decay 0.05, it takes over at 0.053 s, already 0.013 s in.
        if (t < n.attack) env = t / n.attack;
        else if (t < n.attack + n.decay) env = 1 - (1 - n.sustain) * (t - n.attack) / n.decay;
        else if (t < n.length) env = n.sustain;
        else env = n.sustain * std::max(0.f, 1 - (t - n.length) / n.release);
        float f = n.f0;
        // Equal times give equal pitch ratios: 1200 to 720 Hz passes about 930 Hz halfway. The min
        // holds f1 through the release, and the max avoids dividing by a zero length.
        if (n.f1 > 0) f = n.f0 * std::pow(n.f1 / n.f0, std::min(1.f, t / std::max(n.length, 1e-3f)));
        if (n.vibrato > 0) f *= std::pow(2.f, n.vibrato * std::sin(kTau * 6 * t) / 12);
        // Accumulating phase keeps the waveform continuous while the frequency changes; computing
        // it as f * t would make sweeps and vibrato jump.
        phase += f / kRate;
        float v = osc(n.wave, phase, rng);
        lp += alpha * (v - lp);
        b.add(start + i, lp * env * n.gain);
    }
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 60 is about 261.6 Hz.
float midi(int note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }

void writeWav(const Buffer& b, const std::string& path, bool& ok) {
    float peak = 0;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    // The loudest sample is scaled to 0.89 of full range, so recipe gains matter only relative to
    // each other within one sound. A silent buffer keeps scale 0 instead of dividing by zero.
    float scale = peak > 0 ? 0.89f / peak : 0;
    std::ofstream f(path, std::ios::binary);
    // Values are written in the host's byte order, so the little-endian RIFF layout relies on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(b.s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size excludes its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is PCM, followed by one channel, the rate, bytes per second, 2 bytes per frame and
    // 16 bits per sample.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : b.s) {
        int s = int(std::lround(std::clamp(v * scale, -1.f, 1.f) * 32767));
        u16(uint16_t(int16_t(s)));
    }
    // A failed open leaves the stream in a failed state that later writes don't clear, so this one
    // test covers it too.
    ok = bool(f);
}

// ---- effects ---------------------------------------------------------------------------------

Buffer click(float pitch) {
    Buffer b(0.12f);
    play(b, {Wave::Sine, 0, 0.04f, pitch, pitch * 0.6f, 0.8f, 0.002f, 0.02f, 0.5f, 0.05f});
    play(b, {Wave::Square, 0, 0.015f, pitch * 2, 0, 0.15f, 0.001f, 0.01f, 0.3f, 0.02f});
    return b;
}

// Higher variants lower the square body but brighten the noise: 0 gives 900 Hz and a 2500 Hz
// cut-off, 4 gives 375 Hz and 4100 Hz.
Buffer hit(int variant) {
    Buffer b(0.35f);
    float base = 900.f / (1 + variant * 0.35f);
    play(b, {Wave::Noise, 0, 0.06f, 1, 0, 0.7f, 0.001f, 0.05f, 0.3f, 0.15f, 0, 2500.f + variant * 400, uint32_t(variant * 7 + 3)});
    play(b, {Wave::Square, 0, 0.08f, base, base * 0.3f, 0.35f, 0.001f, 0.05f, 0.4f, 0.08f});
    return b;
}

Buffer explosion(float seconds, float cutoff, uint32_t seed) {
    Buffer b(seconds + 0.2f);
    play(b, {Wave::Noise, 0, seconds * 0.3f, 1, 0, 1.f, 0.002f, seconds * 0.3f, 0.5f, seconds * 0.7f, 0, cutoff, seed});
    play(b, {Wave::Sine, 0, seconds * 0.4f, 110, 35, 0.9f, 0.002f, 0.1f, 0.7f, seconds * 0.4f});
    // Rng forces the low bit, so seed + 1 yields different noise only when seed is odd: 31 leads
    // to 33, but 30 and 31 would coincide.
    play(b, {Wave::Noise, 0.05f, 0.1f, 1, 0, 0.4f, 0.001f, 0.05f, 0.3f, 0.3f, 0, cutoff * 3, seed + 1});
    return b;
}

Buffer arpeggio(const std::vector<int>& notes, float step, Wave wave, float tail) {
    Buffer b(step * notes.size() + tail + 0.1f);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The last note rings for the tail. With three notes, step 0.06 and tail 0.25, it starts
        // at 0.12 s and ends at 0.49 s, inside the 0.53 s buffer.
        float len = i + 1 == notes.size() ? tail : step;
        play(b, {wave, step * i, len, midi(notes[i]), 0, 0.35f, 0.003f, 0.05f, 0.6f, 0.12f});
        play(b, {Wave::Sine, step * i, len, midi(notes[i] + 12), 0, 0.15f, 0.003f, 0.05f, 0.5f, 0.12f});
    }
    return b;
}

Buffer sweep(float seconds, float f0, float f1, Wave wave, float vibrato, float lowpass) {
    Buffer b(seconds + 0.3f);
    play(b, {wave, 0, seconds, f0, f1, 0.5f, 0.02f, 0.1f, 0.8f, 0.25f, vibrato, lowpass});
    // The second voice sits slightly above a fifth (1.5), so the two drift against each other.
    // Noise ignores frequency and would only add the same samples again.
    if (wave != Wave::Noise) play(b, {wave, 0, seconds, f0 * 1.505f, f1 * 1.505f, 0.2f, 0.02f, 0.1f, 0.8f, 0.25f, vibrato, lowpass});
    return b;
}

Buffer ticks(int count, float step) {
    // Charges every gap at more than the longest one, so the result is an upper bound. For 16
    // ticks at 0.07 s it reserves about 2.16 s, while the closing note ends near 1.77 s.
    Buffer b(count * step * (1 + count * 0.03f) + 0.5f);
    float t = 0;
    for (int i = 0; i < count; ++i) {
        play(b, {Wave::Square, t, 0.02f, 1500.f - i * 30, 0, 0.3f, 0.001f, 0.01f, 0.5f, 0.03f});
        t += step * (1 + i * 0.03f);  // the wheel slows down
    }
    play(b, {Wave::Sine, t, 0.2f, midi(84), 0, 0.4f, 0.002f, 0.05f, 0.6f, 0.2f});
    return b;
}

// ---- music -----------------------------------------------------------------------------------

struct Song {
    float bpm;
    // No chord may be empty: the bass reads the first note and the lead takes an index modulo the
    // chord size.
    std::vector<std::vector<int>> chords;  // one chord (midi notes, root first) per bar
    // Also doubles the lead's note count, lifts its second half an octave and turns off its random
    // rests.
    bool drums;
    // Doubles the bass notes whether or not there are drums, but the extra kick needs drums as
    // well.
    bool heavy;
    Wave lead;
    uint32_t seed;
};

Buffer music(const Song& song) {
    float beat = 60.f / song.bpm;
    float bar = beat * 4;
    // The length is exactly the whole bars, with no room for tails, because the wrap carries them
    // to the start. Four bars at 100 bpm make 9.6 s.
    Buffer b(bar * song.chords.size(), true);
    // Used only for the lead's rests; each note's noise comes from its own seed. The fixed seed
    // makes every run give the same song.
    Rng rng(song.seed);
    for (std::size_t c = 0; c < song.chords.size(); ++c) {
        const auto& chord = song.chords[c];
        float t0 = bar * c;
        // Pad: the chord, softened.
        for (int n : chord)
            play(b, {Wave::Saw, t0, bar - 0.1f, midi(n), 0, 0.09f, 0.15f, 0.3f, 0.7f, 0.3f, 0.08f, 1200});
        // Bass on every beat (eighths when heavy).
        int steps = song.heavy ? 8 : 4;
        // The bass plays the root two octaves down, and each fourth step moves up 7 semitones to
        // the fifth.
        for (int i = 0; i < steps; ++i)
            play(b, {Wave::Triangle, t0 + i * bar / steps, bar / steps * 0.8f, midi(chord[0] - 24 + (i % 4 == 3 ? 7 : 0)), 0,
                     0.45f, 0.005f, 0.05f, 0.7f, 0.05f});
        // Lead arpeggio in sixteenths or eighths.
        int arp = song.drums ? 8 : 4;
        for (int i = 0; i < arp; ++i) {
            // For {57, 60, 64} with drums, the eight notes are 69, 72, 76, 69, then 84, 88, 81,
            // 84.
            int n = chord[std::size_t(i) % chord.size()] + 12 + (i >= arp / 2 && song.drums ? 12 : 0);
            // The generator spans -1 to 1, so about one note in five is skipped.
            if (!song.drums && rng.next() < -0.6f) continue;
            play(b, {song.lead, t0 + i * bar / arp, bar / arp * 0.6f, midi(n), 0, 0.16f, 0.005f, 0.05f, 0.5f, 0.08f, 0, 3000});
        }
        if (!song.drums) continue;
        for (int i = 0; i < 4; ++i) {
            float t = t0 + i * beat;
            play(b, {Wave::Sine, t, 0.09f, 150, 45, 0.9f, 0.001f, 0.05f, 0.4f, 0.05f});                        // kick
            if (i % 2 == 1)
                play(b, {Wave::Noise, t, 0.06f, 1, 0, 0.35f, 0.001f, 0.04f, 0.3f, 0.1f, 0, 5000, uint32_t(c * 4 + i)});  // snare
            play(b, {Wave::Noise, t + beat / 2, 0.02f, 1, 0, 0.12f, 0.001f, 0.01f, 0.3f, 0.03f, 0, 9000, uint32_t(c * 8 + i)});  // hat
            if (song.heavy) play(b, {Wave::Sine, t + beat / 2, 0.08f, 140, 45, 0.6f, 0.001f, 0.05f, 0.4f, 0.05f});
        }
    }
    return b;
}

// C major-ish chords and friends, as midi notes.
const std::vector<int> C = {60, 64, 67}, G = {55, 59, 62}, Am = {57, 60, 64}, F = {53, 57, 60}, Dm = {62, 65, 69},
                       E = {64, 68, 71}, Bb = {58, 62, 65};

// Exact names are tried before prefixes. For an unknown name it returns false and leaves out
// untouched.
bool synth(const std::string& name, Buffer& out) {
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    // Takes the digit nearest the end, not the whole number, so a name ending in 12 gives 2. A
    // hero_skill name with last digit 3 lasts 0.8 s plus its tail and sweeps up from 540 Hz.
    auto lastDigit = [&]() {
        for (auto it = name.rbegin(); it != name.rend(); ++it)
            if (*it >= '0' && *it <= '9') return *it - '0';
        return 1;
    };
    if (name == "bgm_main") out = music({100, {C, Am, F, G}, false, false, Wave::Triangle, 1});
    else if (name == "bgm_battle") out = music({140, {Am, F, G, E}, true, false, Wave::Square, 2});
    else if (name == "bgm_bossbattle") out = music({150, {Am, F, Dm, E}, true, true, Wave::Saw, 3});
    else if (name == "fail-loop") out = music({70, {Am, E}, false, false, Wave::Sine, 4});
    else if (name == "resurrection-loop") out = music({90, {Dm, Bb}, false, false, Wave::Triangle, 5});
    else if (name == "common_button") out = click(1200);
    else if (name == "common_backbutton") out = click(800);
    else if (name == "start_fight") out = arpeggio({60, 67, 72}, 0.06f, Wave::Square, 0.25f);
    else if (name == "wingcry") out = sweep(0.9f, 500, 1400, Wave::Saw, 0.6f, 2500);
    else if (name == "buy_success") out = arpeggio({72, 76, 79, 84}, 0.07f, Wave::Square, 0.3f);
    else if (name == "get_something") out = arpeggio({67, 72, 76, 79}, 0.06f, Wave::Triangle, 0.3f);
    else if (name == "levelup") out = arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.08f, Wave::Square, 0.6f);
    else if (name == "updateskill_success") out = arpeggio({69, 73, 76, 81}, 0.06f, Wave::Triangle, 0.35f);
    else if (name == "lucky_draw") out = ticks(16, 0.07f);
    else if (name == "win") out = arpeggio({60, 64, 67, 72, 67, 72, 76, 84}, 0.12f, Wave::Square, 0.9f);
    else if (name == "selHero") out = arpeggio({76, 83}, 0.05f, Wave::Sine, 0.2f);
    else if (name == "light_Runes") out = arpeggio({84, 88, 91, 96}, 0.04f, Wave::Sine, 0.4f);
    else if (name == "flyOut") out = sweep(0.8f, 1, 1, Wave::Noise, 0, 1800);
    else if (name == "battleend") out = explosion(1.2f, 900, 31);
    else if (name == "aoyi3") out = sweep(1.2f, 200, 1600, Wave::Saw, 0.3f, 3000);
    else if (name == "baoza_01sound") out = explosion(0.8f, 1600, 11);
    else if (name == "baoza_02sound") out = explosion(1.6f, 800, 23);
    else if (name == "dropProps") out = arpeggio({79, 74}, 0.06f, Wave::Triangle, 0.15f);
    else if (name == "gitProps") out = arpeggio({72, 79, 84}, 0.05f, Wave::Square, 0.2f);
    else if (starts("hero_skill")) out = sweep(0.5f + 0.1f * lastDigit(), 300.f + 80 * lastDigit(), 1200, Wave::Square, 0.2f, 2500);
    else if (starts("bullet_hit_") || starts("sfxfect_") || starts("hit_effect_")) out = hit(lastDigit());
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundgen <name> <out.wav>\n");
        return 2;
    }
    // Buffer has no default constructor, so this short one only holds the place until synth
    // assigns the result, loop flag included.
    Buffer b(0.1f);
    // Synthesis precedes opening the output, so an unknown name leaves an existing file alone. Bad
    // arguments and unknown names exit with 2, a failed write with 1.
    if (!synth(argv[1], b)) {
        std::fprintf(stderr, "soundgen: no recipe for \"%s\"\n", argv[1]);
        return 2;
    }
    bool ok = false;
    writeWav(b, argv[2], ok);
    if (!ok) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
