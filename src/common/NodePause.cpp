#include "common/NodePause.h"

#include <vector>

#include "app/SceneDef.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/Scene.h"
#include "ui/PublicPopWin.h"

namespace {

template <class Apply>
void walk(engine::Node* node, const Apply& apply) {
    if (!node) return;
    // Retained copy: a paused or resumed callback may not run now, but the walk must not
    // depend on the child list staying as it is.
    std::vector<engine::RefPtr<engine::Node>> children(node->getChildren().begin(),
                                                       node->getChildren().end());
    for (const auto& child : children) walk(child.get(), apply);
    apply(node);
}

// The battle is on screen and its own pause window holds it.
game::Scene* heldBattle() {
    engine::Node* layer = PublicPopWin::Publiclayer;
    if (!layer || layer->getTag() != BATTLE) return nullptr;
    game::Scene* battle = game::Scene::_instance;
    return battle && battle->pauseCount > 0 ? battle : nullptr;
}

}  // namespace

void pauseNode(engine::Node* node) {
    walk(node, [](engine::Node* n) { n->pause(); });
}

void resumeNode(engine::Node* node) {
    walk(node, [](engine::Node* n) { n->resume(); });
}

void pauseGame() {
    if (game::Scene* battle = heldBattle()) resumeNode(battle);
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->pause();
    runtime->stopAnimation();
    engine::AudioEngine::instance().pauseAll();
}

void resumeGame() {
    if (game::Scene* battle = heldBattle()) pauseNode(battle);
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->resume();
    runtime->startAnimation();
    engine::AudioEngine::instance().resumeAll();
}
