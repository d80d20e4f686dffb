#pragma once
// Turns SDL events into engine input events. The left mouse button acts as touch 0, fingers
// take the lowest free id from 1; window positions go through mapWindowToDesign. Escape and
// the Android Back button are the Back key. F11 and Alt+Enter toggle full screen (and reach
// the game as no key, their release neither). Game pads come through SdlGamepads. Minimising
// the window or losing its focus moves the app to the background (once, cancelling the touches
// that are down); restoring it or getting the focus back returns it.

#include <cstdint>
#include <utility>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/base/Math.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/sdl/SdlGamepads.h"

namespace engine {

// The engine key for an SDL key, KeyCode::None for keys the engine does not know.
KeyCode keyCodeForSdlKey(SDL_Keycode key);

class SdlInputTranslator {
public:
    // `windowSize` is the window's size in the units of its mouse positions; `designSize` the
    // design resolution. Appends zero or more events to `out`.
    void translate(const SDL_Event& event, const Size& windowSize, const Size& designSize,
                   std::vector<InputEvent>& out);
    bool isInBackground() const { return background_; }
    // Touches currently down (mouse included).
    int getActiveTouchCount() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }
    SdlGamepads& getGamepads() { return pads_; }

private:
    Vec2 touch(EventHub::TouchPhase phase, int id, Vec2 pixel, const Size& windowSize,
               const Size& designSize, std::vector<InputEvent>& out);
    int fingerId(SDL_FingerID finger, bool assign);
    void releaseFinger(SDL_FingerID finger);
    void enterBackground(std::vector<InputEvent>& out);
    void enterForeground(std::vector<InputEvent>& out);

    bool mouseDown_ = false;
    Vec2 lastMouse_;  // design coordinates
    struct Finger {
        SDL_FingerID sdl;
        int id;
        Vec2 last;  // design coordinates
    };
    std::vector<Finger> fingers_;
    bool background_ = false;
    bool minimized_ = false;
    SdlGamepads pads_;
    // Keys whose press toggled full screen: their release is not the game's either.
    std::vector<SDL_Keycode> viewKeys_;
};

}  // namespace engine
