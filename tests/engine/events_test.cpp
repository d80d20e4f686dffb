// The event hub: custom events with payloads, changes made during (nested) dispatches,
// touches in front-to-back order with claiming and swallowing, all-at-once listeners,
// listener lifetime bound to nodes, and keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event/EventHub.h"
#include "engine/scene/Node.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// The touch tests compare the whole of log_ at once, so a check covers who was called, in which
// phase and in which order. A callback that should have stayed silent shows up as an extra entry.
class EventsTest : public bwtest::RuntimeFixture {
protected:
    // Each call fetches the hub from the fixture's runtime, so handlers that capture only
    // references or `this` can still reach it while a dispatch is going on.
    EventHub& hub() { return *runtime().getEventHub(); }

    Node* addNode(Node* parent, int z, const std::string& name) {
        Node* node = Node::create();
        parent->addChild(node, z, name);
        return node;
    }

    // A one-by-one listener on `node` that notes each phase in `log_` as "<name> <phase>".
    TouchOneByOneListener* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = TouchOneByOneListener::create();
        l->setSwallowTouches(swallow);
        // The return value is the claim. With false the listener hears the began and none of the
        // later phases of that touch; with true it also gets moved and then ended or cancelled.
        l->onTouchBegan = [this, name, claim](Touch*) {
            log_.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*) { log_.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*) { log_.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*) { log_.push_back(name + " cancelled"); };
        hub().addListener(l, node);
        return l;
    }

    // One entry is written per call, however many touches the vector holds. These listeners have
    // no claim to return, and no cancelled handler is set here, so a cancel would leave no trace
    // in the log.
    TouchAllAtOnceListener* listenAll(Node* node, const std::string& name) {
        auto* l = TouchAllAtOnceListener::create();
        l->onTouchesBegan = [this, name](const std::vector<Touch*>&) { log_.push_back(name + " began"); };
        l->onTouchesMoved = [this, name](const std::vector<Touch*>&) { log_.push_back(name + " moved"); };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&) { log_.push_back(name + " ended"); };
        hub().addListener(l, node);
        return l;
    }

    // One complete touch of a single finger: down at (10, 10), one move to (20, 10), up at that
    // same point. A claiming one-by-one listener therefore logs exactly three entries if nothing
    // interferes.
    void touch() {
        frames().touchBegan(Vec2(10, 10));
        frames().touchMoved(Vec2(20, 10));
        frames().touchEnded(Vec2(20, 10));
    }

    // The helpers only append. Tests that send several rounds clear it themselves between them,
    // otherwise the earlier entries would be part of the next comparison.
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

// ---- custom events ----

TEST_F(EventsTest, CustomEventsCarryTheirPayloadToEveryListenerInRegistrationOrder) {
    // The payload is a bare pointer without a type, so sender and listener have to agree on its
    // meaning. HERO_HP passes the address of this int, which must stay alive until the dispatch
    // returns.
    int value = 42;
    Log log;
    hub().addCustomListener("HERO_HP", [&](CustomEvent& e) {
        log.push_back("a " + e.getEventName() + " " + std::to_string(*static_cast<int*>(e.getUserData())));
    });
    hub().addCustomListener("UDC_GOLD", [&](CustomEvent& e) {
        // Here the number itself travels in the pointer: -150 is widened to intptr_t, cast to
        // void* and cast back the same way. Such a payload must never be dereferenced.
        log.push_back("gold " + std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(e.getUserData()))));
    });
    hub().addCustomListener("HERO_HP", [&](CustomEvent& e) {
        log.push_back("b " + std::to_string(*static_cast<int*>(e.getUserData())));
    });
    hub().dispatchCustomEvent("HERO_HP", &value);
    hub().dispatchCustomEvent("UDC_GOLD", reinterpret_cast<void*>(static_cast<intptr_t>(-150)));
    hub().dispatchCustomEvent("nobody listens");
    // Registration order counts only within one event name: "b" was registered after the gold
    // listener but is logged before it, because HERO_HP was dispatched first. The event without
    // listeners adds nothing.
    EXPECT_EQ(log, (Log{"a HERO_HP 42", "b 42", "gold -150"}));
}

