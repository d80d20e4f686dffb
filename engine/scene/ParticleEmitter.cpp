/*
 * Turns a parsed particle configuration into moving, fading squares. An emitter starts with a
 * seeded generator, gets its configuration and texture in initWithTextureName(), and is scheduled
 * for updates when it enters the tree. Each update() ages and moves the living particles, drops
 * the dead, then calls emit() for new ones; draw() turns what is left into triangles. emit() bakes
 * the node's transform into each particle, so later steps work in world coordinates. Random values
 * come from random_ through spread(), so the order of the draws is part of an emitter's look.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleCache.h"

namespace engine {

namespace {

// Upper bounds that keep bad content from exhausting memory or time.
constexpr int kMaxParticlesLimit = 10000;
constexpr float kMaxRate = 10000;

// A missing key, a value of another type or a non-finite number gives the fallback. A string is
// handed to asFloat() instead of being refused.
float number(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    if (it == map.end() || !it->second.isNumber()) {
        if (it != map.end() && it->second.isString()) return it->second.asFloat();
        return fallback;
    }
    float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// Reads up to four components as r, g, b, a, each clamped to 0..1. Components the list lacks, or
// that are not finite, keep the fallback's: [1, 0.5] over opaque white gives (1, 0.5, 1, 1).
Color4F color(const ValueMap& map, const char* key, Color4F fallback) {
    auto it = map.find(key);
    if (it == map.end() || !it->second.isList()) return fallback;
    const ValueList& list = it->second.asList();
    float c[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
    for (std::size_t i = 0; i < 4 && i < list.size(); ++i) {
        float v = list[i].asFloat();
        c[i] = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : c[i];
    }
    return Color4F{c[0], c[1], c[2], c[3]};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

ParticleConfig ParticleConfig::fromMap(const ValueMap& map) {
    ParticleConfig c;
    auto it = map.find("texture");
    if (it != map.end()) c.texture = it->second.asString();
    c.maxParticles =
        std::clamp(int(number(map, "maxParticles", float(c.maxParticles))), 0, kMaxParticlesLimit);
    c.lifetime = std::max(0.0f, number(map, "lifetime", c.lifetime));
    c.lifetimeVariance = std::fabs(number(map, "lifetimeVariance", c.lifetimeVariance));
    c.emissionRate = std::clamp(number(map, "emissionRate", c.emissionRate), 0.0f, kMaxRate);
    c.duration = number(map, "duration", c.duration);
    // Any negative duration becomes -1, and update() ends the run only for durations of 0 or more.
    // A duration of 0 stops at the first update, after that update's share of particles.
    if (c.duration < 0) c.duration = -1;
    c.speed = number(map, "speed", c.speed);
    c.speedVariance = std::fabs(number(map, "speedVariance", c.speedVariance));
    c.angle = number(map, "angle", c.angle);
    c.angleVariance = std::fabs(number(map, "angleVariance", c.angleVariance));
    c.gravity = Vec2(number(map, "gravityX", 0), number(map, "gravityY", 0));
    c.startSize = std::max(0.0f, number(map, "startSize", c.startSize));
    c.startSizeVariance = std::fabs(number(map, "startSizeVariance", c.startSizeVariance));
    c.endSize = number(map, "endSize", c.endSize);
    // emit() tests the sign to choose between the start size and an end size of its own, so this
    // is not clamped to 0 like startSize: 0 means shrinking to nothing.
    if (c.endSize < 0) c.endSize = -1;
    c.endSizeVariance = std::fabs(number(map, "endSizeVariance", c.endSizeVariance));
    c.startColor = color(map, "startColor", c.startColor);
    c.startColorVariance = color(map, "startColorVariance", c.startColorVariance);
    c.endColor = color(map, "endColor", c.endColor);
    c.endColorVariance = color(map, "endColorVariance", c.endColorVariance);
    c.positionVariance = Vec2(std::fabs(number(map, "positionVarianceX", 0)),
                              std::fabs(number(map, "positionVarianceY", 0)));
    it = map.find("additive");
    if (it != map.end()) c.additive = it->second.asBool();
    it = map.find("seed");
    if (it != map.end()) c.seed = uint32_t(it->second.asInt64());
    return c;
}

uint32_t ParticleEmitter::runSeed(uint32_t fileSeed) {
    // The file's seed fixes an emitter's look within a run; the run's seed varies it between runs.
    return fileSeed ^ (Random::visual().seedInUse() * 2654435761u);
}

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
    const ParticleCache::Entry& entry = ParticleCache::instance().get(plistFile);
    // The copied generator already stands at the start of its sequence, so initWithTextureName()
    // need not seed it again unless the run's seed has changed since the entry was made.
    auto* node = new ParticleEmitter(entry.seeded, entry.seededWith);
    if (!node->initWithTextureName(entry.config, entry.textureName)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ParticleEmitter* ParticleEmitter::createWithConfig(const ParticleConfig& config) {
    auto* node = new ParticleEmitter(runSeed(config.seed));
    if (!node->initWithConfig(config, "")) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ParticleEmitter::initWithConfig(const ParticleConfig& config, const std::string& folder) {
    return initWithTextureName(config, ParticleCache::textureNameFor(config.texture, folder));
}

bool ParticleEmitter::initWithTextureName(const ParticleConfig& config,
                                          const std::string& textureName) {
    if (!Node::init()) return false;
    config_ = config;
    const uint32_t seed = runSeed(config.seed);
    // An empty seededWith_ also compares unequal, so a second init on the same node seeds again
    // and repeats the sequence from its start. It is cleared below because emit() will draw from
    // random_.
    if (seededWith_ != seed) random_.seed(seed);
    seededWith_.reset();
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    if (!textureName.empty()) {
        Texture* texture = TextureCache::instance().addImage(textureName);
        // An unreadable image beside the file falls back to the one through the search paths.
        if (!texture && textureName != config.texture)
            texture = TextureCache::instance().addImage(config.texture);
        if (texture) texture->retain();
        texture_ = texture;
    }
    particles_.reserve(std::size_t(std::min(config_.maxParticles, 1024)));
    resetSystem();
    return true;
}

ParticleEmitter::~ParticleEmitter() {
    if (texture_) texture_->release();
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Leaves random_ and totalEmitted_ alone, so a restart goes on with the random sequence and keeps
// counting.
void ParticleEmitter::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Uniform around the value: 90 with variance 10 gives 80 to 100. A zero variance draws nothing
// from random_, so making one non-zero shifts the later values of a seeded emitter.
float ParticleEmitter::spread(float value, float variance) {
    if (variance == 0) return value;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return value + variance * unit(random_);
}

void ParticleEmitter::emit(const Affine& world) {
    // The node's linear part carries its world scale and rotation onto the particle.
    auto linear = [&](Vec2 v) {
        return Vec2(world.a * v.x + world.c * v.y, world.b * v.x + world.d * v.y);
    };
    // Square root of the determinant's size: a single factor, because a particle is drawn as an
    // upright square that cannot be stretched one way. A node scaled 4 by 1 gives 2.
    const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    Particle p;
    Vec2 local(spread(0, config_.positionVariance.x), spread(0, config_.positionVariance.y));
    p.position = world.apply(local);
    float radians =
        spread(config_.angle, config_.angleVariance) * std::numbers::pi_v<float> / 180.0f;
    float speed = spread(config_.speed, config_.speedVariance);
    // Angle 90 gives (0, speed), straight up in the node's axes. linear() leaves out the
    // translation, which must not affect a direction.
    p.velocity = linear(Vec2(std::cos(radians), std::sin(radians)) * speed);
    p.lifetime = std::max(0.0f, spread(config_.lifetime, config_.lifetimeVariance));
    p.startSize = std::max(0.0f, spread(config_.startSize, config_.startSizeVariance)) * scale;
    p.endSize = config_.endSize < 0
                    ? p.startSize
                    : std::max(0.0f, spread(config_.endSize, config_.endSizeVariance)) * scale;
    auto colour = [&](const Color4F& base, const Color4F& variance) {
        return Color4F{clamp01(spread(base.r, variance.r)), clamp01(spread(base.g, variance.g)),
                       clamp01(spread(base.b, variance.b)), clamp01(spread(base.a, variance.a))};
    };
    p.startColor = colour(config_.startColor, config_.startColorVariance);
    p.endColor = colour(config_.endColor, config_.endColorVariance);
    particles_.push_back(p);
    ++totalEmitted_;
}

void ParticleEmitter::update(float dt) {
    // Written so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    // Age and move the particles already in the air.
    const Affine world = getNodeToWorldTransform();
    const Vec2 gravity(world.a * config_.gravity.x + world.c * config_.gravity.y,
                       world.b * config_.gravity.x + world.d * config_.gravity.y);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so from rest a gravity of -10 over 0.5 s gives
        // velocity -5 and a move of -2.5.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission so that their places count as free against maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    // New particles start where the node is now.
    if (active_) {
        // Carries the fraction between frames: rate 10 with dt 0.25 adds 2.5, emitting 2 and
        // keeping 0.5, so the next such step emits 3.
        emitCounter_ += config_.emissionRate * dt;
        while (emitCounter_ >= 1.0f) {
            // The counter drops even when the limit is reached, so births missed while full are
            // lost rather than released in a burst later.
            emitCounter_ -= 1.0f;
            if (int(particles_.size()) < config_.maxParticles) emit(world);
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Leaving the parent may drop the last reference; keep holds the node until the removal
        // has returned.
        RefPtr<ParticleEmitter> keep(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleEmitter::draw(Renderer& renderer, const Affine& /*transform*/) {
    if (particles_.empty()) return;
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Color3B& tint = getDisplayedColor();
    scratch_.clear();
    scratch_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        // A lifetime of 0 counts as fully aged, which avoids dividing by 0.
        float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1.0f;
        float half = (p.startSize + (p.endSize - p.startSize) * t) * 0.5f;
        if (half <= 0) continue;
        auto lerp = [t](float a, float b) { return a + (b - a) * t; };
        Color4B c{toByte(lerp(p.startColor.r, p.endColor.r) * tint.r / 255.0f),
                  toByte(lerp(p.startColor.g, p.endColor.g) * tint.g / 255.0f),
                  toByte(lerp(p.startColor.b, p.endColor.b) * tint.b / 255.0f),
                  toByte(lerp(p.startColor.a, p.endColor.a) * opacity)};
        if (c.a == 0) continue;
        Vertex bl{p.position + Vec2(-half, -half), Vec2(0, 1), c};
        Vertex br{p.position + Vec2(half, -half), Vec2(1, 1), c};
        Vertex tr{p.position + Vec2(half, half), Vec2(1, 0), c};
        Vertex tl{p.position + Vec2(-half, half), Vec2(0, 0), c};
        scratch_.insert(scratch_.end(), {bl, br, tr, bl, tr, tl});
    }
    if (scratch_.empty()) return;
    renderer.drawTriangles(texture_, scratch_.data(), int(scratch_.size()),
                           config_.additive ? BlendMode::Additive : BlendMode::Normal,
                           ColorFilter::None);
}

}  // namespace engine
