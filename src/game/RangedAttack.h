#pragma once
// A straight or weaving shot on a closed-form path from its launch point: it explodes on the
// first target it meets in flight, damages each target at most once, and disappears unless it
// pierces.

#include <memory>
#include <unordered_set>

#include "data/Sys.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "game/BulletHit.h"
#include "game/ProjectileSupport.h"
#include "game/Model.h"

class ResCSB;

namespace game {

class RangedAttack : public engine::Node {
  public:
    static RangedAttack* create(Sys::ActionSeg* seg, Sys::RemoteAttack* record);
    bool init(Sys::ActionSeg* seg, Sys::RemoteAttack* record);

    void start(Model* shooter, const engine::Vec2& startPoint, Direction direction,
               const engine::Vec2& extraOffset);
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;
    void collision();
    void doAttack(const engine::Vec2& centre);
    // Position relative to the origin after t seconds of flight.
    engine::Vec2 pathAt(float t) const;
    // The extra launch delay drawn at start (0 when the shot flies at once).
    float getLaunchDelay() const { return launchDelay_; }

    Sys::RemoteAttack* record = nullptr;
    Sys::ActionSeg* seg = nullptr;
    engine::RefPtr<Model> shooter;
    Direction direction = RIGHT;
    int atk = 0;
    std::unordered_set<Model*> hitSet;
    int rightBound = 2000;
    float elapsed = 0;
    engine::Vec2 origin;
    bool explodedThisFrame = false;
    std::unique_ptr<BulletHit> bulletHit;

  protected:
    RangedAttack() = default;
    ~RangedAttack() override;
    ENGINE_CREATABLE;

  private:
    void finish();
    ShooterWatch shooterWatch_;
    ProjectileBody body_;
    engine::RetainList<Model> hitHolds_;  // keeps the models of hitSet alive
    float launchDelay_ = 0;
};

}  // namespace game
