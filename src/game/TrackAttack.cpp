/*
 * Flies a missile from launch to explosion. init() and setTarget() prepare it, start() places it
 * and schedules update(), at once or after a drift, and update() then steers, moves and tests for
 * contact frame by frame. Steering, contact and explosion all work from lastTargetPos, which
 * targetPosition() refreshes while the target is still in the shooter's list.
 */
#include "game/TrackAttack.h"

#include <algorithm>
#include <cmath>

#include "common/Saturate.h"
#include "engine/sched/Actions.h"
#include "game/Model.h"
#include "game/ProjectileSupport.h"
#include "game/Scene.h"
#include "game/TargetPick.h"

namespace game {

TrackAttack* TrackAttack::create(Sys::ActionSeg* seg, Sys::RemoteAttack* record) {
    return engine::makeAutoreleased<TrackAttack>(seg, record);
}

bool TrackAttack::init(Sys::ActionSeg* s, Sys::RemoteAttack* r) {
    if (!Node::init() || !r) return false;
    seg = s;
    record = r;
    if (!body_.attach(this, record)) return false;
    bulletHit = std::make_unique<BulletHit>(record);
    addDebugBox(this, 60, 20);
    return true;
}

TrackAttack::~TrackAttack() = default;

void TrackAttack::setTarget(Model* t) {
    target = t;
    if (!t) return;
    // Position and size are copied here because the contact test in update() works from these
    // copies and does not read the target.
    lastTargetPos = t->getPosition();
    targetW = t->getHitBodyWidth();
    targetH = t->getHitBodyHeight();
}

void TrackAttack::start(Model* from, const engine::Vec2& position, const engine::Vec2& launchOffset,
                        float angle, const engine::Vec2& extraOffset) {
    shooter = from;
    // The attack value is fixed at launch, so later changes to the shooter's attack do not alter
    // the damage.
    atk = from ? from->getAtk() : 0;
    setPosition(position + launchOffset);
    setRotation(angle);
    shooterWatch_.watch(this, from);
    const float r = drawLaunchDelay(record->delayFloat, 100);
    // With an extra offset the missile first drifts by it for 0.5 s and then waits. A delayLaunch
    // of 0.3 and an r of 0.1 start update() after 0.5 + 0.3 + 0.2 + 0.1 = 1.1 s. Without one,
    // flight starts at once and launchDelay_ stays 0.
    if (!(extraOffset == engine::Vec2())) {
        launchDelay_ = r;
        runAction(engine::Sequence::create(
            engine::EaseQuinticOut::create(engine::MoveBy::create(0.5f, extraOffset)),
            engine::Wait::create(record->delayLaunch + 0.2f + r),
            engine::Call::create([this] { scheduleUpdate(); })));
    } else {
        scheduleUpdate();
    }
}

void TrackAttack::finish() {
    // Removal can drop the last reference to this node, so a caller must touch no member
    // afterwards unless it holds a reference itself.
    unscheduleUpdate();
    removeFromParent();
}

engine::Vec2 TrackAttack::targetPosition() {
    if (target && shooter) {
        // Compared by address only: a target that left the list may be gone.
        if (isAmongTargets(shooter->getTargets(), target)) lastTargetPos = target->getPosition();
    }
    // For a target that has left the list this is the last place it was read at, so the missile
    // still has a point to fly to.
    return lastTargetPos;
}

float TrackAttack::rotateBullte(float /*dt*/) {
    if (!target) return getRotation();
    const engine::Vec2 t = targetPosition();
    const float bx = getPositionX();
    const float by = getPositionY();
    // Exactly on the target point there is no direction to turn to.
    if (bx == t.x && by == t.y) return getRotation();
    float a = std::atan((by - t.y) / (bx - t.x)) * 57.2958f;
    if (a > 0 && bx > t.x) a -= 180;
    if (a < 0 && bx > t.x) a += 180;
    if (a == 0) a = bx > t.x ? 180.0f : 0.0f;
    // The sign flips because update() subtracts the sine: from (0, 0) to (100, 100) a is 45 and w
    // is -45, which moves the missile right and up.
    const float w = -a;
    float r = getRotation();
    if (r >= 360) r -= 360;
    if (r <= -360) r += 360;
    const float delta = w - r;
    float next = w;
    // Steps by 3 until the rest is 3 or less, then lands on w exactly: with w = 45, r = 10 becomes
    // 13 and r = 43 becomes 45.
    if (delta > 0 && delta < 180) {
        next = delta > 3 ? r + 3 : w;
    } else if (delta >= 180 && delta < 360) {
        // From r = -100 to w = 100 the difference is 200, so turning downward is the shorter way
        // round.
        next = r - 3;
    } else if (delta >= 360) {
        next = w;
    } else if (delta <= -180) {
        next = r - w > 363 ? r + 3 : w;
    } else {
        next = std::fabs(delta) > 3 ? r - 3 : w;
    }
    setRotation(next);
    return next;
}

void TrackAttack::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    body_.draw(renderer, transform);
}

void TrackAttack::update(float dt) {
    elapsed += dt;
    Scene* scene = Scene::_instance;
    if (scene && scene->isPaused()) return;
    const engine::Vec2 world =
        getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    if (world.x < -100 || world.x > 1434 || world.y < -100 || world.y > 850 ||
        (scene && scene->finishState >= 1)) {
        finish();
        return;
    }
    const float h = elapsed < 1.0f ? rotateBullte(dt) : getRotation();
    const float step = static_cast<float>(record->speed) * dt;
    setPosition(getPositionX() + step * std::cos(h * 0.0174533f),
                getPositionY() - step * std::sin(h * 0.0174533f));
    // Once steering ends, lastTargetPos is no longer refreshed, so this box stays where the target
    // was last read.
    const float left = lastTargetPos.x - static_cast<float>(targetW / 2);
    const float bottom = lastTargetPos.y - static_cast<float>(targetH / 2);
    const engine::Rect targetBox(left, bottom, static_cast<float>(targetW),
                                 static_cast<float>(targetH));
    const engine::Rect own(getPositionX() - 30, getPositionY() - 10, 60, 20);
    if (targetBox.intersectsRect(own)) {
        // Holds the missile alive through the hits and finish(), either of which may release it.
        engine::RefPtr<TrackAttack> keep(this);
        doAttack(lastTargetPos);
        finish();
    }
}

void TrackAttack::doAttack(const engine::Vec2& c) {
    if (!shooter) return;
    const std::vector<Model*>& targets = shooter->getTargets();
    if (targets.empty()) return;
    // The hits may change the shooter's list or release a model, so the selection is a separate
    // list that retains its models.
    engine::RetainList<Model> selected;
    for (Model* t : targetsInSquare(targets, c, static_cast<float>(record->xplRange), nullptr))
        selected.pushBack(t);
    bulletHit->showHitEffect(nullptr, getPosition());
    const int damage = saturateInt(static_cast<float>(atk) * record->attackRatio);
    for (Model* t : selected) t->hurt(damage, shooter.get(), seg);
}

}  // namespace game
