#pragma once
// The pilot on the level map: after a look at the page it presses the lit card of the next
// level, once per visit. While the tutorial asks for the map's Back button it leaves the map
// to the tutorial's road.

#include "autoplay/Pilot.h"

class MapSelect;

namespace autoplay {

class MapRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

  private:
    // The map being looked at (compared only) and for how long.
    const MapSelect* seen_ = nullptr;
    float looked_ = 0;
    // Whether this visit's card has been pressed.
    bool pressed_ = false;
};

}  // namespace autoplay
