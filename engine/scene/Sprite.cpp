/*
 * Draws one quad showing a rectangle of a texture, or a plain coloured rectangle of the content
 * size. The factories go through build(), which autoreleases a node whose init succeeded and
 * releases one that failed. A new texture passes through setTexture(), which resets the rectangle
 * to the whole image and the content size with it; a sprite frame then sets both to its own part.
 * draw() only gathers this state into a TexturedQuad.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

template <class Init>
Sprite* build(Sprite* sprite, Init&& init) {
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

}  // namespace

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (program_) program_->release();
}

Sprite* Sprite::create() {
    return build(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return build(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

// A null texture does not fail: it gives a sprite that draws nothing until it gets one.
Sprite* Sprite::createWithTexture(Texture* texture) {
    return build(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createPlain(const Size& size) {
    return build(new Sprite(), [&](Sprite* s) {
        if (!s->init()) return false;
        // Lets draw() go on without a texture; setTexture() clears it again, even when given null.
        s->plain_ = true;
        s->setContentSize(size);
        return true;
    });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return build(new Sprite(), [&](Sprite* s) {
        if (!s->init()) return false;
        s->setSpriteFrame(frame);
        return true;
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrame(name);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;  // the cache has logged it
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

// An empty name clears the image and succeeds, while a failed load returns false and keeps the
// current image.
bool Sprite::setTexture(const std::string& file) {
    if (file.empty()) {
        setTexture(static_cast<Texture*>(nullptr));
        return true;
    }
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Retain first, since the new texture may be the one held now.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    plain_ = false;
    if (!texture) {
        textureRect_ = Rect();
        return;
    }
    setTextureRect(Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The order matters: setTexture() selects the whole image, so the frame's rectangle must be
    // set after it.
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

void Sprite::setTextureRect(const Rect& texels) {
    textureRect_ = texels;
    setContentSize(texels.size);
}

// Of the program only the colour filter reaches draw(). It is read once here, so a later change in
// the program is not picked up.
void Sprite::setShaderProgram(ShaderProgram* program) {
    if (program == program_) return;
    if (program) program->retain();
    if (program_) program_->release();
    program_ = program;
    filter_ = program ? program->getColorFilter() : ColorFilter::None;
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_ && !plain_) return;
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const Color3B& tint = getDisplayedColor();
    TexturedQuad quad;
    quad.texture = texture_;
    quad.source = textureRect_;
    // A textured sprite is drawn at its rectangle's size, so setContentSize() alone does not
    // stretch the image.
    quad.size = texture_ ? textureRect_.size : contentSize_;
    quad.transform = transform;
    quad.color = Color4B{tint.r, tint.g, tint.b, opacity};
    quad.blend = blend_;
    quad.filter = filter_;
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    if (quad.size.width <= 0 || quad.size.height <= 0) return;
    renderer.drawQuad(quad);
}

}  // namespace engine
