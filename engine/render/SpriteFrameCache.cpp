/*
 * Pairs a texture with a rectangle of it and shares such frames by name. The cache holds one
 * reference for each entry, and replacing, removing or clearing an entry releases it. Lookups
 * return the bare pointer without retaining it, so a caller that keeps a frame must retain it.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/render/Texture.h"

namespace engine {

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_.reset(texture);
    frame->rect_ = rect;
    // One side of zero or less is enough: (8, 8, 0, 16) on a 64x32 texture becomes (0, 0, 64, 32).
    if (rect.size.width <= 0 || rect.size.height <= 0)
        frame->rect_ = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    frame->autorelease();
    return frame;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never destroyed: textures must stay reachable (and alive) until the process ends, after
    // the renderers and the other caches that still hold them have gone.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, so adding the same frame again under its name
    // cannot bring its count to zero.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        SpriteFrame* old = it->second;
        it->second = frame;
        old->release();
        return;
    }
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrame(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    frames_.erase(it);
    frame->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        SpriteFrame* frame = it->second;
        if (frame->referenceCount() == 1) {
            it = frames_.erase(it);
            frame->release();
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeAll() {
    // The map is already empty when the first release runs, so code reached from a frame's
    // destruction finds no stale entry.
    std::map<std::string, SpriteFrame*> old;
    old.swap(frames_);
    for (auto& [name, frame] : old) frame->release();
}

}  // namespace engine