TEST_F(EventsTest, ListenersRemovedDuringADispatchAreSkippedAndAddedOnesWaitForTheNext) {
    Log log;
    // Both pointers are captured by reference and declared ahead of the lambdas, because they are
    // filled in only when the registrations return. By the time of the dispatch they hold their
    // listeners.
    CustomEventListener* third = nullptr;
    CustomEventListener* first = nullptr;
    first = hub().addCustomListener("E", [&](CustomEvent&) {
        log.push_back("first");
        // The handler goes on using its captures after removing itself, so the hub must keep the
        // function object alive until the call has returned.
        hub().removeListener(first);  // itself
        hub().removeListener(third);  // one later in this dispatch
        hub().addCustomListener("E", [&](CustomEvent&) { log.push_back("added"); });
    });
    hub().addCustomListener("E", [&](CustomEvent&) { log.push_back("second"); });
    third = hub().addCustomListener("E", [&](CustomEvent&) { log.push_back("third"); });
    hub().dispatchCustomEvent("E");
    EXPECT_EQ(log, (Log{"first", "second"}));
    log.clear();
    hub().dispatchCustomEvent("E");
    // The listener added in the first pass is heard now, once. The first one is gone and so cannot
    // add another, which keeps the log at two entries.
    EXPECT_EQ(log, (Log{"second", "added"}));
}

TEST_F(EventsTest, NestedDispatchWhoseHandlerRemovesTheOuterListeners) {
    // A window hears a grant, closes itself (a nested event) and its destructor removes all
    // of its listeners, including one the outer dispatch has not reached yet.
    Log log;
    // Holds the window's two listeners, but not the one for POPWIN_CLOSE. It is captured by
    // reference, so the second entry, pushed after the close handler was registered, is removed as
    // well.
    std::vector<CustomEventListener*> windowListeners;
    windowListeners.push_back(hub().addCustomListener("OFFER_GRANTED", [&](CustomEvent&) {
        log.push_back("window hears grant");
        hub().dispatchCustomEvent("POPWIN_CLOSE");
    }));
    hub().addCustomListener("POPWIN_CLOSE", [&](CustomEvent&) {
        log.push_back("close");
        // At this moment the first entry is still running further up the call stack and the second
        // is waiting in the outer dispatch. Both removals must leave the outer walk able to go on
        // to the hub's own listener.
        for (CustomEventListener* l : windowListeners) hub().removeListener(l);
    });
    windowListeners.push_back(hub().addCustomListener("OFFER_GRANTED", [&](CustomEvent&) {
        log.push_back("window's second listener");
    }));
    hub().addCustomListener("OFFER_GRANTED", [&](CustomEvent&) { log.push_back("hub refresh"); });
    hub().dispatchCustomEvent("OFFER_GRANTED");
    EXPECT_EQ(log, (Log{"window hears grant", "close", "hub refresh"}));
    log.clear();
    hub().dispatchCustomEvent("OFFER_GRANTED");
    // No "close" appears this time, since the handler that raised POPWIN_CLOSE was removed in the
    // first round.
    EXPECT_EQ(log, (Log{"hub refresh"}));
}

TEST_F(EventsTest, ManyListenersComeAndGoAndTheRestAreHeardInRegistrationOrder) {
    // Removals leave holes that are squeezed out later, in and out of dispatches: neither may
    // lose a listener, hear a removed one or change the order.
    std::vector<int> heard;
    std::vector<CustomEventListener*> listeners;
    const auto add = [&](int n) {
        listeners.push_back(hub().addCustomListener("shot", [&heard, n](CustomEvent&) { heard.push_back(n); }));
    };
    for (int n = 0; n < 100; ++n) add(n);
    std::vector<int> expected;
    for (int n = 0; n < 100; ++n) {
        // Removes the 30 multiples of 3 below 90 and all ten from 90 to 99, so 60 of the 100
        // remain. The five added next bring `expected` to 65 numbers, still in rising order.
        if (n % 3 == 0 || n >= 90) hub().removeListener(listeners[std::size_t(n)]);
        else expected.push_back(n);
    }
    for (int n = 100; n < 105; ++n) {
        add(n);
        expected.push_back(n);
    }
    hub().dispatchCustomEvent("shot");
    EXPECT_EQ(heard, expected);

    // A handler removing most of those behind it: they are skipped now, and the survivors
    // keep their order next time.
    heard.clear();
    // The remover is registered after 0 to 104 and before 200, so in the first pass the 65
    // expected listeners have already run when it removes them.
    hub().addCustomListener("shot", [&](CustomEvent&) {
        // With 200 added, the vector has 106 entries and the loop ends at index 103, sparing 104
        // and 200. It also passes listeners that were removed long ago, such as number 0, so the
        // hub has to accept a pointer it no longer holds.
        for (std::size_t i = 0; i + 2 < listeners.size(); ++i) hub().removeListener(listeners[i]);
    });
    add(200);
    hub().dispatchCustomEvent("shot");
    hub().dispatchCustomEvent("shot");
    // First pass: everything before the remover, then 200; second: what it left, 104 and 200.
    std::vector<int> want(expected);
    want.insert(want.end(), {200, 104, 200});
    // 65 numbers and 200 from the first pass, then 104 and 200 from the second: 68 in all.
    EXPECT_EQ(heard, want);

    // A listener is removed once, and only by the hub holding it.
    EventHub other;
    int foreignHeard = 0;
    CustomEventListener* foreign = other.addCustomListener("shot", [&](CustomEvent&) { ++foreignHeard; });
    // This hub does not hold the listener, so the call must change nothing; the other hub still
    // delivers to it below. The next line repeats a removal that was already done, with the same
    // lack of effect.
    hub().removeListener(foreign);
    hub().removeListener(listeners.front());
    other.dispatchCustomEvent("shot");
    EXPECT_EQ(foreignHeard, 1);
}

