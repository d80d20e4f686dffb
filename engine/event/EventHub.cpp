#include "engine/event/EventHub.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// The caller gets no reference to give back: the hub's retain() keeps a registered listener alive,
// and one that nobody retains is destroyed when the pool drains.
CustomEventListener* CustomEventListener::create(const std::string& name, Callback callback) {
    auto* listener = new CustomEventListener();
    listener->name_ = name;
    listener->onEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

TouchOneByOneListener* TouchOneByOneListener::create() {
    auto* listener = new TouchOneByOneListener();
    listener->autorelease();
    return listener;
}

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    auto* listener = new TouchAllAtOnceListener();
    listener->autorelease();
    return listener;
}

KeyboardListener* KeyboardListener::create() {
    auto* listener = new KeyboardListener();
    listener->autorelease();
    return listener;
}

namespace {

// Holds references to a snapshot of listeners for the length of a dispatch.
class RetainedSnapshot {
public:
    RetainedSnapshot() = default;
    explicit RetainedSnapshot(std::vector<EventListener*> items) : items_(std::move(items)) {
        for (EventListener* l : items_) l->retain();
    }
    // A copy would release every listener a second time in its destructor.
    RetainedSnapshot(const RetainedSnapshot&) = delete;
    RetainedSnapshot& operator=(const RetainedSnapshot&) = delete;
    ~RetainedSnapshot() {
        for (EventListener* l : items_) l->release();
    }
    const std::vector<EventListener*>& items() const { return items_; }

private:
    std::vector<EventListener*> items_;
};

// Copying a record changes no reference count, so code that copies one must retain its pointers or
// take over the references of the original.
struct TouchRecord {
    Touch* touch = nullptr;                    // retained
    std::vector<TouchOneByOneListener*> claimers;  // retained
    bool swallowed = false;
};

}  // namespace

// The listeners of one custom event in registration order. A removed listener leaves a hole,
// so that removal is constant time; the holes are squeezed out once they are the majority and
// no dispatch is walking the list.
struct CustomList {
    std::vector<CustomEventListener*> slots;  // retained; null where a listener was removed
    std::size_t holes = 0;
};

struct EventHub::Impl {
    explicit Impl(const EventHub* owner) : hub(owner) {}
    const EventHub* hub;
    // Entries are never erased while a dispatch runs: it holds a reference to its list.
    std::unordered_map<std::string, CustomList> custom;
    int dispatching = 0;  // custom dispatches under way (they nest)
    std::vector<EventListener*> bound;    // node-bound, in order of addition; retained
    std::vector<EventListener*> global;   // retained
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::map<int, TouchRecord> touches;
    std::function<std::vector<Node*>()> roots;

    static bool active(const EventListener* l) {
        // The removed test must come first: detach() leaves node_ set and the hub does not retain
        // nodes, so a removed listener's node may be gone.
        if (l->isRemoved() || !l->isEnabled()) return false;
        return l->getNode() == nullptr || l->getNode()->isRunning();
    }

