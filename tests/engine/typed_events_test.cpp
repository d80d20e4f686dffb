// Typed custom events: a descriptor fixes the payload type, listeners of the wrong type do not
// compile, and the payload reaches every listener as the sender built it. An event raised by
// name alone through the raw hub reaches typed listeners with a value-initialised payload.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/EventHub.h"
#include "engine/event/TypedEvent.h"

namespace {

using engine::TypedEvent;

struct Hit {
    int damage = 0;
    bool crit = false;
    const void* target = nullptr;
};
struct Heal {
    int amount = 0;
};

constexpr TypedEvent<Hit> kHit{"hit"};
constexpr TypedEvent<int> kGold{"gold"};
constexpr TypedEvent<int> kGem{"gem"};
constexpr TypedEvent<const Hit*> kLastHit{"last_hit"};
constexpr TypedEvent<> kOpened{"opened"};

// ---- what compiles ----------------------------------------------------------------------------

template <typename Event, typename Listener>
concept CanListen = requires(engine::EventHub& hub, const Event& event, Listener listener) {
    engine::listen(hub, event, listener);
};
template <typename Event, typename... Payload>
concept CanDispatch = requires(engine::EventHub& hub, const Event& event, Payload... payload) {
    engine::dispatch(hub, event, payload...);
};

using HitEvent = TypedEvent<Hit>;
using IntEvent = TypedEvent<int>;
using BareEvent = TypedEvent<>;

// A listener takes its event's payload as it is, or nothing.
static_assert(CanListen<HitEvent, std::function<void(const Hit&)>>);
static_assert(CanListen<HitEvent, void (*)(Hit)>);
static_assert(CanListen<HitEvent, std::function<void()>>);
static_assert(CanListen<IntEvent, void (*)(int)>);
static_assert(CanListen<BareEvent, std::function<void()>>);
// The wrong record, a raw address, a converted number or a writable reference do not.
static_assert(!CanListen<HitEvent, std::function<void(const Heal&)>>);
static_assert(!CanListen<HitEvent, void (*)(void*)>);
static_assert(!CanListen<HitEvent, void (*)(Hit&)>);
static_assert(!CanListen<IntEvent, void (*)(long)>);
static_assert(!CanListen<IntEvent, void (*)(bool)>);
static_assert(!CanListen<IntEvent, void (*)(void*)>);
static_assert(!CanListen<TypedEvent<const Hit*>, void (*)(const void*)>);
static_assert(!CanListen<BareEvent, void (*)(int)>);
static_assert(!CanListen<BareEvent, void (*)(void*)>);

// A sender passes the event's payload, and an event without one takes none.
static_assert(CanDispatch<HitEvent, Hit>);
static_assert(CanDispatch<IntEvent, int>);
static_assert(CanDispatch<BareEvent>);
static_assert(!CanDispatch<HitEvent, Heal>);
static_assert(!CanDispatch<HitEvent>);
static_assert(!CanDispatch<IntEvent, void*>);
static_assert(!CanDispatch<BareEvent, int>);
static_assert(!CanDispatch<BareEvent, void*>);

// ---- what happens -----------------------------------------------------------------------------

// Listeners are created autoreleased; the pool lets go of them once each test is over.
class TypedEventsTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::ReleasePool::instance().drain(); }
};

TEST_F(TypedEventsTest, EveryListenerReceivesThePayloadAsSentInRegistrationOrder) {
    engine::EventHub hub;
    std::vector<std::string> heard;
    const int target = 0;
    engine::listen(hub, kHit, [&](const Hit& hit) {
        heard.push_back("first " + std::to_string(hit.damage) + (hit.crit ? " crit" : "") +
                        (hit.target == &target ? " on target" : ""));
    });
    engine::listen(hub, kHit,
                   [&](Hit hit) { heard.push_back("second " + std::to_string(hit.damage)); });
    engine::listen(hub, kHit, [&] { heard.push_back("bare"); });

    engine::dispatch(hub, kHit, Hit{42, true, &target});
    engine::dispatch(hub, kHit, Hit{7, false, nullptr});

    EXPECT_EQ(heard, (std::vector<std::string>{"first 42 crit on target", "second 42", "bare",
                                               "first 7", "second 7", "bare"}));
}

TEST_F(TypedEventsTest, NumbersPointersAndBareEventsReachOnlyTheirOwnListeners) {
    engine::EventHub hub;
    std::vector<std::string> heard;
    const Hit record{5, false, nullptr};
    engine::listen(hub, kGold, [&](int n) { heard.push_back("gold " + std::to_string(n)); });
    engine::listen(hub, kGem, [&](int n) { heard.push_back("gem " + std::to_string(n)); });
    engine::listen(hub, kLastHit, [&](const Hit* hit) {
        heard.push_back(hit == &record ? "last hit is the record" : "last hit is another");
    });
    engine::listen(hub, kOpened, [&] { heard.push_back("opened"); });

    engine::dispatch(hub, kGold, -30);
    engine::dispatch(hub, kGem, 2);
    engine::dispatch(hub, kLastHit, &record);
    engine::dispatch(hub, kOpened);

    EXPECT_EQ(heard,
              (std::vector<std::string>{"gold -30", "gem 2", "last hit is the record", "opened"}));
}

TEST_F(TypedEventsTest, AnEventRaisedByNameAloneCarriesAValueInitialisedPayload) {
    engine::EventHub hub;
    std::vector<std::string> heard;
    engine::listen(hub, kHit, [&](const Hit& hit) {
        heard.push_back("hit " + std::to_string(hit.damage) + (hit.crit ? " crit" : "") +
                        (hit.target ? " on something" : " on nothing"));
    });
    engine::listen(hub, kGold, [&](int n) { heard.push_back("gold " + std::to_string(n)); });
    engine::listen(hub, kLastHit,
                   [&](const Hit* hit) { heard.push_back(hit ? "a last hit" : "no last hit"); });

    // The host's by-name request goes through the raw hub.
    for (const char* name : {"hit", "gold", "last_hit"}) hub.dispatchCustomEvent(name);

    EXPECT_EQ(heard, (std::vector<std::string>{"hit 0 on nothing", "gold 0", "no last hit"}));
}

TEST_F(TypedEventsTest, TheReturnedListenerIsTheHubsAndFallsSilentWhenRemoved) {
    engine::EventHub hub;
    int kept = 0;
    int dropped = 0;
    engine::listen(hub, kGold, [&](int n) { kept += n; });
    engine::CustomEventListener* listener =
        engine::listen(hub, kGold, [&](int n) { dropped += n; });
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->getEventName(), "gold");

    engine::dispatch(hub, kGold, 3);
    hub.removeListener(listener);
    engine::dispatch(hub, kGold, 4);

    EXPECT_EQ(kept, 7);
    EXPECT_EQ(dropped, 3);
}

}  // namespace
