#pragma once
// Particle files parsed once: the configuration of each file and the texture name it uses,
// by requested name. An entry is checked again (without re-reading the file when it still
// resolves to the same path) once the file layer's resolution epoch moves on. Emptied when
// the shared caches are purged. Game thread only.

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>

#include "engine/scene/ParticleEmitter.h"

namespace engine {

class ParticleCache {
  public:
    struct Entry {
        ParticleConfig config;
        std::string textureName;  // as given to the texture cache; "" = plain squares
        bool missing = false;     // the file was missing or empty
        std::mt19937 seeded;      // a generator seeded with seededWith, for emitters to copy
        uint32_t seededWith = 0;  // the run's seed for config.seed
    };

    static ParticleCache& instance();
    // The parsed file; a missing or empty file gives an entry with `missing` set.
    const Entry& get(const std::string& plistFile);
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // The texture name an emitter uses: beside the particle file's folder when the image is
    // there, else the name through the search paths.
    static std::string textureNameFor(const std::string& texture, const std::string& folder);

  private:
    ParticleCache();
    ~ParticleCache();
    ParticleCache(const ParticleCache&) = delete;
    ParticleCache& operator=(const ParticleCache&) = delete;

    struct Stored {
        Entry entry;
        std::string path;  // resolved path of the file ("" when missing)
        uint64_t epoch = 0;
    };
    std::unordered_map<std::string, Stored> entries_;
    int purger_ = 0;
};

}  // namespace engine
