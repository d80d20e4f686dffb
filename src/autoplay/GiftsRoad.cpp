#include "autoplay/GiftsRoad.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "ui/BattlegroundBox.h"
#include "ui/DailySignInPopWin.h"
#include "ui/IntegralExchangePopWin.h"
#include "ui/LuckyDrawPopWin.h"
#include "ui/NewbieGuide.h"
#include "ui/OnLineAwardPopWin.h"
#include "ui/OneKeyBoxPopWin.h"
#include "ui/PopLimitTimeGift.h"
#include "ui/PopQiaoYiGift.h"
#include "ui/PopStore.h"
#include "ui/PopTimePassGift.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "ui/popGift.h"

namespace autoplay {

namespace {

bool isRoadWindow(BaseUI* win) {
    return dynamic_cast<BattlegroundBox*>(win) || dynamic_cast<popGift*>(win) ||
           dynamic_cast<OneKeyBoxPopWin*>(win) || dynamic_cast<DailySignInPopWin*>(win) ||
           dynamic_cast<OnLineAwardPopWin*>(win) || dynamic_cast<LuckyDrawPopWin*>(win) ||
           dynamic_cast<IntegralExchangePopWin*>(win) || dynamic_cast<PopStore*>(win) ||
           dynamic_cast<PopQiaoYiGift*>(win) || dynamic_cast<PopLimitTimeGift*>(win) ||
           dynamic_cast<PopTimePassGift*>(win);
}

bool touchable(BaseUI* win, const char* name) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(win->getNodeByName(name));
    return widget && widget->isVisible() && widget->isTouchEnabled();
}

// The take button of the first item on the store page shown.
engine::Node* firstStoreItem(BaseUI* store) {
    for (const char* name : {"objView_1", "objView_2", "objView_3"}) {
        auto* list = dynamic_cast<engine::ui::ScrollView*>(store->getNodeByName(name));
        if (!list || !list->isVisible() || list->getChildren().empty()) continue;
        return BaseUI::seekNodeByName(list->getChildren().front(), "buy_btn");
    }
    return nullptr;
}

bool tutorialFinished() {
    const std::vector<NewbieGuide::Step>& steps = NewbieGuide::steps();
    return !steps.empty() && UserData::getInstance()->getNewbieGuideCnt() > steps.back().step;
}

// The button of a hub node: its child "btn" or "add_btn", or the node itself. The currency
// bar sits above the screen, on the runtime's notification node.
engine::Node* hubButton(const char* name) {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Node* node = nullptr;
    for (engine::Node* root :
         {static_cast<engine::Node*>(runtime->getRunningScene()), runtime->getNotificationNode()})
        if (!node && root) node = BaseUI::seekNodeByName(root, name);
    if (!node) return nullptr;
    for (const char* inner : {"btn", "add_btn"})
        if (engine::Node* button = BaseUI::seekNodeByName(node, inner)) return button;
    return node;
}

}  // namespace

int GiftsRoad::errand_ = 0;

bool GiftsRoad::runHubErrand(Pilot& pilot, float dt) {
    if (errand_ >= kErrands || !SceneLoader::_instance ||
        SceneLoader::_instance->getCurDef() != MAIN || !tutorialFinished()) {
        hubShown_ = 0;
        return false;
    }
    pilot.lift();
    // The hub is looked at first (and is built by then).
    hubShown_ += dt;
    if (hubShown_ < Pilot::kScreenDelay) return true;
    hubShown_ = Pilot::kScreenDelay - 1.0f;
    // Errands whose button this hub does not show (or that are done already) are passed over
    // at once, so they hold nothing up.
    while (errand_ < kErrands) {
        const char* target = hubTarget(errand_);
        engine::Node* button = target ? hubButton(target) : nullptr;
        if (button && button->isVisible()) break;
        if (target) engine::log("autoplay: %s not on the hub", target);
        ++errand_;
    }
    if (errand_ >= kErrands) return false;
    // Waits on the hub until the first online award is due.
    if (errand_ == ONLINE_AWARD && OnLineAwardPopWin::getAwardId() == 0) return true;
    pilot.tapCentre(hubButton(hubTarget(errand_)));
    ++errand_;
    hubShown_ = 0;
    return true;
}

const char* GiftsRoad::hubTarget(int errand) {
    switch (errand) {
        case SIGN_IN:
            return UserData::getInstance()->getIsSignIn() == 0 ? "Gift_Enter_23" : nullptr;
        case EXCHANGE:
            return "Gift_Enter_21";
        case GOLD_PACK:
            return "res_gold";
        case GEM_PACK:
            return "res_gem";
        case SPIN:
            return "Gift_Enter_20";
        case JOY_GIFT:
            return "qiaoYiGift_btn";
        case ONLINE_AWARD:
            return "Gift_Enter_22";
        default:
            return nullptr;
    }
}

bool GiftsRoad::act(Pilot& pilot, float dt) {
    BaseUI* win = nullptr;
    for (BaseUI* open : PublicPopWin::openWins)
        if (!open->isClosed()) win = open;
    if (!win) return runHubErrand(pilot, dt);
    hubShown_ = 0;
    if (!isRoadWindow(win)) {
        window_ = nullptr;
        shown_ = 0;
        return false;
    }
    pilot.lift();
    if (win != window_) {
        window_ = win;
        shown_ = 0;
    }
    shown_ += dt;
    if (shown_ < Pilot::kScreenDelay) return true;
    // A tap that missed is tried again a second later.
    shown_ = Pilot::kScreenDelay - 1.0f;
    answer(pilot, win);
    return true;
}

void GiftsRoad::answer(Pilot& pilot, BaseUI* win) {
    const bool inBattle = game::Session::getInstance() != nullptr;
    if (dynamic_cast<BattlegroundBox*>(win)) {
        pilot.tapNode(win, "close_btn");
    } else if (dynamic_cast<popGift*>(win)) {
        pilot.tapNode(win, inBattle ? "btn_buy" : "close_btn");
    } else if (dynamic_cast<DailySignInPopWin*>(win)) {
        pilot.tapNode(win, touchable(win, "btn_get") ? "btn_get" : "close_btn");
    } else if (dynamic_cast<OnLineAwardPopWin*>(win)) {
        pilot.tapNode(win, OnLineAwardPopWin::getAwardId() != 0 ? "btn_get" : "close_btn");
    } else if (auto* wheel = dynamic_cast<LuckyDrawPopWin*>(win)) {
        if (wheel != wheel_) {
            wheel_ = wheel;
            spun_ = false;
        }
        if (wheel->isSpinning()) return;
        if (spun_) {
            pilot.tapNode(win, "close_btn");
            return;
        }
        const bool free = UserData::getInstance()->getFreeLuckyDrawCnt() > 0;
        pilot.tapNode(win, free ? "free_btn" : "again_btn");
        // One try per visit: when nothing could be spun (the gem pack opened instead), the
        // wheel is left on the next turn.
        spun_ = true;
    } else if (auto* store = dynamic_cast<PopStore*>(win)) {
        if (!pilot.tapCentre(firstStoreItem(store))) pilot.tapNode(win, "close_btn");
    } else if (dynamic_cast<PopQiaoYiGift*>(win)) {
        pilot.tapNode(win, "get_btn");
    } else {
        pilot.tapNode(win, "close_btn");
    }
}

}  // namespace autoplay
