#include "autoplay/Roads.h"

#include "autoplay/HeroRoad.h"
#include "autoplay/HubRoad.h"

namespace autoplay {

std::vector<std::unique_ptr<Road>> makeRoads() {
    std::vector<std::unique_ptr<Road>> roads;
    // Each screen's road is added here, one line each.
    roads.push_back(std::make_unique<HeroRoad>());
    roads.push_back(std::make_unique<HubRoad>());
    return roads;
}

}  // namespace autoplay
