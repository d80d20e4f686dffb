#pragma once
// The pilot of unattended runs (--autoplay): it plays like a player, only through touches
// it injects into the event hub, choosing from what the screens show. On the title screen
// it taps once the screen waits for a tap; it turns the pages of story dialogues; in a
// battle it keeps one finger down and drags
// the hero in line with the nearest monster, away from enemy shots, and taps a skill
// button whenever that skill has a charge and is ready.

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace game {
class Scene;
}

namespace autoplay {

class Pilot : public engine::Node {
  public:
    // Adds a pilot above every screen (on the runtime's notification node).
    static Pilot* start();
    static Pilot* create() { return engine::makeAutoreleased<Pilot>(); }
    bool init() override;
    void update(float dt) override;

    // Seconds a screen waits for a tap before the pilot taps it.
    static constexpr float kTapDelay = 1.0f;
    // Seconds between two taps on a story dialogue's pages.
    static constexpr float kPageDelay = 0.5f;
    // Pixels the pilot's finger moves per frame at most.
    static constexpr float kDragStep = 14.0f;

  protected:
    Pilot() = default;
    ENGINE_CREATABLE;

  private:
    void tapTitle(float dt);
    void fly(game::Scene* battle);
    // Where the hero should be: in line with a monster, out of the way of enemy shots.
    engine::Vec2 chooseSpot(game::Scene* battle) const;
    void useSkills(game::Scene* battle);
    void lift();

    float waited_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    // A button touch in progress: ended on the next frame.
    int pendingButton_ = 0;
    engine::Vec2 buttonSpot_;
    int cooldownFrames_ = 0;
    bool roadEnded_ = false;
};

}  // namespace autoplay
