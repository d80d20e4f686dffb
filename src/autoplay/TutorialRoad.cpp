#include "autoplay/TutorialRoad.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "game/EnergyBlock.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "ui/NewbieGuide.h"
#include "ui/PublicPopWin.h"

namespace autoplay {

namespace {

using Phase = engine::EventHub::TouchPhase;

const engine::Vec2 kFingerHome(400, 400);

// The pick-up a battle step waits for: a type-2 one at 1030, a type-3 or type-4 one at 2050.
bool wanted(int step, int type) {
    if (step == 1030) return type == 2;
    if (step == 2050) return type == 3 || type == 4;
    return false;
}

// Whether an open window covers the guide: one on the same layer, above it in drawing order
// (a higher z, or the same z and added later). The window is then the player's to answer.
bool coveredByWindow(const NewbieGuide* guide) {
    const engine::Node* layer = guide->getParent();
    const auto& children = layer->getChildren();
    const auto guideAt = std::find(children.begin(), children.end(), guide);
    for (BaseUI* win : PublicPopWin::openWins) {
        if (win->isClosed() || win->getParent() != layer) continue;
        if (win->getLocalZOrder() > guide->getLocalZOrder()) return true;
        if (win->getLocalZOrder() == guide->getLocalZOrder() &&
            std::find(children.begin(), children.end(), win) > guideAt)
            return true;
    }
    return false;
}

}  // namespace

void TutorialRoad::liftFinger(Pilot& pilot) {
    if (fingerDown_) pilot.touch(Phase::Ended, finger_);
    fingerDown_ = false;
}

bool TutorialRoad::fetchPickUp(Pilot& pilot) {
    game::Scene* battle = game::Scene::getInstance();
    const int step = UserData::getInstance()->getNewbieGuideCnt();
    if (!battle || !battle->hud || !battle->hero || battle->finishState >= 1 ||
        battle->pauseCount >= 1 || battle->hero->hp < 1 || (step != 1030 && step != 2050))
        return false;
    const engine::Vec2 at = battle->hero->getPosition();
    const game::EnergyBlock* target = nullptr;
    float best = 1e9f;
    for (const game::EnergyBlock* block : battle->energyBlocks) {
        if (!block || block->collected || !wanted(step, block->type) || !block->getParent())
            continue;
        const float d = (block->getPosition() - at).length();
        if (d < best) {
            best = d;
            target = block;
        }
    }
    if (!target) return false;
    pilot.lift();
    if (!fingerDown_) {
        finger_ = kFingerHome;
        pilot.touch(Phase::Began, finger_);
        fingerDown_ = true;
        return true;
    }
    engine::Vec2 delta = target->getPosition() - at;
    const float length = delta.length();
    if (length > Pilot::kDragStep) delta = delta * (Pilot::kDragStep / length);
    const engine::Size size = engine::Runtime::getInstance()->getVisibleSize();
    const engine::Vec2 next = finger_ + delta;
    // A finger about to leave the middle of the screen is lifted and put down again.
    if (next.x < 150 || next.x > size.width - 150 || next.y < 150 || next.y > size.height - 150) {
        liftFinger(pilot);
        return true;
    }
    finger_ = next;
    pilot.touch(Phase::Moved, finger_);
    return true;
}

bool TutorialRoad::act(Pilot& pilot, float dt) {
    // A story dialogue holds the battle and its pages are the pilot's own to turn.
    game::Scene* battle = game::Scene::getInstance();
    if (battle && battle->dialogLayer && !battle->dialogLayer->getChildren().empty()) {
        liftFinger(pilot);
        shown_ = 0;
        return false;
    }
    // Through the instance, which is cleared when it goes: a screen's layer may have gone first.
    NewbieGuide* guide = NewbieGuide::_instance;
    if (!guide || !guide->getParent() || guide->getName() != "guide" ||
        !guide->getChildByName("guidetip")) {
        guide_ = nullptr;
        shown_ = 0;
        if (fetchPickUp(pilot)) return true;
        liftFinger(pilot);
        return false;
    }
    liftFinger(pilot);
    if (coveredByWindow(guide)) {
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
