#pragma once
// The pilot on the level map: after a look at the page it presses the lit card of the next
// level; once two ordinary levels have been won its road ends on the map. While the tutorial
// asks for the map's Back button it leaves the map to the tutorial's road.

#include "autoplay/Pilot.h"

class MapSelect;

namespace autoplay {

class MapRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

    // Ordinary levels won before the road ends on the map.
    static constexpr int kLevelsToWin = 2;

  private:
    // The map being looked at (compared only) and for how long.
    const MapSelect* seen_ = nullptr;
    float looked_ = 0;
};

}  // namespace autoplay
