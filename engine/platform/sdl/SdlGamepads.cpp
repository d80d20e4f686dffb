/*
 * Turns SDL game controller events into engine key and stick events appended to the caller's list.
 * Each open pad keeps its held keys, raw stick axes and last reported tilt, so only changes are
 * passed on. When a pad goes away, that same state is used to let go of whatever it still held.
 */
#include "engine/platform/sdl/SdlGamepads.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// Lists the same event types that translate() handles; a type added there belongs here too.
bool SdlGamepads::isPadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

// B acts as Back and the direction pad as the arrow keys. Buttons not listed give None, which
// translate() drops.
KeyCode SdlGamepads::keyForButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Back;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::None;
    }
}

// The dead zone is round: it is measured on the length of the tilt, not on each axis. The rest of
// the travel is stretched so that the tilt grows from 0 at the edge of the zone to 1 at the rim.
// Raw (32767, 32767) gives (1, -1) with length 1.41; the clamp makes that 1, and the result is
// about (0.71, -0.71).
Vec2 SdlGamepads::tiltOf(int rawX, int rawY) {
    // -32768 reads as a little past the rim; the clamp below takes it back.
    const float x = static_cast<float>(rawX) / 32767.0f;
    // SDL counts the stick's y downwards, the engine upwards.
    const float y = -static_cast<float>(rawY) / 32767.0f;
    const float length = std::sqrt(x * x + y * y);
    // With a dead zone of zero or more this also catches a length of 0, which the division below
    // could not take.
    if (length <= kDeadZone) return Vec2();
    const float scaled = std::min((length - kDeadZone) / (1.0f - kDeadZone), 1.0f);
    return Vec2(x / length * scaled, y / length * scaled);
}

// The pointer leads into pads_, so it holds only until a pad is added or erased.
SdlGamepads::Pad* SdlGamepads::find(SDL_JoystickID id) {
    for (Pad& pad : pads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

// Sends a key release for each held key and a centred stick if it was tilted, so nothing stays
// pressed without its pad. The state is cleared as well, so a second call adds no events.
void SdlGamepads::release(Pad& pad, std::vector<InputEvent>& out) {
    for (KeyCode key : pad.held) out.push_back(InputEvent::keyEvent(key, false));
    pad.held.clear();
    if (pad.tilt.x != 0 || pad.tilt.y != 0) out.push_back(InputEvent::stickEvent(Vec2()));
    pad.tilt = Vec2();
}

void SdlGamepads::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here, an instance id in every other pad event.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) {
                log("SdlGamepads: cannot open the game pad %d: %s", int(event.cdevice.which),
                    SDL_GetError());
                break;
            }
            const SDL_JoystickID id =
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (find(id)) {
                SDL_GameControllerClose(controller);  // opened already (SDL reference-counts it)
                break;
            }
            Pad pad;
            pad.id = id;
            pad.controller.reset(controller);
            pads_.push_back(std::move(pad));
            const char* name = SDL_GameControllerName(controller);
            log("game pad connected: %s", name ? name : "(no name)");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* pad = find(event.cdevice.which);
            if (!pad) break;
            // Must come before the erase, which destroys the list of held keys.
            release(*pad, out);
            // Copied because remove_if moves the elements about, and pad may then point at another
            // one.
            const SDL_JoystickID id = pad->id;
            pads_.erase(std::remove_if(pads_.begin(), pads_.end(),
                                       [id](const Pad& p) { return p.id == id; }),
                        pads_.end());
            log("game pad disconnected");
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = find(event.cbutton.which);
            const KeyCode key =
                keyForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (!pad || key == KeyCode::None) break;
            auto held = std::find(pad->held.begin(), pad->held.end(), key);
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            // A press already held or a release of what was never pressed here says nothing new.
            if (down == (held != pad->held.end())) break;
            if (down)
                pad->held.push_back(key);
            else
                pad->held.erase(held);
            out.push_back(InputEvent::keyEvent(key, down));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = find(event.caxis.which);
            if (!pad) break;
            // An event carries one axis, but the tilt needs both, so the last raw value of each is
            // kept. Other axes are ignored.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad->rawX = event.caxis.value;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad->rawY = event.caxis.value;
            else
                break;
            const Vec2 tilt = tiltOf(pad->rawX, pad->rawY);
            // Movement inside the dead zone keeps giving a zero tilt and so no events; coming back
            // into it gives a single centred one.
            if (tilt.x == pad->tilt.x && tilt.y == pad->tilt.y) break;
            pad->tilt = tilt;
            out.push_back(InputEvent::stickEvent(tilt));
            break;
        }
        default:
            break;
    }
}

void SdlGamepads::closeAll(std::vector<InputEvent>& out) {
    // Releases go out while the pads still exist; clearing the list then drops them.
    for (Pad& pad : pads_) release(pad, out);
    pads_.clear();
}

}  // namespace engine
