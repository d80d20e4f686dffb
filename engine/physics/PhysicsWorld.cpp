#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"

namespace engine {

struct PhysicsWorld::Box {
    Rect rect;
    PhysicsMaterial material;
};

namespace {

// A step long enough to cross the box several times is still bounded.
constexpr int kMaxBouncesPerAxis = 16;

Vec2 applyLinear(const Affine& t, const Vec2& v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

// One axis of a circle inside [lo, hi]: `pos` is where the step took the centre from
// `before`. Reflecting about the wall keeps the distance travelled, so with restitution 1
// neither speed nor path length is lost. A circle that already overlaps a wall (placed
// there by code) turns around where it stands instead of jumping inside.
// Returns true when the circle bounced.
bool bounceAxis(float before, float& pos, float& vel, float lo, float hi, float radius,
                float restitution) {
    const float minC = lo + radius, maxC = hi - radius;
    if (maxC < minC) return false;  // the circle does not fit across this axis
    const float upper = std::max(before, maxC), lower = std::min(before, minC);
    bool bounced = false;
    for (int i = 0; i < kMaxBouncesPerAxis; ++i) {
        if (pos > upper && vel > 0) {
            pos = upper - (pos - upper) * restitution;
            vel = -vel * restitution;
        } else if (pos < lower && vel < 0) {
            pos = lower + (lower - pos) * restitution;
            vel = -vel * restitution;
        } else {
            break;
        }
        bounced = true;
    }
    pos = std::clamp(pos, lower, upper);
    return bounced;
}

// Friction takes tangential speed in proportion to the normal impulse, never reversing it.
float applyFriction(float tangential, float normalSpeedChange, float friction) {
    if (friction <= 0 || tangential == 0) return tangential;
    const float loss = friction * std::fabs(normalSpeedChange);
    if (loss >= std::fabs(tangential)) return 0;
    return tangential > 0 ? tangential - loss : tangential + loss;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Node* owner) : owner_(owner) {}

PhysicsWorld::~PhysicsWorld() {
    std::vector<PhysicsBody*> bodies;
    bodies.swap(bodies_);
    for (PhysicsBody* body : bodies) {
        body->world_ = nullptr;
        body->release();
    }
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    if (body->world_ && body->world_ != this) body->world_->removeBody(body);
    if (std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) return;
    body->retain();
    bodies_.push_back(body);
    body->world_ = this;
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), body);
    if (it == bodies_.end()) return;
    bodies_.erase(it);
    body->world_ = nullptr;
    body->release();
}

Vec2 PhysicsWorld::positionOf(const PhysicsBody& body) const {
    Node* node = body.getNode();
    if (!node) return {};
    if (node == owner_) return {};
    Node* parent = node->getParent();
    Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return owner_ ? owner_->convertToNodeSpace(world) : world;
}

void PhysicsWorld::moveNode(Node* node, const Vec2& delta) const {
    Node* parent = node->getParent();
    Vec2 local = delta;
    if (parent) {
        Affine ownerToParent = parent->getWorldToNodeTransform();
        if (owner_) ownerToParent = ownerToParent * owner_->getNodeToWorldTransform();
        local = applyLinear(ownerToParent, delta);
    }
    node->setPosition(node->getPosition() + local);
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || bodies_.empty()) return;
    // Node code may run (setPosition overrides): keep the bodies alive and skip any that
    // leave the world meanwhile.
    std::vector<RefPtr<PhysicsBody>> bodies(bodies_.begin(), bodies_.end());

    std::vector<Box> boxes;
    for (const auto& body : bodies) {
        if (body->getShape() != PhysicsBody::Shape::EdgeBox || !body->getNode()) continue;
        const Vec2 centre = positionOf(*body);
        const Size s = body->getBoxSize();
        boxes.push_back({Rect(centre.x - s.width * 0.5f, centre.y - s.height * 0.5f, s.width, s.height),
                         body->getMaterial()});
    }

    for (const auto& body : bodies) {
        if (body->world_ != this || body->getShape() != PhysicsBody::Shape::Circle) continue;
        if (!body->isDynamic()) continue;
        Node* node = body->getNode();
        if (!node) continue;
        Vec2 v = body->getVelocity() + gravity_ * dt;
        const Vec2 from = positionOf(*body);
        Vec2 to = from + v * dt;
        const float r = body->getRadius();
        const PhysicsMaterial& m = body->getMaterial();
        for (const Box& box : boxes) {
            if (!box.rect.containsPoint(from)) continue;
            const float e = m.restitution * box.material.restitution;
            const float mu = std::sqrt(std::max(0.0f, m.friction) * std::max(0.0f, box.material.friction));
            const float vx = v.x, vy = v.y;
            if (bounceAxis(from.x, to.x, v.x, box.rect.getMinX(), box.rect.getMaxX(), r, e))
                v.y = applyFriction(v.y, v.x - vx, mu);
            if (bounceAxis(from.y, to.y, v.y, box.rect.getMinY(), box.rect.getMaxY(), r, e))
                v.x = applyFriction(v.x, v.y - vy, mu);
        }
        body->setVelocity(v);
        if (to != from) moveNode(node, to - from);
    }
}

}  // namespace engine
