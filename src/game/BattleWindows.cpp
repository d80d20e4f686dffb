/*
 * Holds one program-wide pointer to the registered windows and falls back to an object that does
 * nothing while it is null, so callers of get() need no null check.
 */
#include "game/BattleWindows.h"

namespace game {

namespace {

// Before registration the battle runs on, with nothing opened over it.
class NoWindows final : public BattleWindows {
public:
    void useLayer(engine::Node*) override {}
    void forgetLayer(engine::Node*) override {}
    bool anyOpen() const override { return false; }
    void showWin() override {}
    // The callbacks handed to this class are dropped without being run.
    void showRevive(std::function<void()>) override {}
    void showLevelUp(int, std::function<void()>) override {}
    void showBattlegroundBox(int, int, std::function<void()>) override {}
    void showSetting(SceneDef) override {}
    engine::Node* createStoryDialog(int, std::function<void()>) override { return nullptr; }
    void addGuide() override {}
    void loadScene(SceneDef) override {}
};

// Returns the pointer by reference so that install() can assign through it; the local static is
// null until then.
BattleWindows*& installed() {
    static BattleWindows* windows = nullptr;
    return windows;
}

}  // namespace

BattleWindows& BattleWindows::get() {
    static NoWindows none;
    BattleWindows* windows = installed();
    return windows ? *windows : none;
}

void BattleWindows::install(BattleWindows* windows) {
    installed() = windows;
}

}  // namespace game
