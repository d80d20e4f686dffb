#pragma once
// The hit effect and hit sounds of one projectile record.

#include "data/Sys.h"
#include "engine/base/Math.h"

namespace game {

class Model;

class BulletHit {
  public:
    explicit BulletHit(const Sys::RemoteAttack* record) : record_(record) {}
    // The target is not used; the effect shows at `position` on the battle's effects layer.
    void showHitEffect(Model* target, const engine::Vec2& position);

  private:
    const Sys::RemoteAttack* record_;
};

}  // namespace game
