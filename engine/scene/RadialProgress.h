#pragma once
// A radial progress ring: the image of a sprite revealed clockwise from 12 o'clock around a
// midpoint, as far as the percentage says (0 shows nothing, 100 the whole image).

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class RadialProgress : public Node {
public:
    // A null sprite (a missing image) gives an empty ring that draws nothing.
    static RadialProgress* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return sprite_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    // The centre of the sweep as a fraction of the content size; (0.5, 0.5) is the centre.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }

    // The revealed area as a triangle list in node units, uvs in the sprite's texture.
    std::vector<Vertex> buildGeometry() const;

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    RadialProgress() = default;
    ~RadialProgress() override;

    Sprite* sprite_ = nullptr;  // retained, not a child
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    std::vector<Vertex> scratch_;
};

}  // namespace engine