TEST_F(EventsTest, ACustomListenerRegisteredTwiceIsHeardOnce) {
    int heard = 0;
    CustomEventListener* l = hub().addCustomListener("E", [&](CustomEvent&) { ++heard; });
    // addCustomListener has registered it already, so adding the same pointer again must not
    // create a second entry. The single removal further down is then enough to silence it, and the
    // count stays at 1.
    hub().addGlobalListener(l);
    hub().dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
    hub().removeListener(l);
    hub().dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
}

TEST_F(EventsTest, DisabledListenerIsSkippedUntilEnabled) {
    int heard = 0;
    CustomEventListener* l = hub().addCustomListener("E", [&](CustomEvent&) { ++heard; });
    // Disabling keeps the registration and its place. The event sent meanwhile is lost, not held
    // back, so of the two dispatches only the second is counted.
    l->setEnabled(false);
    hub().dispatchCustomEvent("E");
    l->setEnabled(true);
    hub().dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
}

// ---- touches ----

TEST_F(EventsTest, TouchesGoFrontMostFirstFollowingTheDrawingOrder) {
    Node* back = addNode(scene(), 0, "back");
    Node* front = addNode(scene(), 5, "front");
    Node* sameZLater = addNode(scene(), 0, "sameZLater");
    Node* childOfBack = addNode(back, 1, "childOfBack");
    Node* behindBack = addNode(back, -1, "behindBack");
    Node* notification = Node::create();
    runtime().setNotificationNode(notification);
    // This node hangs outside the scene, so the test enters it by hand here and makes it exit
    // again at the end.
    notification->onEnter();
    // Registration runs back, front, sameZLater and so on, unlike the expected order, so the hub
    // must sort by drawing order and not by arrival of the listeners. The notification node was
    // never named, hence the label.
    for (Node* n : {back, front, sameZLater, childOfBack, behindBack, notification})
        listen(n, n == notification ? "notification" : n->getName(), false, false);
    listen(scene(), "scene", false, false);
    frames().touchBegan(Vec2(1, 1));
    // Exactly the reverse of drawing: the scene is drawn first, then behindBack, whose negative z
    // puts it before its parent, then back, childOfBack, sameZLater, front and finally the
    // notification node.
    EXPECT_EQ(log_, (Log{"notification began", "front began", "sameZLater began", "childOfBack began",
                         "back began", "behindBack began", "scene began"}));
    notification->onExit();
}