    // Listeners of `kind`, front-most node first, global listeners last.
    std::vector<EventListener*> ordered(EventListener::Kind kind) {
        std::vector<EventListener*> result;
        bool any = false;
        for (EventListener* l : bound)
            if (l->getKind() == kind) { any = true; break; }
        if (any && roots) {
            std::vector<Node*> drawOrder;
            for (Node* root : roots()) {
                if (!root) continue;
                root->forEachInDrawOrder(
                    [&](Node* n) {
                        // Only nodes with listeners are kept. A bound listener whose node this
                        // walk does not reach is left out of the result.
                        if (byNode.count(n)) drawOrder.push_back(n);
                    },
                    false);
            }
            // Going backward serves what is drawn last, on top, first: nodes drawn A, B, C are
            // taken as C, B, A, and a later root comes before an earlier one. Listeners on one
            // node keep their order of addition.
            for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
                for (EventListener* l : byNode[*it])
                    if (l->getKind() == kind) result.push_back(l);
            }
        }
        for (EventListener* l : global)
            if (l->getKind() == kind) result.push_back(l);
        // These pointers are not retained; callers wrap them in a RetainedSnapshot before running
        // any handler.
        return result;
    }

    // Whether `c` sits in this hub's list for its event.
    CustomList* holding(const CustomEventListener* c) {
        if (c->hub_ != hub) return nullptr;
        auto it = custom.find(c->getEventName());
        if (it == custom.end()) return nullptr;
        CustomList& list = it->second;
        return c->slot_ < list.slots.size() && list.slots[c->slot_] == c ? &list : nullptr;
    }

    void addCustom(CustomEventListener* c) {
        c->retain();
        CustomList& list = custom[c->getEventName()];
        c->hub_ = hub;
        c->slot_ = list.slots.size();
        list.slots.push_back(c);
    }

    void squeeze(CustomList& list) {
        if (dispatching > 0 || list.holes * 2 <= list.slots.size()) return;
        std::size_t kept = 0;
        for (CustomEventListener* c : list.slots) {
            if (!c) continue;
            c->slot_ = kept;
            list.slots[kept++] = c;
        }
        list.slots.resize(kept);
        list.holes = 0;
    }

    void detach(EventListener* l) {
        if (l->removed_) return;
        l->removed_ = true;
        if (l->getKind() == EventListener::Kind::Custom) {
            auto* c = static_cast<CustomEventListener*>(l);
            if (CustomList* list = holding(c)) {
                list->slots[c->slot_] = nullptr;
                ++list->holes;
                squeeze(*list);
            }
            c->hub_ = nullptr;
        } else if (l->node_) {
            bound.erase(std::remove(bound.begin(), bound.end(), l), bound.end());
            auto it = byNode.find(l->node_);
            if (it != byNode.end()) {
                auto& list = it->second;
                list.erase(std::remove(list.begin(), list.end(), l), list.end());
                if (list.empty()) byNode.erase(it);
            }
        } else {
            global.erase(std::remove(global.begin(), global.end(), l), global.end());
        }
        l->release();
    }
};

EventHub::EventHub() : impl_(std::make_unique<Impl>(this)) {}

EventHub::~EventHub() {
    removeAllListeners();
}

CustomEventListener* EventHub::addCustomListener(const std::string& name,
                                                 CustomEventListener::Callback callback) {
    CustomEventListener* listener = CustomEventListener::create(name, std::move(callback));
    impl_->addCustom(listener);
    return listener;
}

void EventHub::dispatchCustomEvent(const std::string& name, void* userData) {
    auto it = impl_->custom.find(name);
    if (it == impl_->custom.end()) return;
    CustomList& list = it->second;
    CustomEvent event{name, userData};
    // Nothing is squeezed while this runs, so places stay put; listeners added meanwhile sit
    // past `end` and are first heard next time.
    const std::size_t end = list.slots.size();
    ++impl_->dispatching;
    for (std::size_t i = 0; i < end; ++i) {
        CustomEventListener* c = list.slots[i];
        if (!c || c->isRemoved() || !c->isEnabled() || !c->onEvent) continue;
        RefPtr<CustomEventListener> keep(c);  // a handler may remove its own listener
        c->onEvent(event);
    }
    --impl_->dispatching;
    impl_->squeeze(list);
}

void EventHub::addListener(EventListener* listener, Node* node) {
    if (!listener) return;
    if (!node) {
        addGlobalListener(listener);
        return;
    }
    if (listener->getKind() == EventListener::Kind::Custom) {
        log("EventHub: a custom-event listener cannot be bound to a node");
        return;
    }
    if (listener->node_ || listener->isRemoved()) {
        log("EventHub: listener %p is already registered", static_cast<void*>(listener));
        return;
    }
    listener->retain();
    listener->node_ = node;
    impl_->bound.push_back(listener);
    impl_->byNode[node].push_back(listener);
}

