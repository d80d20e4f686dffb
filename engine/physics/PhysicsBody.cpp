/*
 * Builds the two kinds of body and works out where a body stands. Both factories return an
 * autoreleased object, so a caller that keeps one must retain it or attach it to a node.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material) {
    auto* body = new PhysicsBody();
    body->shape_ = Shape::Circle;
    body->dynamic_ = true;
    // A negative or NaN radius fails the comparison and becomes 0.
    body->radius_ = radius > 0 ? radius : 0;
    body->material_ = material;
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material) {
    auto* body = new PhysicsBody();
    body->shape_ = Shape::EdgeBox;
    body->dynamic_ = false;
    body->boxSize_ = Size(size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0);
    body->material_ = material;
    body->autorelease();
    return body;
}

Vec2 PhysicsBody::getPosition() const {
    if (!node_) return {};
    if (world_) return world_->positionOf(*this);
    // The node's position is in its parent's space, so the parent converts it.
    Node* parent = node_->getParent();
    return parent ? parent->convertToWorldSpace(node_->getPosition()) : node_->getPosition();
}

}  // namespace engine
