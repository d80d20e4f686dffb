/*
 * Scrolls a layout by moving its copies left each frame and placing a copy that has gone a full
 * period behind its partner. init links the copies, start positions them and schedules update.
 */
#include "game/ReelLayer.h"

#include "engine/layout/LayoutLoader.h"

ReelLayer* ReelLayer::create(const std::string& path) {
    return engine::makeAutoreleased<ReelLayer>(path);
}

bool ReelLayer::init(const std::string& path) {
    if (!Node::init()) return false;
    for (int i = 0; i < 2; ++i) {
        engine::Node* copy = engine::LayoutLoader::createNode(path);
        if (!copy) continue;  // the loader has logged it; an empty reel shows nothing
        copies_.emplace_back(copy);
        addChild(copy);
        copy->setPositionX(static_cast<float>(i) * kPeriod);
    }
    if (copies_.size() == 2) {
        // Each copy carries its partner as its user object. A lone copy has none, so update moves
        // it without ever wrapping it.
        copies_[0]->setUserObject(copies_[1].get());
        copies_[1]->setUserObject(copies_[0].get());
    }
    return true;
}

void ReelLayer::start(float speed, float offset) {
    speed_ = speed;
    for (std::size_t i = 0; i < copies_.size(); ++i)
        copies_[i]->setPositionX(static_cast<float>(i) * kPeriod + offset);
    if (speed > 0) scheduleUpdate();
}

void ReelLayer::update(float dt) {
    const float delta = -speed_ * dt;
    // Copy by copy: the second sees where the first has gone this frame.
    for (const auto& copy : copies_) {
        auto* partner = static_cast<engine::Node*>(copy->getUserObject());
        // Measuring from the partner keeps any overshoot: at -1803 with the partner at -3, the
        // copy goes to 1797 before this frame's step.
        if (partner && copy->getPositionX() <= -kPeriod)
            copy->setPositionX(partner->getPositionX() + kPeriod);
        copy->setPositionX(copy->getPositionX() + delta);
    }
}
