#include "autoplay/TutorialRoad.h"

#include "player/UserData.h"
#include "ui/NewbieGuide.h"

namespace autoplay {

bool TutorialRoad::act(Pilot& pilot, float dt) {
    // Through the instance, which is cleared when it goes: a screen's layer may have gone first.
    NewbieGuide* guide = NewbieGuide::_instance;
    if (!guide || !guide->getParent() || guide->getName() != "guide" ||
        !guide->getChildByName("guidetip")) {
        guide_ = nullptr;
        shown_ = 0;
        return false;
    }
    const int step = UserData::getInstance()->getNewbieGuideCnt();
    if (guide != guide_ || step != step_) {
        guide_ = guide;
        step_ = step;
        shown_ = 0;
    }
    pilot.lift();
    shown_ += dt;
    if (shown_ < Pilot::kScreenDelay) return true;
    // A tap that did not move the tutorial on is tried again after the same wait.
    shown_ = 0;
    pilot.tap(guide->convertToWorldSpace(guide->getTargetCentre()));
    return true;
}

}  // namespace autoplay
