#pragma once
// The pilot's road through the tutorial: while the guide shows its hand, the pilot looks at
// the step as long as at a new screen, then taps the middle of the framed target instead of
// doing its own next step. Steps without a hand are left to the screen's own play.

#include "autoplay/Pilot.h"

class NewbieGuide;

namespace autoplay {

class TutorialRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

  private:
    // The guide and step being looked at (compared only, never followed).
    const NewbieGuide* guide_ = nullptr;
    int step_ = 0;
    float shown_ = 0;
};

}  // namespace autoplay
