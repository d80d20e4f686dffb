#pragma once
// Debug drawing: convex polygons in node units, filled, with an optional outline.
// The node's displayed opacity scales the fill and outline alphas.

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ShapeNode : public Node {
public:
    static ShapeNode* create();

    struct Polygon {
        std::vector<Vec2> points;
        Color4F fill;
        float borderWidth = 0;
        Color4F border;
    };

    // Fewer than three points are ignored.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& fill,
                  float borderWidth, const Color4F& border);
    void clear() { polygons_.clear(); }
    const std::vector<Polygon>& getPolygons() const { return polygons_; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ShapeNode() = default;
    std::vector<Polygon> polygons_;
    std::vector<Vec2> scratch_;
};

}  // namespace engine
