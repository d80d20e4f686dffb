/*
 * Cuts a rectangle into a fan of triangles around the midpoint, covering the part swept so far,
 * and draws it with the sprite's image. buildGeometry() finds the rim points in node units and
 * their texture coordinates; draw() calls it each time, then applies the transform and colours.
 * The sprite is not a child, so draw() itself multiplies in its colour and opacity and takes its
 * blend mode and filter. No geometry is reused between draws, so a new percentage or midpoint
 * needs no rebuild call.
 */
#include "engine/scene/RadialProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Product of two 0..255 values scaled back to 0..255 and rounded: 255 leaves the other value as it
// is, and 128 by 128 gives 64.
uint8_t mul8(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }

// Clockwise angle from 12 o'clock of the direction (dx, dy), in [0, 2π).
float clockAngle(float dx, float dy) {
    // The swapped arguments put 0 at +y and turn clockwise: (1, 0) gives π/2, and (-1, 0) gives
    // -π/2, raised to 3π/2.
    float a = std::atan2(dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

}  // namespace

RadialProgress* RadialProgress::create(Sprite* sprite) {
    auto* node = new RadialProgress();
    if (!node->initWithSprite(sprite)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool RadialProgress::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    // Retained before the old one is released, so passing the sprite already held cannot destroy
    // it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite ? sprite->getContentSize() : Size());
    return true;
}

RadialProgress::~RadialProgress() {
    if (sprite_) sprite_->release();
}

void RadialProgress::setPercentage(float percent) {
    if (!(percent >= 0)) percent = 0;  // NaN reads as 0
    percentage_ = std::min(percent, 100.0f);
}

// Clamping keeps the centre within the rectangle, so the distances in edgePoint() do not turn
// negative.
void RadialProgress::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

std::vector<Vertex> RadialProgress::buildGeometry() const {
    std::vector<Vertex> out;
    const float w = contentSize_.width, h = contentSize_.height;
    if (percentage_ <= 0 || w <= 0 || h <= 0) return out;
    const float sweep = percentage_ / 100.0f * kTwoPi;
    const Vec2 centre(midpoint_.x * w, midpoint_.y * h);

    // Where a ray from the centre at a clockwise angle leaves the rectangle.
    auto edgePoint = [&](float angle) {
        Vec2 dir(std::sin(angle), std::cos(angle));
        // The nearest side hit wins. In a 100 by 100 box centred at (50, 50), angle π/2 gives t =
        // 50 and the point (100, 50). eps skips sides nearly parallel to the ray.
        float t = std::numeric_limits<float>::max();
        constexpr float eps = 1e-6f;
        if (dir.x > eps) t = std::min(t, (w - centre.x) / dir.x);
        if (dir.x < -eps) t = std::min(t, -centre.x / dir.x);
        if (dir.y > eps) t = std::min(t, (h - centre.y) / dir.y);
        if (dir.y < -eps) t = std::min(t, -centre.y / dir.y);
        return centre + dir * t;
    };

    std::vector<std::pair<float, Vec2>> rim;
    rim.emplace_back(0.0f, edgePoint(0));
    // Corners inside the sweep must be rim points, or the fan would cut them off. In a 100 by 100
    // box with a central midpoint, 50% gives the rim (50, 100), (100, 100), (100, 0), (50, 0):
    // three triangles.
    for (Vec2 corner : {Vec2(w, h), Vec2(w, 0), Vec2(0, 0), Vec2(0, h)}) {
        Vec2 d = corner - centre;
        if (d.lengthSquared() <= 0) continue;
        float a = clockAngle(d.x, d.y);
        if (a > 0 && a < sweep) rim.emplace_back(a, corner);
    }
    std::sort(rim.begin(), rim.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    // A full turn reuses the first point, so the fan closes exactly despite rounding in sin and
    // cos.
    rim.emplace_back(sweep, sweep >= kTwoPi ? rim.front().second : edgePoint(sweep));

    // Texture coordinates of the sprite's image rectangle.
    Rect source;
    float texW = 1, texH = 1;
    bool flipX = false, flipY = false;
    if (sprite_ && sprite_->getTexture()) {
        Texture* texture = sprite_->getTexture();
        texW = std::max(1.0f, float(texture->getPixelsWide()));
        texH = std::max(1.0f, float(texture->getPixelsHigh()));
        source = sprite_->getTextureRect();
        flipX = sprite_->isFlippedX();
        flipY = sprite_->isFlippedY();
    }
    if (source.size.width <= 0 || source.size.height <= 0) source = Rect(0, 0, texW, texH);
    auto vertex = [&](Vec2 p) {
        float fx = p.x / w, fy = p.y / h;
        // Flips mirror only the texture coordinates, so the sweep still runs clockwise.
        if (flipX) fx = 1 - fx;
        if (flipY) fy = 1 - fy;
        Vec2 uv((source.getMinX() + fx * source.size.width) / texW,
                (source.getMinY() + (1 - fy) * source.size.height) / texH);
        return Vertex{p, uv, Color4B{}};
    };
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        out.push_back(vertex(centre));
        out.push_back(vertex(rim[i].second));
        out.push_back(vertex(rim[i + 1].second));
    }
    return out;
}

void RadialProgress::draw(Renderer& renderer, const Affine& transform) {
    scratch_ = buildGeometry();
    if (scratch_.empty()) return;
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    BlendMode blend = BlendMode::Normal;
    ColorFilter filter = ColorFilter::None;
    const Texture* texture = nullptr;
    if (sprite_) {
        const Color3B& own = sprite_->getColor();
        tint = Color3B{mul8(tint.r, own.r), mul8(tint.g, own.g), mul8(tint.b, own.b)};
        opacity = mul8(opacity, sprite_->getOpacity());
        blend = sprite_->getBlendMode();
        filter = sprite_->getColorFilter();
        texture = sprite_->getTexture();
    }
    if (opacity == 0) return;
    for (Vertex& v : scratch_) {
        v.position = transform.apply(v.position);
        v.color = Color4B{tint.r, tint.g, tint.b, opacity};
    }
    renderer.drawTriangles(texture, scratch_.data(), int(scratch_.size()), blend, filter);
}

}  // namespace engine
