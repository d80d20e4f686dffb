/*
 * Compares the running scene, the screen number and the scene count with those of the previous
 * call, and hashes the battle or profile state when one differs or a battle frame falls on the
 * interval.
 */
#include "replay/CheckpointWatch.h"

#include "common/SceneDef.h"
#include "engine/app/Runtime.h"
#include "game/Scene.h"
#include "replay/StateHash.h"
#include "ui/SceneLoader.h"

namespace replay {

std::optional<Checkpoint> CheckpointWatch::afterFrame(uint64_t frame) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    const void* scene = runtime ? runtime->getRunningScene() : nullptr;
    const std::size_t depth = runtime ? runtime->getSceneCount() : 0;
    const bool inBattle = game::Scene::getInstance() != nullptr;
    const int screen = inBattle                 ? BATTLE
                       : SceneLoader::_instance ? SceneLoader::_instance->getCurDef()
                                                : 0;
    const bool changed = scene != scene_ || screen != screen_ || depth != depth_;
    // Stored before the early return, so one change gives one checkpoint. Without changes, battle
    // frames 60 and 120 qualify and 61 does not.
    scene_ = scene;
    screen_ = screen;
    depth_ = depth;
    if (!changed && !(inBattle && frame % kBattleInterval == 0)) return std::nullopt;
    Checkpoint checkpoint;
    checkpoint.frame = frame;
    checkpoint.scene = screen;
    checkpoint.hash = inBattle ? battleStateHash() : profileStateHash(screen);
    return checkpoint;
}

}  // namespace replay
