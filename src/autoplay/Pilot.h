#pragma once
// The pilot of unattended runs (--autoplay): it plays like a player, only through touches
// it injects into the event hub, choosing from what the screens show. On the title screen
// it taps once the screen waits for a tap; it turns the pages of story dialogues; it answers
// the battle's windows by tapping their buttons (the first revive of a battle taken, a second
// declined and the defeat window tapped; level-up and victory confirmed); in a
// battle it keeps one finger down and drags
// the hero to the best spot it can see (out of every monster's shot, beam and body, in line
// with a monster its guns reach; see autoplay/Threats.h), and taps a skill button whenever that
// skill has a charge and is ready.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/event/EventHub.h"
#include "engine/scene/Node.h"

class BaseUI;

namespace game {
class LaserAttack;
class Scene;
}

namespace autoplay {

class Pilot;

// One screen's share of the pilot's road: what the pilot does while that screen (or window) is
// shown. A road with a sequence of its own says true for as long as the sequence runs (also
// while it waits), so the roads after it wait their turn; it remembers when it is done. The road
// as a whole ends only through the quit window, or at the screen after a defeat.
// Roads are asked in order each frame, after the battle's windows, before the title and
// the battle; the first that acts ends the frame's turn.
class Road {
  public:
    virtual ~Road() = default;
    // Acts for one frame; false when there is nothing for this road on screen now.
    virtual bool act(Pilot& pilot, float dt) = 0;

};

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

    // ---- touch input for roads: the same touches a player's finger makes ----
    void tap(engine::Vec2 at);
    // Taps the centre of `node` (in screen space); false when it is null or hidden.
    bool tapCentre(engine::Node* node);
    // Taps the middle of the window's node `name`; false when it has none on screen.
    bool tapNode(BaseUI* win, const char* name);
    // Whether the screen point `at` falls on the window's node `name`.
    static bool onNode(BaseUI* win, const char* name, engine::Vec2 at);
    // A touch of the given phase with the road's own finger id.
    void touch(engine::EventHub::TouchPhase phase, engine::Vec2 at);
    // Lifts every finger the battle pilot holds.
    void lift();
    // Whether touches are only pretended (a replay feeds the recorded ones instead).
    bool isReplaying() const { return replaying_; }

    // While set, the pilot decides nothing: each of its updates calls the hook instead, so a
    // replay feeds the recorded touches back at the point of the frame where the pilot made them.
    static void setReplayHook(std::function<void()> hook);

    // Seconds a menu screen or window is looked at before the pilot's first tap on it.
    static constexpr float kScreenDelay = 6.0f;

  protected:
    Pilot() = default;
    ENGINE_CREATABLE;

  private:
    // One frame's decisions: windows, roads, the title, the battle.
    void decide(float dt);
    // Every touch the pilot makes goes through here.
    void send(engine::EventHub::TouchPhase phase, int id, engine::Vec2 at);
    void tapTitle(float dt);
    // Answers the newest open window; false when there is none.
    bool answerWindow(float dt);
    void fly(game::Scene* battle);
    // Where the hero should be: out of harm's way, in line with a monster it can hit.
    engine::Vec2 chooseSpot(game::Scene* battle);
    void useSkills(game::Scene* battle);

    std::vector<std::unique_ptr<Road>> roads_;
    bool replaying_ = false;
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
    // Each live beam's rotation at the last frame (keys compared only), for its sweep.
    std::map<const game::LaserAttack*, float> beamAngles_;
    // The window being answered (compared only) and how long it has been shown.
    const BaseUI* window_ = nullptr;
    float windowShown_ = 0;
};

}  // namespace autoplay
