#pragma once
// Named rectangles of textures (atlas frames), shared by name. A frame is unused when only
// the cache holds it.

#include <map>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // `rect` in texels, origin top-left; an empty rect means the whole texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    ~SpriteFrame() override;
    RefPtr<Texture> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrame(const std::string& name) const;
    void removeSpriteFrame(const std::string& name);
    // Drops every frame that only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeAll();
    std::size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> frames_;  // retained
};

}  // namespace engine
