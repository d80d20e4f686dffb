/*
 * Records polygons in node units through drawPolygon() and drawRect(), then transforms and draws
 * the whole list on each visible draw(), so shapes follow the node and stay until clear().
 */
#include "engine/scene/ShapeNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ShapeNode* ShapeNode::create() {
    auto* node = new ShapeNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void ShapeNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                            const Color4F& border) {
    if (points.size() < 3) return;
    polygons_.push_back(Polygon{points, fill, borderWidth < 0 ? 0 : borderWidth, border});
}

void ShapeNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& fill,
                         float borderWidth, const Color4F& border) {
    // Corners go round the outline in order: (0, 0) to (10, 5) gives (0, 0), (10, 0), (10, 5), (0,
    // 5). Another order could cross the edges.
    drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, fill,
                borderWidth, border);
}

void ShapeNode::draw(Renderer& renderer, const Affine& transform) {
    const float opacity = getDisplayedOpacity() / 255.0f;
    if (opacity <= 0) return;
    for (const Polygon& polygon : polygons_) {
        scratch_.clear();
        for (const Vec2& p : polygon.points) scratch_.push_back(transform.apply(p));
        // Copies, so that the opacity does not build up in the stored colours from frame to frame.
        Color4F fill = polygon.fill, border = polygon.border;
        fill.a *= opacity;
        border.a *= opacity;
        renderer.drawPolygon(scratch_.data(), int(scratch_.size()), fill, polygon.borderWidth, border);
    }
}

}  // namespace engine
