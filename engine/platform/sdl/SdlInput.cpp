/*
 * Translates one SDL event at a time into engine events appended to the caller's list. Pad events
 * go to the pad translator first and mouse, finger, key and window events are handled in the
 * switch. Between calls the translator remembers which touches are down, which keys toggled full
 * screen and whether the app is in the background, so that a touch that began here gets one end or
 * one cancel. The order of appended events matters, since the caller delivers them as they stand.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <algorithm>

#include "engine/app/View.h"

namespace engine {

// Named keys are matched first, then digits and letters by range; a key that fits neither gives
// None, which translate drops.
KeyCode keyCodeForSdlKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_F11: return KeyCode::F11;
        default: break;
    }
    // Works by offset, so the engine's digit codes must stay consecutive from Digit0: SDLK_7 -
    // SDLK_0 is 7, giving Digit0 + 7.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    }
    // SDL's letter keycodes are the lower-case ASCII codes whether or not Shift is held, so the
    // narrowing cast loses nothing.
    if (key >= SDLK_a && key <= SDLK_z) return letterKey(static_cast<char>(key));
    return KeyCode::None;
}

// Returns the design position it sent, so that callers can keep it for a later Cancelled event,
// which has no position of its own.
Vec2 SdlInputTranslator::touch(EventHub::TouchPhase phase, int id, Vec2 pixel, const Size& windowSize,
                               const Size& designSize, std::vector<InputEvent>& out) {
    Vec2 design = mapWindowToDesign(pixel, windowSize, designSize);
    out.push_back(InputEvent::touch(phase, id, design));
    return design;
}

// A finger already in the table keeps its id even with `assign` set, so a repeated down adds no
// second entry. A new one takes the first gap: with ids 1 and 3 in use it gets 2. Id 0 is left to
// the mouse.
int SdlInputTranslator::fingerId(SDL_FingerID finger, bool assign) {
    for (const Finger& f : fingers_) {
        if (f.sdl == finger) return f.id;
    }
    if (!assign) return -1;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back(Finger{finger, id, Vec2()});
    return id;
}

// Frees the engine id for the next finger that goes down; an unknown finger changes nothing.
void SdlInputTranslator::releaseFinger(SDL_FingerID finger) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [finger](const Finger& f) { return f.sdl == finger; }),
                   fingers_.end());
}

// Minimising a window usually brings a focus loss as well, so the flag lets the first of the two
// act and the second do nothing. Cancels are appended before EnterBackground, so touches are over
// by the time the app hears that it is leaving.
void SdlInputTranslator::enterBackground(std::vector<InputEvent>& out) {
    if (background_) return;
    background_ = true;
    // A touch that is down when the window goes away never gets its release.
    if (mouseDown_) {
        out.push_back(InputEvent::touch(EventHub::TouchPhase::Cancelled, 0, lastMouse_));
        // With the flag down, a button release that still arrives later is ignored instead of
        // ending a cancelled touch.
        mouseDown_ = false;
    }
    for (const Finger& f : fingers_) out.push_back(InputEvent::touch(EventHub::TouchPhase::Cancelled, f.id, f.last));
    // From here on fingerId answers -1 for these fingers, which drops their late motion and
    // release; they have to go down again to count.
    fingers_.clear();
    out.push_back(InputEvent::of(InputEvent::Kind::EnterBackground));
}

void SdlInputTranslator::enterForeground(std::vector<InputEvent>& out) {
    if (!background_) return;
    background_ = false;
    out.push_back(InputEvent::of(InputEvent::Kind::EnterForeground));
}

void SdlInputTranslator::translate(const SDL_Event& event, const Size& windowSize, const Size& designSize,
                                   std::vector<InputEvent>& out) {
    using Phase = EventHub::TouchPhase;
    if (SdlGamepads::isPadEvent(event)) {
        pads_.translate(event, out);
        return;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; they are taken as fingers instead.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A second press without a release between is dropped, which keeps one Began to each
            // end.
            if (mouseDown_) break;
            mouseDown_ = true;
            lastMouse_ = touch(Phase::Began, 0, Vec2(float(event.button.x), float(event.button.y)),
                               windowSize, designSize, out);
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button down gives no event: touches have no hover.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            lastMouse_ = touch(Phase::Moved, 0, Vec2(float(event.motion.x), float(event.motion.y)),
                               windowSize, designSize, out);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) break;
            mouseDown_ = false;
            lastMouse_ = touch(Phase::Ended, 0, Vec2(float(event.button.x), float(event.button.y)),
                               windowSize, designSize, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            int id = fingerId(f.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) break;  // motion or release of a finger that never went down here
            // SDL reports fingers as fractions of the window, unlike the mouse: x 0.5 in a window
            // 800 wide is pixel 400.
            Vec2 pixel(f.x * windowSize.width, f.y * windowSize.height);
            Phase phase = event.type == SDL_FINGERDOWN ? Phase::Began
                          : event.type == SDL_FINGERUP ? Phase::Ended
                                                       : Phase::Moved;
            Vec2 design = touch(phase, id, pixel, windowSize, designSize, out);
            if (event.type == SDL_FINGERUP) {
                // Only after the Ended event has gone out under this id, since releasing makes the
                // id free for reuse.
                releaseFinger(f.fingerId);
            } else {
                // Keeps the newest position, which enterBackground sends if it has to cancel this
                // finger.
                for (Finger& finger : fingers_) {
                    if (finger.sdl == f.fingerId) finger.last = design;
                }
            }
            break;
        }
        case SDL_TEXTINPUT: out.push_back(InputEvent::textEvent(event.text.text)); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held down, Backspace keeps deleting.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE)
                out.push_back(InputEvent::of(InputEvent::Kind::Backspace));
            // Auto-repeat stops here, after Backspace has had its turn, so a held key is one press
            // and a held F11 toggles once.
            if (event.key.repeat) break;
            const SDL_Keycode sym = event.key.keysym.sym;
            if (event.type == SDL_KEYDOWN &&
                (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)))) {
                viewKeys_.push_back(sym);
                out.push_back(InputEvent::of(InputEvent::Kind::FullScreen));
                break;
            }
            if (event.type == SDL_KEYUP) {
                // Matched by key alone, not by modifiers: when Alt is let go before Enter, the
                // Enter release is still swallowed. Without this the game would see a release with
                // no press.
                if (auto it = std::find(viewKeys_.begin(), viewKeys_.end(), sym); it != viewKeys_.end()) {
                    viewKeys_.erase(it);
                    break;
                }
            }
            // Backspace has no key code here, so it reaches the game only as the Backspace event
            // above.
            KeyCode code = keyCodeForSdlKey(event.key.keysym.sym);
            if (code != KeyCode::None) out.push_back(InputEvent::keyEvent(code, event.type == SDL_KEYDOWN));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    InputEvent e = InputEvent::of(InputEvent::Kind::Resized);
                    e.size = Size(float(event.window.data1), float(event.window.data2));
                    out.push_back(e);
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    enterBackground(out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(out); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    enterForeground(out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Focus alone does not end a minimised state; the restored or maximised event
                    // clears the flag and brings the app back.
                    if (!minimized_) enterForeground(out);
                    break;
                case SDL_WINDOWEVENT_CLOSE: out.push_back(InputEvent::of(InputEvent::Kind::Quit)); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(out); break;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(out); break;
        case SDL_QUIT: out.push_back(InputEvent::of(InputEvent::Kind::Quit)); break;
        default: break;
    }
}

}  // namespace engine