void EventHub::addGlobalListener(EventListener* listener) {
    if (!listener) return;
    if (listener->node_ || listener->isRemoved() ||
        std::find(impl_->global.begin(), impl_->global.end(), listener) != impl_->global.end()) {
        log("EventHub: listener %p is already registered", static_cast<void*>(listener));
        return;
    }
    if (listener->getKind() == EventListener::Kind::Custom) {
        auto* c = static_cast<CustomEventListener*>(listener);
        if (c->hub_) {
            log("EventHub: listener %p is already registered", static_cast<void*>(listener));
            return;
        }
        impl_->addCustom(c);
        return;
    }
    listener->retain();
    impl_->global.push_back(listener);
}

void EventHub::removeListener(EventListener* listener) {
    if (!listener || listener->isRemoved()) return;
    // Only listeners this hub holds are released.
    bool held = false;
    if (listener->getKind() == EventListener::Kind::Custom) {
        held = impl_->holding(static_cast<CustomEventListener*>(listener)) != nullptr;
    } else if (listener->node_) {
        held = std::find(impl_->bound.begin(), impl_->bound.end(), listener) != impl_->bound.end();
    } else {
        held = std::find(impl_->global.begin(), impl_->global.end(), listener) != impl_->global.end();
    }
    if (held) impl_->detach(listener);
}

void EventHub::removeListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    auto it = impl_->byNode.find(node);
    if (it != impl_->byNode.end()) {
        // Copied because detach() erases from this vector and drops the whole entry once it is
        // empty.
        std::vector<EventListener*> list = it->second;
        for (EventListener* l : list) impl_->detach(l);
    }
    if (recursive) {
        std::vector<Node*> children = node->getChildren();
        for (Node* child : children) removeListenersForNode(child, true);
    }
}

void EventHub::removeAllListeners() {
    std::vector<EventListener*> all;
    for (auto& entry : impl_->custom)
        for (CustomEventListener* c : entry.second.slots)
            if (c) all.push_back(c);
    all.insert(all.end(), impl_->bound.begin(), impl_->bound.end());
    all.insert(all.end(), impl_->global.begin(), impl_->global.end());
    RetainedSnapshot keep(all);
    for (EventListener* l : all) impl_->detach(l);
    if (impl_->dispatching == 0) impl_->custom.clear();
    for (auto& entry : impl_->touches) {
        for (auto* c : entry.second.claimers) c->release();
        entry.second.touch->release();
    }
    impl_->touches.clear();
}

