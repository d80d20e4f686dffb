#include "app/Seams.h"

#include "bridge/ChannelMsgDispatcher.h"
#include "bridge/HostEntry.h"
#include "data/Sys.h"
#include "engine/base/Value.h"
#include "game/BattleWindows.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "loading/Autoplay.h"
#include "loading/Loading.h"
#include "player/UserData.h"
#include "ui/BattleWindowsUI.h"
#include "ui/MapRoute.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/MainView.h"
#include "views/MapSelect.h"
#include "views/RoleViewScene.h"
#include "views/RunesScene.h"
#include "views/WeaponScene.h"

namespace app {

namespace {

engine::Scene* makeGameScreen(SceneDef def, const engine::Value& param) {
    switch (def) {
        case LOADING:
            // Null at start-up: level 0, the title screen.
            return Loading::create(param.get("id").asInt(), param.get("difficulty").asInt());
        case BATTLE:
            return game::Scene::createScene(param.get("id").asInt(),
                                            param.get("difficulty").asInt());
        case MAIN:
            return MainView::createScene();
        case ROLE_SKILL:
        case ROLE_INFO:
        case ROLE_LEVEL_UP:
        case BATTLE_PREPARE:
            return RoleViewScene::createScene(param, def);
        case MAP_SELECT:
            return MapSelect::createScene();
        case RUNES:
            return RunesScene::createScene();
        case WEAPON:
            return WeaponScene::createScene();
        default:
            return nullptr;
    }
}

bool reviveBattleHero() {
    if (!game::Scene::_instance) return false;
    if (game::Hero* hero = game::Scene::_instance->hero) hero->revive();
    return true;
}

}  // namespace

void connectSeams() {
    // data: hero 0 is the player's hero.
    Sys::setPlayerHeroProvider([] { return UserData::getInstance()->getHeroId(); });
    // player: a revive award raises the running battle's hero.
    UserData::setBattleReviver(reviveBattleHero);
    // bridge: the host's hint number goes to the title page; a levels grant shows its window.
    HostEntry::setIPInfoTarget([](int n) { Loading::setIPInfo(n); });
    ChannelMsgDispatcher::setLevelUpWindow(
        [](int heroId) { PublicPopWin::showLevelUp(heroId, [] {}); });
    // game: the battle's windows, dialogues, guide and way out.
    // Never destroyed: a battle torn down at exit may still ask it to forget its layer.
    static BattleWindowsUI* const battleWindows = new BattleWindowsUI();
    game::BattleWindows::install(battleWindows);
    // ui: the navigator's screens and the unattended player's look at each; the way to the map.
    SceneLoader::setGameScreens(makeGameScreen);
    SceneLoader::setScreenPushedHook(Autoplay::screenPushed);
    MapRoute::install({
        .difficulty = [] { return MapSelect::difficulty(); },
        .setArea = [](int areaId) { MapSelect::areaId = areaId; },
        .toNextMap = [] { MapSelect::toNextMap(); },
    });
}

}  // namespace app
