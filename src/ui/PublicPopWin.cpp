#include "ui/PublicPopWin.h"

#include <string>

#include "engine/base/Log.h"
#include "ui/StandInWin.h"

engine::RetainList<BaseUI> PublicPopWin::openWins;
engine::Node* PublicPopWin::Publiclayer = nullptr;

namespace {

// Registers a stand-in the way every factory registers its window and closes it again.
// False when a one-copy window of that name is already shown (nothing opens then).
bool openAndClose(const std::string& name, bool oneCopy) {
    if (oneCopy && PublicPopWin::Publiclayer && PublicPopWin::Publiclayer->getChildByName(name))
        return false;
    StandInWin* win = StandInWin::create(name);
    PublicPopWin::openWins.pushBack(win);
    if (PublicPopWin::Publiclayer) PublicPopWin::Publiclayer->addChild(win, 99);
    win->close();
    return true;
}

}  // namespace

void PublicPopWin::showWin() {
    engine::log("PopWin: window not available");
    openAndClose("PopWin", true);
}

void PublicPopWin::showFail() {
    engine::log("PopFail: window not available");
    openAndClose("PopFail", true);
}

void PublicPopWin::showRevive(std::function<void()> onDone) {
    (void)onDone;  // declined: the revive's completion never runs
    engine::log("PopRevive: window not available");
    if (openAndClose("PopRevive", true)) showFail();
}

void PublicPopWin::showLevelUp(int heroId, std::function<void()> onDone) {
    engine::log("PopLevelUp %d: window not available", heroId);
    if (openAndClose("PopLevelUp", true) && onDone) onDone();
}

void PublicPopWin::showSetting(SceneDef def) {
    engine::log("PopSettig %d: window not available", static_cast<int>(def));
    openAndClose("PopSettig", true);
}

void PublicPopWin::showBattlegroundBox(int gold, int giftId, std::function<void()> done) {
    engine::log("PopGiftType_5 %d %d: window not available", gold, giftId);
    if (openAndClose("PopGiftType_5", false) && done) done();
}
