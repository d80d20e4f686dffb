#pragma once
// The pop-up window registry: the windows that are open, and the layer new windows open on.

#include <functional>

#include "app/SceneDef.h"
#include "engine/base/Ref.h"
#include "ui/BaseUI.h"

namespace engine {
class Node;
}

class PublicPopWin : public BaseUI {
  public:
    // Open windows, oldest first; the list retains them.
    static engine::RetainList<BaseUI> openWins;
    // Where new windows are added; its tag tells which screen is shown. Null when no screen
    // has set it.
    static engine::Node* Publiclayer;

    // Until their windows are built, these factories register a stand-in under the window's
    // layout name (one copy at a time where the real window allows one), log that it is not
    // available and close it at once ("POPWIN_CLOSE"), as if the player closed it.

    // The victory window.
    static void showWin();
    // The defeat window.
    static void showFail();
    // The revive offer; the stand-in is declined, so `onDone` is not run and the defeat
    // window follows.
    static void showRevive(std::function<void()> onDone);
    // The level-up window of a hero; `onDone` runs when it closes.
    static void showLevelUp(int heroId, std::function<void()> onDone);
    // The settings window opened from a screen.
    static void showSetting(SceneDef def);
    // The battleground treasure box; `done` runs when it closes.
    static void showBattlegroundBox(int gold, int giftId, std::function<void()> done);

  protected:
    PublicPopWin() = default;
};
