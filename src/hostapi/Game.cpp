#include "hostapi/Game.h"

#include "app/AppDelegate.h"
#include "hostapi/Connect.h"
#include "loading/Autoplay.h"
#include "player/UserData.h"

namespace hostapi {

std::unique_ptr<engine::Application> createApplication() {
    connectGame();
    return std::make_unique<AppDelegate>();
}

void openProfile() {
    UserData::getInstance();
}

void closeProfile() {
    UserData::destroyInstance();
}

bool roadEnded() {
    return Autoplay::hasRoadEnded();
}

}  // namespace hostapi
