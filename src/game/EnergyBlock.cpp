/*
 * Runs a pick-up from drop to collection. It drifts on its physics body until update() finds the
 * hero in range, then checkAdsorbent() pulls it in with growing steps, and checkCollsionRange()
 * collects it once it is close. The flags attracted and collected only ever go from false to true
 * here, so a pick-up that has begun to follow keeps following, and a collected one ignores further
 * updates.
 */
#include "game/EnergyBlock.h"

#include <cstdint>
#include <string>

#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "engine/physics/PhysicsBody.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "sound/SoundMgr.h"

namespace game {

namespace {

const engine::Vec2 kDrift(100, 200);

}  // namespace

EnergyBlock* EnergyBlock::create(int type) {
    return engine::makeAutoreleased<EnergyBlock>(type);
}

bool EnergyBlock::init(int t) {
    if (!Node::init()) return false;
    SoundMgr::playSound("dropProps");
    type = t;
    scheduleUpdate();
    effect = Res::createWithCSB("res/daoju/daoju_" + std::to_string(t) + ".csb");
    if (effect) {
        addChild(effect->getNode());
        effect->playRangeLoop("fly");
    }
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(55, {1.0f, 1.0f, 0.0f});
    body->setVelocity(kDrift);
    setPhysicsBody(body);
    // Looked up once, at creation; with no hero then, update() does nothing.
    hero = Scene::_instance ? Scene::_instance->hero : nullptr;
    return true;
}

void EnergyBlock::update(float dt) {
    Scene* scene = Scene::_instance;
    if (!scene || scene->finishState >= 1 || !hero || collected) return;
    const engine::Vec2 p = getPosition();
    const engine::Vec2 h = hero->getPosition();
    const float w = static_cast<float>(hero->getModelWidth() / 2);
    const float hh = static_cast<float>(hero->getModelHeight() / 2);
    // The hero's box widened by range on each side: a hero 100 wide at x 500 attracts from x 250
    // to 750.
    const bool outside = p.x + range < h.x - w || p.x - range > h.x + w || p.y + range < h.y - hh ||
                         p.y - range > h.y + hh;
    // Type 6 is attracted from any distance.
    if (!outside || type == 6) {
        attracted = true;
        if (engine::PhysicsBody* body = getPhysicsBody()) body->setVelocity(engine::Vec2(0, 0));
    }
    if (h.x - 50 < p.x && p.x < h.x + 50 && h.y - 50 < p.y && p.y < h.y + 50) {
        checkCollsionRange(dt);
        return;
    }
    checkAdsorbent(dt);
}

void EnergyBlock::checkAdsorbent(float dt) {
    if (!attracted || !hero) return;
    engine::Vec2 d = hero->getPosition() - getPosition();
    const float length = d.length();
    // Exactly on the hero there is no direction, and dividing by the length would fail.
    if (length > 0) d = d * (1.0f / length);
    // Grows by 10 for each second, from 1 to about 11 pixels a step after one second.
    pull += dt * 10;
    setPosition(getPosition() + d * pull);
}

void EnergyBlock::checkCollsionRange(float /*dt*/) {
    Scene* scene = Scene::_instance;
    // Waits beside the hero until the hero's skill is over.
    if (scene && scene->skillInProgress) return;
    // Set before the animation starts, so the pick-up can't be collected twice.
    collected = true;
    unscheduleUpdate();
    SoundMgr::playSound("gitProps");
    // Keeps the node alive through the animation and through its removal from the scene and its
    // parent.
    engine::RefPtr<EnergyBlock> keep(this);
    auto done = [keep] {
        events::raise(events::kEatProps, keep->type);
        if (Scene* s = Scene::_instance) s->removeEnergyBlock(keep.get());
        keep->removeFromParent();
    };
    if (effect)
        effect->playRangeOnce("disappear", done);
    else
        done();
}

void EnergyBlock::pauseEnergy() {
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setVelocity(engine::Vec2(0, 0));
}

void EnergyBlock::resumeEnergy() {
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setVelocity(kDrift);
}

}  // namespace game
