/*
 * Looks up the running runtime's hub anew on every call, and drops a payload-free event when there
 * is none.
 */
#include "common/RunningEvents.h"

#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"

namespace events {

engine::EventHub* runningHub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

void raise(const engine::TypedEvent<>& event) {
    if (engine::EventHub* hub = runningHub()) engine::dispatch(*hub, event);
}

}  // namespace events
