/*
 * Draws an optional colour fill and an optional image behind the children, and can clip the whole
 * subtree to the content rectangle by wrapping the inherited visit in a clip push and pop.
 */
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

Panel* Panel::create() { return makeAutoreleased<Panel>(); }

Panel::Panel() : background_(std::make_unique<ImageRenderer>()) {}

Panel::~Panel() = default;

bool Panel::init() {
    if (!Widget::init()) return false;
    // Must follow Widget::init, which sets a centred anchor and would overwrite this one.
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Panel::setBackgroundColor(const Color4B& color) {
    backgroundColor_ = color;
    hasBackgroundColor_ = true;
}

void Panel::setBackgroundImage(const std::string& file) { background_->load(file); }

Rect Panel::getClipRectInWorld() const {
    const Size& s = getContentSize();
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

void Panel::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(renderer, parentTransform, parentDirty);
        return;
    }
    const Size& s = getContentSize();
    Affine world = parentTransform * getNodeToParentTransform();
    // The rectangle comes from the transform passed down in this traversal. Every push needs its
    // pop, so no return may be added between the two.
    renderer.pushClipRect(world.applyToRect(Rect(0, 0, s.width, s.height)));
    Widget::visit(renderer, parentTransform, parentDirty);
    renderer.popClipRect();
}

void Panel::draw(Renderer& renderer, const Affine& transform) {
    const Size& s = getContentSize();
    // The fill is drawn before the image, so the image lies over it.
    if (hasBackgroundColor_ && backgroundColor_.a > 0 && s.width > 0 && s.height > 0) {
        TexturedQuad quad;
        quad.size = s;
        quad.transform = transform;
        quad.color = modulate(backgroundColor_, displayedTint());
        renderer.drawQuad(quad);
    }
    background_->draw(renderer, transform, s, displayedTint(), !isBright());
}

}  // namespace engine::ui
