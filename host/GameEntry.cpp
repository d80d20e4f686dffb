#include "host/GameEntry.h"

#include "hostapi/Game.h"
#include "hostapi/HostCalls.h"

namespace host {

std::unique_ptr<engine::Application> createGameApplication() {
    // The desktop program is its own host: the phone hosts switch the hub's lucky-draw wheel
    // on through this entry point, so the desktop one does it at start-up.
    HostEntry::setShowTurntable(1);
    return hostapi::createApplication();
}

}  // namespace host
