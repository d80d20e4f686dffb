#pragma once
// A homing missile: it turns toward one chosen target by at most 3 degrees a frame during its
// first second, then flies straight, and explodes at the target's last known position.

#include <memory>

#include "data/Sys.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "game/BulletHit.h"
#include "game/ProjectileSupport.h"

namespace game {

class Model;

class TrackAttack : public engine::Node {
  public:
    static TrackAttack* create(Sys::ActionSeg* seg, Sys::RemoteAttack* record);
    bool init(Sys::ActionSeg* seg, Sys::RemoteAttack* record);

    void setTarget(Model* target);
    void start(Model* shooter, const engine::Vec2& position, const engine::Vec2& launchOffset,
               float angle, const engine::Vec2& extraOffset);
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;
    engine::Vec2 targetPosition();
    float rotateBullte(float dt);
    void doAttack(const engine::Vec2& centre);
    float getLaunchDelay() const { return launchDelay_; }

    Sys::RemoteAttack* record = nullptr;
    Sys::ActionSeg* seg = nullptr;
    engine::RefPtr<Model> shooter;
    int atk = 0;
    engine::Vec2 lastTargetPos;
    int targetW = 0, targetH = 0;
    float elapsed = 0;
    // Not retained: read only while it is still among the shooter's targets.
    Model* target = nullptr;
    std::unique_ptr<BulletHit> bulletHit;

  protected:
    TrackAttack() = default;
    ~TrackAttack() override;
    ENGINE_CREATABLE;

  private:
    void finish();
    ShooterWatch shooterWatch_;
    ProjectileBody body_;
    float launchDelay_ = 0;
};

}  // namespace game
