/*
 * Gives a projectile its looping body, an outline in debug mode, removal when its shooter dies,
 * and a random launch delay; the functions share no state and need no set order.
 */
#include "game/ProjectileSupport.h"

#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "engine/base/Random.h"
#include "engine/scene/ShapeNode.h"
#include "game/GameEvents.h"
#include "game/Scene.h"

namespace game {

bool addProjectileBody(engine::Node* projectile, const Sys::RemoteAttack* record) {
    if (!record) return false;
    ResCSB* body = Res::createWithCSB(record->model + ".csb");
    if (!body) return false;
    body->getNode()->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    projectile->addChild(body->getNode());
    body->playLoop();
    return true;
}

void addDebugBox(engine::Node* node, float width, float height) {
    if (!Scene::_instance || !Scene::_instance->isDebug) return;
    engine::ShapeNode* box = engine::ShapeNode::create();
    // Halved as whole numbers, so a width of 25 gives an outline 24 wide, the same rounding
    // RangedAttack uses for its hit box.
    const float hw = static_cast<float>(static_cast<int>(width) / 2);
    const float hh = static_cast<float>(static_cast<int>(height) / 2);
    box->drawPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, engine::Color4F{0, 1, 0, 0.5f},
                     0.2f, engine::Color4F{0, 0, 1, 1});
    node->addChild(box, 10);
}

void listenForShooter(engine::Node* projectile, Model* shooter) {
    events::listen(projectile, events::kMonsterDead, [] {});
    events::listen(projectile, events::kHeroDead, [projectile, shooter](const Model* dead) {
        // The shooter is only compared by address and never read here. Deaths of other heroes
        // leave the projectile flying.
        if (dead == shooter) {
            projectile->unscheduleUpdate();
            projectile->removeFromParent();
        }
    });
}

float drawLaunchDelay(float delayFloat, int steps) {
    if (delayFloat == 0) return 0;
    // A delayFloat of 0.5 with 10 steps gives n = 5, so the delay is one of 0, 0.1 and so on up to
    // 0.5.
    const int n = static_cast<int>(delayFloat * static_cast<float>(steps));
    return static_cast<float>(engine::Random::shared().randomInt(0, n)) / static_cast<float>(steps);
}

}  // namespace game
