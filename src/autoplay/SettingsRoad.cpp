/*
 * Works through the hub's settings windows one tap at a time, with the stage naming the tap that
 * is due next. On each call act finds which known window is open, checks that the stage belongs to
 * it and passes the button to tapAfter, which waits, taps and moves the stage on. A window met at
 * any other stage gets no tap, and the time waited is shared by all stages.
 */
#include "autoplay/SettingsRoad.h"

#include <string>

#include "autoplay/Roads.h"
#include "engine/app/Runtime.h"
#include "player/UserData.h"
#include "ui/BaseUI.h"
#include "ui/NewbieGuide.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

namespace autoplay {

namespace {

// Seconds between two taps on the same window.
constexpr float kStepDelay = 1.0f;

BaseUI* openWindow(const char* name) {
    for (BaseUI* win : PublicPopWin::openWins)
        if (!win->isClosed() && win->getName() == name) return win;
    return nullptr;
}

}  // namespace

// The wait adds up over calls and restarts with each attempt, so a failed tap keeps its stage and
// is tried again after the full delay. With a delay of 1 and a dt of 0.25, the fourth call taps.
bool SettingsRoad::tapAfter(Pilot& pilot, float dt, float delay, engine::Node* node, Stage next) {
    if (!node) return false;
    waited_ += dt;
    if (waited_ < delay) return true;
    waited_ = 0;
    if (pilot.tapCentre(node)) stage_ = next;
    return true;
}

bool SettingsRoad::act(Pilot& pilot, float dt) {
    if (!SceneLoader::_instance || SceneLoader::_instance->getCurDef() != MAIN ||
        !tutorialFinished() || stage_ == Stage::Done)
        return false;
    engine::Node* screen = engine::Runtime::getInstance()->getRunningScene();
    if (!screen) return false;
    pilot.lift();
    // The quit and about windows are looked for before the settings, which may still be open
    // beneath them.
    if (BaseUI* quit = openWindow("PopQuitOut")) {
        if (stage_ != Stage::Quit) return false;
        return tapAfter(pilot, dt, Pilot::kScreenDelay, quit->getNodeByName("btn_quit"),
                        Stage::Done);
    }
    if (BaseUI* about = openWindow("PopAboutUs")) {
        if (stage_ != Stage::CloseAbout) return false;
        return tapAfter(pilot, dt, Pilot::kScreenDelay, about->getNodeByName("close_btn"),
                        Stage::OpenAgain);
    }
    if (BaseUI* settings = openWindow("PopSettig")) {
        switch (stage_) {
            case Stage::MusicOff:
                return tapAfter(pilot, dt, Pilot::kScreenDelay,
                                settings->getNodeByName("openCheckBox_1"), Stage::MusicOn);
            case Stage::MusicOn:
                return tapAfter(pilot, dt, kStepDelay, settings->getNodeByName("openCheckBox_1"),
                                Stage::About);
            case Stage::About:
                return tapAfter(pilot, dt, kStepDelay, settings->getNodeByName("btn_define"),
                                Stage::CloseAbout);
            case Stage::QuitOut:
                return tapAfter(pilot, dt, Pilot::kScreenDelay,
                                settings->getNodeByName("quitOut_btn"), Stage::Quit);
            default:
                return false;
        }
    }
    // Even a closed window still in the list holds back the hub's button, though openWindow skips
    // it.
    if (!PublicPopWin::openWins.empty()) return false;
    if (stage_ != Stage::OpenSettings && stage_ != Stage::OpenAgain) return false;
    const Stage next = stage_ == Stage::OpenSettings ? Stage::MusicOff : Stage::QuitOut;
    return tapAfter(pilot, dt, Pilot::kScreenDelay, BaseUI::seekNodeByName(screen, "btn_setting"),
                    next);
}

}  // namespace autoplay
