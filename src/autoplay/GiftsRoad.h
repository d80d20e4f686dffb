#pragma once
// The pilot's road through the daily-activity, gift and store windows: in a battle it takes
// the treasure box's gold ("close_btn") and a gift window's pack ("btn_buy"); elsewhere it
// signs in, takes a claimable online award, spins the wheel once per visit (free when it can),
// takes the first pack of the store page shown, takes the joy gift and closes the others.
// Each window is looked at for Pilot::kScreenDelay before the first tap.
//
// On the hub with a finished tutorial (after the carousel's turn, which the hub's road asked
// before this one takes), it runs its errands once a run: sign in, open and close the points
// exchange, take the first gold pack through the gold "+", the first gem pack through the gem
// "+", spin the wheel through "Gift_Enter_20", take the joy gift, and then wait on the hub for
// the first online award and take it. While they are pending it holds the hub (the roads
// after it, the settings and quit, wait); once done it steps aside for good.

#include "autoplay/Pilot.h"

namespace autoplay {

class GiftsRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

    static bool hubErrandsDone() { return errand_ >= kErrands; }
    // Forgets the errands done (a new run).
    static void resetHubErrands() { errand_ = 0; }

  private:
    enum Errand { SIGN_IN, EXCHANGE, GOLD_PACK, GEM_PACK, SPIN, JOY_GIFT, ONLINE_AWARD, kErrands };

    // One errand step on the hub; false when the hub is not shown, the tutorial is not over or
    // the errands are done.
    bool runHubErrand(Pilot& pilot, float dt);
    // The hub node an errand presses; null when there is nothing to press (signed in already).
    static const char* hubTarget(int errand);
    // Acts on `win`, one of this road's windows, once it has been looked at long enough.
    void answer(Pilot& pilot, BaseUI* win);

    const BaseUI* window_ = nullptr;
    float shown_ = 0;
    // The wheel being visited (compared only) and whether it was spun in this visit.
    const BaseUI* wheel_ = nullptr;
    bool spun_ = false;
    // Seconds the hub has been shown with no window since the last errand.
    float hubShown_ = 0;

    // The errands done, kept across hub visits.
    static int errand_;
};

}  // namespace autoplay
