#pragma once
// Custom events by name, touches and keys.
//
// Custom-event listeners are global and heard in registration order. Touch and keyboard
// listeners are bound to a node ("scene-graph priority"): they hear events only while that
// node is running, front-most node first (the reverse of drawing order, the notification
// node above the running scene), and they go away when the node is cleaned up. Pausing a
// node does not silence its listeners.
//
// Dispatch is safe against changes made by handlers: a listener removed during a dispatch is
// skipped from then on, one added during a dispatch is first heard by the next dispatch, and
// dispatches may nest.
//
// Adding and removing a custom-event listener take constant time however many listeners an
// event has, so that short-lived objects (a battle's shots) may each keep one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"

namespace engine {

class EventHub;
class Node;

struct CustomEvent {
    std::string name;
    void* userData = nullptr;
    const std::string& getEventName() const { return name; }
    void* getUserData() const { return userData; }
};

class EventListener : public Ref {
public:
    enum class Kind { Custom, TouchOneByOne, TouchAllAtOnce, Keyboard };
    Kind getKind() const { return kind_; }
    Node* getNode() const { return node_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Set by the hub when the listener is removed; a removed listener never fires again.
    bool isRemoved() const { return removed_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventHub;
    Kind kind_;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
    // Custom listeners: the hub holding it and its place in that hub's list for its event.
    const EventHub* hub_ = nullptr;
    std::size_t slot_ = 0;
};

class CustomEventListener : public EventListener {
public:
    using Callback = std::function<void(CustomEvent&)>;
    static CustomEventListener* create(const std::string& name, Callback callback);
    const std::string& getEventName() const { return name_; }
    Callback onEvent;

private:
    CustomEventListener() : EventListener(Kind::Custom) {}
    std::string name_;
};

// Began returns true to claim the touch; a claimed touch's moved/ended/cancelled go to the
// claimer. With swallowing on, a claimed touch is offered to no listener behind it. A
// swallowing listener whose began returns false passes the touch on.
class TouchOneByOneListener : public EventListener {
public:
    static TouchOneByOneListener* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}
    bool swallow_ = false;
};

// Hears every touch that no one-by-one listener swallowed.
class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();
    using Callback = std::function<void(const std::vector<Touch*>&)>;
    Callback onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;

private:
    TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}
};

// Every keyboard listener hears every key, and the tilt of a game pad's stick: x right, y up,
// each in -1 ... 1 with the dead zone taken out, (0, 0) when the stick is let go or the pad is
// pulled out.
class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    std::function<void(Vec2)> onStick;

private:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
};

class EventHub {
public:
    EventHub();
    ~EventHub();
    EventHub(const EventHub&) = delete;
    EventHub& operator=(const EventHub&) = delete;

    // Custom events. The returned listener is owned by the hub until removed.
    CustomEventListener* addCustomListener(const std::string& name,
                                           CustomEventListener::Callback callback);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Binds a touch or keyboard listener to `node`; the hub retains it.
    void addListener(EventListener* listener, Node* node);
    // Global (not bound to a node) listener: heard after every node-bound one.
    void addGlobalListener(EventListener* listener);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node, bool recursive = false);
    void removeAllListeners();

    // Input from the platform, in design coordinates.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchStick(Vec2 tilt);

    // The roots walked for scene-graph order, back to front (the running scene, then the
    // notification node). Set by the runtime.
    void setRootsProvider(std::function<std::vector<Node*>()> roots);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
