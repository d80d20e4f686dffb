/*
 * Renders short interface and battle sounds by layering a few synthesized notes into a fresh
 * Buffer. effect matches a name to a recipe helper and its parameters; the helper sizes the buffer
 * in seconds, calls play for its layers and returns the result. Layers are summed, so their order
 * carries no meaning. The buffer has to outlast the latest note's length plus release, so a longer
 * layer needs a longer buffer.
 */
#include "Effects.h"

#include <cmath>
#include <vector>

namespace soundgen {

namespace {

// Take 0 as designed, take 1 a little higher, take 2 a little lower.
float takePitch(int take) { return take == 1 ? 1.06f : take == 2 ? 0.94f : 1.f; }

// Take 2 is the longest: 0.045 s of sine plus 0.05 s of release ends at 0.095 s, inside the 0.12 s
// buffer.
Buffer click(float pitch, int take) {
    Buffer b(0.12f);
    pitch *= takePitch(take);
    play(b, {Wave::Sine, 0, 0.035f + 0.005f * take, pitch, pitch * 0.6f, 0.8f, 0.002f, 0.02f, 0.5f, 0.05f});
    play(b, {Wave::Square, 0, 0.015f, pitch * 2, 0, 0.12f, 0.001f, 0.01f, 0.3f, 0.02f, 0, 6000});
    return b;
}

Buffer hit(int variant, int take) {
    Buffer b(0.35f);
    // Higher variants sound lower: variant 0 starts at 900 Hz, variant 1 at 900 / 1.35, about 667
    // Hz.
    const float base = 900.f / (1 + variant * 0.35f) * takePitch(take);
    // Variants run from 0 to 9, so their seeds span 3 to 66, and the 101 per take keeps one take's
    // noise apart from another's.
    const auto seed = uint32_t(variant * 7 + 3 + take * 101);
    play(b, {Wave::Noise, 0, 0.05f + 0.01f * take, 1, 0, 0.7f, 0.001f, 0.05f, 0.3f, 0.15f, 0,
             2500.f + variant * 400 + take * 300, 0, 0, seed});
    play(b, {Wave::Square, 0, 0.08f, base, base * (0.3f + 0.05f * take), 0.35f, 0.001f, 0.05f, 0.4f, 0.08f, 0, 5000});
    return b;
}

// A noise body, a sine falling to 35 Hz, and brighter noise 0.05 s later. That last layer ends at
// 0.45 s whatever the duration, so seconds below 0.25 would outrun the buffer.
Buffer explosion(float seconds, float cutoff, uint32_t seed, int take) {
    Buffer b(seconds + 0.2f);
    cutoff *= takePitch(take);
    seed += uint32_t(take) * 37;
    play(b, {Wave::Noise, 0, seconds * 0.3f, 1, 0, 1.f, 0.002f, seconds * 0.3f, 0.5f, seconds * 0.7f, 0, cutoff, 0, 0, seed});
    play(b, {Wave::Sine, 0, seconds * 0.4f, 110 * takePitch(take), 35, 0.9f, 0.002f, 0.1f, 0.7f, seconds * 0.4f});
    play(b, {Wave::Noise, 0.05f, 0.1f, 1, 0, 0.4f, 0.001f, 0.05f, 0.3f, 0.3f, 0, cutoff * 3, 0, 0, seed + 1});
    return b;
}

Buffer arpeggio(const std::vector<int>& notes, float step, Wave wave, float tail, int take = 0) {
    // The last note starts one step before the end of the steps, holds for tail and releases for
    // 0.12 s; the extra 0.1 s covers that while step is at least 0.02.
    Buffer b(step * float(notes.size()) + tail + 0.1f);
    const float pitch = takePitch(take);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float len = i + 1 == notes.size() ? tail : step;
        const float t = step * float(i);
        play(b, {wave, t, len, midi(notes[i]) * pitch, 0, 0.35f, 0.003f, 0.05f, 0.6f, 0.12f, 0, 7000});
        play(b, {Wave::Sine, t, len, midi(notes[i] + 12) * pitch, 0, 0.15f, 0.003f, 0.05f, 0.5f, 0.12f});
    }
    return b;
}

Buffer sweep(float seconds, float f0, float f1, Wave wave, float vibrato, float lowpass) {
    Buffer b(seconds + 0.3f);
    play(b, {wave, 0, seconds, f0, f1, 0.5f, 0.02f, 0.1f, 0.8f, 0.25f, vibrato, lowpass});
    // Noise ignores frequency and both calls would share a seed, so a second noise layer would
    // only be louder. Tones get a voice slightly wider than a fifth above.
    if (wave != Wave::Noise)
        play(b, {wave, 0, seconds, f0 * 1.505f, f1 * 1.505f, 0.2f, 0.02f, 0.1f, 0.8f, 0.25f, vibrato, lowpass});
    return b;
}

Buffer ticks(int count, float step) {
    Buffer b(float(count) * step * (1 + float(count) * 0.03f) + 0.5f);
    float t = 0;
    for (int i = 0; i < count; ++i) {
        // Pitch falls 30 Hz a tick and would reach zero at the 51st, which bounds count.
        play(b, {Wave::Square, t, 0.02f, 1500.f - float(i) * 30, 0, 0.3f, 0.001f, 0.01f, 0.5f, 0.03f, 0, 8000});
        t += step * (1 + float(i) * 0.03f);  // the wheel slows down
    }
    play(b, {Wave::Sine, t, 0.2f, midi(84), 0, 0.4f, 0.002f, 0.05f, 0.6f, 0.2f});
    return b;
}

}  // namespace

