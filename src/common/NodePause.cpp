#include "common/NodePause.h"

#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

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

}  // namespace

void pauseNode(engine::Node* node) {
    walk(node, [](engine::Node* n) { n->pause(); });
}

void resumeNode(engine::Node* node) {
    walk(node, [](engine::Node* n) { n->resume(); });
}

void pauseGame() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->pause();
    runtime->stopAnimation();
    engine::AudioEngine::instance().pauseAll();
}

void resumeGame() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->resume();
    runtime->startAnimation();
    engine::AudioEngine::instance().resumeAll();
}
