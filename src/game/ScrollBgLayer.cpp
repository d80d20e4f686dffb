/*
 * Loads a layout twice, takes its four numbered children out of both copies and keeps them as
 * pairs that update hands to doMove every frame. In each pair the second entry and the tail
 * pointer name the same right-hand node, which doMove relies on when it wraps. A child missing
 * from either copy leaves its pair empty, and that layer is then skipped from there on.
 */
#include "game/ScrollBgLayer.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"

ScrollBgLayer* ScrollBgLayer::create(const std::string& name) {
    return engine::makeAutoreleased<ScrollBgLayer>(name);
}

bool ScrollBgLayer::init(const std::string& name) {
    if (!Layer::init()) return false;
    name_ = name;
    width_ = 1800;
    layerSpeeds_ = {100, 180, 350, 500};
    initCSBData();
    scheduleUpdate();
    return true;
}

void ScrollBgLayer::initCSBData() {
    const std::string path = "scene/" + name_ + ".csb";
    // Two independent instances; only their children "1" ... "4" are used.
    engine::RefPtr<engine::Node> a(engine::LayoutLoader::createNode(path));
    engine::RefPtr<engine::Node> b(engine::LayoutLoader::createNode(path));
    if (!a || !b) return;  // the loader has logged it
    for (int k = 0; k < 4; ++k) {
        const std::string child = std::to_string(k + 1);
        engine::Node* left = a->getChildByName(child);
        engine::Node* right = b->getChildByName(child);
        if (!left || !right) {
            engine::log("%s: no layer \"%s\"", path.c_str(), child.c_str());
            continue;
        }
        // The pair takes its references before the nodes leave their parents, because a and b
        // release the loaded trees when this function returns.
        layerNodes_[k] = {left, right};
        left->removeFromParentAndCleanup(false);
        right->removeFromParentAndCleanup(false);
    }
    for (int instance = 0; instance < 2; ++instance)
        for (int k = 0; k < 4; ++k)
            if (layerNodes_[k].size() == 2) addChild(layerNodes_[k][instance].get(), k + 1);
    for (int k = 0; k < 4; ++k) {
        if (layerNodes_[k].size() != 2) continue;
        tailNodes_[k] = layerNodes_[k][1].get();
        tailNodes_[k]->setPositionX(static_cast<float>(width_));
    }
}

void ScrollBgLayer::update(float dt) {
    for (int k = 0; k < 4; ++k) doMove(layerNodes_[k], tailNodes_[k], -layerSpeeds_[k] * dt);
}

void ScrollBgLayer::doMove(Pair& nodes, engine::Node*& tail, float delta) {
    if (nodes.size() != 2 || !tail) return;
    if (tail->getPositionX() <= 0) {
        // The leading node has left the screen: it goes behind the other one.
        tail = nodes[0].get();
        // Placing it relative to the other node keeps any overshoot: with that node at -4 the
        // wrapped one lands on 1796, so the two stay 1800 apart.
        tail->setPositionX(nodes[1]->getPositionX() + static_cast<float>(width_));
        std::swap(nodes[0], nodes[1]);
        return;
    }
    for (const auto& node : nodes) node->setPositionX(node->getPositionX() + delta);
}
