/*
 * Gives a host program plain calls to start, stop and question the game. Road and campaign state
 * pass through the runtime's string settings, so without a runtime the questions answer false and
 * the setter does nothing.
 */
#include "hostapi/Game.h"

#include "app/AppDelegate.h"
#include "engine/app/Runtime.h"
#include "hostapi/Connect.h"
#include "loading/Autoplay.h"
#include "player/UserData.h"

namespace hostapi {

std::unique_ptr<engine::Application> createApplication() {
    connectGame();
    return std::make_unique<AppDelegate>();
}

void openProfile() {
    // The first call creates and loads the profile; the returned pointer is not needed.
    UserData::getInstance();
}

void closeProfile() {
    // Destroying the instance is what writes the save.
    UserData::destroyInstance();
}

bool roadEnded() {
    return Autoplay::hasRoadEnded();
}

void setCampaign(bool on) {
    if (engine::Runtime* runtime = engine::Runtime::peekInstance())
        runtime->setSetting(Autoplay::kCampaignSetting, on ? "1" : "0");
}

bool campaignDone() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime && runtime->getSetting(Autoplay::kCampaignDoneSetting) == "1";
}

}  // namespace hostapi
