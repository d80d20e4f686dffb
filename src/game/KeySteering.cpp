/*
 * Turns held keys and the stick's tilt into one push vector. key() keeps a list of the steering
 * keys now down, and push() works the vector out afresh from that list, using the stick only when
 * the keys sum to nothing.
 */
#include "game/KeySteering.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::KeyCode;

// -1, 0 or 1 on each axis for one key.
engine::Vec2 directionOf(KeyCode code) {
    switch (code) {
        case KeyCode::Left:
        case KeyCode::A:
            return {-1, 0};
        case KeyCode::Right:
        case KeyCode::D:
            return {1, 0};
        case KeyCode::Up:
        case KeyCode::W:
            return {0, 1};
        case KeyCode::Down:
        case KeyCode::S:
            return {0, -1};
        default:
            return {0, 0};
    }
}

}  // namespace

bool KeySteering::steers(KeyCode code) {
    const engine::Vec2 d = directionOf(code);
    return d.x != 0 || d.y != 0;
}

void KeySteering::key(KeyCode code, bool pressed) {
    if (!steers(code)) return;
    auto it = std::find(held_.begin(), held_.end(), code);
    // Listed once however often the press repeats, so a single release lets it go.
    if (pressed && it == held_.end()) held_.push_back(code);
    if (!pressed && it != held_.end()) held_.erase(it);
}

void KeySteering::clear() {
    held_.clear();
    stick_ = engine::Vec2();
}

engine::Vec2 KeySteering::push() const {
    engine::Vec2 sum;
    for (KeyCode code : held_) sum = sum + directionOf(code);
    // Left and A held together push once; left and right cancel.
    sum.x = std::clamp(sum.x, -1.0f, 1.0f);
    sum.y = std::clamp(sum.y, -1.0f, 1.0f);
    // Left and Right together sum to zero, and then the stick decides.
    if (sum.x != 0 || sum.y != 0) {
        const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
        // Right and Up give (1, 1), scaled to about (0.707, 0.707).
        return sum * (1.0f / length);
    }
    const float length = std::sqrt(stick_.x * stick_.x + stick_.y * stick_.y);
    // Only a tilt longer than 1 is shortened; half a tilt stays half speed.
    return length > 1 ? stick_ * (1.0f / length) : stick_;
}

}  // namespace game
