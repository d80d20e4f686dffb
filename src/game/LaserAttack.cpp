/*
 * Fires a beam that stays on and strikes the shooter's targets again and again. start() fixes the
 * attack value, angle and repeat period, and update() then tests for contact in short ticks. Each
 * tick narrows the targets with reach(), confirms them with touches() and passes them to
 * doAttack(). hitList remembers who was struck in the current period, so a target is hurt at most
 * once in each.
 */
#include "game/LaserAttack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Saturate.h"
#include "engine/app/Runtime.h"
#include "engine/sched/Actions.h"
#include "game/Hero.h"
#include "game/Line.h"
#include "game/ProjectileSupport.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "game/TargetPick.h"

namespace game {

LaserAttack* LaserAttack::create(Sys::ActionSeg* seg, Sys::RemoteAttack* record) {
    return engine::makeAutoreleased<LaserAttack>(seg, record);
}

bool LaserAttack::init(Sys::ActionSeg* s, Sys::RemoteAttack* r) {
    // A record is required, but seg may be null; doAttack() allows for that.
    if (!Node::init() || !r) return false;
    seg = s;
    record = r;
    if (!body_.attach(this, record)) return false;
    bulletHit = std::make_unique<BulletHit>(record);
    return true;
}

void LaserAttack::start(Model* from, const engine::Vec2& offset, float angle, float period) {
    shooter = from;
    // Taken once, so later changes to the shooter's attack don't alter this beam.
    atk = from ? from->getAtk() : 0;
    setPosition(offset);
    baseAngle = angle;
    setRotation(angle);
    if (record->speed > 0) {
        const float amplitude = static_cast<float>(record->speedDown);
        // The time for one side of the swing: speed 30 and speedDown 60 give 2 seconds. The beam
        // turns 60 degrees out, 120 back in 4 seconds and 60 out again, ending where it began, so
        // the repeats don't drift.
        const float t = std::fabs(amplitude / static_cast<float>(record->speed));
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(t, amplitude), engine::RotateBy::create(2 * t, -2 * amplitude),
            engine::RotateBy::create(t, amplitude))));
    }
    interval = period;
    Hero* hero = from ? from->asHero() : nullptr;
    // In a hero's show the beam is only displayed: with no updates it strikes nothing.
    if (!(hero && hero->showMode)) scheduleUpdate();
}

LaserAttack::Outline LaserAttack::outline() const {
    Outline b;
    // The node's own position is an offset from the shooter, so the beam follows as the shooter
    // moves.
    b.origin = shooter->getPosition() + getPosition();
    b.halfWidth = static_cast<float>(record->xplRange / 2);
    const float length = engine::Runtime::getInstance()->getVisibleSize().width;
    const float theta = getRotation() * 0.0174533f;
    const float c = std::cos(theta), s = std::sin(theta);
    const engine::Vec2 across(b.halfWidth * s, b.halfWidth * c);
    // Positive rotation turns clockwise with y pointing up, hence the minus: at 90 degrees the
    // beam points straight down.
    const engine::Vec2 along(length * c, -length * s);
    const engine::Vec2 o = b.origin;
    b.corners = {o - across, o + across, o + along + across, o + along - across};
    return b;
}

// Gives rough boxes for picking candidates. Together they must cover whatever touches() can
// accept, or a real hit would be dropped before the exact test; change the two together.
std::vector<engine::Rect> LaserAttack::reach() const {
    const Outline b = outline();
    const engine::Vec2 o = b.origin;
    const float hw = b.halfWidth;
    float minX = b.corners[0].x, maxX = b.corners[0].x, minY = b.corners[0].y,
          maxY = b.corners[0].y;
    for (const engine::Vec2& p : b.corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The band ahead of the origin, for the test that ignores the rotation.
    const float far = 1e7f;
    // A hero's beam looks to the right, any other shooter's to the left.
    const engine::Rect band = shooter->isHero() ? engine::Rect(o.x, o.y - hw, far, 2 * hw)
                                                : engine::Rect(o.x - far, o.y - hw, far, 2 * hw);
    return {engine::Rect(minX, minY, maxX - minX, maxY - minY), band};
}

bool LaserAttack::touches(Model* target) {
    const Outline b = outline();
    const engine::Vec2 o = b.origin;
    const float hw = b.halfWidth;
    const engine::Vec2 p1 = b.corners[0], p2 = b.corners[1], p3 = b.corners[2], p4 = b.corners[3];
    const engine::Rect rect = target->getModelRect();
    // Finds targets that cross the beam's outline. A target lying wholly within it crosses no
    // edge, which is why the band test follows.
    if (Line(p1, p2).crossRect(rect) || Line(p2, p3).crossRect(rect) ||
        Line(p3, p4).crossRect(rect) || Line(p4, p1).crossRect(rect))
        return true;
    // Wholly inside the band ahead of the origin (the rotation is not considered here).
    if (!(rect.getMinY() > o.y - hw && rect.getMaxY() < o.y + hw)) return false;
    return shooter->isHero() ? rect.getMinX() > o.x : rect.getMaxX() < o.x;
}

void LaserAttack::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    body_.draw(renderer, transform);
}

void LaserAttack::update(float dt) {
    Scene* scene = Scene::_instance;
    if (!scene || scene->isPaused() || !shooter) return;
    tickTimer += dt;
    cycleTimer += dt;
    // Contact is tested at most about 20 times a second, to spare the work on each frame.
    if (tickTimer < 0.05f) return;
    tickTimer = 0;
    // A new period makes everyone a possible target again: with an interval of 0.5, a target that
    // stays in the beam is hurt about twice a second.
    if (cycleTimer > interval) {
        hitList.clear();
        cycleTimer = 0;
    }
    // Keeps this node alive to the end of the loops, whatever a hit sets off.
    engine::RefPtr<LaserAttack> keep(this);
    // Hits are gathered first and dealt afterwards, because targets is a reference to the live
    // list and a hit may change it. The retaining list also keeps each struck model alive until
    // its turn.
    engine::RetainList<Model> hits;
    const std::vector<Model*>& targets = shooter->getTargets();
    for (int i : candidatesByModelRect(targets, reach())) {
        Model* t = targets[static_cast<std::size_t>(i)];
        if (hitList.contains(t) || t->hp <= 0) continue;
        if (touches(t)) hits.pushBack(t);
    }
    for (Model* t : hits) hitList.pushBack(t);
    for (Model* t : hits) doAttack(t);
}

void LaserAttack::doAttack(Model* target) {
    if (!target || !shooter) return;
    // The scaled damage is saturated to the int range: 120 at a ratio of 1.5 gives 180.
    target->hurt(saturateInt(static_cast<float>(atk) * record->attackRatio), shooter.get(),
                 seg);
    bulletHit->showHitEffect(target, target->getPosition());
    if (shooter->isHero() && Session::_instance) Session::_instance->addContHit();
    const Sys::Shake* shake = Sys::getInstance()->getShakeById(seg ? seg->shake : 0);
    if (shake && !shake->needHit && Scene::_instance) Scene::_instance->shake(seg->shake);
}

}  // namespace game
