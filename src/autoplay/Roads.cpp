#include "autoplay/Roads.h"

#include "autoplay/HeroRoad.h"
#include "autoplay/SettingsRoad.h"
#include "autoplay/TutorialRoad.h"

namespace autoplay {

std::vector<std::unique_ptr<Road>> makeRoads() {
    std::vector<std::unique_ptr<Road>> roads;
    // Each screen's road is added here, one line each.
    // The tutorial's hand comes before any screen's own next step.
    roads.push_back(std::make_unique<TutorialRoad>());
    roads.push_back(std::make_unique<SettingsRoad>());
    roads.push_back(std::make_unique<HeroRoad>());
    return roads;
}

}  // namespace autoplay
