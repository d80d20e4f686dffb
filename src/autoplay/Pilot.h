#pragma once
// The pilot of unattended runs (--autoplay): it plays like a player, only through touches
// it injects into the event hub, choosing from what the screens show. On the title screen
// it taps once the screen waits for a tap; it turns the pages of story dialogues; it answers
// the battle's windows by tapping their buttons (the first revive of a battle taken, a second
// declined and the defeat window tapped; level-up and victory confirmed); in a
// battle it keeps one finger down and drags
// the hero in line with the nearest monster, away from enemy shots, and taps a skill
// button whenever that skill has a charge and is ready.

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

class BaseUI;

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
    // Seconds a window is shown before the pilot answers it.
    static constexpr float kWindowDelay = 1.0f;
    // Seconds the victory window is looked at, stars and awards shown, before its confirm:
    // longer than ten seconds, so a screenshot every 600 frames catches it.
    static constexpr float kVictoryDelay = 11.0f;
    // Pixels the pilot's finger moves per frame at most.
    static constexpr float kDragStep = 14.0f;

  protected:
    Pilot() = default;
    ENGINE_CREATABLE;

  private:
    void tapTitle(float dt);
    // Answers the newest open window; false when there is none.
    bool answerWindow(float dt);
    void tap(engine::Vec2 at);
    // Taps the middle of the window's node `name`; false when it has none on screen.
    bool tapNode(BaseUI* win, const char* name);
    // Whether the screen point `at` falls on the window's node `name`.
    static bool onNode(BaseUI* win, const char* name, engine::Vec2 at);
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
    // The battle whose revives are counted (compared only, never followed).
    const game::Scene* battleSeen_ = nullptr;
    int revivesTaken_ = 0;
    // The window being answered (compared only) and how long it has been shown.
    const BaseUI* window_ = nullptr;
    float windowShown_ = 0;
};

}  // namespace autoplay
