#include "game/Scene.h"

namespace game {

Scene* Scene::_instance = nullptr;

Scene::Scene() {
    _instance = this;
}

Scene::~Scene() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace game
