#pragma once
// What the three projectile kinds share: their body, their debug box and their listeners.

#include "data/Sys.h"
#include "engine/base/Math.h"

namespace engine {
class Node;
}

namespace game {

class Model;

// Loads the record's body looping, centred at the projectile's origin; false when it cannot.
bool addProjectileBody(engine::Node* projectile, const Sys::RemoteAttack* record);
// The battle's debug box (green at half opacity, blue outline) of the given size.
void addDebugBox(engine::Node* node, float width, float height);
// "monster_dead" heard and ignored; "hero_dead" naming the shooter removes the projectile.
void listenForShooter(engine::Node* projectile, Model* shooter);
// Random extra delay in steps: u / steps with u uniform in 0 … (int)(delayFloat × steps).
float drawLaunchDelay(float delayFloat, int steps);

}  // namespace game
