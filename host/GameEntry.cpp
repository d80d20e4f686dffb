#include "host/GameEntry.h"

#include "app/AppDelegate.h"
#include "bridge/HostEntry.h"
#include "hostapi/Connect.h"

namespace host {

std::unique_ptr<engine::Application> createGameApplication() {
    // The desktop program is its own host: the phone hosts switch the hub's lucky-draw wheel
    // on through this entry point, so the desktop one does it at start-up.
    HostEntry::setShowTurntable(1);
    hostapi::connectGame();
    return std::make_unique<AppDelegate>();
}

}  // namespace host
