#include "autoplay/MapRoad.h"

#include "autoplay/Roads.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "views/MapSelect.h"

namespace autoplay {

namespace {

// The tutorial step that asks for the map's Back button.
constexpr int kTutorialBackStep = 4010;
// More card slots than any page has.
constexpr int kSlotsLooked = 16;

// The touch area of the card framed as the next level, or null.
engine::Node* litCard(const MapSelect* map) {
    for (int k = 1; k <= kSlotsLooked; ++k) {
        engine::Node* card = map->getCard(k);
        if (!card) continue;
        engine::Node* frame = BaseUI::seekNodeByName(card, "currentFrame");
        auto* touch =
            dynamic_cast<engine::ui::Widget*>(BaseUI::seekNodeByName(card, "touchLayout"));
        if (frame && frame->isVisible() && touch && touch->isTouchEnabled()) return touch;
    }
    return nullptr;
}

// The map when it is the screen shown.
const MapSelect* shownMap() {
    engine::Scene* screen = engine::Runtime::getInstance()->getRunningScene();
    if (!screen) return nullptr;
    for (engine::Node* child : screen->getChildren())
        if (auto* map = dynamic_cast<const MapSelect*>(child)) return map;
    return nullptr;
}

}  // namespace

bool MapRoad::act(Pilot& pilot, float dt) {
    const MapSelect* map = shownMap();
    if (!map || !PublicPopWin::openWins.empty()) {
        seen_ = nullptr;
        looked_ = 0;
        pressed_ = false;
        return false;
    }
    if (map != seen_) {
        seen_ = map;
        looked_ = 0;
        pressed_ = false;
    }
    // The tutorial's road leads while the guide asks for the way back to the hub.
    if (UserData::getInstance()->getNewbieGuideCnt() == kTutorialBackStep) return false;
    if (map->isLaunching() || pressed_) return false;
    looked_ += dt;
    if (looked_ < Pilot::kScreenDelay) return true;
    // With the tutorial done the pilot plays no more levels: back to the hub.
    if (tutorialFinished()) {
        pilot.tapCentre(BaseUI::seekNodeByName(const_cast<MapSelect*>(map), "back_btn"));
        looked_ = 0;
        return true;
    }
    if (pilot.tapCentre(litCard(map))) {
        pressed_ = true;
        return true;
    }
    // Nothing left to play on this page: the map is left to the other roads.
    engine::log("autoplay: no lit card on the map's area %d", MapSelect::areaId);
    pressed_ = true;
    return false;
}

}  // namespace autoplay
