/*
 * Keeps a process-wide list of purge callbacks and runs them ahead of the sprite frame and texture
 * clean-up.
 */
#include "engine/render/Caches.h"

#include <utility>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Purgers {
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> list;
};

// Built on first use, so registering from another file's static initialiser works.
Purgers& purgers() {
    static Purgers p;
    return p;
}

}  // namespace

void purgeUnusedCaches() {
    // A copy: a purger may unregister itself or another one.
    auto list = purgers().list;
    // A purger unregistered during this pass still runs from the copy, so whatever it captured
    // must outlive the pass.
    for (auto& [id, purge] : list) {
        if (purge) purge();
    }
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    TextureCache::instance().removeUnusedTextures();
}

int registerCachePurger(std::function<void()> purger) {
    Purgers& p = purgers();
    const int id = p.nextId++;
    p.list.emplace_back(id, std::move(purger));
    return id;
}

void unregisterCachePurger(int id) {
    auto& list = purgers().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
