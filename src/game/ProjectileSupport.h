#pragma once
// What the three projectile kinds share: their body, their debug box and their listeners.

#include "data/Sys.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/event/EventHub.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace game {

class Model;

class Scene;

// The looping body a projectile shows, centred at its origin. In a battle every projectile of a
// model shows the one instance the battle keeps for it (its frames loop the same for all, so
// one timeline plays them and no projectile carries a body or timeline of its own); the
// projectile draws it in its own draw. Without a battle the projectile gets a body of its own
// as a child.
class ProjectileBody {
  public:
    // False when the body cannot be loaded.
    bool attach(engine::Node* projectile, const Sys::RemoteAttack* record);
    // Draws the shared body, if any, where the projectile stands.
    void draw(engine::Renderer& renderer, const engine::Affine& transform) const;

  private:
    engine::RefPtr<engine::Node> shared_;
};

// The battle's holder of shared projectile bodies (hidden: only projectiles draw them), made
// on first use; the battle pauses it with the field.
engine::Node* projectileLooks(Scene& battle);
// The battle's debug box (green at half opacity, blue outline) of the given size.
void addDebugBox(engine::Node* node, float width, float height);
// While held: "hero_dead" naming the shooter removes the projectile. The one listener goes
// with the holder (the hub takes it off in constant time).
class ShooterWatch {
  public:
    ShooterWatch() = default;
    ~ShooterWatch();
    ShooterWatch(const ShooterWatch&) = delete;
    ShooterWatch& operator=(const ShooterWatch&) = delete;
    // Replaces any earlier watch of this holder.
    void watch(engine::Node* projectile, Model* shooter);

  private:
    void stop();
    engine::RefPtr<engine::CustomEventListener> listener_;
};
// Random extra delay in steps: u / steps with u uniform in 0 … (int)(delayFloat × steps).
float drawLaunchDelay(float delayFloat, int steps);

}  // namespace game
