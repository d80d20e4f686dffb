#pragma once
// What the battle asks of the screens and windows above it: its outcome windows, its story
// dialogues, the tutorial guide and the way back to the hub. The window folder sits above the
// battle, so it implements this and registers it at start-up; until then the battle opens
// nothing and stays where it is.

#include <functional>

#include "common/SceneDef.h"

namespace engine {
class Node;
}

namespace game {

class BattleWindows {
public:
    virtual ~BattleWindows() = default;

    // The battle's window layer, where its windows open; `forgetLayer` undoes it when the
    // layer is still the one set.
    virtual void useLayer(engine::Node* layer) = 0;
    virtual void forgetLayer(engine::Node* layer) = 0;
    // Whether any window is open over the battle.
    virtual bool anyOpen() const = 0;

    virtual void showWin() = 0;
    virtual void showRevive(std::function<void()> onDone) = 0;
    virtual void showLevelUp(int heroId, std::function<void()> onDone) = 0;
    virtual void showBattlegroundBox(int gold, int giftId, std::function<void()> done) = 0;
    virtual void showSetting(SceneDef def) = 0;
    // A story dialogue node for dialogue `dialogId`; `done` runs when it closes.
    virtual engine::Node* createStoryDialog(int dialogId, std::function<void()> done) = 0;
    virtual void addGuide() = 0;
    // Leaves the battle for `def`.
    virtual void loadScene(SceneDef def) = 0;

    // The registered windows (a stand-in that opens nothing before registration).
    static BattleWindows& get();
    // Registers `windows` (kept by the caller, alive as long as the program); null unregisters.
    static void install(BattleWindows* windows);
};

}  // namespace game
