#pragma once
// A beam attached to its shooter, as long as the visible width, optionally sweeping up and
// down. Every 0.05 s it tests its rotated rectangle against the targets and damages each
// target at most once per interval.

#include <array>
#include <memory>
#include <vector>

#include "data/Sys.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "game/BulletHit.h"
#include "game/ProjectileSupport.h"

namespace game {

class Model;

class LaserAttack : public engine::Node {
  public:
    static LaserAttack* create(Sys::ActionSeg* seg, Sys::RemoteAttack* record);
    bool init(Sys::ActionSeg* seg, Sys::RemoteAttack* record);

    void start(Model* shooter, const engine::Vec2& offset, float angle, float interval);
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;
    void doAttack(Model* target);
    // Whether the beam's rectangle, as it stands, meets the target's model rectangle.
    bool touches(Model* target);
    // Areas outside which no model rectangle can touch the beam.
    std::vector<engine::Rect> reach() const;

    // The beam's rectangle as it stands: from its origin across the visible width.
    struct Outline {
        engine::Vec2 origin;
        float halfWidth = 0;
        std::array<engine::Vec2, 4> corners;
    };
    Outline outline() const;

    Sys::RemoteAttack* record = nullptr;
    Sys::ActionSeg* seg = nullptr;
    engine::RefPtr<Model> shooter;
    int atk = 0;
    float interval = 0;
    float tickTimer = 0, cycleTimer = 0;
    float baseAngle = 0;
    engine::RetainList<Model> hitList;
    std::unique_ptr<BulletHit> bulletHit;

  protected:
    LaserAttack() = default;
    ENGINE_CREATABLE;

  private:
    ProjectileBody body_;
};

}  // namespace game
