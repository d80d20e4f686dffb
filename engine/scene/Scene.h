#pragma once
// Scenes (roots of the drawn tree), layers (full-screen containers whose position is their
// bottom-left corner and whose scale and rotation pivot on the screen centre) and the
// empty menu node.

#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world (zero gravity unless changed).
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }
    void stepPhysics(float dt);

protected:
    Scene();
    ~Scene() override;
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

// An empty menu container; it holds no items of its own.
class Menu : public Node {
public:
    static Menu* create();
    bool init() override;

protected:
    Menu() = default;
};

}  // namespace engine
