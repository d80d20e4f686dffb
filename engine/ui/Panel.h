#pragma once
// A container widget (the editor's "Layout"): optional background colour or image, optional
// clipping of its children to its content rectangle, touch events when touch is enabled
// (off by default). Its anchor defaults to the bottom-left corner.

#include <memory>
#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;

    void setBackgroundColor(const Color4B& color);
    void clearBackgroundColor() { hasBackgroundColor_ = false; }
    bool hasBackgroundColor() const { return hasBackgroundColor_; }
    const Color4B& getBackgroundColor() const { return backgroundColor_; }
    // Stretched over the content rectangle; "" removes it.
    void setBackgroundImage(const std::string& file);
    ImageRenderer& getBackgroundRenderer() { return *background_; }

    // Children are drawn (and touched) only inside the content rectangle.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    // The content rectangle in design space (its bounding box when rotated).
    Rect getClipRectInWorld() const;

    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    Panel();
    ~Panel() override;

private:
    bool clipping_ = false;
    bool hasBackgroundColor_ = false;
    Color4B backgroundColor_{0, 0, 0, 0};
    std::unique_ptr<ImageRenderer> background_;
};

}  // namespace engine::ui
