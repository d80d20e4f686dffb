#include "autoplay/ArmoryRoad.h"

#include <string>

#include "app/SceneLoader.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "player/UserData.h"
#include "ui/BaseUI.h"
#include "ui/PublicPopWin.h"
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

}  // namespace

bool ArmoryRoad::isVeteran() {
    UserData* user = UserData::getInstance();
    const UserData::HeroData* hero = user->getCurHero();
    return user->getNewbieGuideCnt() >= kTutorialDone && hero && hero->id != 0 &&
           user->getHeroById(hero->id) &&
           static_cast<int>(user->getMapDataByDifficulty(0).mapStar.size()) > kLevelsForArtifacts;
}

bool ArmoryRoad::ready(const void* shown, float dt) {
    if (shown != shown_) {
        shown_ = shown;
        shownFor_ = 0;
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
    if (weapon || runes) {
        if (BaseUI* win = newestWindow()) return onWindow(pilot, win, dt);
        return weapon ? onWeapon(pilot, weapon, dt) : onRunes(pilot, runes, dt);
    }
    if (hub && SceneLoader::_instance && SceneLoader::_instance->getCurDef() == MAIN &&
        !newestWindow())
        return onHub(pilot, hub, dt);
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
    pilot.tapCentre(node);
    tapped();
    return true;
}

bool ArmoryRoad::onWindow(Pilot& pilot, BaseUI* win, float dt) {
    if (!ready(win, dt)) return true;
    const int step = UserData::getInstance()->getNewbieGuideCnt();
    const bool buy = win->getName() == "PopOpenWeapon" && (step == kBuyStep || isVeteran());
    if (!pilot.tapNode(win, buy ? "buy_btn" : "close_btn")) win->clickEscape();
    tapped();
    return true;
}

bool ArmoryRoad::onWeapon(Pilot& pilot, WeaponScene* screen, float dt) {
    if (weaponDone_ || !isVeteran()) {
        // Nothing to do here: leave for the hub.
        if (!ready(screen, dt)) return true;
        pilot.tapNode(screen, "back_btn");
        tapped();
        return true;
    }
    if (!ready(screen, dt)) return true;
    UserData* user = UserData::getInstance();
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
    std::string pick;
    if (target_ > 0) {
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
    if (std::string(button) == "back_btn") weaponDone_ = true;
    engine::log("autoplay: artifact screen %s", button);
    if (!pilot.tapNode(screen, button) && !weaponDone_) {
        // The button is not there to press (a short table, a full level): go back instead.
        weaponDone_ = true;
        pilot.tapNode(screen, "back_btn");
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
        button = kVisit[badgeStep_];
        if (++badgeStep_ == 3) runesDone_ = true;
    } else if (step >= kTutorialDone) {
        button = "back_btn";
    } else {
        return false;  // a tutorial step of another screen's road
    }
    engine::log("autoplay: badge screen %s", button);
    pilot.tapNode(screen, button);
    tapped();
    return true;
}

}  // namespace autoplay
