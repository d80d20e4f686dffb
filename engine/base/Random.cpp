#include "engine/base/Random.h"

#include <chrono>
#include <cmath>

namespace engine {

Random& Random::shared() {
    // Release runs seed from the clock; tests and replays call seed() with a known value.
    static Random instance = [] {
        Random r;
        auto now = std::chrono::system_clock::now().time_since_epoch();
        r.seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        return r;
    }();
    return instance;
}

Random& Random::visual() {
    static Random instance = [] {
        Random r;
        r.seed(kVisualDefaultSeed);
        return r;
    }();
    return instance;
}

void Random::seedAll(uint32_t seed) {
    shared().seed(seed);
    // A different stream from the game's, still fixed by the one seed.
    visual().seed(seed ^ 0x9E3779B9u);
}

void Random::seed(uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

uint32_t Random::nextRaw() { return static_cast<uint32_t>(engine_()); }

int Random::randomInt(int min, int max) {
    const uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    const uint32_t count = range + 1u;
    if (count == 0u) return static_cast<int>(static_cast<uint32_t>(min) + nextRaw());
    const uint32_t scaling = 4294967295u / count;
    const uint32_t limit = count * scaling;
    uint32_t draw;
    do {
        draw = nextRaw();
    } while (draw >= limit);
    return static_cast<int>(static_cast<uint32_t>(min) + draw / scaling);
}

float Random::random01() {
    const uint32_t bits31 = nextRaw() >> 1;
    float value = static_cast<float>(static_cast<double>(bits31) / 2147483648.0);
    // Rounding to float can reach 1.0 for the largest draws; keep the result below 1.
    if (value >= 1.0f) value = std::nextafter(1.0f, 0.0f);
    return value;
}

}  // namespace engine
