/*
 * Builds input events and passes each to its receiver. The factory functions fill in the fields
 * their kind uses and leave the others at their defaults, so a reader must check the kind first.
 * Delivery asks one process-wide observer, then switches on the kind.
 */
#include "engine/platform/InputEvent.h"

#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {

// The function-local static is built on first use, so an observer can be set even while other
// static objects are still being constructed.
InputObserver& inputObserver() {
    static InputObserver observer;
    return observer;
}

}  // namespace

void setInputObserver(InputObserver observer) { inputObserver() = std::move(observer); }

InputEvent InputEvent::touch(EventHub::TouchPhase phase, int id, Vec2 location) {
    InputEvent e;
    e.kind = Kind::Touch;
    e.phase = phase;
    e.touchId = id;
    e.location = location;
    return e;
}

InputEvent InputEvent::keyEvent(KeyCode code, bool pressed) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = code;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::stickEvent(Vec2 tilt) {
    InputEvent e;
    e.kind = Kind::Stick;
    e.tilt = tilt;
    return e;
}

InputEvent InputEvent::textEvent(const std::string& utf8) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = utf8;
    return e;
}

InputEvent InputEvent::of(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

void deliverInputEvent(const InputEvent& event, Runtime& runtime) {
    // An empty observer lets every event through; calling an empty std::function would throw.
    if (const InputObserver& observer = inputObserver(); observer && !observer(event)) return;
    switch (event.kind) {
        case InputEvent::Kind::Touch:
            runtime.getEventHub()->dispatchTouch(event.phase, event.touchId, event.location);
            break;
        case InputEvent::Kind::Key:
            // Only the press ends the text entry, and it does so before the hub sees the key. The
            // release goes to the hub alone.
            if (event.key == KeyCode::Enter && event.pressed) ui::TextInput::typeEnter();
            runtime.getEventHub()->dispatchKey(event.key, event.pressed);
            break;
        case InputEvent::Kind::Stick: runtime.getEventHub()->dispatchStick(event.tilt); break;
        case InputEvent::Kind::Text: ui::TextInput::typeText(event.text); break;
        case InputEvent::Kind::Backspace: ui::TextInput::typeBackspace(); break;
        case InputEvent::Kind::EnterBackground:
            // Without an Application instance the event is dropped.
            if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
            break;
        case InputEvent::Kind::EnterForeground:
            if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
            break;
        case InputEvent::Kind::Resized:
        case InputEvent::Kind::Quit:
        case InputEvent::Kind::FullScreen: break;
    }
}

}  // namespace engine
