/*
 * Changes position, scale, rotation, opacity or visibility over time. init stores the goal,
 * startWithTarget records the target's current state, and update(t) works out the new value from
 * that record, so a start must come before the first update. Position actions also remember what
 * they last wrote and so keep movement from elsewhere; scale, rotation and opacity overwrite
 * outside changes at the next update. MoveTo, BezierTo and JumpTo reuse the relative action and
 * work out its offsets at each start. Actions given only an absolute goal return null from
 * reverse, except the two fades, which reverse into each other.
 */
#include "engine/sched/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Stacking: whatever moved the target since the last update shifts the path's start.
Vec2 stackedStart(const Node* target, const Vec2& start, const Vec2& previous) {
    // If the last update wrote x = 30 and the target now stands at 35, the start moves by 5 and
    // the rest of the path moves with it. With no outside change the difference is zero.
    return start + (target->getPosition() - previous);
}

Vec2 cubicBezier(const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    // p0 is the origin.
    const float u = 1 - t;
    // With p0 at the origin its u^3 term vanishes. At t = 0.5 the weights are 0.375, 0.375 and
    // 0.125; at t = 1 only p3 is left, so the path ends on it.
    return p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// ---- Wait ----
Wait* Wait::create(float duration) { return makeAutoreleased<Wait>(duration); }
Wait* Wait::clone() const { return create(duration_); }
Wait* Wait::reverse() const { return create(duration_); }

// ---- MoveBy / MoveTo ----
MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both must start equal to the current position, or the first update would take the difference
    // for an outside move.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    start_ = stackedStart(target_, start_, previous_);
    const Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    // Must be exactly what was just written, as the next update measures outside movement against
    // it.
    previous_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    // The zero offset is a placeholder: the real one depends on where the target stands at the
    // start.
    return MoveBy::init(duration, Vec2());
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const {
    log("MoveTo has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out anew at each start, so a repeated or cloned action still aims at end_. The offset
    // then stays fixed: going from 10 to 110, an outside push of 5 during the run makes it finish
    // at 115.
    delta_ = end_ - target->getPosition();
}

// ---- ScaleTo ----
ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Interpolates from the recorded start and not from the current scale, so repeated updates
    // don't accumulate. A t outside [0, 1] extrapolates, which lets a back ease overshoot the
    // scale.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

// ---- RotateBy / RotateTo ----
RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    angle_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from the recorded start each time, so a skipped or repeated update leaves no error
    // behind.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }
RotateTo* RotateTo::reverse() const {
    log("RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The end is set exactly rather than interpolated, so that it is not off by rounding.
    target_->setRotation(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

// ---- FadeTo / FadeIn / FadeOut ----
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }
FadeTo* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    // Rounds to nearest, so halfway from 255 to 0 is 127.5 and becomes 128. The clamp matters when
    // an ease overshoots: fading from 0 to 255 at t = 1.088 gives 277, which would wrap to 21 in a
    // uint8_t. The long literals match lround's return type, as std::clamp needs a single type.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// The reverse goes to zero opacity, not back to the opacity the target had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- BezierBy / BezierTo ----
BezierBy* BezierBy::create(float duration, const Vec2& control1, const Vec2& control2,
                           const Vec2& end) {
    return makeAutoreleased<BezierBy>(duration, control1, control2, end);
}

bool BezierBy::init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    c1_ = control1;
    c2_ = control2;
    end_ = end;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return create(duration_, c1_, c2_, end_); }
// The same curve walked backwards, relative to where the forward one ends.
BezierBy* BezierBy::reverse() const { return create(duration_, c2_ - end_, c1_ - end_, -end_); }

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    start_ = stackedStart(target_, start_, previous_);
    const Vec2 position = start_ + cubicBezier(c1_, c2_, end_, t);
    target_->setPosition(position);
    previous_ = position;
}

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2,
                           const Vec2& end) {
    return makeAutoreleased<BezierTo>(duration, control1, control2, end);
}

bool BezierTo::init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    absC1_ = control1;
    absC2_ = control2;
    absEnd_ = end;
    // The absolute points only fill the base's fields for now; startWithTarget replaces them with
    // offsets before the first update.
    return BezierBy::init(duration, control1, control2, end);
}

// Copies the absolute points, since c1_, c2_ and end_ hold offsets from one particular start once
// the action has run.
BezierTo* BezierTo::clone() const { return create(duration_, absC1_, absC2_, absEnd_); }
BezierTo* BezierTo::reverse() const {
    log("BezierTo has no reverse");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 origin = target->getPosition();
    // The base curve is relative to its start. From origin 100, an absolute control point at 150
    // becomes 50. The absolute values stay untouched, so a restart from elsewhere works out fresh
    // offsets.
    c1_ = absC1_ - origin;
    c2_ = absC2_ - origin;
    end_ = absEnd_ - origin;
}

// ---- JumpBy / JumpTo ----
JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // A negative count becomes 0, which update treats as a straight move without hops.
    jumps_ = std::max(jumps, 0);
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    float hop = 0;
    // From t = 1 on there is no hop, so the action lands on the straight path even when an ease
    // goes past 1.
    if (jumps_ > 0 && t < 1) {
        const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        // A parabola that is 0 at both ends of a hop and peaks at height_ in the middle. With 2
        // jumps, t = 0.25 gives phase 0.5 and a hop of height_ * 4 * 0.25 = height_.
        hop = height_ * 4 * phase * (1 - phase);
    }
    start_ = stackedStart(target_, start_, previous_);
    const Vec2 position = start_ + Vec2(delta_.x * t, delta_.y * t + hop);
    target_->setPosition(position);
    // Includes the hop, so that the next update doesn't mistake it for movement from elsewhere.
    previous_ = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
JumpTo* JumpTo::reverse() const {
    log("JumpTo has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the zero offset given in init, so the jump ends at end_ unless something else moves
    // the target meanwhile.
    delta_ = end_ - target->getPosition();
}

// ---- Blink ----
Blink* Blink::create(float duration, int times) { return makeAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    times_ = std::max(times, 0);
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    // Nothing is written at the end; stop puts the original visibility back.
    if (!target_ || times_ == 0 || t >= 1) return;
    // Each blink: hidden for the first half of its slice, shown for the second.
    const float phase = std::fmod(t * static_cast<float>(times_), 1.0f);
    // With 2 blinks, t = 0.1 gives phase 0.2 and hides the target, and t = 0.3 gives 0.6 and shows
    // it, even if it was hidden before the action started.
    target_->setVisible(phase >= 0.5f);
}

void Blink::stop() {
    // Restores before the base class's stop, while target_ and active_ still describe this run.
    // The active_ test keeps a Blink that isn't running from writing a stale or default
    // visibility.
    if (target_ && active_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace engine
