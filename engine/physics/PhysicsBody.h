#pragma once
// A body attached to a node with Node::setPhysicsBody (the node retains it). Bodies join the
// world of the scene the node enters, and leave it when the node exits. A body has no
// position of its own: it sits on its node's position, so moving the node moves the body.
// Circles are dynamic, edge boxes static (an edge box ignores setDynamic).

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;
class PhysicsWorld;

struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 1.0f;
    float friction = 0.0f;
};

class PhysicsBody : public Ref {
public:
    enum class Shape { Circle, EdgeBox };
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {});
    // A static hollow box of the given size centred on its node.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {});

    Shape getShape() const { return shape_; }
    bool isDynamic() const { return dynamic_; }
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    Vec2 getVelocity() const { return velocity_; }
    void setVelocity(const Vec2& v) { velocity_ = v; }
    float getRadius() const { return radius_; }
    Size getBoxSize() const { return boxSize_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    Node* getNode() const { return node_; }
    PhysicsWorld* getWorld() const { return world_; }
    // Where the body is: its node's position, in the space of its world's owner (or in
    // design space while it is in no world).
    Vec2 getPosition() const;

private:
    friend class Node;
    friend class PhysicsWorld;
    PhysicsBody() = default;
    Shape shape_ = Shape::Circle;
    bool dynamic_ = true;
    float radius_ = 0;
    Size boxSize_;
    Vec2 velocity_;
    PhysicsMaterial material_;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
