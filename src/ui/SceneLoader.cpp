/*
 * Moves between screens by popping the current one and letting the base scene's enter handler
 * build the next. A request records its target in curDef_ and curParam_, which onEnter reads
 * later, so both must be set before the pop. The two history vectors run in parallel, one
 * parameter for each definition, and are pushed, popped and cleared together. LOADING and BATTLE
 * are never put in the history, so going back cannot land on either.
 */
#include "ui/SceneLoader.h"

#include <string>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/Caches.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"

SceneLoader* SceneLoader::_instance = nullptr;

namespace {

const char* const kCommonUIName = "common_ui";

// A function-local static is built on first use, so registering a factory does not depend on the
// order in which files initialise their globals. The two holders below work the same way.
SceneLoader::ScreenFactory& screenFactory() {
    static SceneLoader::ScreenFactory factory;
    return factory;
}

SceneLoader::ScreenFactory& gameScreens() {
    static SceneLoader::ScreenFactory factory;
    return factory;
}

SceneLoader::ScreenPushedHook& screenPushedHook() {
    static SceneLoader::ScreenPushedHook hook;
    return hook;
}

// Stands in for a screen that has not been built yet: an empty scene named after its
// SceneDef.
engine::Scene* emptyScreen(int def) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("SceneDef " + std::to_string(def));
    return scene;
}

