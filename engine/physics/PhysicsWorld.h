#pragma once
// A minimal 2-D physics world: static edge boxes and dynamic circles in the space of the
// scene that owns the world, elastic bounces, no gravity unless set. Bodies follow their
// nodes when code moves a node, and nodes follow their bodies after each step.

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Node;
class PhysicsBody;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Node* owner);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const Vec2& g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }
    void step(float dt);

private:
    Node* owner_;
    Vec2 gravity_;
    std::vector<PhysicsBody*> bodies_;  // retained
};

}  // namespace engine
