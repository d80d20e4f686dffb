#pragma once
// Custom events whose payload type is fixed by a descriptor, on top of EventHub's named events.
//
// A descriptor binds an event name to the one payload type that every sender passes and every
// listener receives, so sending or hearing the event with another type does not compile. The
// payload travels as the address of the sender's value and lives for the dispatch only.
//
// A listener takes the payload (as P or const P&) or nothing at all. An event raised by name
// alone through the raw API (the host can raise any event by name) reaches a typed listener
// with a value-initialised payload: 0, a null pointer, a record of zeros.
//
// The hub knows events by name only: two descriptors must not share a name with different
// payload types.

#include <concepts>
#include <type_traits>

#include "engine/event/EventHub.h"

namespace engine {

// Payload void: the event carries nothing.
template <typename Payload = void>
class TypedEvent {
  public:
    using PayloadType = Payload;
    constexpr explicit TypedEvent(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }

  private:
    const char* name_;
};

namespace typed_event_detail {

// The parameter type of a callable with one non-template call operator of one parameter.
template <typename Signature>
struct SoleParameter {
    static constexpr bool known = false;
};
template <typename R, typename A>
struct SoleParameter<R(A)> {
    static constexpr bool known = true;
    using type = A;
};
template <typename R, typename A>
struct SoleParameter<R(A) noexcept> : SoleParameter<R(A)> {};
template <typename C, typename R, typename A>
struct SoleParameter<R (C::*)(A)> : SoleParameter<R(A)> {};
template <typename C, typename R, typename A>
struct SoleParameter<R (C::*)(A) const> : SoleParameter<R(A)> {};
template <typename C, typename R, typename A>
struct SoleParameter<R (C::*)(A) noexcept> : SoleParameter<R(A)> {};
template <typename C, typename R, typename A>
struct SoleParameter<R (C::*)(A) const noexcept> : SoleParameter<R(A)> {};

template <typename F>
concept HasOneCallOperator = requires {
    &F::operator();
};

template <typename F>
struct CallParameter : SoleParameter<void> {};
template <HasOneCallOperator F>
struct CallParameter<F> : SoleParameter<decltype(&F::operator())> {};
template <typename R, typename A>
struct CallParameter<R (*)(A)> : SoleParameter<R(A)> {};
template <typename R, typename A>
struct CallParameter<R (*)(A) noexcept> : SoleParameter<R(A)> {};

// Refuses a listener that would reach the payload only through a conversion (a long for an
// int, a base for a record); a generic callable is taken at its word.
template <typename F, typename P>
constexpr bool takesPayloadAsIs() {
    using Parameter = CallParameter<std::decay_t<F>>;
    if constexpr (Parameter::known)
        return std::same_as<std::remove_cvref_t<typename Parameter::type>, P>;
    else
        return true;
}

template <typename P>
const P& valueInitialised() {
    static const P none{};
    return none;
}

}  // namespace typed_event_detail

// A payload an event can carry (void means none).
template <typename P>
concept CarriedPayload = !std::is_void_v<P>;

// A callable that takes the payload of an event carrying P.
template <typename F, typename P>
concept PayloadListenerOf = std::invocable<F&, const P&> &&
    typed_event_detail::takesPayloadAsIs<F, P>();

// A callable that can hear an event carrying P: it takes the payload or nothing.
template <typename F, typename P>
concept ListenerOf = PayloadListenerOf<F, P> || std::invocable<F&>;

template <CarriedPayload P>
void dispatch(EventHub& hub, const TypedEvent<P>& event, const std::type_identity_t<P>& payload) {
    hub.dispatchCustomEvent(event.name(), const_cast<P*>(&payload));
}

inline void dispatch(EventHub& hub, const TypedEvent<>& event) {
    hub.dispatchCustomEvent(event.name());
}

// The returned listener is the hub's, as with addCustomListener.
template <CarriedPayload P, ListenerOf<P> F>
CustomEventListener* listen(EventHub& hub, const TypedEvent<P>& event, F callback) {
    return hub.addCustomListener(
        event.name(), [callback = std::move(callback)](CustomEvent& raw) mutable {
            if constexpr (PayloadListenerOf<F, P>) {
                const P* payload = static_cast<const P*>(raw.getUserData());
                callback(payload ? *payload : typed_event_detail::valueInitialised<P>());
            } else {
                callback();
            }
        });
}

template <std::invocable F>
CustomEventListener* listen(EventHub& hub, const TypedEvent<>& event, F callback) {
    return hub.addCustomListener(
        event.name(), [callback = std::move(callback)](CustomEvent&) mutable { callback(); });
}

}  // namespace engine
