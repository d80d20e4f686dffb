#pragma once
// A segment between two points, with the crossing tests the beams use. The orientation values
// are truncated to integers and compared by their sign bits.

#include "engine/base/Math.h"

namespace game {

class Line {
  public:
    Line() = default;
    Line(float x1_, float y1_, float x2_, float y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_) {}
    Line(const engine::Vec2& a, const engine::Vec2& b) : x1(a.x), y1(a.y), x2(b.x), y2(b.y) {}

    bool crossLine(const Line& other) const;
    // A segment wholly inside the rectangle crosses none of its sides.
    bool crossRect(const engine::Rect& rect) const;

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

}  // namespace game
