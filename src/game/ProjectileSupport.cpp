#include "game/ProjectileSupport.h"

#include "common/ResCSB.h"
#include "engine/app/Runtime.h"
#include "engine/base/Random.h"
#include "engine/event/TypedEvent.h"
#include "engine/scene/ShapeNode.h"
#include "game/GameEvents.h"
#include "game/Scene.h"

namespace game {

namespace {

// Loads the record's body looping, centred at its origin; null when it cannot.
engine::Node* loopingBody(const Sys::RemoteAttack* record) {
    ResCSB* body = Res::createWithCSB(record->model + ".csb");
    if (!body) return nullptr;
    body->getNode()->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    body->playLoop();
    return body->getNode();
}

}  // namespace

engine::Node* projectileLooks(Scene& battle) {
    static const std::string kName = "projectile_looks";
    engine::Node* holder = battle.getChildByName(kName);
    if (!holder) {
        holder = engine::Node::create();
        holder->setVisible(false);
        battle.addChild(holder, 0, kName);
    }
    return holder;
}

bool ProjectileBody::attach(engine::Node* projectile, const Sys::RemoteAttack* record) {
    if (!record) return false;
    if (Scene* battle = Scene::_instance) {
        engine::Node* looks = projectileLooks(*battle);
        engine::Node* body = looks->getChildByName(record->model);
        if (!body) {
            body = loopingBody(record);
            if (!body) return false;
            looks->addChild(body, 0, record->model);
        }
        shared_ = body;
        return true;
    }
    engine::Node* own = loopingBody(record);
    if (!own) return false;
    projectile->addChild(own);
    return true;
}

void ProjectileBody::draw(engine::Renderer& renderer, const engine::Affine& transform) const {
    if (shared_) shared_->visit(renderer, transform, true);
}

void addDebugBox(engine::Node* node, float width, float height) {
    if (!Scene::_instance || !Scene::_instance->isDebug) return;
    engine::ShapeNode* box = engine::ShapeNode::create();
    const float hw = static_cast<float>(static_cast<int>(width) / 2);
    const float hh = static_cast<float>(static_cast<int>(height) / 2);
    box->drawPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, engine::Color4F{0, 1, 0, 0.5f},
                     0.2f, engine::Color4F{0, 0, 1, 1});
    node->addChild(box, 10);
}

ShooterWatch::~ShooterWatch() {
    stop();
}

void ShooterWatch::stop() {
    if (!listener_) return;
    if (engine::Runtime* runtime = engine::Runtime::peekInstance())
        runtime->getEventHub()->removeListener(listener_.get());
    listener_ = nullptr;
}

void ShooterWatch::watch(engine::Node* projectile, Model* shooter) {
    stop();
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime) return;
    listener_ = engine::listen(*runtime->getEventHub(), events::kHeroDead,
                               [projectile, shooter](const Model* dead) {
                                   if (dead == shooter) {
                                       projectile->unscheduleUpdate();
                                       projectile->removeFromParent();
                                   }
                               });
}

float drawLaunchDelay(float delayFloat, int steps) {
    if (delayFloat == 0) return 0;
    const int n = static_cast<int>(delayFloat * static_cast<float>(steps));
    return static_cast<float>(engine::Random::shared().randomInt(0, n)) / static_cast<float>(steps);
}

}  // namespace game