Buffer victoryCue() {
    // C major: a rising call, an answer, and the held tonic chord that rings out.
    Buffer b(2.9f);
    const float beat = 60.f / 144.f;
    // The call lasts 5.5 beats, about 2.29 s, and its last note begins at beat 3.5, about 1.46 s.
    // The chord there holds 0.75 s and releases for 0.6 s, ending near 2.81 s within the 2.9 s
    // buffer.
    const std::vector<std::pair<int, float>> call = {{67, 0.5f}, {72, 0.5f}, {76, 0.5f}, {79, 1.f},
                                                     {76, 0.5f}, {79, 0.5f}, {84, 2.f}};
    float t = 0;
    for (const auto& [note, beats] : call) {
        const float len = beats * beat;
        play(b, {Wave::Square, t, len * 0.9f, midi(note), 0, 0.22f, 0.004f, 0.06f, 0.6f, 0.15f, 0.15f, 5000, -0.2f});
        play(b, {Wave::Saw, t, len * 0.9f, midi(note - 12), 0, 0.12f, 0.01f, 0.1f, 0.6f, 0.2f, 0, 2500, 0.2f, 8});
        t += len;
    }
    // Brass-like chord under the last note, and a timpani roll into it.
    const float last = t - 2.f * beat;
    for (int n : {48, 55, 60, 64, 67})
        play(b, {Wave::Saw, last, 1.8f * beat, midi(n), 0, 0.1f, 0.03f, 0.3f, 0.7f, 0.6f, 0, 1800, float(n % 3 - 1) * 0.4f, 7});
    for (int i = 0; i < 6; ++i)
        play(b, {Wave::Sine, last - 0.3f + 0.05f * float(i), 0.04f, 98, 70, 0.25f + 0.05f * float(i), 0.002f, 0.03f, 0.5f, 0.1f});
    play(b, {Wave::Sine, last, 0.3f, 65, 45, 0.8f, 0.002f, 0.1f, 0.6f, 0.8f});
    play(b, {Wave::Noise, last, 0.1f, 1, 0, 0.35f, 0.002f, 0.1f, 0.4f, 1.2f, 0, 7000, 0, 0, 5});
    return b;
}

// out is assigned only on a match. Recipes called without take sound the same for every take.
bool effect(const std::string& name, int take, Buffer& out) {
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    // The last digit in the name picks the variant: hero_skill3 gives 3, hero_skill12 gives 2, and
    // a name without digits gives 1.
    auto lastDigit = [&]() {
        for (auto it = name.rbegin(); it != name.rend(); ++it)
            if (*it >= '0' && *it <= '9') return *it - '0';
        return 1;
    };
    if (name == "common_button") out = click(1200, take);
    else if (name == "common_backbutton") out = click(800, take);
    else if (name == "start_fight") out = arpeggio({60, 67, 72}, 0.06f, Wave::Square, 0.25f);
    else if (name == "wingcry") out = sweep(0.9f, 500, 1400, Wave::Saw, 0.6f, 2500);
    else if (name == "buy_success") out = arpeggio({72, 76, 79, 84}, 0.07f, Wave::Square, 0.3f);
    else if (name == "get_something") out = arpeggio({67, 72, 76, 79}, 0.06f, Wave::Triangle, 0.3f);
    else if (name == "levelup") out = arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.08f, Wave::Square, 0.6f);
    else if (name == "updateskill_success") out = arpeggio({69, 73, 76, 81}, 0.06f, Wave::Triangle, 0.35f);
    else if (name == "lucky_draw") out = ticks(16, 0.07f);
    else if (name == "win") out = victoryCue();
    else if (name == "selHero") out = arpeggio({76, 83}, 0.05f, Wave::Sine, 0.2f);
    else if (name == "light_Runes") out = arpeggio({84, 88, 91, 96}, 0.04f, Wave::Sine, 0.4f);
    else if (name == "flyOut") out = sweep(0.8f, 1, 1, Wave::Noise, 0, 1800);
    else if (name == "battleend") out = explosion(1.2f, 900, 31, 0);
    else if (name == "aoyi3") out = sweep(1.2f, 200, 1600, Wave::Saw, 0.3f, 3000);
    else if (name == "baoza_01sound") out = explosion(0.8f, 1600, 11, take);
    else if (name == "baoza_02sound") out = explosion(1.6f, 800, 23, take);
    else if (name == "dropProps") out = arpeggio({79, 74}, 0.06f, Wave::Triangle, 0.15f, take);
    else if (name == "gitProps") out = arpeggio({72, 79, 84}, 0.05f, Wave::Square, 0.2f, take);
    else if (starts("hero_skill"))
        out = sweep(0.5f + 0.1f * float(lastDigit()), 300.f + 80 * float(lastDigit()), 1200, Wave::Square, 0.2f, 2500);
    else if (starts("bullet_hit_") || starts("sfxfect_") || starts("hit_effect_")) out = hit(lastDigit(), take);
    else return false;
    return true;
}

}  // namespace soundgen
