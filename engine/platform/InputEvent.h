#pragma once
// What the window layer hands to the runtime: touches, keys and a game pad's stick in engine
// terms (design coordinates, engine key codes, a tilt with the dead zone taken out), typed text
// and the moves to the background and back.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/event/EventHub.h"
#include "engine/event/KeyCode.h"

namespace engine {

class Runtime;

struct InputEvent {
    // Text and Backspace are typing, for the focused text field.
    // Resized, Quit and FullScreen (toggle it) concern the view.
    enum class Kind { Touch, Key, EnterBackground, EnterForeground, Resized, Quit, Text, Backspace, Stick, FullScreen };
    Kind kind = Kind::Touch;
    // Touch
    EventHub::TouchPhase phase = EventHub::TouchPhase::Began;
    int touchId = 0;
    Vec2 location;  // design coordinates, origin bottom-left, y up
    // Key
    KeyCode key = KeyCode::None;
    bool pressed = false;
    // Stick: x right, y up, each in -1 ... 1
    Vec2 tilt;
    // Resized: the window's new size in pixels
    Size size;
    // Text: UTF-8
    std::string text;

    static InputEvent touch(EventHub::TouchPhase phase, int id, Vec2 location);
    static InputEvent keyEvent(KeyCode code, bool pressed);
    static InputEvent stickEvent(Vec2 tilt);
    static InputEvent of(Kind kind);
    static InputEvent textEvent(const std::string& utf8);
};

// Touches, keys and the stick go to the runtime's event hub; the background and the foreground to the
// current Application; typing to the focused text field (Enter also ends its entry).
// Resized, Quit and FullScreen concern the view and are ignored here.
void deliverInputEvent(const InputEvent& event, Runtime& runtime);

// Sees every event deliverInputEvent() is handed, before it is delivered (a recorder writes it
// down; a replay, which feeds recorded input only, drops the rest by returning false). An empty
// function removes the observer.
using InputObserver = std::function<bool(const InputEvent& event)>;
void setInputObserver(InputObserver observer);

}  // namespace engine
