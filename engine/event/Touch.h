/*
 * Holds the start, previous and current position of one pointer, from which handlers read its last
 * step.
 */
#pragma once
// One finger (or the mouse) in design coordinates, y up.

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 start) : id_(id), start_(start), location_(start), previous_(start) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The old location is saved first: moving from (10, 10) to (13, 14) makes getDelta return (3,
    // 4).
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 start_, location_, previous_;
};

}  // namespace engine
