#pragma once
// Dispatch of the battle's custom events on the running runtime's hub.

namespace game {

// Nothing happens when no runtime exists (a model destroyed at teardown).
void dispatchGameEvent(const char* name, void* payload);

}  // namespace game
