#pragma once
// Game pads through SDL's game-controller API, as engine input: the D-pad as the arrow keys, B
// as the Back key, A, X, Y and Start as the pad keys, and the left stick as a tilt with a
// radial dead zone, scaled so that the tilt runs 0 ... 1 from the zone's edge to the rim. Pads
// plugged in (also those present when the subsystem starts) are opened; a pad pulled out
// releases the buttons it held and lets its stick go.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <memory>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace engine {

class SdlGamepads {
  public:
    // Of the stick's full throw; a resting stick that reads a little off centre stays still.
    static constexpr float kDeadZone = 0.25f;

    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Whether the event is a game controller's (then it is taken here).
    static bool isPadEvent(const SDL_Event& event);
    // Appends the engine events of one game-controller event.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Closes every pad, releasing what they held (before the subsystem stops).
    void closeAll(std::vector<InputEvent>& out);
    int getOpenCount() const { return static_cast<int>(pads_.size()); }

    // The engine key of a controller button; None for the buttons the game does not use.
    static KeyCode keyForButton(SDL_GameControllerButton button);
    // The tilt of raw stick readings (SDL's -32768 ... 32767, y down): y up, dead zone out.
    static Vec2 tiltOf(int rawX, int rawY);

  private:
    struct Closer {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };
    struct Pad {
        SDL_JoystickID id = -1;
        std::unique_ptr<SDL_GameController, Closer> controller;
        std::vector<KeyCode> held;
        int rawX = 0, rawY = 0;
        Vec2 tilt;
    };
    Pad* find(SDL_JoystickID id);
    void release(Pad& pad, std::vector<InputEvent>& out);

    std::vector<Pad> pads_;
};

}  // namespace engine
