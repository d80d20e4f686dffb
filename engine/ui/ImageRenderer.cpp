/*
 * Turns an image into textured quads for a widget: one stretched quad, or nine when borders are
 * kept. load() puts the texture into a sprite that is never drawn itself; it only stores the
 * texture, source rectangle, colour, blend mode, filter and flips, which the draw calls read
 * afresh each time. Both draw() and drawPart() end in drawRect(), which submits the quad.
 */
#include "engine/ui/ImageRenderer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

namespace {
// Adding 127 rounds to the nearest value instead of down: 100 times 130 is 13000, which gives 51,
// where plain division gives 50. The product with 255 returns the other factor unchanged.
uint8_t mul(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }
}  // namespace

Color4B modulate(const Color4B& a, const Color4B& b) {
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

ImageRenderer::ImageRenderer() : sprite_(Sprite::create()) {}

ImageRenderer::~ImageRenderer() = default;

bool ImageRenderer::load(const std::string& file) {
    if (file.empty()) {
        sprite_->setTexture(static_cast<Texture*>(nullptr));
        file_.clear();
        return true;
    }
    // The name alone is not enough, since callers can reach the sprite and clear its texture; then
    // the file is loaded again.
    if (file == file_ && hasImage()) return true;
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;  // the cache has logged it
    sprite_->setTexture(texture);
    file_ = file;
    return true;
}

bool ImageRenderer::hasImage() const { return sprite_ && sprite_->getTexture() != nullptr; }

Size ImageRenderer::getImageSize() const {
    if (!hasImage()) return {};
    Rect r = sourceRect();
    return r.size;
}

// An empty texture rectangle on the sprite stands for the whole texture.
Rect ImageRenderer::sourceRect() const {
    const Texture* texture = sprite_->getTexture();
    if (!texture) return {};
    Rect r = sprite_->getTextureRect();
    if (r.size.width <= 0 || r.size.height <= 0)
        r = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    return r;
}

Color4B ImageRenderer::combinedColor(const Color4B& tint) const {
    const Color3B& c = sprite_->getColor();
    return modulate(tint, Color4B{c.r, c.g, c.b, sprite_->getOpacity()});
}

void ImageRenderer::drawRect(Renderer& renderer, const Affine& transform, const Rect& source,
                             const Rect& dest, const Color4B& color, bool gray) const {
    // Nine-patch cells with no width or height, as zero borders produce, are dropped here.
    if (dest.size.width <= 0 || dest.size.height <= 0) return;
    if (source.size.width <= 0 || source.size.height <= 0) return;
    TexturedQuad quad;
    quad.texture = sprite_->getTexture();
    quad.source = source;
    quad.size = dest.size;
    quad.offset = dest.origin;
    quad.transform = transform;
    quad.color = color;
    quad.blend = sprite_->getBlendMode();
    // A grey request overrides the sprite's own filter.
    quad.filter = gray ? ColorFilter::Gray : sprite_->getColorFilter();
    quad.flipX = sprite_->isFlippedX();
    quad.flipY = sprite_->isFlippedY();
    renderer.drawQuad(quad);
}

// Corners keep their size, edges stretch along one axis and the centre along both. With borders of
// 10 on a 30 texel wide image, a target 100 wide gets columns of 10, 80 and 10.
void ImageRenderer::drawNine(Renderer& renderer, const Affine& transform, const Rect& dest,
                             const Color4B& color, bool gray) const {
    const Rect src = sourceRect();
    const float tw = src.size.width, th = src.size.height;
    // Borders never exceed the image; a target smaller than both borders shrinks them evenly.
    float l = std::clamp(insets_.left, 0.0f, tw), r = std::clamp(insets_.right, 0.0f, tw - l);
    float t = std::clamp(insets_.top, 0.0f, th), b = std::clamp(insets_.bottom, 0.0f, th - t);
    const float W = dest.size.width, H = dest.size.height;
    float dl = l, dr = r, dt = t, db = b;
    // Borders of 20 and 10 on a target 15 wide become 10 and 5, leaving no middle. Taking dr as
    // the remainder makes the two add up to W.
    if (l + r > W && l + r > 0) { dl = W * l / (l + r); dr = W - dl; }
    if (t + b > H && t + b > 0) { dt = H * t / (t + b); db = H - dt; }
    const float srcX[3] = {0, l, tw - r};
    const float srcW[3] = {l, tw - l - r, r};
    const float srcY[3] = {0, t, th - b};  // texel rows, top first
    const float srcH[3] = {t, th - t - b, b};
    const float dstX[3] = {0, dl, W - dr};
    const float dstW[3] = {dl, std::max(0.0f, W - dl - dr), dr};
    // Source rows run from the top and target rows from the bottom, so the order is reversed here:
    // with H 50 and borders of 10 the rows start at 40, 10 and 0.
    const float dstY[3] = {H - dt, db, 0};  // node space, y up: top row highest
    const float dstH[3] = {dt, std::max(0.0f, H - dt - db), db};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The cell offsets are relative to the source rectangle, which need not start at the
            // texture's origin.
            Rect s(src.origin.x + srcX[col], src.origin.y + srcY[row], srcW[col], srcH[row]);
            Rect d(dest.origin.x + dstX[col], dest.origin.y + dstY[row], dstW[col], dstH[row]);
            drawRect(renderer, transform, s, d, color, gray);
        }
    }
}

void ImageRenderer::draw(Renderer& renderer, const Affine& transform, const Size& size,
                         const Color4B& tint, bool gray) const {
    if (!hasImage() || !sprite_->isVisible()) return;
    Color4B color = combinedColor(tint);
    Rect dest(0, 0, size.width, size.height);
    if (scale9_) drawNine(renderer, transform, dest, color, gray);
    else drawRect(renderer, transform, sourceRect(), dest, color, gray);
}

void ImageRenderer::drawPart(Renderer& renderer, const Affine& transform, const Size& size,
                             float fraction, bool fromRight, const Color4B& tint,
                             bool gray) const {
    if (!hasImage() || !sprite_->isVisible()) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    Color4B color = combinedColor(tint);
    const float w = size.width * fraction;
    Rect dest(fromRight ? size.width - w : 0, 0, w, size.height);
    // A nine-patch is laid out anew in the narrower rectangle, so both end borders stay visible
    // instead of one being cut off.
    if (scale9_) {
        drawNine(renderer, transform, dest, color, gray);
        return;
    }
    Rect src = sourceRect();
    // Cropping the source by the same fraction uncovers the image instead of squeezing it. A
    // quarter from the right of an 80 texel image on a width of 200 takes texels 60 to 80 and
    // draws them at 150 to 200.
    const float sw = src.size.width * fraction;
    if (fromRight) src.origin.x += src.size.width - sw;
    src.size.width = sw;
    drawRect(renderer, transform, src, dest, color, gray);
}

}  // namespace engine::ui
