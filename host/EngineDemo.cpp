#include "host/EngineDemo.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

engine::Scene* createEngineDemoScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B{24, 44, 92, 255}));
    scene->addChild(engine::ColorLayer::create(engine::Color4B{220, 120, 40, 255}, 1334, 120));
    if (engine::Label* title = engine::Label::createWithSystemFont("Blazewing engine demo", 56)) {
        title->setPosition(667, 420);
        scene->addChild(title);
    }
    return scene;
}
