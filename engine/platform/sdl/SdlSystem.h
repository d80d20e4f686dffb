#pragma once
// SDL as a whole, as the desktop program starts and ends it.

namespace engine {

// Whether a window opened now would be seen by somebody (logged when video cannot start).
bool sdlCanShowWindow();
// Shuts every SDL subsystem down; the last thing the program does with SDL.
void sdlShutdown();

}  // namespace engine
