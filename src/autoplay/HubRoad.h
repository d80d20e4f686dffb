#pragma once
// The pilot on the main hub. During the tutorial it presses "btn_enter" at steps 2010 (the
// starter hero comes free) and 2020 (on to the level map, where the hub's share of the road
// ends). With the tutorial finished it drags the hero carousel one place and back, and the road
// ends there. On any other step the hub has nothing for it and the road ends at the hub.

#include "autoplay/Pilot.h"

class MainView;

namespace autoplay {

class HubRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

    // Whether a hub shown now has something for the pilot to do (then the road goes on there).
    static bool hasWork();

  private:
    enum class Drag { None, Down, Moved, Back, BackMoved, Done };

    void turnCarousel(Pilot& pilot, MainView* hub);

    // The hub being looked at (compared only, never followed) and for how long.
    const MainView* seen_ = nullptr;
    float shown_ = 0;
    // The tutorial step last pressed for, so a press is not repeated before the step moves on.
    int pressedAt_ = 0;
    Drag drag_ = Drag::None;
};

}  // namespace autoplay
