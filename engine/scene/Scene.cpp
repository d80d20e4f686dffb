/*
 * Creates the containers that fill the window: scenes, layers and menus, each sized and anchored
 * by makeFullWindow() in its init(). A scene may also own a physics world, made by
 * initWithPhysics() after the plain init() and advanced by stepPhysics(), which does nothing
 * without one. The window size is read at init() only, so Runtime must know it by then.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Full-window containers: the position names the bottom-left corner while scale and
// rotation pivot on the centre.
void makeFullWindow(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Runtime::getInstance()->getWinSize());
}


}  // namespace

// Defined here, like the destructor, because unique_ptr needs PhysicsWorld as a complete type and
// the header only declares it.
Scene::Scene() = default;

Scene::~Scene() {
    // Bodies of descendants must leave the world before it goes.
    if (physicsWorld_) {
        // Works on a copy of the list, so detaching a body cannot disturb the loop. The world
        // itself is destroyed after this destructor's body and before ~Node() runs.
        std::vector<PhysicsBody*> bodies = physicsWorld_->getBodies();
        for (PhysicsBody* body : bodies) detachBodyFromWorld(body);
    }
}

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    Scene* scene = new Scene();
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    makeFullWindow(this);
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    physicsWorld_ = std::make_unique<PhysicsWorld>(this);
    return true;
}

void Scene::stepPhysics(float dt) {
    if (physicsWorld_) physicsWorld_->step(dt);
}

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    makeFullWindow(this);
    return true;
}

Menu* Menu::create() {
    Menu* menu = new Menu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() {
    if (!Node::init()) return false;
    makeFullWindow(this);
    return true;
}

}  // namespace engine
