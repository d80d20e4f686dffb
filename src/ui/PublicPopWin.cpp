#include "ui/PublicPopWin.h"

#include "engine/base/Log.h"

engine::RetainList<BaseUI> PublicPopWin::openWins;
engine::Node* PublicPopWin::Publiclayer = nullptr;

void PublicPopWin::showLevelUp(int heroId, std::function<void()> onDone) {
    engine::log("PopLevelUp %d: window not available", heroId);
    if (onDone) onDone();
}
