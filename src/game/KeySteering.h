#pragma once
// Steering by keys and a game pad's stick, as a drag would steer: the arrows, WASD and the
// D-pad push the hero at a steady speed (a diagonal no faster than a straight line), the stick
// at that speed scaled by its tilt. The keys win over the stick while any is held.

#include <vector>

#include "engine/base/Math.h"
#include "engine/event/KeyCode.h"

namespace game {

class KeySteering {
  public:
    // Design pixels a second at full push: a 1334-pixel-wide field crossed in about two seconds.
    static constexpr float kSpeed = 600.0f;

    // Whether the key steers (arrow, W, A, S, D).
    static bool steers(engine::KeyCode code);
    // Takes a steering key's press or release; other keys are ignored.
    void key(engine::KeyCode code, bool pressed);
    void stick(engine::Vec2 tilt) { stick_ = tilt; }
    // Lets everything go (the battle stops listening).
    void clear();

    // The push now: each axis in -1 ... 1, its length at most 1.
    engine::Vec2 push() const;
    // How far the hero moves in `dt` seconds.
    engine::Vec2 delta(float dt) const { return push() * (kSpeed * dt); }

  private:
    std::vector<engine::KeyCode> held_;
    engine::Vec2 stick_;
};

}  // namespace game
