#pragma once
// Which custom-event listeners each owner has registered, so that the owner can drop them
// all in its destructor.

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class EventListener;
}

class ListenerRecorder {
public:
    static ListenerRecorder* getInstance();

    // Keeps `listener` (retained until removed) under `owner`. A null owner records nothing.
    void record(const void* owner, engine::EventListener* listener);
    // Removes every listener of `owner` from the event hub, in the order recorded, and
    // forgets the owner.
    void remove(const void* owner);
    std::size_t countFor(const void* owner) const;

private:
    ListenerRecorder() = default;
    static ListenerRecorder* _instance;
    std::unordered_map<const void*, std::vector<engine::RefPtr<engine::EventListener>>> listeners_;
};
