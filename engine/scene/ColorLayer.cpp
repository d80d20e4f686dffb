/*
 * Draws a plain coloured rectangle as a quad without a texture. initWithColor splits the colour
 * into the node's tint and opacity, and draw joins them again from the displayed values, so later
 * tints and fades show without another init.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/app/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    // The window size is read once, here; a later change of it does not resize the layer.
    const Size win = Runtime::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    // The alpha belongs to the fill: a dim mask must not make what sits on it translucent.
    setCascadeOpacityEnabled(false);
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& transform) {
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const Color3B& c = getDisplayedColor();
    TexturedQuad quad;
    quad.size = contentSize_;
    quad.transform = transform;
    quad.color = Color4B{c.r, c.g, c.b, opacity};
    renderer.drawQuad(quad);
}

}  // namespace engine
