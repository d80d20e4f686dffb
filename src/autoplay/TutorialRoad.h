#pragma once
// The pilot's road through the tutorial: while the guide shows its hand, the pilot looks at
// the step as long as at a new screen, then taps the middle of the framed target instead of
// doing its own next step. At the battle steps that wait for a pick-up it drags the hero to
// the pick-up asked for; other steps without a hand are left to the screen's own play.

#include "autoplay/Pilot.h"

class NewbieGuide;

namespace autoplay {

class TutorialRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

  private:
    // Drags the hero towards a pick-up the step waits for; false when there is none to fetch.
    bool fetchPickUp(Pilot& pilot);
    void liftFinger(Pilot& pilot);

    // The guide and step being looked at (compared only, never followed).
    const NewbieGuide* guide_ = nullptr;
    int step_ = 0;
    float shown_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
};

}  // namespace autoplay
