#pragma once
// A pick-up dropped by a spawn row: it bounces around the screen on its physics body until
// the hero comes near, then flies to the hero and is collected, announcing its type with
// "EAT_PROPS" (the payload pointer carries the number itself).

#include "engine/scene/Node.h"

class ResCSB;

namespace game {

class Hero;

class EnergyBlock : public engine::Node {
  public:
    static EnergyBlock* create(int type);
    bool init(int type);

    void update(float dt) override;
    void checkAdsorbent(float dt);
    void checkCollsionRange(float dt);
    void pauseEnergy();
    void resumeEnergy();
    void afterCollsion() {}

    // Distance around the hero's body at which the pick-up starts to fly to it.
    float range = 200;
    int type = 0;
    ResCSB* effect = nullptr;
    bool attracted = false;
    // One attraction step in pixels; grows while attracted.
    float pull = 1.0f;
    Hero* hero = nullptr;
    // Set once collected: the disappearing animation plays, nothing else runs.
    bool collected = false;

  protected:
    EnergyBlock() = default;
    ENGINE_CREATABLE;
};

}  // namespace game
