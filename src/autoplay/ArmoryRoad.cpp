/*
 * Plays the artifact and badge screens for the unattended player, one tap at a time. Each act call
 * looks at the running scene and gives the turn to one handler: an open window comes before the
 * screen under it, and the hub counts only with no window open. A handler asks ready whether it
 * may tap yet, presses a button, mostly through tapFramed, and calls tapped to restart the gap.
 * Returning true keeps the turn even while waiting; false gives it up. The done flags outlive the
 * screens, so a finished visit is not started again.
 */
#include "autoplay/ArmoryRoad.h"

#include <algorithm>
#include <string>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "player/UserData.h"
#include "ui/BaseUI.h"
#include "ui/NewbieGuide.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/RunesScene.h"
#include "views/WeaponScene.h"

namespace autoplay {

namespace {

constexpr int kUnlockStep = 4030;
constexpr int kBuyStep = 4040;
constexpr int kLeaveStep = 4050;
constexpr int kTutorialDone = 9999;
constexpr int kLevelsForArtifacts = 6;

BaseUI* newestWindow() {
    BaseUI* win = nullptr;
    for (BaseUI* open : PublicPopWin::openWins)
        if (!open->isClosed()) win = open;
    return win;
}

// A node's rectangle in screen space.
engine::Rect worldRect(const engine::Node* node, const engine::Rect& local) {
    // Two opposite corners are converted. A negative scale can swap them on screen, so min and max
    // put them in order: x 300 and 100 give origin 100 and width 200.
    const engine::Vec2 a = node->convertToWorldSpace(local.origin);
    const engine::Vec2 b =
        node->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY()));
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return engine::Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

}  // namespace

bool ArmoryRoad::tapFramed(Pilot& pilot, BaseUI* screen, engine::Node* target) {
    if (!target || !target->isVisible()) return false;
    const engine::Size size = target->getContentSize();
    const engine::Rect button = worldRect(target, engine::Rect(0, 0, size.width, size.height));
    engine::Vec2 spot(button.getMidX(), button.getMidY());
    // While the tutorial frames a target, only touches inside its frame get through: a player
    // taps the part of the button inside the frame.
    auto* guide = dynamic_cast<NewbieGuide*>(screen->getChildByName("guide"));
    if (guide && guide->isBlockOutside() && guide->getHoleRect().size.width > 0) {
        const engine::Rect hole = worldRect(guide, guide->getHoleRect());
        const float x0 = std::max(hole.getMinX(), button.getMinX());
        const float x1 = std::min(hole.getMaxX(), button.getMaxX());
        const float y0 = std::max(hole.getMinY(), button.getMinY());
        const float y1 = std::min(hole.getMaxY(), button.getMaxY());
        // The middle of the overlap passes the frame and still hits the button: a button from x
        // 100 to 300 under a hole from 250 to 400 is tapped at 275, not at 200. With no overlap
        // the button's own middle is kept.
        if (x0 < x1 && y0 < y1) spot = engine::Vec2((x0 + x1) / 2, (y0 + y1) / 2);
    }
    pilot.tap(spot);
    return true;
}

bool ArmoryRoad::isVeteran() {
    UserData* user = UserData::getInstance();
    const UserData::HeroData* hero = user->getCurHero();
    // The selected hero need not be one the player owns, so it is looked up again by id. The level
    // count is strict: six entries in mapStar are too few, seven are enough.
    return user->getNewbieGuideCnt() >= kTutorialDone && hero && hero->id != 0 &&
           user->getHeroById(hero->id) &&
           static_cast<int>(user->getMapDataByDifficulty(0).mapStar.size()) > kLevelsForArtifacts;
}

bool ArmoryRoad::ready(const void* shown, float dt) {
    if (shown != shown_) {
        shown_ = shown;
        shownFor_ = 0;
        // A newly shown screen starts with the tap gap already over, so only kScreenDelay holds
        // back its first tap. Later taps on it wait kTapGap.
        sinceTap_ = kTapGap;
    }
    shownFor_ += dt;
    sinceTap_ += dt;
    return shownFor_ >= Pilot::kScreenDelay && sinceTap_ >= kTapGap;
}

bool ArmoryRoad::act(Pilot& pilot, float dt) {
    // The screen is looked for on the running scene: the pop-up layer pointer may outlive it.
    engine::Scene* running = engine::Runtime::getInstance()->getRunningScene();
    WeaponScene* weapon = nullptr;
    RunesScene* runes = nullptr;
    BaseUI* hub = nullptr;
    if (running) {
        for (engine::Node* child : running->getChildren()) {
            if (!weapon) weapon = dynamic_cast<WeaponScene*>(child);
            if (!runes) runes = dynamic_cast<RunesScene*>(child);
            if (!hub) hub = dynamic_cast<BaseUI*>(child);
        }
    }
    // Both screens are BaseUI too and so fill hub as well; they have to be tested before the hub.
    if (weapon || runes) {
        if (BaseUI* win = newestWindow()) return onWindow(pilot, win, dt);
        return weapon ? onWeapon(pilot, weapon, dt) : onRunes(pilot, runes, dt);
    }
    if (hub && SceneLoader::_instance && SceneLoader::_instance->getCurDef() == MAIN &&
        !newestWindow())
        return onHub(pilot, hub, dt);
    // Forgetting the pointer makes the next look count from zero, even if a new screen is created
    // at the same address.
    shown_ = nullptr;
    return false;
}

