#include "host/GameEntry.h"

// The game's delegate lives in the game library (src/app). Until it is in the tree the
// program has no game to start.
#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define BW_HAVE_GAME 1
#endif

namespace host {

std::unique_ptr<engine::Application> createGameApplication() {
#ifdef BW_HAVE_GAME
    return std::make_unique<AppDelegate>();
#else
    return nullptr;
#endif
}

}  // namespace host
