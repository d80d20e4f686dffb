#pragma once
// The battle layer: its layers, the actors' lists and the state the actors read.

#include <vector>

#include "data/Sys.h"
#include "engine/scene/Scene.h"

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
    engine::Node* bgLayer = nullptr;
    engine::Node* actorLayer = nullptr;
    engine::Node* effectsLayer = nullptr;
    Hero* hero = nullptr;
    Sys::Map* map = nullptr;
    // Targets of the hero's side (monsters that can be hit) and of the monsters' side. The
    // actors add and remove themselves; the lists hold no references.
    std::vector<Model*> monsters;
    std::vector<Model*> heroes;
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

    // ---- screen effects: recorded until the effects arrive ----
    void shake(int shakeId);
    void sceneScale(float speed, float duration);
    void updateBossHp(int hp, int maxHp);
    std::vector<int> shakeCalls;
    std::vector<std::pair<float, float>> sceneScaleCalls;
    std::vector<std::pair<int, int>> bossHpCalls;
    int finishGameCalls = 0;
    std::vector<Monster*> leftMonsters;

  protected:
    Scene();
    ~Scene() override;
    ENGINE_CREATABLE;
};

}  // namespace game
