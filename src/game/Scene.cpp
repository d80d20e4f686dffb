#include "game/Scene.h"

#include <algorithm>

#include "game/Model.h"

namespace game {

Scene* Scene::_instance = nullptr;

Scene::Scene() {
    _instance = this;
}

Scene::~Scene() {
    if (_instance == this) _instance = nullptr;
}

bool Scene::init() {
    if (!Layer::init()) return false;
    // The shake moves the stage and everything on it.
    stageLayer = engine::Node::create();
    addChild(stageLayer, 0);
    bgLayer = engine::Node::create();
    stageLayer->addChild(bgLayer, 0);
    actorLayer = engine::Node::create();
    stageLayer->addChild(actorLayer, 1);
    effectsLayer = engine::Node::create();
    stageLayer->addChild(effectsLayer, 2);
    return true;
}

void Scene::finishGame() {
    ++finishGameCalls;
    finishState = 1;
}

void Scene::monsterLeft(Monster* monster) {
    leftMonsters.push_back(monster);
}

void Scene::removeTarget(Model* model) {
    ++Model::placementStamp;
    monsters.erase(std::remove(monsters.begin(), monsters.end(), model), monsters.end());
    heroes.erase(std::remove(heroes.begin(), heroes.end(), model), heroes.end());
}

void Scene::updateBossHp(int hp, int maxHp) {
    bossHpCalls.emplace_back(hp, maxHp);
}

}  // namespace game
