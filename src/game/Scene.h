#pragma once
// The battle layer: its layers, the actors' lists and the state the actors read.

#include <vector>

#include "data/Sys.h"
#include "engine/scene/Scene.h"
#include "game/TargetIndex.h"

namespace game {

class Hero;
class Model;
class Monster;

class Scene : public engine::Layer {
  public:
    static Scene* create() { return engine::makeAutoreleased<Scene>(); }
    bool init() override;

    // The battle being shown, or null.
    static Scene* _instance;
    // Open reasons to hold the battle (dialogue, big skill, revive wait, pause window).
    int pauseCount = 0;
    bool isPaused() const { return pauseCount >= 1; }

    // ---- what the actors fight in ----
    engine::Node* actorLayer = nullptr;
    engine::Node* effectsLayer = nullptr;
    Hero* hero = nullptr;
    Sys::Map* map = nullptr;
    // Targets of the hero's side (monsters that can be hit) and of the monsters' side. The
    // actors add and remove themselves; the lists hold no references.
    std::vector<Model*> monsters;
    std::vector<Model*> heroes;
    // Broad phase of the projectiles over the two lists.
    TargetIndex monstersIndex;
    TargetIndex heroesIndex;
    // 0 fighting; 1 or more once the battle ends or waits for a revive.
    int finishState = 0;
    bool skillInProgress = false;
    // Attack bonus of the level's preparation, as a fraction (0.1 is +10 %).
    float atkBuff = 0;
    // Draws the actors' hit boxes.
    bool isDebug = false;

    void finishGame();
    // A monster left the field without dying.
    void monsterLeft(Monster* monster);
    // Removes a model from both target lists.
    void removeTarget(Model* model);

    // Recorded until the HUD's boss bar arrives.
    void updateBossHp(int hp, int maxHp);
    std::vector<std::pair<int, int>> bossHpCalls;
    int finishGameCalls = 0;
    std::vector<Monster*> leftMonsters;
    // ---- screen effects: shake, skill zoom, weather (SceneEffects.cpp) ----
    // Shaken and rotated by the screen shake; holds the background, weather, actors, effects.
    engine::Node* stageLayer = nullptr;
    // The four scrolling backgrounds "ceng_1" ... "ceng_4" and the weather.
    engine::Node* bgLayer = nullptr;
    // The weather animation now shown (at first a transparent black colour layer); null once
    // a cleared weather has faded out.
    engine::Node* weatherNode = nullptr;
    // The shake being played and the index of its next step; none when no shake runs.
    Sys::Shake* shakeRec = nullptr;
    int shakeStep = 0;
    // The weather shown; none at start and after clearWeather.
    Sys::WeatherInfo* weather = nullptr;
    // Set by the first wave that brings a weather; never cleared.
    bool weatherOn = false;

    // Starts the shake of that id in place of any running one; an unknown id changes nothing.
    void shake(int shakeId);
    // Plays the next step of the running shake.
    void doShake();
    // Ends the shake and puts the stage back at (0, 0), unrotated.
    void stopShake();
    // The skill-cast zoom: the background pulls back for `duration` seconds and snaps back.
    // The speed has no effect.
    void sceneScale(float speed, float duration);
    // Shows a weather over the background (nothing for none); `a` is its fade-in in seconds.
    void weatherChange(Sys::WeatherInfo* info);
    // Fades the shown weather out; its colour layer (and weather 1's still part) stay.
    void clearWeather();
    // The weather a starting wave brings: the first of its rows whose weather id names a
    // record starts that weather; until some wave has brought one, a wave without clears it.
    void startWaveWeather(const std::vector<Sys::MapSegSpawn*>& rows);

  protected:
    Scene();
    ~Scene() override;
    ENGINE_CREATABLE;
};

}  // namespace game
