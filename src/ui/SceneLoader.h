#pragma once
// The screen navigator: one permanent base scene holding this layer, and at most one game
// screen pushed above it. A screen change pops the current screen; when the base scene
// comes back to the front its enter handler builds and pushes the screen asked for.
// The screens themselves sit in folders above this one: app registers their factory at
// start-up (setGameScreens), and the unattended player its look at each new screen.

#include <functional>
#include <vector>

#include "common/SceneDef.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"

class SceneLoader : public engine::Layer {
public:
    static SceneLoader* _instance;

    // The base scene with the navigator in it.
    static engine::Scene* createScene();
    static SceneLoader* create() { return engine::makeAutoreleased<SceneLoader>(); }
    bool init() override;
    void onEnter() override;

    // Requests a screen change; ignored before the first screen has been shown.
    static void loadScene(SceneDef def, const engine::Value& param);
    // Back one step in the history; with no history, to MAIN.
    static void returnPrevScene();

    // Builds the screen for a SceneDef. The game's own factory is used unless one is set
    // here (navigator tests use plain screens); an empty function restores the game's.
    // A factory returning null, or no factory at all, shows an empty scene.
    using ScreenFactory = std::function<engine::Scene*(SceneDef def, const engine::Value& param)>;
    static void setScreenFactory(ScreenFactory factory);
    // The game's own screens, registered once at start-up.
    static void setGameScreens(ScreenFactory factory);
    // Told of each screen right after it is pushed; empty removes it.
    using ScreenPushedHook = std::function<void(SceneDef def, engine::Scene* screen)>;
    static void setScreenPushedHook(ScreenPushedHook hook);

    // The node kept above every screen under the name "common_ui" (null removes it).
    static void setCommonUI(engine::Node* node);
    static engine::Node* getCommonUI();

    SceneDef getCurDef() const { return curDef_; }
    const engine::Value& getCurParam() const { return curParam_; }
    SceneDef getPrevDef() const { return prevDef_; }
    const engine::Value& getPrevParam() const { return prevParam_; }
    const std::vector<SceneDef>& getHistoryDefs() const { return historyDefs_; }
    const std::vector<engine::Value>& getHistoryParams() const { return historyParams_; }
    // The screen currently pushed above the base scene, or null.
    engine::Scene* getCurrentScreen() const { return screens_.back(); }

protected:
    SceneLoader() = default;
    ~SceneLoader() override;
    ENGINE_CREATABLE;

private:
    void changeScene(SceneDef def, const engine::Value& param);
    void goBack();
    void pushScreen(engine::Scene* screen);
    engine::Scene* makeScreen(SceneDef def) const;
    void clearHistory();

    engine::RetainList<engine::Scene> screens_;
    SceneDef curDef_ = START_SCENE;
    engine::Value curParam_;
    SceneDef prevDef_ = static_cast<SceneDef>(0);
    engine::Value prevParam_;
    std::vector<SceneDef> historyDefs_;
    std::vector<engine::Value> historyParams_;
    engine::RefPtr<engine::Node> notificationNode_;
};
