#pragma once
// The pilot's road through the daily-activity, gift and store windows: in a battle it takes
// the treasure box's gold ("close_btn") and a gift window's pack ("btn_buy"); elsewhere it
// signs in, takes a claimable online award, spins the wheel once per visit (free when it can),
// takes the first pack of the store page shown, takes the joy gift and closes the others.
// Each window is looked at for Pilot::kScreenDelay before the first tap.

#include "autoplay/Pilot.h"

namespace autoplay {

class GiftsRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

  private:
    // Acts on `win`, one of this road's windows, once it has been looked at long enough.
    void answer(Pilot& pilot, BaseUI* win);

    const BaseUI* window_ = nullptr;
    float shown_ = 0;
    // The wheel being visited (compared only) and whether it was spun in this visit.
    const BaseUI* wheel_ = nullptr;
    bool spun_ = false;
};

}  // namespace autoplay
