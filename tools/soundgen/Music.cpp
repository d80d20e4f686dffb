/*
 * Composes the looping tracks from compact song descriptions. music picks a Song by name and hands
 * it to a Composer, which walks the intro and loop sections bar by bar, rendering accompaniment
 * into one buffer and melody into another. Once both are complete the melody's echo is added to
 * the accompaniment, then the melody itself, and the result is moved out, so a Composer serves for
 * one compose call. Melodies grow from seeds in the sections, fitted to the chords as they are
 * played.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace soundgen {

namespace {

using Chord = std::vector<int>;  // midi notes, root first, around middle C

// Drum kits are rendered once and pasted.
struct Kit {
    Buffer kick{0.35f}, snare{0.3f}, hat{0.08f}, openHat{0.35f}, crash{1.8f}, tom{0.4f};
    // The kick is a sine dropping from 160 to 42 Hz under a 4 ms noise click; the snare is a short
    // triangle body under longer noise. Each buffer outlasts its layers: the kick's sine ends at
    // 0.12 + 0.15 = 0.27 s of 0.35.
    Kit() {
        play(kick, {Wave::Sine, 0, 0.12f, 160, 42, 1.f, 0.001f, 0.08f, 0.5f, 0.15f});
        play(kick, {Wave::Noise, 0, 0.004f, 1, 0, 0.25f, 0.0005f, 0.003f, 0.2f, 0.01f, 0, 5000, 0, 0, 9});
        play(snare, {Wave::Triangle, 0, 0.05f, 200, 160, 0.45f, 0.001f, 0.05f, 0.3f, 0.06f});
        play(snare, {Wave::Noise, 0, 0.06f, 1, 0, 0.55f, 0.001f, 0.06f, 0.25f, 0.15f, 0, 7000, 0, 0, 17});
        play(tom, {Wave::Sine, 0, 0.15f, 130, 75, 0.8f, 0.002f, 0.1f, 0.5f, 0.2f});
        highNoise(hat, 0.025f, 0.35f, 3);
        highNoise(openHat, 0.2f, 0.3f, 5);
        highNoise(crash, 1.6f, 0.35f, 7);
    }
    // Noise without its low half: hats and cymbals.
    static void highNoise(Buffer& b, float decay, float gain, uint32_t seed) {
        Rng rng(seed);
        float prev = 0, hp = 0, prevR = 0, hpR = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / kRate;
            // The exponential is down to about 8% at t = decay, since exp(-2.5) is 0.082. The 1 ms
            // ramp keeps the first sample from starting with a click.
            const float env = gain * std::exp(-t / (decay * 0.4f)) * std::min(1.f, t / 0.001f);
            // Separate draws for left and right make the noise differ between the sides, which
            // widens it.
            const float v = rng.next(), w = rng.next();
            // A one-pole high-pass: it passes changes between samples and lets a steady level die
            // away. It needs the previous input, so prev and prevR are updated only afterwards.
            hp = 0.8f * (hp + v - prev);
            hpR = 0.8f * (hpR + w - prevR);
            prev = v;
            prevR = w;
            b.l[i] = hp * env;
            b.r[i] = hpR * env;
        }
    }
};

// The songs fill this by position, so inserting or reordering fields would shift the meaning of
// their lists.
struct Section {
    std::vector<Chord> chords;  // one a bar
    int drums = 0;              // 0 none, 1 light, 2 full, 3 driving
    int bass = 1;               // 0 none, 1 long notes, 2 pumping eighths, 3 gallop
    bool arp = true;
    bool lead = true;
    // Takes precedence over lead when both are set.
    bool counter = false;       // a slow second voice instead of the lead
    // Sections with the same seed share a tune, as the first and last loop sections of hub do with
    // 11.
    uint32_t motif = 1;         // the melody's seed
    int octave = 0;             // the lead's octave shift
    bool fill = false;          // a drum fill in the last bar
};

// Also filled by position. The plain number fields have no defaults, so a Song must be assigned
// before it is read.
struct Song {
    float bpm;
    int tonic;                 // midi note of the key's tonic, melody register
    std::vector<int> scale;    // pitch classes from the tonic
    Wave lead, arpWave, bassWave;
    float leadCutoff, bassCutoff, padCutoff;
    bool stabs;                // short pad chords on the off-beats instead of held chords
    bool arpEighths;           // eighths instead of sixteenths
    float echoBeats;           // the lead's echo, in beats
    std::vector<Section> intro, loop;
};

// Moves a root into the bass octave 33 to 44, keeping its pitch class: 60 becomes 36 and 57
// becomes 33. The second modulo handles roots below 33, where % gives a negative remainder.
int bassOf(int root) { return 33 + ((root - 33) % 12 + 12) % 12; }

// A scale degree (any integer) as a midi note around the tonic.
int degreeNote(const Song& s, int degree) {
    const int n = int(s.scale.size());
    // Division rounds toward zero, so negative degrees are floored by hand. With seven notes,
    // degree -1 gives octave -1 and index 6, the scale's last note below the tonic; -7 gives
    // octave -1 and index 0. The scale must not be empty.
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return s.tonic + 12 * octave + s.scale[std::size_t(degree - octave * n)];
}

// The degree nearest to `degree` whose note belongs to the chord.
int snapToChord(const Song& s, int degree, const Chord& chord) {
    // Searches outward by up to three degrees, upward first, so ties go up. In C major, degree 1
    // (D) over a C chord becomes degree 2 (E). If nothing fits, the degree stays as it was.
    for (int d = 0; d < 4; ++d) {
        for (int sign : {1, -1}) {
            const int candidate = degree + sign * d;
            const int pc = ((degreeNote(s, candidate) % 12) + 12) % 12;
            for (int c : chord)
                if (c % 12 == pc) return candidate;
        }
    }
    return degree;
}

struct MotifNote {
    int onset, length;  // sixteenths within two bars
    int step;           // scale degrees from the previous note
};

std::vector<MotifNote> makeMotif(uint32_t seed) {
    // Pairs of onset and length; they stay within 32 sixteenths, so onset / 16 is 0 or 1. Adding a
    // rhythm changes the range of the draw below, and with it the rhythm that existing seeds pick.
    static const std::vector<std::vector<std::pair<int, int>>> kRhythms = {
        {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {14, 2}, {16, 3}, {19, 3}, {22, 2}, {24, 4}, {28, 4}},
        {{0, 8}, {8, 4}, {12, 4}, {16, 12}, {28, 4}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}, {16, 2}, {18, 2}, {20, 4}, {24, 8}},
        {{2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {18, 2}, {20, 4}, {24, 6}, {30, 2}},
    };
    Rng rng(seed);
    const auto& rhythm = kRhythms[std::size_t(rng.below(int(kRhythms.size())))];
    std::vector<MotifNote> notes;
    for (const auto& [onset, length] : rhythm) {
        int step = rng.below(5) - 2;
        // A second draw turns some repeated notes into a step up. It is taken only when the step
        // is zero, so changing this rule shifts the later draws and reshapes existing tunes.
        if (step == 0 && rng.next() > 0) step = 1;
        notes.push_back({onset, length, step});
    }
    return notes;
}

// Keeps a reference to the Song, which must outlive it.
class Composer {
public:
    Composer(const Song& song, uint32_t seed) : s_(song), kit_(), rng_(seed) {
        beat_ = 60.f / s_.bpm;
        bar_ = 4 * beat_;
        int bars = 0;
        for (const auto* part : {&s_.intro, &s_.loop})
            for (const Section& sec : *part) bars += int(sec.chords.size());
        // Intro bars come before the loop start. In hub, 4 of 40 bars at 2.5 s each put it at 10 s
        // of 100; a song without an intro loops from zero.
        int introBars = 0;
        for (const Section& sec : s_.intro) introBars += int(sec.chords.size());
        // The lead is kept apart until its echo is made; both wrap at the same loop start.
        for (Buffer* b : {&out_, &lead_}) {
            *b = Buffer(bar_ * float(bars));
            // Set after the assignment above, which replaces the whole buffer and would discard
            // it.
            b->loop = true;
            b->loopStart = Buffer::frames(bar_ * float(introBars));
        }
    }

    Buffer compose() {
        float t = 0;
        for (const auto* part : {&s_.intro, &s_.loop}) {
            for (const Section& sec : *part) {
                section(sec, t);
                // Must advance by the same bars the constructor counted, or the sections would
                // drift from the buffer's length and loop start.
                t += bar_ * float(sec.chords.size());
            }
        }
        // The echo reads the finished lead, so it runs after the sections. In hub the delay is 1.5
        // * 0.625 = 0.94 s.
        echo(lead_, out_, s_.echoBeats * beat_, 0.32f, 3);
        for (std::size_t i = 0; i < out_.size(); ++i) {
            out_.l[i] += lead_.l[i];
            out_.r[i] += lead_.r[i];
        }
        // out_ is a member, so it would be copied without the explicit move.
        return std::move(out_);
    }

private:
    void section(const Section& sec, float t0) {
        const std::vector<MotifNote> motif = makeMotif(sec.motif);
        int degree = 0;
        if (sec.drums >= 2) out_.mix(kit_.crash, t0, 0.5f);
        for (std::size_t b = 0; b < sec.chords.size(); ++b) {
            const Chord& chord = sec.chords[b];
            const float t = t0 + bar_ * float(b);
            pad(chord, t, sec);
            bass(chord, t, sec.bass);
            if (sec.arp) arp(chord, t, sec);
            drums(t, sec.drums, sec.fill && b + 1 == sec.chords.size());
        }
        // The melody in two-bar phrases: the motif, its echo, the motif raised, an answer.
        for (std::size_t p = 0; 2 * p < sec.chords.size(); ++p) {
            const float t = t0 + bar_ * float(2 * p);
            const int phrase = int(p % 4);
            if (sec.counter) {
                counter(sec, p, t);
                continue;
            }
            if (!sec.lead) continue;
            degree = phrase == 2 ? 2 : 0;
            for (std::size_t k = 0; k < motif.size(); ++k) {
                const MotifNote& m = motif[k];
                const bool last = k + 1 == motif.size();
                int step = m.step;
                // rng_ runs on through the whole song, so adding an echo phrase early on changes
                // the endings drawn after it.
                if (phrase == 1 && k + 2 >= motif.size()) step = rng_.below(5) - 2;  // a varied ending
                // Keeps a wandering motif in range: with tonic 72 in major, degrees -3 to 9 are
                // notes 67 to 88. Snapping afterwards may go a little beyond.
                degree = std::clamp(degree + step, -3, 9);
                // The second half of the motif is fitted to the second bar's chord; the minimum
                // keeps the index valid when a section has an odd number of bars.
                const std::size_t barIndex = std::min(2 * p + std::size_t(m.onset / 16), sec.chords.size() - 1);
                const Chord& chord = sec.chords[barIndex];
                // Notes on the beat and the final note must fit the harmony, while those between
                // beats may pass through. The snapped degree is also where the next step starts
                // from.
                if (m.onset % 4 == 0 || last) degree = snapToChord(s_, degree, chord);
                if (phrase == 3 && last) degree = snapToChord(s_, 0, chord);  // the answer comes home
                const int note = degreeNote(s_, degree) + 12 * sec.octave;
                leadNote(t + float(m.onset) * beat_ / 4, float(m.length) * beat_ / 4, note);
            }
        }
    }

    void leadNote(float t, float length, int note) {
        const float len = std::max(0.05f, length * 0.85f);
        play(lead_, {s_.lead, t, len, midi(note), 0, 0.16f, 0.01f, 0.08f, 0.7f, 0.12f, 0.25f, s_.leadCutoff, -0.1f, 6,
                     uint32_t(note)});
        // A sine an octave up at a quarter of the lead's gain, panned to the other side, adds
        // brightness.
        play(lead_, {Wave::Sine, t, len, midi(note + 12), 0, 0.04f, 0.01f, 0.08f, 0.6f, 0.12f, 0.25f, 0, 0.2f});
    }

    void counter(const Section& sec, std::size_t phrase, float t) {
        // Two long notes a phrase: the chord's third, then its fifth, an octave up.
        for (int half = 0; half < 2; ++half) {
            const std::size_t bar = std::min(2 * phrase + std::size_t(half), sec.chords.size() - 1);
            const Chord& chord = sec.chords[bar];
            // The modulo keeps the index valid for a two-note chord, whose second long note then
            // falls back to the root.
            const int note = chord[std::size_t(1 + half) % chord.size()] + 12 + 12 * sec.octave;
            play(lead_, {Wave::Triangle, t + bar_ * float(half), bar_ * 0.85f, midi(note), 0, 0.12f, 0.12f, 0.3f, 0.8f,
                         0.3f, 0.3f, 3000, 0.25f, 5});
        }
    }

    void pad(const Chord& chord, float t, const Section& sec) {
        const float level = sec.drums >= 2 ? 0.05f : 0.065f;
        for (std::size_t i = 0; i < chord.size(); ++i) {
            // Spreads a triad from left to right: -0.5, 0 and 0.5.
            const float pan = (float(i) - 1.f) * 0.5f;
            // Stabs replace held chords only under full or driving drums, falling at beats 0.5,
            // 1.5, 2.5 and 3.5. Being short, they are played 1.6 times louder and brighter.
            if (s_.stabs && sec.drums >= 2) {
                for (int k = 0; k < 4; ++k)
                    play(out_, {Wave::Saw, t + beat_ * (float(k) + 0.5f), beat_ * 0.25f, midi(chord[i]), 0, level * 1.6f,
                                0.004f, 0.06f, 0.5f, 0.08f, 0, s_.padCutoff * 1.6f, pan, 9});
            } else {
                // The note stops 20 ms before the bar ends, but its 0.35 s release overlaps the
                // next chord, so the pad has no gap. The attack shrinks in fast songs: 0.29 s at
                // 168 beats a minute, 0.4 s at 96.
                play(out_, {Wave::Saw, t, bar_ - 0.02f, midi(chord[i]), 0, level, std::min(0.4f, bar_ * 0.2f), 0.3f, 0.8f,
                            0.35f, 0, s_.padCutoff, pan, 7});
            }
        }
    }

    void bass(const Chord& chord, float t, int style) {
        if (style == 0) return;
        const int root = bassOf(chord[0]), fifth = root + 7;
        auto note = [&](float at, float length, int n, float gain) {
            play(out_, {s_.bassWave, t + at, length, midi(n), 0, gain, 0.004f, 0.08f, 0.7f, 0.05f, 0, s_.bassCutoff, 0, 0});
        };
        if (style == 1) {
            note(0, 2 * beat_ * 0.9f, root, 0.42f);
            // The second half moves to the fifth only for triads whose root is an odd midi number,
            // such as G (55); C (60) repeats its root.
            note(2 * beat_, 2 * beat_ * 0.9f, (chord.size() > 2 && (chord[0] % 2)) ? fifth : root, 0.38f);
        } else if (style == 2) {
            // The last eighth jumps up an octave to lead into the next bar.
            for (int i = 0; i < 8; ++i) note(float(i) * beat_ / 2, beat_ / 2 * 0.7f, i == 7 ? root + 12 : root, 0.36f);
        } else {
            // Gallop: an eighth and two sixteenths on every beat.
            for (int i = 0; i < 4; ++i) {
                const float at = float(i) * beat_;
                note(at, beat_ / 2 * 0.7f, root, 0.36f);
                note(at + beat_ / 2, beat_ / 4 * 0.7f, i == 3 ? fifth : root, 0.3f);
                note(at + beat_ * 0.75f, beat_ / 4 * 0.7f, root, 0.3f);
            }
        }
    }

    void arp(const Chord& chord, float t, const Section& sec) {
        // Indices into the chord, with 3 standing for the root an octave up. Over C this gives 60,
        // 64, 67, 72, 67, 64, 67, 72, played an octave higher still; sixteenths run through it
        // twice a bar.
        static const int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        const int steps = s_.arpEighths ? 8 : 16;
        const float step = bar_ / float(steps);
        const float level = sec.lead ? 0.045f : 0.06f;
        for (int i = 0; i < steps; ++i) {
            const int k = kPattern[i % 8];
            const int n = k == 3 ? chord[0] + 12 : chord[std::size_t(k) % chord.size()];
            play(out_, {s_.arpWave, t + float(i) * step, step * 0.5f, midi(n + 12), 0, level, 0.002f, 0.04f, 0.4f, 0.05f, 0,
                        3500, i % 2 ? 0.35f : -0.35f});
        }
    }

    void drums(float t, int level, bool fill) {
        if (level == 0) return;
        auto hit = [&](const Buffer& drum, float beatAt, float gain, float pan = 0) {
            out_.mix(drum, t + beatAt * beat_, gain, pan);
        };
        const int hatsPerBeat = level >= 3 ? 4 : 2;
        for (int i = 0; i < 4 * hatsPerBeat; ++i) {
            const float at = float(i) / float(hatsPerBeat);
            // Accents land halfway between beats at either density: i % 2 == 1 with two hats a
            // beat, i % 4 == 2 with four.
            const bool accent = i % hatsPerBeat == hatsPerBeat / 2;
            hit(kit_.hat, at, (accent ? 0.5f : 0.32f) * (level == 1 ? 0.7f : 1.f), 0.3f);
        }
        if (level == 1) {
            hit(kit_.kick, 0, 0.75f);
            hit(kit_.kick, 2.5f, 0.55f);
            hit(kit_.snare, 2, 0.4f, -0.05f);
        } else {
            hit(kit_.kick, 0, 0.85f);
            hit(kit_.kick, 2, 0.8f);
            hit(kit_.kick, 2.5f, 0.6f);
            if (level >= 3) {
                hit(kit_.kick, 1, 0.75f);
                hit(kit_.kick, 3, 0.75f);
                hit(kit_.kick, 3.75f, 0.5f);
            }
            // A fill has its own snare on beat 3, so the regular one is left out.
            if (!fill) hit(kit_.snare, 3, 0.6f, -0.05f);
            hit(kit_.snare, 1, 0.6f, -0.05f);
            hit(kit_.openHat, 3.5f, 0.25f, -0.3f);
        }
        // Reached from level 1 up, since level 0 returns early; a fill without drums stays silent.
        // Gains climb from 0.3 to 0.65.
        if (fill) {
            // Sixteenths of snare and toms rising into the next section.
            for (int i = 0; i < 8; ++i)
                hit(i % 3 == 2 ? kit_.tom : kit_.snare, 2 + float(i) * 0.25f, 0.3f + 0.05f * float(i), float(i % 2) * 0.3f - 0.15f);
        }
    }

    const Song& s_;
    Kit kit_;
    Rng rng_;
    float beat_ = 0.5f, bar_ = 2.f;
    Buffer out_{0.f}, lead_{0.f};
};

// Chords (root first) in a comfortable pad register.
const Chord C = {60, 64, 67}, G = {55, 59, 62}, Am = {57, 60, 64}, F = {53, 57, 60}, Dm = {62, 65, 69},
            Em = {64, 67, 71}, E = {64, 68, 71}, Bb = {58, 62, 65}, Gm = {55, 58, 62}, Eb = {51, 55, 58},
            A = {57, 61, 64};

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
// The raised seventh matches the major chord on the fifth: from A, 69 + 11 = 80 is the G sharp in
// E, so the melody can snap to it.
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

Song hub() {
    // Calm and bright: C major at 96 beats a minute, triangle lead with a long echo.
    Song s{96, 72, kMajor, Wave::Triangle, Wave::Sine, Wave::Triangle, 4500, 900, 1400, false, true, 1.5f, {}, {}};
    // Reused with different motifs, drums and octaves, so the theme returns varied.
    const std::vector<Chord> a = {C, G, Am, Em, F, C, Dm, G};
    s.intro = {{{C, Am, F, G}, 0, 1, true, false, false, 1, 0, false}};
    s.loop = {
        {a, 1, 1, true, true, false, 11, 0, false},
        {{F, G, Em, Am, Dm, G, C, C}, 2, 3, true, true, false, 23, 0, false},
        {a, 2, 2, true, true, false, 12, 0, false},
        {{Am, F, C, G}, 0, 1, true, false, true, 5, 0, false},
        {a, 2, 2, true, true, false, 11, 1, true},
    };
    return s;
}

Song battle() {
    // Urgent: A minor at 140, square lead, pumping bass, sixteenth arpeggios.
    Song s{140, 69, kHarmonicMinor, Wave::Square, Wave::Pulse, Wave::Square, 3200, 700, 1600, false, false, 0.75f, {}, {}};
    // Ends on E, which pulls back to the A minor that opens the loop.
    const std::vector<Chord> a = {Am, F, C, G, Am, F, G, E};
    s.intro = {{{Am, Am, F, E}, 1, 2, true, false, false, 2, 0, true}};
    s.loop = {
        {a, 2, 2, true, true, false, 31, 0, false},
        {{Dm, Am, Dm, E, F, C, Dm, E}, 3, 2, true, true, false, 41, 0, false},
        {a, 3, 2, true, true, false, 32, 1, true},
        {{F, G, Am, Am, F, G, E, E}, 1, 1, true, false, true, 7, 0, false},
        {{Am, F, C, G, Dm, F, E, E}, 3, 3, true, true, false, 33, 0, true},
    };
    return s;
}

Song boss() {
    // Menacing: D minor with a flat second at 168, saw lead, galloping bass, chord stabs.
    Song s{168, 62, {0, 1, 3, 5, 7, 8, 10}, Wave::Saw, Wave::Square, Wave::Saw, 2600, 520, 1200, true, false, 0.75f, {}, {}};
    // Eb is the chord on the scale's flat second: 62 + 1 = 63 shares its pitch class with the root
    // 51.
    const std::vector<Chord> a = {Dm, Dm, Eb, Dm, Bb, C, Eb, A};
    s.intro = {{{Dm, Eb, Dm, A}, 1, 1, true, false, false, 3, 0, true}};
    s.loop = {
        {a, 3, 3, true, true, false, 61, 0, false},
        {{Gm, Gm, Dm, Dm, Eb, Eb, A, A}, 3, 3, false, true, false, 71, 0, false},
        {a, 3, 3, true, true, false, 62, 1, true},
        {{Dm, Eb, Dm, Eb}, 1, 1, true, false, true, 9, 0, false},
        {{Bb, Bb, Gm, Gm, Eb, Eb, A, A}, 2, 2, true, true, false, 72, 0, false},
        {{Dm, Dm, Eb, Dm, Bb, C, A, A}, 3, 3, true, true, false, 63, 1, true},
    };
    return s;
}

Song defeat() {
    // Four slow bars that end where they began: the defeat window's loop.
    Song s{70, 69, kMinor, Wave::Sine, Wave::Triangle, Wave::Triangle, 3000, 800, 1000, false, true, 1.f, {}, {}};
    // With no intro, the whole 13.7 s repeats.
    s.loop = {{{Am, Dm, E, Am}, 0, 1, true, true, false, 4, 0, false}};
    return s;
}

Song revive() {
    // A tense pulse while the revive offer counts down.
    Song s{110, 62, kHarmonicMinor, Wave::Triangle, Wave::Pulse, Wave::Triangle, 3000, 700, 1300, false, false, 0.75f, {}, {}};
    // counter is set, so the slow second voice plays and the motif seed has no audible effect.
    s.loop = {{{Dm, Bb, Gm, A}, 1, 2, true, false, true, 5, 0, false}};
    return s;
}

}  // namespace

// An unknown name returns before out is touched or the unassigned song is read.
bool music(const std::string& name, Track& out) {
    Song song;
    uint32_t seed = 1;
    if (name == "bgm_main") song = hub(), out.quality = -0.5f, seed = 1;
    else if (name == "bgm_battle") song = battle(), out.quality = 0.f, seed = 2;
    else if (name == "bgm_bossbattle") song = boss(), out.quality = 0.f, seed = 3;
    else if (name == "fail-loop") song = defeat(), out.quality = -1.f, seed = 4;
    else if (name == "resurrection-loop") song = revive(), out.quality = -1.f, seed = 5;
    else return false;
    // song lives until compose returns, as the Composer's reference requires.
    out.buffer = Composer(song, seed).compose();
    return true;
}

}  // namespace soundgen
