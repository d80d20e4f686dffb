/*
 * Passes the battle's window requests straight on to PublicPopWin, StoryDialog, NewbieGuide and
 * SceneLoader. It holds no state of its own: the layer pointer and the list of open windows are
 * statics of PublicPopWin, so they are shared by whatever else uses that class.
 */
#include "ui/BattleWindowsUI.h"

#include <utility>

#include "engine/base/Value.h"
#include "ui/NewbieGuide.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "ui/StoryDialog.h"

void BattleWindowsUI::useLayer(engine::Node* layer) {
    PublicPopWin::Publiclayer = layer;
}

void BattleWindowsUI::forgetLayer(engine::Node* layer) {
    // Clears the pointer only while it still names this layer. If another layer was set through
    // useLayer in the meantime, a late call for the old one leaves the new one in place.
    if (PublicPopWin::Publiclayer == layer) PublicPopWin::Publiclayer = nullptr;
}

bool BattleWindowsUI::anyOpen() const {
    return !PublicPopWin::openWins.empty();
}

void BattleWindowsUI::showWin() {
    PublicPopWin::showWin();
}

void BattleWindowsUI::showRevive(std::function<void()> onDone) {
    PublicPopWin::showRevive(std::move(onDone));
}

void BattleWindowsUI::showLevelUp(int heroId, std::function<void()> onDone) {
    PublicPopWin::showLevelUp(heroId, std::move(onDone));
}

void BattleWindowsUI::showBattlegroundBox(int gold, int giftId, std::function<void()> done) {
    PublicPopWin::showBattlegroundBox(gold, giftId, std::move(done));
}

void BattleWindowsUI::showSetting(SceneDef def) {
    PublicPopWin::showSetting(def);
}

engine::Node* BattleWindowsUI::createStoryDialog(int dialogId, std::function<void()> done) {
    return StoryDialog::create(dialogId, std::move(done));
}

void BattleWindowsUI::addGuide() {
    NewbieGuide::getInstance()->addGuide();
}

void BattleWindowsUI::loadScene(SceneDef def) {
    SceneLoader::loadScene(def, engine::Value());
}
