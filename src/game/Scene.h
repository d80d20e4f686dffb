#pragma once
// The battle layer.

#include "engine/scene/Scene.h"

namespace game {

class Scene : public engine::Layer {
public:
    static Scene* create() { return engine::makeAutoreleased<Scene>(); }

    // The battle being shown, or null.
    static Scene* _instance;
    // Open reasons to hold the battle (dialogue, big skill, revive wait, pause window).
    int pauseCount = 0;

protected:
    Scene();
    ~Scene() override;
    ENGINE_CREATABLE;
};

}  // namespace game
