/*
 * Moves the target to a random offset from its start position on each update, with a bound that
 * grows with t. The start position is stored in startWithTarget, and stop needs it to undo the
 * last offset.
 */
#include "common/Shake.h"

#include "engine/base/Random.h"
#include "engine/scene/Node.h"

namespace {

// A visual effect: the visual generator, so that shaking never changes the game's draws.
float jitter01() {
    return engine::Random::visual().random01();
}

}  // namespace

Shake* Shake::create(float duration, float strength) {
    return create(duration, strength, strength);
}

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    return engine::makeAutoreleased<Shake>(duration, strengthX, strengthY);
}

bool Shake::init(float duration, float strengthX, float strengthY) {
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return initWithDuration(duration);
}

Shake* Shake::clone() const {
    return create(duration_, strengthX_, strengthY_);
}

Shake* Shake::reverse() const {
    return create(duration_, -strengthX_, -strengthY_);
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getPositionX();
    startY_ = target->getPositionY();
}

void Shake::update(float t) {
    if (!target_) return;
    const float u = jitter01();
    const float v = jitter01();
    // A u of 0 gives -strengthX_ and 1 gives +strengthX_; u 0.75, strength 10 and t 0.5 move x by
    // 2.5.
    const float dx = (u * 2 * strengthX_ - strengthX_) * t;
    const float dy = (v * 2 * strengthY_ - strengthY_) * t;
    target_->setPosition(startX_ + dx, startY_ + dy);
}

void Shake::stop() {
    // The last update leaves the target displaced, so the position is written back here.
    if (target_) target_->setPosition(startX_, startY_);
    ActionInterval::stop();
}