void EventHub::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    Impl& im = *impl_;
    if (phase == TouchPhase::Began) {
        if (im.touches.count(id)) {
            // A second began for a finger still down: the old touch is over.
            dispatchTouch(TouchPhase::Cancelled, id, location);
        }
        TouchRecord record;
        record.touch = new Touch(id, location);
        // The table takes over the creator's reference; the retain() below gives this call its
        // own.
        im.touches[id] = record;
        Touch* touch = record.touch;
        touch->retain();  // kept alive even if a handler cancels it

        bool swallowed = false;
        {
            RetainedSnapshot oneByOne(im.ordered(EventListener::Kind::TouchOneByOne));
            for (EventListener* l : oneByOne.items()) {
                if (!Impl::active(l)) continue;
                auto* t = static_cast<TouchOneByOneListener*>(l);
                // Returning true claims the touch. A one-by-one listener that declines, or has no
                // began handler, hears nothing more of this touch.
                if (!t->onTouchBegan || !t->onTouchBegan(touch)) continue;
                auto rec = im.touches.find(id);
                // The handler may have ended, cancelled or restarted this id. The record is then
                // gone or belongs to another Touch, so the claim cannot be stored.
                if (rec == im.touches.end() || rec->second.touch != touch) break;
                t->retain();
                rec->second.claimers.push_back(t);
                if (t->isSwallowTouches()) {
                    // A claim alone lets the listeners behind claim too. Swallowing ends the
                    // search and keeps the touch from all-at-once listeners, now and, through the
                    // record, in its later phases.
                    rec->second.swallowed = true;
                    swallowed = true;
                    break;
                }
            }
        }
        if (!swallowed) {
            RetainedSnapshot allAtOnce(im.ordered(EventListener::Kind::TouchAllAtOnce));
            std::vector<Touch*> list{touch};
            for (EventListener* l : allAtOnce.items()) {
                if (!Impl::active(l)) continue;
                auto* t = static_cast<TouchAllAtOnceListener*>(l);
                if (t->onTouchesBegan) t->onTouchesBegan(list);
            }
        }
        touch->release();
        return;
    }

    auto found = im.touches.find(id);
    if (found == im.touches.end()) return;
    TouchRecord record = found->second;
    const bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (finished) {
        // Erasing before the handlers run means that a handler starting the same id anew gets a
        // fresh record.
        im.touches.erase(found);  // the record's references now belong to this call
    } else {
        // The table keeps its references, so this call takes a second set; a handler that cancels
        // the touch then cannot free it in mid-loop.
        record.touch->retain();
        for (auto* c : record.claimers) c->retain();
    }
    Touch* touch = record.touch;
    touch->moveTo(location);

    for (TouchOneByOneListener* t : record.claimers) {
        // A claimer disabled or removed since its claim is passed over, yet still released at the
        // end, because this call holds a reference to it either way.
        if (!Impl::active(t)) continue;
        switch (phase) {
            case TouchPhase::Moved: if (t->onTouchMoved) t->onTouchMoved(touch); break;
            case TouchPhase::Ended: if (t->onTouchEnded) t->onTouchEnded(touch); break;
            case TouchPhase::Cancelled: if (t->onTouchCancelled) t->onTouchCancelled(touch); break;
            case TouchPhase::Began: break;
        }
    }
    if (!record.swallowed) {
        RetainedSnapshot allAtOnce(im.ordered(EventListener::Kind::TouchAllAtOnce));
        std::vector<Touch*> list{touch};
        for (EventListener* l : allAtOnce.items()) {
            if (!Impl::active(l)) continue;
            auto* t = static_cast<TouchAllAtOnceListener*>(l);
            switch (phase) {
                case TouchPhase::Moved: if (t->onTouchesMoved) t->onTouchesMoved(list); break;
                case TouchPhase::Ended: if (t->onTouchesEnded) t->onTouchesEnded(list); break;
                case TouchPhase::Cancelled: if (t->onTouchesCancelled) t->onTouchesCancelled(list); break;
                case TouchPhase::Began: break;
            }
        }
    }
    for (auto* c : record.claimers) c->release();
    touch->release();
}

void EventHub::dispatchKey(KeyCode code, bool pressed) {
    RetainedSnapshot keyboard(impl_->ordered(EventListener::Kind::Keyboard));
    for (EventListener* l : keyboard.items()) {
        // Tested at each turn because an earlier handler may have removed or disabled this
        // listener. No listener can stop a key from reaching the next one.
        if (!Impl::active(l)) continue;
        auto* k = static_cast<KeyboardListener*>(l);
        if (pressed) {
            if (k->onKeyPressed) k->onKeyPressed(code);
        } else if (k->onKeyReleased) {
            k->onKeyReleased(code);
        }
    }
}

void EventHub::dispatchStick(Vec2 tilt) {
    RetainedSnapshot keyboard(impl_->ordered(EventListener::Kind::Keyboard));
    for (EventListener* l : keyboard.items()) {
        if (!Impl::active(l)) continue;
        auto* k = static_cast<KeyboardListener*>(l);
        if (k->onStick) k->onStick(tilt);
    }
}

void EventHub::setRootsProvider(std::function<std::vector<Node*>()> roots) {
    // ordered() asks the provider again on each dispatch that has a bound listener of the wanted
    // kind. With an empty provider, only global listeners receive touches and keys.
    impl_->roots = std::move(roots);
}

}  // namespace engine
