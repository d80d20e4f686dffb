/*
 * Flies one shot along a path computed from its age and deals its damage where it meets a target.
 * start places it and, after an optional glide and wait, schedules update, which moves the shot,
 * removes it outside the bounds and then looks for a hit. A hit goes through collision to
 * doAttack, which hurts the targets in a square around the one struck. hitSet carries the models
 * already hit from one frame to the next, for shots that fly on through their targets.
 */
#include "game/RangedAttack.h"

#include <cmath>

#include "common/Saturate.h"
#include "engine/app/Runtime.h"
#include "engine/sched/Actions.h"
#include "game/Hero.h"
#include "game/ProjectileSupport.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "game/TargetPick.h"

namespace game {

RangedAttack* RangedAttack::create(Sys::ActionSeg* seg, Sys::RemoteAttack* record) {
    return engine::makeAutoreleased<RangedAttack>(seg, record);
}

bool RangedAttack::init(Sys::ActionSeg* s, Sys::RemoteAttack* r) {
    if (!Node::init() || !r) return false;
    seg = s;
    record = r;
    if (!body_.attach(this, record)) return false;
    bulletHit = std::make_unique<BulletHit>(record);
    addDebugBox(this, static_cast<float>(record->width), static_cast<float>(record->height));
    return true;
}

RangedAttack::~RangedAttack() = default;

void RangedAttack::start(Model* from, const engine::Vec2& startPoint, Direction dir,
                         const engine::Vec2& extraOffset) {
    shooter = from;
    direction = dir;
    // Taken at launch, so later changes to the shooter's attack do not affect a shot in flight.
    atk = from ? from->getAtk() : 0;
    origin = startPoint;
    setPosition(startPoint);
    setScaleX(static_cast<float>(direction));
    setRotation(static_cast<float>(direction) * record->angle);
    rightBound = 2000;
    shooterWatch_.watch(this, from);
    const float r = drawLaunchDelay(record->delayFloat, 10);
    if (!(extraOffset == engine::Vec2()) || record->delayLaunch != 0) {
        launchDelay_ = r;
        runAction(engine::Sequence::create(
            engine::EaseQuinticOut::create(engine::MoveBy::create(0.5f, extraOffset)),
            engine::Wait::create(record->delayLaunch + 0.2f + r), engine::Call::create([this] {
                // The glide has moved the shot, and the path is measured from where it ended.
                origin = getPosition();
                scheduleUpdate();
            })));
    } else {
        scheduleUpdate();
    }
}

engine::Vec2 RangedAttack::pathAt(float t) const {
    const float S = static_cast<float>(record->speed);
    const float D = static_cast<float>(record->speedDown);
    const float A = static_cast<float>(record->speedDownA);
    const float theta = record->angle * 0.0174533f;
    const float d = static_cast<float>(direction);
    // Without speedDown the path has no wave, and the division by D below is avoided.
    if (D == 0) {
        return engine::Vec2(d * S * t * std::cos(theta), -S * t * std::sin(theta) - A * t * t / 2);
    }
    // D sets both the height and the length of the wave. At angle 0 with S 100, D 50, A 0 and t
    // 0.5, the shot is 50 ahead and 50 * sin(1), about 42, up.
    const float wave = D * std::sin(S * t / D);
    return engine::Vec2(d * (S * t * std::cos(theta) + wave * std::sin(theta)),
                        S * t * std::sin(theta) + wave * std::cos(theta) - A * t * t / 2);
}

void RangedAttack::finish() {
    unscheduleUpdate();
    removeFromParent();
}

void RangedAttack::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    body_.draw(renderer, transform);
}

void RangedAttack::update(float dt) {
    // Allows one blast per frame; doAttack sets it and returns early if it is already set.
    explodedThisFrame = false;
    elapsed += dt;
    Scene* scene = Scene::_instance;
    if (scene && scene->finishState >= 1) {
        finish();
        return;
    }
    // Computed from the total time rather than added up, so uneven frames do not bend the path.
    setPosition(origin + pathAt(elapsed));
    const float y = getPositionY();
    const float x = getPositionX();
    const float top = engine::Runtime::getInstance()->getVisibleSize().height;
    // Below −150 as well: a shot falling off the bottom would otherwise fly for ever.
    if (y > top || y < -150 || (direction == LEFT && x < -150) ||
        (direction == RIGHT && x > static_cast<float>(rightBound))) {
        finish();
        return;
    }
    if (scene && !scene->isPaused()) collision();
}

void RangedAttack::collision() {
    if (!shooter) return;
    // finish may drop the last reference while this method still runs.
    engine::RefPtr<RangedAttack> keep(this);
    const int hw = record->width / 2;
    const int hh = record->height / 2;
    const engine::Rect box(getPositionX() - hw, getPositionY() - hh, static_cast<float>(2 * hw),
                           static_cast<float>(2 * hh));
    Model* chosen = firstTargetInFlight(shooter->getTargets(), box, direction, hitSet);
    if (!chosen) return;
    // The blast is centred on the model struck, not on the shot, so a wide shot still reaches
    // those around its target.
    doAttack(chosen->getPosition());
    bulletHit->showHitEffect(chosen, getPosition());
    if (!record->moveThrough) finish();
}

void RangedAttack::doAttack(const engine::Vec2& c) {
    if (!shooter) return;
    Hero* hero = shooter->asHero();
    if ((hero && hero->showMode) || explodedThisFrame) return;
    explodedThisFrame = true;
    // Held until every hit is dealt: a dying boss clears the field during the loop.
    engine::RetainList<Model> selected;
    for (Model* t :
         targetsInSquare(shooter->getTargets(), c, static_cast<float>(record->xplRange), &hitSet))
        selected.pushBack(t);
    // Worked out once for the whole blast: atk 120 with ratio 1.5 deals 180 to each target, and
    // the repeats use the same number.
    const int damage = saturateInt(static_cast<float>(atk) * record->attackRatio);
    for (Model* t : selected) {
        hitSet.insert(t);
        hitHolds_.pushBack(t);
        t->hurt(damage, shooter.get(), seg);
        // An attackCnt of 3 means this hit and two more, 0.1 and 0.2 seconds later. They run on
        // the session because the shot may be gone by then, and the captured references keep both
        // models alive until the last one.
        if (record->attackCnt > 1 && Session::_instance) {
            engine::RefPtr<Model> from = shooter;
            engine::RefPtr<Model> target(t);
            Sys::ActionSeg* s = seg;
            Session::_instance->runAction(engine::Repeat::create(
                engine::Sequence::create(engine::Wait::create(0.1f),
                                         engine::Call::create([from, target, damage, s] {
                                             target->hurt(damage, from.get(), s);
                                         })),
                static_cast<unsigned>(record->attackCnt - 1)));
        }
        // Counts once per target, so the repeated hits add nothing.
        if (hero && Session::_instance) Session::_instance->addContHit();
    }
    const Sys::Shake* shake = Sys::getInstance()->getShakeById(seg ? seg->shake : 0);
    // A shake marked needHit is skipped when the blast caught nobody.
    if (shake && Scene::_instance && (!shake->needHit || !selected.empty()))
        Scene::_instance->shake(seg->shake);
}

}  // namespace game
