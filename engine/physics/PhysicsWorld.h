#pragma once
// A minimal 2-D physics world: static edge boxes and dynamic circles in the space of the
// scene that owns the world, elastic bounces, no gravity unless set. Bodies follow their
// nodes when code moves a node, and nodes follow their bodies after each step.
//
// A circle whose centre lies inside an edge box stays inside it: it is reflected off the
// walls with the product of the two restitutions (1 keeps the speed exactly) and loses
// tangential speed to the combined friction (none at 0). Circles do not meet each other,
// and a circle whose centre is outside a box is not affected by it. Nothing reports
// contacts.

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

    Node* getOwner() const { return owner_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    // Nodes attach and detach their bodies as they enter and leave the owner's tree.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }
    // Moves every dynamic body by its velocity over dt seconds, bouncing off the edge boxes,
    // and puts its node where the body went.
    void step(float dt);

    // The body's node position in the owner's space.
    Vec2 positionOf(const PhysicsBody& body) const;

private:
    struct Box;
    // Moves `node` by `delta` given in the owner's space.
    void moveNode(Node* node, const Vec2& delta) const;

    Node* owner_;
    Vec2 gravity_;
    std::vector<PhysicsBody*> bodies_;  // retained
};

}  // namespace engine
