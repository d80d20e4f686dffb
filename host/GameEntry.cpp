/*
 * Ties the host to the game by creating its AppDelegate.
 */
#include "host/GameEntry.h"

#include "app/AppDelegate.h"

namespace host {

std::unique_ptr<engine::Application> createGameApplication() { return std::make_unique<AppDelegate>(); }

}  // namespace host
