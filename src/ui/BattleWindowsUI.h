#pragma once
// The battle's windows as this folder draws them: the pop-up windows, the story dialogue,
// the tutorial guide and the navigator. Registered with the battle at start-up.

#include "game/BattleWindows.h"

class BattleWindowsUI final : public game::BattleWindows {
public:
    void useLayer(engine::Node* layer) override;
    void forgetLayer(engine::Node* layer) override;
    bool anyOpen() const override;
    void showWin() override;
    void showRevive(std::function<void()> onDone) override;
    void showLevelUp(int heroId, std::function<void()> onDone) override;
    void showBattlegroundBox(int gold, int giftId, std::function<void()> done) override;
    void showSetting(SceneDef def) override;
    engine::Node* createStoryDialog(int dialogId, std::function<void()> done) override;
    void addGuide() override;
    void loadScene(SceneDef def) override;
};
