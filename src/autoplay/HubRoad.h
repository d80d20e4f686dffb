#pragma once
// The pilot on the main hub. During the tutorial it presses "btn_enter" at steps 2010 (the
// starter hero comes free) and 2020 (on to the level map) when no guide hand shows the way.
// With the tutorial finished it first drags the hero carousel one place and back, once a run;
// the hub's later turns belong to the roads after it.

#include "autoplay/Pilot.h"

class MainView;

namespace autoplay {

class HubRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

  private:
    enum class Drag { None, Down, Moved, Back, BackMoved, Done };

    void turnCarousel(Pilot& pilot, MainView* hub);

    // The hub being looked at (compared only, never followed) and for how long.
    const MainView* seen_ = nullptr;
    float shown_ = 0;
    // The tutorial step last pressed for, so a press is not repeated before the step moves on.
    int pressedAt_ = 0;
    Drag drag_ = Drag::None;
    // Kept across hub screens: the carousel is turned once a run.
    bool carouselTurned_ = false;
};

}  // namespace autoplay
