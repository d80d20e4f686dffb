#pragma once
// The roads of the pilot, one per screen (see Road in Pilot.h), and the order they are asked in.

#include <memory>
#include <vector>

#include "autoplay/Pilot.h"

namespace autoplay {

// Every screen's road, in the order the pilot asks them.
std::vector<std::unique_ptr<Road>> makeRoads();

// Whether the profile's tutorial counter is past the guide's last step: the menu screens then
// lead back towards the hub, whose later turns end the road.
bool tutorialFinished();

}  // namespace autoplay
