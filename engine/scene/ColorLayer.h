#pragma once
// A solid colour rectangle (full window unless a size is given). Opacity is the colour's alpha
// and does not cascade to children.

#include "engine/scene/Scene.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ColorLayer() = default;
};

}  // namespace engine
