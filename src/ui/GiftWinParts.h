#pragma once
// Small pieces the daily-activity, gift and store windows share: putting a picture on a
// layout node whatever its kind, writing a label whatever its kind, and zero-padded numbers.

#include <functional>
#include <string>
#include <utility>

#include "common/RunningEvents.h"
#include "engine/event/TypedEvent.h"

namespace engine {
class EventHub;
class Node;
}  // namespace engine

namespace giftwin {

// Shows `path` on a sprite, image view or button node; other nodes and null are left alone.
void showPicture(engine::Node* node, const std::string& path);
// Sets the text of a text or bitmap-text node; other nodes and null are left alone.
void showText(engine::Node* node, const std::string& text);
// The text of a text or bitmap-text node, "" otherwise.
std::string textOf(const engine::Node* node);
// `n` with a leading "0" below 10.
std::string twoDigits(int n);
// A child of `parent` found depth-first by name, or null.
engine::Node* child(engine::Node* parent, const std::string& name);

// Runs `fn` on each custom event `event` until ListenerRecorder removes `owner`'s listeners
// (the windows do so in their destructors).
template <typename P>
void listen(const void* owner, const engine::TypedEvent<P>& event, std::function<void()> fn) {
    events::listen(owner, event, std::move(fn));
}
// Drops every listener `listen` registered for `owner`.
void forget(const void* owner);
// The running engine's event hub, or null while none runs.
engine::EventHub* liveHub();

// Runs `fn` once on the next frame of the running engine (at once when none runs).
void nextFrame(std::function<void()> fn);

}  // namespace giftwin
