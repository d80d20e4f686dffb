#pragma once
// The pop-up window registry: the windows that are open, the layer new windows open on, and
// the factories through which every pop-up is opened.
//
// Each factory creates its window, names it after its layout, and (for the one-copy windows)
// opens nothing when the pop-up layer already shows a window of that name; otherwise the
// window joins `openWins` and, when there is a pop-up layer, is added to it at z-order 99.
// Windows whose contents are not built yet open a stand-in under the window's class name
// that logs and closes at once through closePopWin, running the completion the window runs
// when it closes.

#include <functional>

#include "common/SceneDef.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "ui/BaseUI.h"

namespace engine {
class Node;
}

class PublicPopWin : public BaseUI {
  public:
    // Open windows, oldest first; the list retains them.
    static engine::RetainList<BaseUI> openWins;
    // Where new windows are added; its tag tells which screen is shown. Null when no screen
    // has set it, and cleared by a screen that goes while it still points at that screen.
    static engine::Node* Publiclayer;
    // Clears `Publiclayer` when it is `layer`.
    static void forgetLayer(engine::Node* layer);

    // Registers a created window as the factories do; false (window discarded) when it is a
    // one-copy window already shown.
    static bool present(BaseUI* win, bool oneCopy);

    // ---- battle outcome windows ----
    static void showWin();
    static void showFail();
    // `onDone` runs once the hero is back (revive or level pack); not when declined.
    static void showRevive(std::function<void()> onDone);
    // `onDone` runs after the window's confirm. A hero without an owned record opens nothing
    // and runs `onDone` at once.
    static void showLevelUp(int heroId, std::function<void()> onDone);
    static void showStarAward(int areaAwardId);

    // ---- windows of the hub, the map and the battle (some are stand-ins still) ----
    static void showDailySignIn();
    static void showOnLineAward();
    static void showLuckyDraw();
    static void showIntegralExchange();
    // `onDone` runs when the window closes; `second` is kept and never run. A type without a
    // gift-pop record opens nothing and runs `onDone` on the next frame.
    static void showGift(int giftType, std::function<void()> onDone, std::function<void()> second);
    static void showPopLimitTimeGift(int secondsLeft);
    static void showTimePassGift(int areaId, int checkId, bool cleared);
    // `done` runs when the window closes.
    static void showBattlegroundBox(int gold, int giftId, std::function<void()> done);
    static void showOneKeyBox(std::function<void()> fn);
    static void showQiaoYiGift();
    static void showOpenWeapon(int heroId);
    static void showBuyChips(int heroId);
    static void showBuyFightTools(const engine::Value& value);
    static void showUnlockHint();
    static void showStore(int tab);
    static void showSetting(SceneDef def);
    static void showQuitGame();
    static void showAbout();
    static void showFeedback();

  protected:
    PublicPopWin() = default;
};
