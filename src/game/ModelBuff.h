#pragma once
// A timed state on a fighting actor (hold, stun, damage reduction, shield); a child of the
// actor it affects, so its timer and effect go with it.

#include "engine/scene/Node.h"

namespace game {

class ModelBuff : public engine::Node {
  public:
    static ModelBuff* create() { return engine::makeAutoreleased<ModelBuff>(); }
    // A percentage for damage reduction, the shield points left for a shield.
    int value = 0;

  protected:
    ModelBuff() = default;
    ENGINE_CREATABLE;
};

}  // namespace game
