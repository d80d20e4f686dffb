/*
 * Files retained listeners under the owner's address and takes an owner's whole list out of the
 * hub in one call. The address is a key and is not dereferenced; an owner that goes without
 * remove() leaves its entry for a later object at the same address.
 */
#include "common/ListenerRecorder.h"

#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"

ListenerRecorder* ListenerRecorder::_instance = nullptr;

ListenerRecorder* ListenerRecorder::getInstance() {
    if (!_instance) _instance = new ListenerRecorder();
    return _instance;
}

void ListenerRecorder::record(const void* owner, engine::EventListener* listener) {
    if (!owner || !listener) return;
    listeners_[owner].emplace_back(listener);
}

void ListenerRecorder::remove(const void* owner) {
    if (!owner) return;
    auto it = listeners_.find(owner);
    if (it == listeners_.end()) return;
    // Taken out first: removing a listener may run code that records or removes others.
    std::vector<engine::RefPtr<engine::EventListener>> owned = std::move(it->second);
    listeners_.erase(it);
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    engine::EventHub* hub = runtime ? runtime->getEventHub() : nullptr;
    // Without a hub the owner is still forgotten, and `owned` releases its references on return.
    if (!hub) return;
    for (const auto& listener : owned) hub->removeListener(listener.get());
}

std::size_t ListenerRecorder::countFor(const void* owner) const {
    auto it = listeners_.find(owner);
    return it == listeners_.end() ? 0 : it->second.size();
}
