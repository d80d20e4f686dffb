#pragma once
// The picture inside a widget: an image (held by a sprite, so callers can tint or grey it out)
// drawn stretched over a rectangle, or as a nine-patch whose corners keep their size.

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {
class Renderer;
class Sprite;
}  // namespace engine

namespace engine::ui {

// Nine-patch borders in texels of the image.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Insets& o) const = default;
};

class ImageRenderer {
public:
    ImageRenderer();
    ~ImageRenderer();
    ImageRenderer(const ImageRenderer&) = delete;
    ImageRenderer& operator=(const ImageRenderer&) = delete;

    // "" clears the image. A missing image is logged and leaves the picture as it was;
    // returns whether the image is now `file`.
    bool load(const std::string& file);
    const std::string& getFile() const { return file_; }
    bool hasImage() const;
    Size getImageSize() const;
    Sprite* getSprite() const { return sprite_.get(); }

    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Insets& insets) { insets_ = insets; }
    const Insets& getCapInsets() const { return insets_; }

    // Draws the picture over (0, 0, size) in node space. `tint` is the owner's displayed colour
    // and opacity; the sprite's own colour, opacity, filter and blend mode apply on top.
    void draw(Renderer& renderer, const Affine& transform, const Size& size, const Color4B& tint,
              bool gray) const;
    // Draws the part `fraction` (0..1) of the picture's width, anchored at the left edge or at
    // the right edge (fromRight), as a progress bar does.
    void drawPart(Renderer& renderer, const Affine& transform, const Size& size, float fraction,
                  bool fromRight, const Color4B& tint, bool gray) const;

private:
    void drawRect(Renderer& renderer, const Affine& transform, const Rect& source,
                  const Rect& dest, const Color4B& color, bool gray) const;
    void drawNine(Renderer& renderer, const Affine& transform, const Rect& dest,
                  const Color4B& color, bool gray) const;
    Rect sourceRect() const;
    Color4B combinedColor(const Color4B& tint) const;

    RefPtr<Sprite> sprite_;
    std::string file_;
    bool scale9_ = false;
    Insets insets_;
};

// Multiplies two colours channel by channel (255 is 1).
Color4B modulate(const Color4B& a, const Color4B& b);

}  // namespace engine::ui
