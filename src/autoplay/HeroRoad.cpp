#include "autoplay/HeroRoad.h"

#include <string>

#include "autoplay/Roads.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "loading/Autoplay.h"
#include "player/UserData.h"
#include "ui/PopBuyFightTools.h"
#include "ui/PublicPopWin.h"
#include "views/RoleViewScene.h"

namespace autoplay {

namespace {

// Award type of experience book k is 11 + k.
constexpr int kBookTypeBase = 11;

// The first book the player holds, in table order, as its place on the level-up page (1-3);
// 0 when none is held.
int firstHeldBook() {
    UserData* user = UserData::getInstance();
    int place = 0;
    for (Sys::ExpBook* book : Sys::getInstance()->getExpBookList()) {
        ++place;
        if (user->getExpBookByType(kBookTypeBase + book->id) > 0) return place;
    }
    return 0;
}

// The hero screen on the running scene, or null.
RoleViewScene* shownHeroScreen() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    engine::Scene* scene = runtime ? runtime->getRunningScene() : nullptr;
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* view = dynamic_cast<RoleViewScene*>(child)) return view;
    return nullptr;
}

BaseUI* newestWindow() {
    BaseUI* win = nullptr;
    for (BaseUI* open : PublicPopWin::openWins)
        if (!open->isClosed()) win = open;
    return win;
}

}  // namespace

bool HeroRoad::act(Pilot& pilot, float dt) {
    RoleViewScene* view = shownHeroScreen();
    if (!view || !view->isPreparation() || !view->isRunning()) {
        screen_ = nullptr;
        window_ = nullptr;
        return false;
    }
    if (view != screen_) {
        screen_ = view;
        waited_ = 0;
        bookUsed_ = false;
    }
    BaseUI* win = newestWindow();
    if (win != window_) {
        window_ = win;
        waited_ = 0;
    }
    waited_ += dt;
    if (auto* prep = dynamic_cast<PopBuyFightTools*>(win)) {
        if (waited_ < Pilot::kScreenDelay) return true;
        waited_ = 0;
        engine::log("autoplay: entering level %d", prep->getLevelId());
        pilot.tapNode(prep, "btn_enter");
        return true;
    }
    // Any other window is not this road's to answer.
    if (win) return false;
    if (waited_ < Pilot::kScreenDelay) return true;
    // With the tutorial done the pilot plays no more levels (but in a campaign): back to the map.
    if (tutorialFinished() && !Autoplay::isCampaign()) {
        pilot.tapNode(view, "back_btn");
        waited_ = 0;
        return true;
    }
    const int book = bookUsed_ ? 0 : firstHeldBook();
    if (book > 0) {
        if (view->getPage() != RoleViewScene::LEVEL_UP_PAGE) {
            if (waited_ < Pilot::kScreenDelay + kStepDelay) return true;
            // A hero without its level-up button goes straight to the fight.
            if (!pilot.tapNode(view, "levelUp_btn")) bookUsed_ = true;
            waited_ = Pilot::kScreenDelay;
            return true;
        }
        if (!view->isPageShown() || waited_ < Pilot::kScreenDelay + kStepDelay) return true;
        engine::Node* item = BaseUI::seekNodeByName(view->getPageNode(RoleViewScene::LEVEL_UP_PAGE),
                                                    "itemInfo" + std::to_string(book));
        pilot.tapCentre(BaseUI::seekNodeByName(item, "btn_use"));
        engine::log("autoplay: experience book %d used", book);
        // A campaign's player uses every book it holds.
        bookUsed_ = !Autoplay::isCampaign();
        waited_ = Pilot::kScreenDelay;
        return true;
    }
    if (waited_ < Pilot::kScreenDelay + kStepDelay) return true;
    pilot.tapNode(view, "fight_btn");
    waited_ = Pilot::kScreenDelay;
    return true;
}

}  // namespace autoplay