// For a screen outside this list onEnter makes no music call and leaves the music as it is.
bool startsMenuMusic(int def) {
    switch (def) {
        case LOADING:
        case MAIN:
        case MAP_SELECT:
        case ROLE_SKILL:
        case ROLE_INFO:
        case ROLE_LEVEL_UP:
        case RUNES:
        case BATTLE_PREPARE:
        case WEAPON:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SceneLoader::setScreenFactory(ScreenFactory factory) {
    screenFactory() = std::move(factory);
}

void SceneLoader::setGameScreens(ScreenFactory factory) {
    gameScreens() = std::move(factory);
}

void SceneLoader::setScreenPushedHook(ScreenPushedHook hook) {
    screenPushedHook() = std::move(hook);
}

engine::Scene* SceneLoader::makeScreen(SceneDef def) const {
    // A factory set through setScreenFactory replaces the game's entirely: if it returns null the
    // result is the empty scene, not a second try with gameScreens.
    const ScreenFactory& chosen = screenFactory() ? screenFactory() : gameScreens();
    if (chosen) {
        if (engine::Scene* screen = chosen(def, curParam_)) return screen;
    }
    return emptyScreen(def);
}

engine::Scene* SceneLoader::createScene() {
    engine::Scene* scene = engine::Scene::create();
    SceneLoader* loader = SceneLoader::create();
    if (!loader) return scene;
    _instance = loader;
    scene->addChild(loader);
    return scene;
}

bool SceneLoader::init() {
    if (!Layer::init()) return false;
    notificationNode_ = engine::Node::create();
    engine::Runtime::getInstance()->setNotificationNode(notificationNode_.get());
    // The node is entered by hand here, and the destructor makes the matching onExit call.
    notificationNode_->onEnter();
    curDef_ = START_SCENE;
    return true;
}

SceneLoader::~SceneLoader() {
    if (notificationNode_ && notificationNode_->isRunning()) notificationNode_->onExit();
    // Compared first, so that destroying an older navigator does not unset a newer one.
    if (_instance == this) _instance = nullptr;
}

// Deliberately not the layer's own enter: the base scene's entry only builds the next
// screen.
void SceneLoader::onEnter() {
    engine::Scene* screen = nullptr;
    switch (curDef_) {
        case LOADING:
            SoundMgr::playBgMusic("bgm_main");
            screen = makeScreen(LOADING);
            break;
        case BATTLE:
            // Going from MAP_SELECT to BATTLE passes here twice. First prevDef_ is MAP_SELECT, so
            // curDef_ becomes LOADING while curParam_ keeps the battle's parameter for the loading
            // screen. When that screen asks for BATTLE, prevDef_ is LOADING and the battle itself
            // is built.
            if (prevDef_ == LOADING) {
                SoundMgr::playBgMusic("bgm_battle");
                screen = makeScreen(BATTLE);
            } else {
                // The level is loaded first; the loading screen asks for BATTLE again.
                curDef_ = LOADING;
                screen = makeScreen(LOADING);
            }
            break;
        default:
            if (startsMenuMusic(curDef_)) SoundMgr::playBgMusic("bgm_main");
            screen = makeScreen(curDef_);
            break;
    }
    pushScreen(screen);
    if (const ScreenPushedHook& hook = screenPushedHook()) hook(curDef_, screen);

    if (engine::Node* common = getCommonUI())
        common->setVisible(curDef_ != LOADING && curDef_ != BATTLE);
}

void SceneLoader::pushScreen(engine::Scene* screen) {
    engine::Runtime::getInstance()->pushScene(screen);
    screens_.pushBack(screen);
}

void SceneLoader::loadScene(SceneDef def, const engine::Value& param) {
    engine::log("SceneDef->%i", static_cast<int>(def));
    if (_instance) _instance->changeScene(def, param);
}

void SceneLoader::changeScene(SceneDef def, const engine::Value& param) {
    if (screens_.empty()) return;
    // The parameter may be one of this navigator's own values.
    engine::Value newParam = param;
    prevDef_ = curDef_;
    prevParam_ = std::move(curParam_);
    curDef_ = def;
    curParam_ = std::move(newParam);

    // This order counts on popScene not entering the base scene within the call. If onEnter ran at
    // once, it would push the new screen into screens_ and popBack would then drop that one
    // instead of the old.
    engine::Runtime::getInstance()->popScene();
    screens_.popBack();
    // Clearing comes before the push below, so loading MAIN from RUNES leaves a history of just
    // RUNES, and from LOADING an empty one.
    if (def == MAIN) clearHistory();
    UserData::getInstance()->saveData();
    // The loading screen has just filled the caches with the level's art.
    if (curDef_ != BATTLE) engine::purgeUnusedCaches();

    switch (prevDef_) {
        case BATTLE:
            // A finished battle is recorded as MAIN with an empty parameter, so stepping back from
            // the screen after it leads to MAIN and does not restart the battle.
            historyDefs_.push_back(MAIN);
            historyParams_.emplace_back();
            break;
        case LOADING:
            break;
        default:
            historyDefs_.push_back(prevDef_);
            historyParams_.push_back(prevParam_);
            break;
    }
    // The list retains its windows, so without this those of the popped screen would stay alive
    // and could still receive the default key.
    PublicPopWin::openWins.clear();
}

void SceneLoader::returnPrevScene() {
    if (_instance) _instance->goBack();
}

void SceneLoader::goBack() {
    if (screens_.empty()) return;
    PublicPopWin::openWins.clear();
    if (historyDefs_.empty()) {
        loadScene(MAIN, engine::Value());
        return;
    }
    prevDef_ = curDef_;
    prevParam_ = std::move(curParam_);
    curDef_ = historyDefs_.back();
    curParam_ = historyParams_.back();

    engine::Runtime::getInstance()->popScene();
    screens_.popBack();
    UserData::getInstance()->saveData();
    // Reaching MAIN drops everything older too: with a history of MAP_SELECT, MAIN, one step back
    // shows MAIN and leaves the history empty. For other screens just the entry used is removed.
    if (curDef_ == MAIN) {
        clearHistory();
    } else {
        historyDefs_.pop_back();
        historyParams_.pop_back();
    }
}

void SceneLoader::clearHistory() {
    historyDefs_.clear();
    historyParams_.clear();
}

void SceneLoader::setCommonUI(engine::Node* node) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    engine::Node* slot = runtime ? runtime->getNotificationNode() : nullptr;
    if (!slot) return;
    // Held across the removal: the caller may pass the node that is there now.
    engine::RefPtr<engine::Node> keep(node);
    // The old node goes first, so that the name lookup has one child to find.
    if (engine::Node* old = slot->getChildByName(kCommonUIName))
        old->removeFromParentAndCleanup(true);
    if (node) slot->addChild(node, 0, kCommonUIName);
}

engine::Node* SceneLoader::getCommonUI() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    engine::Node* slot = runtime ? runtime->getNotificationNode() : nullptr;
    return slot ? slot->getChildByName(kCommonUIName) : nullptr;
}
