/*
 * Passes an event and its payload to the hub, looking the runtime up without requiring one to
 * exist.
 */
#include "game/GameEvents.h"

#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"

namespace game {

void dispatchGameEvent(const char* name, void* payload) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (runtime && runtime->getEventHub())
        runtime->getEventHub()->dispatchCustomEvent(name, payload);
}

}  // namespace game
