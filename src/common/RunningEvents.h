#pragma once
// Raising and hearing the game's custom events on the running runtime's hub. Without a
// runtime (a model or the profile destroyed at teardown) nothing is raised and nothing listens.

#include <type_traits>
#include <utility>

#include "common/ListenerRecorder.h"
#include "engine/event/TypedEvent.h"

namespace events {

engine::EventHub* runningHub();

// The payload goes as a copy, so that a listener changing the sender does not change what the
// listeners after it hear.
template <engine::CarriedPayload P>
void raise(const engine::TypedEvent<P>& event, std::type_identity_t<P> payload) {
    if (engine::EventHub* hub = runningHub()) engine::dispatch(*hub, event, payload);
}
void raise(const engine::TypedEvent<>& event);

// `fn` hears `event` until ListenerRecorder removes `owner`'s listeners (owners do so when they
// go); see engine::listen for what `fn` may take.
template <typename Event, typename F>
requires requires(engine::EventHub& hub, const Event& event, F fn) {
    engine::listen(hub, event, std::move(fn));
}
void listen(const void* owner, const Event& event, F fn) {
    if (engine::EventHub* hub = runningHub())
        ListenerRecorder::getInstance()->record(owner, engine::listen(*hub, event, std::move(fn)));
}

}  // namespace events
