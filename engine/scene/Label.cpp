/*
 * Turns a string into something drawable along one of two routes, chosen by bitmap_. Setters that
 * affect the layout call refresh, which lays the text out and updates the content size at once,
 * while those that affect only the look just mark the texture dirty. A TrueType label renders its
 * texture lazily, in draw or getRenderedTexture, so several changes between two frames cost one
 * rendering. A bitmap label has no texture of its own: draw builds triangles from the placed
 * glyphs, one batch per font page.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/BitmapFont.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Multiplies two channels as fractions of 255, rounding to nearest: 128 and 127 give (16256 + 127)
// / 255 = 64, where plain division would give 63. 255 leaves the other value unchanged.
uint8_t mul8(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }

int alignIndex(TextAlign align) {
    switch (align) {
        case TextAlign::Center: return 1;
        case TextAlign::Right: return 2;
        case TextAlign::Left: break;
    }
    return 0;
}

}  // namespace

struct Label::Impl {
    // TrueType and system-font labels.
    TrueTypeFont* ttf = nullptr;  // owned by the font cache
    // Laid out by refresh and reused by updateTexture, so the rendered text matches the content
    // size already reported.
    TextBlock block;
    RefPtr<Texture> texture;
    bool textureDirty = true;
    // The text block's top-left corner inside the rendered image, in pixels from the image's
    // top-left. render fills it in, and draw uses it to line the image up with the node.
    int textOriginX = 0, textOriginY = 0;
    int renderCount = 0;
    // Bitmap-font labels.
    RefPtr<BitmapFont> bitmapFont;
    BitmapTextLayout bitmapLayout;
    std::vector<Vertex> vertices;  // scratch for drawing
};

Label::Label() : impl_(std::make_unique<Impl>()) {}

Label::~Label() = default;

Label* Label::createWithSystemFont(const std::string& text, float fontSize) {
    return createWithTTF(text, "", fontSize);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Runs before the label is returned, so the caller can read its content size straight away.
    label->refresh();
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text) {
    BitmapFont* font = BitmapFontCache::instance().get(fntFile);
    // Tested before the label is allocated, so there is nothing to free on this way out.
    if (!font) return nullptr;
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->bitmap_ = true;
    label->fontFile_ = fntFile;
    // A font that states no positive size reports its line height instead.
    label->fontSize_ = float(font->getFontSize() > 0 ? font->getFontSize() : font->getLineHeight());
    label->impl_->bitmapFont.reset(font);
    label->text_ = text;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->refresh();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    impl_->textureDirty = true;  // the colour is baked into TrueType textures
}

void Label::enableOutline(const Color4B& color, int width) {
    // A negative width counts as 0, and 0 switches the outline off.
    width = std::max(width, 0);
    if (outline_ == (width > 0) && outlineColor_ == color && outlineWidth_ == width) return;
    outline_ = width > 0;
    outlineColor_ = color;
    outlineWidth_ = width;
    refresh();
}

// The shadow plays no part in the layout, so the content size stays and only the texture goes
// stale. Bitmap labels read the shadow fields directly when they draw.
void Label::enableShadow(const Color4B& color, const Vec2& offset) {
    if (shadow_ && shadowColor_ == color && shadowOffset_ == offset) return;
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    impl_->textureDirty = true;
}

void Label::setMaxLineWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    refresh();
}

void Label::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    refresh();
}

// Must run after a change to the text, font, outline, wrap width or alignment. It lays the text
// out again and replaces the content size, which also moves the anchor in points.
void Label::refresh() {
    Impl& d = *impl_;
    if (bitmap_) {
        d.bitmapLayout = d.bitmapFont ? d.bitmapFont->layout(text_, maxLineWidth_, alignIndex(align_))
                                      : BitmapTextLayout{};
        Node::setContentSize(d.bitmapLayout.size);
        return;
    }
    // The font is asked for in whole points, at least 1: a size of 23.6 becomes 24, and 0.2
    // becomes 1.
    int points = std::max(1, int(std::lround(fontSize_)));
    // The outline width is part of the font request, which is why enableOutline needs a full
    // refresh and not just a new texture.
    int outline = outline_ ? outlineWidth_ : 0;
    d.ttf = fontFile_.empty() ? FontCache::instance().getDefault(points, outline)
                              : FontCache::instance().get(fontFile_, points, outline);
    TextStyle style;
    style.maxLineWidth = maxLineWidth_;
    style.align = alignIndex(align_);
    d.block = d.ttf ? d.ttf->layout(text_, style) : TextBlock{};
    d.textureDirty = true;
    Node::setContentSize(d.block.size);
}

int Label::getLineCount() const {
    return bitmap_ ? impl_->bitmapLayout.lineCount : int(impl_->block.lines.size());
}

Texture* Label::getRenderedTexture() {
    if (!bitmap_) updateTexture();
    return impl_->texture.get();
}

int Label::getRenderCount() const { return impl_->renderCount; }

void Label::updateTexture() {
    Impl& d = *impl_;
    if (!d.textureDirty) return;
    // Cleared before the early returns, so a label that cannot be rendered is not tried again each
    // frame, only after its next change.
    d.textureDirty = false;
    d.texture.reset();
    if (!d.ttf || d.block.lines.empty() || d.block.size.width <= 0 || d.block.size.height <= 0) return;
    TextStyle style;
    style.color = textColor_;
    style.outlineWidth = outline_ ? outlineWidth_ : 0;
    style.outlineColor = outlineColor_;
    style.shadow = shadow_;
    style.shadowColor = shadowColor_;
    style.shadowOffset = shadowOffset_;
    style.maxLineWidth = maxLineWidth_;
    style.align = alignIndex(align_);
    TextImage image = d.ttf->render(d.block, style, &d.textOriginX, &d.textOriginY);
    if (image.width <= 0 || image.height <= 0) return;
    Texture* texture = Texture::createFromRGBA(image.width, image.height, image.rgba.data());
    if (!texture) return;
    d.texture.reset(texture);
    // createFromRGBA may hand back an autoreleased object or a plain new reference.
    if (!ReleasePool::instance().contains(texture)) texture->release();
    ++d.renderCount;
}

void Label::draw(Renderer& renderer, const Affine& transform) {
    Impl& d = *impl_;
    const Color3B& tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    if (!bitmap_) {
        updateTexture();
        if (!d.texture) return;
        TexturedQuad quad;
        quad.texture = d.texture.get();
        quad.size = d.texture->getContentSize();
        // Places the image so that the text block, not the image's edge, sits on the node's
        // origin. With a block 20 high, an origin of 3 from the top and an image 28 high, the
        // offset is 20 + 3 - 28 = -5, so the image runs from -5 to 23.
        quad.offset = Vec2(float(-d.textOriginX),
                           d.block.size.height + float(d.textOriginY) - quad.size.height);
        quad.transform = transform;
        // The text colour is already in the texture, so only the node's tint and opacity are
        // applied here; changing those needs no new rendering.
        quad.color = Color4B{tint.r, tint.g, tint.b, opacity};
        renderer.drawQuad(quad);
        return;
    }
    if (!d.bitmapFont || d.bitmapLayout.glyphs.empty()) return;
    // Nothing is baked in for bitmap fonts, so the text colour and the tint are multiplied here.
    // The shadow keeps its own colour and follows only the opacity.
    const Color4B textColor{mul8(textColor_.r, tint.r), mul8(textColor_.g, tint.g),
                            mul8(textColor_.b, tint.b), mul8(textColor_.a, opacity)};
    const Color4B shadowColor{shadowColor_.r, shadowColor_.g, shadowColor_.b, mul8(shadowColor_.a, opacity)};
    // A draw call takes a single texture, so glyphs are batched by the page they lie on.
    for (std::size_t page = 0; page < d.bitmapFont->getPageCount(); ++page) {
        Texture* texture = d.bitmapFont->getPageTexture(int(page));
        if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) continue;
        const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        d.vertices.clear();
        auto emit = [&](const Vec2& shift, const Color4B& color) {
            for (const PlacedGlyph& g : d.bitmapLayout.glyphs) {
                if (g.glyph->page != int(page)) continue;
                const Rect& src = g.glyph->source;
                float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
                // v0 belongs to the top of the glyph and v1 to its bottom, so the lower corners
                // take v1 although the node's y runs upwards.
                float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;
                Vec2 bl = transform.apply(Vec2(g.dest.getMinX(), g.dest.getMinY()) + shift);
                Vec2 br = transform.apply(Vec2(g.dest.getMaxX(), g.dest.getMinY()) + shift);
                Vec2 tl = transform.apply(Vec2(g.dest.getMinX(), g.dest.getMaxY()) + shift);
                Vec2 tr = transform.apply(Vec2(g.dest.getMaxX(), g.dest.getMaxY()) + shift);
                Vertex vbl{bl, Vec2(u0, v1), color}, vbr{br, Vec2(u1, v1), color};
                Vertex vtl{tl, Vec2(u0, v0), color}, vtr{tr, Vec2(u1, v0), color};
                // Two triangles per glyph that share the diagonal from bottom-left to top-right,
                // six vertices in all.
                d.vertices.insert(d.vertices.end(), {vbl, vbr, vtr, vbl, vtr, vtl});
            }
        };
        // The shadow goes in first, so that the text of the same page covers it.
        if (shadow_ && shadowColor.a > 0) emit(shadowOffset_, shadowColor);
        if (textColor.a > 0) emit(Vec2(), textColor);
        if (!d.vertices.empty()) {
            renderer.drawTriangles(texture, d.vertices.data(), int(d.vertices.size()), BlendMode::Normal,
                                   ColorFilter::None);
        }
    }
}

}  // namespace engine
