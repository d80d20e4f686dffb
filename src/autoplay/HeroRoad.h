#pragma once
// The pilot on the hero screen in its preparation mode: with an experience book in hand it
// opens the level-up page and uses the first book held, then presses the fight button; in the
// pre-battle window it enters the level without buying anything.

#include "autoplay/Pilot.h"

class RoleViewScene;

namespace autoplay {

class HeroRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

    // Seconds between two taps on the same screen, for the page animations to finish.
    static constexpr float kStepDelay = 1.0f;

  private:
    // Compared only, never followed: the screen and window being looked at.
    const RoleViewScene* screen_ = nullptr;
    const BaseUI* window_ = nullptr;
    float waited_ = 0;
    bool bookUsed_ = false;
};

}  // namespace autoplay
