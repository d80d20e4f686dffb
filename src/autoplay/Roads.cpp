#include "autoplay/Roads.h"

#include "player/UserData.h"
#include "ui/NewbieGuide.h"

#include "autoplay/ArmoryRoad.h"
#include "autoplay/Campaign.h"
#include "autoplay/GiftsRoad.h"
#include "autoplay/HeroRoad.h"
#include "autoplay/HubRoad.h"
#include "autoplay/MapRoad.h"
#include "autoplay/SettingsRoad.h"
#include "autoplay/TutorialRoad.h"

namespace autoplay {

std::vector<std::unique_ptr<Road>> makeRoads() {
    std::vector<std::unique_ptr<Road>> roads;
    // The tutorial's hand comes before any screen's own next step. With the tutorial finished
    // the hub's turns follow one another in this order, the quit window last.
    roads.push_back(std::make_unique<TutorialRoad>());
    // A campaign takes over every screen from the tutorial's end.
    roads.push_back(std::make_unique<CampaignRoad>());
    roads.push_back(std::make_unique<HubRoad>());
    // A veteran visits the artifact and badge screens before the hub's later turns.
    roads.push_back(std::make_unique<ArmoryRoad>());
    roads.push_back(std::make_unique<GiftsRoad>());
    roads.push_back(std::make_unique<SettingsRoad>());
    roads.push_back(std::make_unique<HeroRoad>());
    roads.push_back(std::make_unique<MapRoad>());
    return roads;
}

bool tutorialFinished() {
    UserData* user = UserData::peekInstance();
    const std::vector<NewbieGuide::Step>& steps = NewbieGuide::steps();
    return user && !steps.empty() && user->getNewbieGuideCnt() > steps.back().step;
}

}  // namespace autoplay
