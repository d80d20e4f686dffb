#include "ui/StandInWin.h"

#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "ui/PublicPopWin.h"

StandInWin* StandInWin::create(const std::string& csbName) {
    return engine::makeAutoreleased<StandInWin>(csbName);
}

bool StandInWin::init(const std::string& csbName) {
    if (!BaseUI::init()) return false;
    setName(csbName);
    return true;
}

void StandInWin::close() {
    // The registry may hold the last reference.
    engine::RefPtr<StandInWin> keep(this);
    removeFromParent();
    PublicPopWin::openWins.eraseObject(this);
    if (engine::Runtime* runtime = engine::Runtime::getInstance())
        runtime->getEventHub()->dispatchCustomEvent("POPWIN_CLOSE");
}