TEST_F(EventsTest, ClaimingAndSwallowingDecideWhoHearsATouch) {
    struct Case {
        const char* name;
        bool claim, swallow;
        Log expected;
    };
    // Swallowing works only together with a claim. In the second case front sets swallow but
    // returns false, so back and the all-at-once listener still get the touch and front hears
    // nothing after its began.
    const Case cases[] = {
        {"swallowing claimer takes the touch from everybody behind it", true, true,
         {"front began", "front moved", "front ended"}},
        {"swallowing listener that does not claim passes the touch on", false, true,
         {"front began", "back began", "all began", "back moved", "all moved", "back ended", "all ended"}},
        {"claimer that does not swallow shares the touch", true, false,
         {"front began", "back began", "all began", "front moved", "back moved", "all moved",
          "front ended", "back ended", "all ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* back = addNode(scene(), 0, "back");
        Node* front = addNode(scene(), 1, "front");
        listen(back, "back", true, false);
        listen(front, "front", c.claim, c.swallow);
        listenAll(scene(), "all");
        log_.clear();
        touch();
        EXPECT_EQ(log_, c.expected);
        back->removeFromParent();
        front->removeFromParent();
        // The scene outlives the loop, so its listener has to be taken off by hand; left in place,
        // the next case would log each "all" entry twice. The other two listeners go with their
        // nodes.
        hub().removeListenersForNode(scene());
    }
}

TEST_F(EventsTest, TouchCarriesLocationAndPreviousLocation) {
    Node* n = addNode(scene(), 0, "n");
    std::vector<Vec2> seen;
    auto* l = TouchOneByOneListener::create();
    l->onTouchBegan = [&](Touch* t) { seen.push_back(t->getLocation()); return true; };
    l->onTouchMoved = [&](Touch* t) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
    };
    l->onTouchEnded = [&](Touch* t) { seen.push_back(t->getStartLocation()); };
    hub().addListener(l, n);
    frames().drag(Vec2(100, 200), Vec2(130, 180), 2);
    // The drag of (30, -20) is split into two moves of (15, -10). The log holds the start, then
    // the previous location and delta of each move, (100, 200) and (115, 190) being the previous
    // ones, and last the start location, unchanged at the end.
    EXPECT_EQ(seen, (std::vector<Vec2>{{100, 200}, {100, 200}, {15, -10}, {115, 190}, {15, -10}, {100, 200}}));
}

TEST_F(EventsTest, ListenersFollowTheirNodesLifetimeButNotItsPause) {
    Node* paused = addNode(scene(), 0, "paused");
    Node* detached = Node::create();
    Node* cleaned = addNode(scene(), 0, "cleaned");
    Node* hidden = addNode(scene(), 0, "hidden");
    listen(paused, "paused", false, false);
    listen(detached, "detached", false, false);
    listen(cleaned, "cleaned", false, false);
    listen(hidden, "hidden", false, false);
    paused->pause();
    hidden->setVisible(false);
    // The extra reference keeps the node alive after its parent lets go of it, so that it can be
    // added again below. The release at the end of the test balances it.
    cleaned->retain();
    cleaned->removeFromParent();  // with clean-up: its listener goes
    frames().touchBegan(Vec2(0, 0));
    // Neither pausing nor hiding a node silences its listener. The detached node's listener is
    // registered but stays quiet because its node is not in the scene.
    EXPECT_EQ(log_, (Log{"hidden began", "paused began"}));

    log_.clear();
    scene()->addChild(detached);
    scene()->addChild(cleaned);
    frames().touchBegan(Vec2(0, 0));
    // The cleaned node was added last and would be first in line, but its listener did not survive
    // the clean-up. Nobody claimed the first touch, so the second began brings no cancelled
    // entries.
    EXPECT_EQ(log_, (Log{"detached began", "hidden began", "paused began"}));
    cleaned->release();
}

TEST_F(EventsTest, RemovalWithoutCleanupSilencesTheListenerUntilTheNodeIsBack) {
    Node* n = addNode(scene(), 0, "n");
    n->retain();
    listen(n, "n", false, false);
    // Without clean-up the registration survives: it is silent while the node is out and works
    // again after addChild, with no new addListener call.
    n->removeFromParentAndCleanup(false);
    frames().touchBegan(Vec2(0, 0));
    EXPECT_TRUE(log_.empty());
    scene()->addChild(n);
    frames().touchBegan(Vec2(0, 0));
    EXPECT_EQ(log_, (Log{"n began"}));
    n->release();
}

TEST_F(EventsTest, ListenerRemovedDuringATouchDispatchIsSkipped) {
    Node* back = addNode(scene(), 0, "back");
    Node* front = addNode(scene(), 1, "front");
    TouchOneByOneListener* backListener = listen(back, "back", true, false);
    auto* remover = TouchOneByOneListener::create();
    remover->onTouchBegan = [&](Touch*) {
        log_.push_back("front removes back");
        // The touch has not reached back yet, so its listener never gets a began and, having no
        // claim, no later phase. The remover returns false, which leaves a single entry for the
        // whole touch.
        hub().removeListener(backListener);
        return false;
    };
    hub().addListener(remover, front);
    touch();
    EXPECT_EQ(log_, (Log{"front removes back"}));
}

TEST_F(EventsTest, HandlerThatRemovesItsOwnNodeEndsItsTouch) {
    struct Case {
        const char* name;
        bool removeInBegan;
        Log expected;
    };
    // In the first case the handler still returns true after removing its node, but that claim
    // must come to nothing, as its listener is gone. No cancelled handler is set on this listener,
    // so the log cannot tell whether a cancel was sent.
    const Case cases[] = {
        {"removed in began", true, {"self began", "back began", "back moved", "back ended"}},
        {"removed in moved", false, {"self began", "back began", "self moved", "back moved", "back ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Node* back = addNode(scene(), 0, "back");
        Node* self = addNode(scene(), 1, "self");
        listen(back, "back", true, false);
        auto* l = TouchOneByOneListener::create();
        const bool inBegan = c.removeInBegan;
        l->onTouchBegan = [this, self, inBegan](Touch*) {
            log_.push_back("self began");
            if (inBegan) self->removeFromParent();
            return true;
        };
        l->onTouchMoved = [this, self](Touch*) {
            log_.push_back("self moved");
            self->removeFromParent();
        };
        l->onTouchEnded = [this](Touch*) { log_.push_back("self ended"); };
        hub().addListener(l, self);
        touch();
        EXPECT_EQ(log_, c.expected);
        back->removeFromParent();
    }
}

TEST_F(EventsTest, CustomEventRaisedInATouchHandlerRemovesTheListenerBehind) {
    Node* n = addNode(scene(), 0, "n");
    listen(n, "n", true, true);
    // The nested event takes away the listener that the outer touch dispatch would visit next. As
    // outer returns false, the touch does travel on towards n, and only the removal keeps "n
    // began" out of the log.
    hub().addCustomListener("INNER", [&](CustomEvent&) { hub().removeListenersForNode(n); });
    auto* outer = TouchOneByOneListener::create();
    outer->onTouchBegan = [&](Touch*) {
        log_.push_back("outer began");
        hub().dispatchCustomEvent("INNER");
        return false;
    };
    Node* front = addNode(scene(), 1, "front");
    hub().addListener(outer, front);
    touch();
    EXPECT_EQ(log_, (Log{"outer began"}));
}

TEST_F(EventsTest, SecondBeganForAFingerStillDownCancelsTheFirst) {
    Node* n = addNode(scene(), 0, "n");
    // It claims the touch, which it must do to hear the cancel: the second began for finger 3
    // first ends the old touch with a cancelled, then starts a new one.
    listen(n, "n", true, false);
    frames().touchBegan(Vec2(0, 0), 3);
    frames().touchBegan(Vec2(5, 5), 3);
    frames().touchEnded(Vec2(5, 5), 3);
    frames().touchEnded(Vec2(5, 5), 3);  // unknown by now: ignored
    EXPECT_EQ(log_, (Log{"n began", "n cancelled", "n began", "n ended"}));
}

// ---- keys ----

TEST_F(EventsTest, EveryKeyboardListenerHearsEveryKey) {
    Node* window = addNode(scene(), 99, "window");
    Log log;
    auto add = [&](Node* node, const std::string& name) {
        auto* k = KeyboardListener::create();
        k->onKeyReleased = [&log, name](KeyCode code) {
            log.push_back(name + " " + std::to_string(static_cast<int>(code)));
        };
        k->onKeyPressed = [&log, name](KeyCode) { log.push_back(name + " down"); };
        hub().addListener(k, node);
    };
    add(scene(), "scene");
    add(window, "window");
    window->pause();
    frames().key(KeyCode::Back);
    frames().keyReleased(KeyCode::Digit1);
    // Keys go front to back like touches, but nobody can keep them from the rest, and a paused
    // node hears them too. key() sends a press and then a release, each to both listeners;
    // keyReleased() sends the release alone.
    EXPECT_EQ(log, (Log{"window down", "scene down", "window 6", "scene 6", "window 77", "scene 77"}));
}

TEST_F(EventsTest, KeyCodesKeepTheNumbersTheGameCompares) {
    // Pins the numbers behind four enumerators. Code that casts a KeyCode to int, as the log in
    // the test above does, depends on them staying put.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::Menu), 18);
    EXPECT_EQ(static_cast<int>(KeyCode::Digit1), 77);
    EXPECT_EQ(static_cast<int>(KeyCode::Digit2), 78);
}

}  // namespace
