#pragma once
// A textured rectangle node. Its content size is the image size (or the given rectangle).

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class ShaderProgram;
class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    static Sprite* create();                            // no texture, size 0
    static Sprite* create(const std::string& file);     // null when the image is missing
    static Sprite* createWithTexture(Texture* texture);
    // A plain, texture-less white rectangle of the given size (tint with setColor).
    static Sprite* createPlain(const Size& size);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (logged) when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);

    // Swaps the image; the content size follows. "" shows nothing (the size stays). A missing
    // file is logged and leaves the sprite as it was; only then the result is false.
    bool setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    void setSpriteFrame(SpriteFrame* frame);
    // Texel rectangle of the texture to show (origin top-left); the content size follows.
    void setTextureRect(const Rect& texels);
    const Rect& getTextureRect() const { return textureRect_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    void setColorFilter(ColorFilter filter) { filter_ = filter; }
    ColorFilter getColorFilter() const { return filter_; }
    // The program's colour transform becomes the sprite's filter; null draws normally.
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return program_; }
    bool isPlain() const { return plain_; }
    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Sprite() = default;
    ~Sprite() override;
    Texture* texture_ = nullptr;  // retained
    ShaderProgram* program_ = nullptr;  // retained
    Rect textureRect_;
    BlendMode blend_ = BlendMode::Normal;
    ColorFilter filter_ = ColorFilter::None;
    bool flipX_ = false, flipY_ = false;
    bool plain_ = false;
};

}  // namespace engine
