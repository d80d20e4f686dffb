#pragma once
// A particle emitter configured by a property-list file (the format is described in
// engine/render/README-particles.md). Particles live in world (design) space: once emitted
// they no longer move with the node, so a moving emitter leaves a trail. Randomness comes
// from the emitter's own generator, never the shared game generator.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

struct ParticleConfig {
    std::string texture;  // "" = a plain square
    int maxParticles = 100;
    float emissionRate = 10;  // per second
    float duration = -1;      // seconds; -1 = for ever
    float lifetime = 1, lifetimeVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 gravity;
    float startSize = 8, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;  // -1: keep the start size
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    Vec2 positionVariance;
    bool additive = false;
    uint32_t seed = 1;  // mixed with the run's visual seed (Random::visual())

    // Reads the keys present in `map`; the rest keep their defaults. Values are clamped to
    // sane ranges.
    static ParticleConfig fromMap(const ValueMap& map);
};

struct Particle {
    Vec2 position;  // world
    Vec2 velocity;  // world units per second
    float age = 0, lifetime = 1;
    float startSize = 0, endSize = 0;  // world units
    Color4F startColor, endColor;
};

class ParticleEmitter : public Node {
  public:
    // The seed an emitter of a file with this seed draws from in this run (see Random::visual).
    static uint32_t runSeed(uint32_t fileSeed);
    // A missing or empty file gives an emitter that emits nothing (logged once). The file is
    // read and parsed once (ParticleCache).
    static ParticleEmitter* create(const std::string& plistFile);
    static ParticleEmitter* createWithConfig(const ParticleConfig& config);
    bool initWithConfig(const ParticleConfig& config, const std::string& folder);

    const ParticleConfig& getConfig() const { return config_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    int getTotalEmitted() const { return totalEmitted_; }
    // Emitting: until the duration runs out or stopSystem().
    bool isActive() const { return active_; }
    void stopSystem();
    // Drops every particle and starts emitting again from time 0.
    void resetSystem();
    // Removes the emitter from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    Texture* getTexture() const { return texture_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& transform) override;

  protected:
    // The generator starts seeded: the seed's copy from the particle cache, or the seed itself.
    // Seeding a Mersenne Twister is most of an emitter's making; it is done once.
    ParticleEmitter(const std::mt19937& seeded, uint32_t seed)
        : random_(seeded), seededWith_(seed) {}
    explicit ParticleEmitter(uint32_t seed) : random_(seed), seededWith_(seed) {}
    ~ParticleEmitter() override;
    bool initWithTextureName(const ParticleConfig& config, const std::string& textureName);
    void emit(const Affine& world);
    float spread(float value, float variance);

    ParticleConfig config_;
    Texture* texture_ = nullptr;  // retained
    std::vector<Particle> particles_;
    std::mt19937 random_;
    // The seed random_ was freshly seeded with and has not drawn from since.
    std::optional<uint32_t> seededWith_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    int totalEmitted_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
