#pragma once
// A scene that shows what the engine draws, without the game: `blazewing --engine-demo`.

namespace engine {
class Scene;
}

// An autoreleased scene, ready for Runtime::runWithScene.
engine::Scene* createEngineDemoScene();