bool ArmoryRoad::onHub(Pilot& pilot, BaseUI* hub, float dt) {
    if ((weaponDone_ && runesDone_) || !isVeteran()) return false;
    const char* button = weaponDone_ ? "btn_heXin" : "btn_weapon";
    engine::Node* node = BaseUI::seekNodeByName(hub, button);
    if (!node || !node->isVisible()) return false;
    if (!ready(hub, dt)) return true;
    engine::log("autoplay: hub %s", button);
    tapFramed(pilot, hub, node);
    tapped();
    return true;
}

bool ArmoryRoad::onWindow(Pilot& pilot, BaseUI* win, float dt) {
    if (!ready(win, dt)) return true;
    const int step = UserData::getInstance()->getNewbieGuideCnt();
    // Only PopOpenWeapon is bought from, at the tutorial's buying step or by a veteran; other
    // windows are closed. If the button cannot be tapped, clickEscape is the way out.
    const bool buy = win->getName() == "PopOpenWeapon" && (step == kBuyStep || isVeteran());
    engine::Node* screen = win->getParent();
    auto* owner = dynamic_cast<BaseUI*>(screen);
    engine::Node* button = win->getNodeByName(buy ? "buy_btn" : "close_btn");
    if (!owner || !tapFramed(pilot, owner, button)) win->clickEscape();
    tapped();
    return true;
}

bool ArmoryRoad::onWeapon(Pilot& pilot, WeaponScene* screen, float dt) {
    if (weaponDone_ || !isVeteran()) {
        // Nothing to do here: leave for the hub.
        if (!ready(screen, dt)) return true;
        tapFramed(pilot, screen, screen->getNodeByName("back_btn"));
        tapped();
        return true;
    }
    if (!ready(screen, dt)) return true;
    UserData* user = UserData::getInstance();
    // target_ is 0 until the first look, then the first artifact not owned, or -1. It stays fixed
    // for the visit, because a new search after the purchase would find the next artifact to buy.
    if (shown_ == screen && target_ == 0) {
        for (Sys::Artifact* artifact : Sys::getInstance()->getArtifactList()) {
            if (!user->isOwnArtifact(artifact->id)) {
                target_ = artifact->id;
                break;
            }
        }
        if (target_ == 0) target_ = -1;  // everything owned: only looked at
    }
    const char* button = "back_btn";
    // Declared out here because button may point into it until the tap.
    std::string pick;
    if (target_ > 0) {
        // One button is chosen per act from the present state, so the visit runs through select,
        // buy, upgrade, equip and back over several calls. The upgrade is marked before its tap
        // and so is tried once.
        if (screen->getArtifactId() != target_) {
            for (int i = 1; i <= 5; ++i) {
                pick = "weaponBtn_" + std::to_string(i);
                engine::Node* node = screen->getNodeByName(pick.c_str());
                if (node && node->getTag() == target_) break;
            }
            button = pick.c_str();
        } else if (!user->isOwnArtifact(target_)) {
            button = "buy_btn";
        } else if (!upgraded_) {
            button = "upgrade_btn";
            upgraded_ = true;
        } else if (user->getEnabledArtifactHeroId(target_) != screen->getHeroId()) {
            button = "equip_btn";
        }
    }
    // From here on the branch at the top handles this screen, so a tap on back that had no effect
    // is repeated.
    if (std::string(button) == "back_btn") weaponDone_ = true;
    engine::log("autoplay: artifact screen %s", button);
    if (!tapFramed(pilot, screen, screen->getNodeByName(button)) && !weaponDone_) {
        // The button is not there to press (a short table, a full level): go back instead.
        weaponDone_ = true;
        tapFramed(pilot, screen, screen->getNodeByName("back_btn"));
    }
    tapped();
    return true;
}

bool ArmoryRoad::onRunes(Pilot& pilot, RunesScene* screen, float dt) {
    if (!ready(screen, dt)) return true;
    const int step = UserData::getInstance()->getNewbieGuideCnt();
    const char* button = nullptr;
    if (step == kUnlockStep) {
        button = "unlock_btn";
    } else if (step == kLeaveStep) {
        button = "back_btn";
    } else if (step >= kTutorialDone && isVeteran() && !runesDone_) {
        static const char* const kVisit[] = {"btn_1", "strength_btn", "back_btn"};
        // badgeStep_ gives 0, 1 and 2, one press each; the third press sets runesDone_, which
        // shuts this branch before the index can reach 3.
        button = kVisit[badgeStep_];
        if (++badgeStep_ == 3) runesDone_ = true;
    } else if (step >= kTutorialDone) {
        button = "back_btn";
    } else {
        return false;  // a tutorial step of another screen's road
    }
    engine::log("autoplay: badge screen %s", button);
    tapFramed(pilot, screen, screen->getNodeByName(button));
    tapped();
    return true;
}

}  // namespace autoplay
