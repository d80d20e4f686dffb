#include "autoplay/HubRoad.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "loading/Autoplay.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "views/LoopHeadView.h"
#include "views/MainView.h"

namespace autoplay {

namespace {

using Phase = engine::EventHub::TouchPhase;

// Tutorial steps at which the hub's enter button is the next thing to press.
constexpr int kUnlockStep = 2010;
constexpr int kToMapStep = 2020;
// The counter of a finished tutorial.
constexpr int kFinishedStep = 9999;
// How far the finger moves to turn the carousel one place.
constexpr float kDragLength = 40;
// Seconds between the turn there and the turn back.
constexpr float kTurnPause = 1.0f;

MainView* shownHub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    engine::Scene* scene = runtime ? runtime->getRunningScene() : nullptr;
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* hub = dynamic_cast<MainView*>(child)) return hub;
    return nullptr;
}

bool windowOpen() {
    for (BaseUI* win : PublicPopWin::openWins)
        if (!win->isClosed()) return true;
    return false;
}

}  // namespace

bool HubRoad::act(Pilot& pilot, float dt) {
    MainView* hub = shownHub();
    if (!hub || Autoplay::hasRoadEnded() || carouselTurned_) {
        seen_ = nullptr;
        return false;
    }
    if (hub != seen_) {
        seen_ = hub;
        shown_ = 0;
        pressedAt_ = 0;
        drag_ = Drag::None;
    }
    if (windowOpen()) return false;
    shown_ += dt;
    // A player's pace: the hub is looked at before the first touch (and between two presses).
    if (shown_ < Pilot::kScreenDelay) return true;

    const int step = UserData::getInstance()->getNewbieGuideCnt();
    if (step == kUnlockStep || step == kToMapStep) {
        if (pressedAt_ == step) return true;
        pressedAt_ = step;
        shown_ = 0;
        pilot.tapNode(hub, "btn_enter");
        return true;
    }
    if (step >= kFinishedStep) {
        turnCarousel(pilot, hub);
        return true;
    }
    // Other steps are the tutorial's: its hand shows what comes next.
    return false;
}

void HubRoad::turnCarousel(Pilot& pilot, MainView* hub) {
    LoopHeadView* carousel = hub->getCarousel();
    if (!carousel) {
        engine::log("autoplay: the hub has no carousel to turn");
        carouselTurned_ = true;
        return;
    }
    const LoopHeadView::Place& middle = LoopHeadView::kPlaces[LoopHeadView::kMiddlePlace];
    const engine::Vec2 start = carousel->convertToWorldSpace(
        engine::Vec2(static_cast<float>(middle.x), static_cast<float>(middle.y)));
    switch (drag_) {
        case Drag::None:
            if (!carousel->isCanMove()) return;
            pilot.touch(Phase::Began, start);
            drag_ = Drag::Down;
            return;
        case Drag::Down:
            pilot.touch(Phase::Moved, start + engine::Vec2(0, kDragLength));
            drag_ = Drag::Moved;
            return;
        case Drag::Moved:
            pilot.touch(Phase::Ended, start + engine::Vec2(0, kDragLength));
            drag_ = Drag::Back;
            shown_ = Pilot::kScreenDelay - kTurnPause;
            return;
        case Drag::Back:
            if (!carousel->isCanMove()) return;
            pilot.touch(Phase::Began, start);
            drag_ = Drag::BackMoved;
            return;
        case Drag::BackMoved:
            pilot.touch(Phase::Moved, start - engine::Vec2(0, kDragLength));
            pilot.touch(Phase::Ended, start - engine::Vec2(0, kDragLength));
            drag_ = Drag::Done;
            return;
        case Drag::Done:
            if (!carousel->isCanMove()) return;
            engine::log("autoplay: the carousel turned one place and back");
            carouselTurned_ = true;
            return;
    }
}

}  // namespace autoplay
