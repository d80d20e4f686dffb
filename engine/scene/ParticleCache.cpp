/*
 * Serves parsed particle configs by plist name, reading a file on first request and reusing the
 * result while the resolution epoch stands still. When the epoch moves on, get() resolves the path
 * again and re-reads the plist only if that path differs. The purge hook held from constructor to
 * destructor calls clear().
 */
#include "engine/scene/ParticleCache.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/render/Caches.h"

namespace engine {

namespace {

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/", a
// bare "fire.plist" gives "".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Across purges: a missing file is reported once per name for the whole run.
bool firstReport(const std::string& name) {
    static std::set<std::string> reported;
    return reported.insert(name).second;
}

}  // namespace

ParticleCache& ParticleCache::instance() {
    static ParticleCache cache;
    return cache;
}

ParticleCache::ParticleCache() {
    purger_ = registerCachePurger([this] { clear(); });
}

ParticleCache::~ParticleCache() {
    unregisterCachePurger(purger_);
}

// A texture beside the plist wins: "spark.png" with folder "fx/" becomes "fx/spark.png" if that
// exists, otherwise the name stays as written.
std::string ParticleCache::textureNameFor(const std::string& texture, const std::string& folder) {
    if (texture.empty()) return {};
    if (!folder.empty() && Files::instance().exists(folder + texture)) return folder + texture;
    return texture;
}

const ParticleCache::Entry& ParticleCache::get(const std::string& plistFile) {
    Files& files = Files::instance();
    const uint64_t epoch = files.getResolutionEpoch();
    auto it = entries_.find(plistFile);
    if (it != entries_.end() && it->second.epoch == epoch) return it->second.entry;

    const std::string path = files.fullPathFor(plistFile);
    if (it != entries_.end() && it->second.path == path) {
        // Same file: only the texture beside it may have come or gone.
        Stored& stored = it->second;
        stored.entry.textureName = textureNameFor(stored.entry.config.texture, folderOf(path));
        stored.epoch = epoch;
        return stored.entry;
    }

    Stored stored;
    stored.path = path;
    stored.epoch = epoch;
    const ValueMap map = path.empty() ? ValueMap() : plist::readMap(path);
    if (map.empty() && firstReport(plistFile)) {
        log("particles: \"%s\" is missing or empty; the emitter emits nothing", plistFile.c_str());
    }
    stored.entry.config = ParticleConfig::fromMap(map);
    // Failures are cached too, so an unresolved name is not retried until the epoch changes and a
    // path is found.
    if (map.empty()) {
        stored.entry.config.maxParticles = 0;
        stored.entry.missing = true;
    }
    stored.entry.textureName = textureNameFor(stored.entry.config.texture, folderOf(path));
    stored.entry.seededWith = ParticleEmitter::runSeed(stored.entry.config.seed);
    stored.entry.seeded.seed(stored.entry.seededWith);
    // Must overwrite: after a path change the key still holds the old entry, which a plain insert
    // would keep.
    auto [placed, added] = entries_.insert_or_assign(plistFile, std::move(stored));
    return placed->second.entry;
}

}  // namespace engine
