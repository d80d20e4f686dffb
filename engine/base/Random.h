#pragma once
// The shared, seedable 32-bit Mersenne Twister. Game rules draw from it; purely visual
// effects (shakes, particles) draw from visual(), so that they never change the game's draws.
// seedAll() seeds both from one run seed, so a replay with the same seed stays the same.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();
    // The visual effects' generator; seeded with kVisualDefaultSeed until seedAll().
    static Random& visual();
    static constexpr uint32_t kVisualDefaultSeed = 20190531u;
    // shared() gets `seed`, visual() a seed derived from it.
    static void seedAll(uint32_t seed);

    void seed(uint32_t seed);
    uint32_t seedInUse() const { return seed_; }
    uint32_t nextRaw();
    // Uniform integer in [min, max], inclusive. range = max - min (unsigned, so a full-width
    // range wraps); scaling = 4294967295 / (range + 1); raw draws at or above
    // (range + 1) × scaling are rejected; result = min + draw / scaling. When range + 1
    // wraps to 0 the result is min + one raw draw.
    int randomInt(int min, int max);
    // A 31-bit draw divided by 2^31: in [0, 1).
    float random01();

private:
    std::mt19937 engine_{5489u};
    uint32_t seed_ = 5489u;
};

}  // namespace engine
