#pragma once
// The base of menu screens and pop-up windows, and the fighting-force ratings every menu shows.

#include "engine/scene/Scene.h"

class BaseUI : public engine::Layer {
public:
    static BaseUI* create() { return engine::makeAutoreleased<BaseUI>(); }

    // Fighting force of a hero; level 0 means the owned level (1 when not owned).
    static int calcFighting(int heroId, int level);
    // The share of an artifact at its owned level.
    static int calcArtifactFighting(int artifactId);
    // Recommended fighting force of a level.
    static int calcGameFighting(int mapId);

protected:
    BaseUI() = default;
    ENGINE_CREATABLE;
};
