#include "engine/platform/sdl/SdlSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

// SDL falls back to its offscreen driver when there is no display; a window there is not
// seen by anybody, so only a driver asked for by name (SDL_VIDEODRIVER, as tests do) counts.
bool sdlCanShowWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("blazewing: no video: %s", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    bool shown = (requested && *requested) ||
                 (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

void sdlShutdown() { SDL_Quit(); }

}  // namespace engine
