#pragma once
// The battle actors before the battle exists: `blazewing --actor-demo`. Every hero flies in
// with its artifact and loops its show sequence, shots included, above monster bodies that
// loop their run.

namespace engine {
class Scene;
}

// An autoreleased scene, ready for Runtime::runWithScene.
engine::Scene* createActorDemoScene();
