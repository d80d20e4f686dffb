/*
 * Keeps the scene tree: child ownership, drawing order, transforms, cascaded opacity and colour,
 * lifecycle calls, and the link to the runtime's actions, schedules and physics. A parent holds
 * one reference to each child. The child list is tidied lazily: removals leave null holes and z
 * changes only void the known order, until a reader calls sortChildrenIfNeeded. Transforms are
 * lazy too, with dirty flags pushed down and matrices rebuilt on request, whereas opacity and
 * colour are pushed down at once. Lifecycle walks run over retained copies, because handlers may
 * change the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Action.h"
#include "engine/sched/ActionRunner.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {

// Numbers start at 1 and only grow, so among equal z values the later arrival is drawn later. The
// counter has no lock, so children must be added from one thread.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Drawing order among siblings.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    // Each insertion hands out a fresh number, so two siblings do not compare equal and an
    // unstable sort still gives one fixed order.
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// A list that nothing reads is closed up once this many removals left holes in it.
constexpr std::size_t kMaxHoles = 64;

// Keeps the nodes of a copied child list alive while a walk calls out to them.
class RetainedChildren {
  public:
    // The list must hold no null slots. The callers pass getChildren(), which closes the holes
    // first.
    explicit RetainedChildren(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    // A copy would release the nodes a second time without having retained them.
    RetainedChildren(const RetainedChildren&) = delete;
    RetainedChildren& operator=(const RetainedChildren&) = delete;
    ~RetainedChildren() {
        for (Node* n : nodes_) n->release();
    }
    const std::vector<Node*>& nodes() const { return nodes_; }

  private:
    std::vector<Node*> nodes_;
};

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        // The caller owns no reference, so the node must be added to a parent or retained to
        // outlive the release pool.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() = default;

// The hook runs first, while the children and the physics body are still in place. Then the node
// is struck from the runtime's services, which know it by its address, and last the body and the
// children are let go.
Node::~Node() {
    if (onDestroy_) {
        auto hook = std::move(onDestroy_);
        // Emptied before the call, so the hook cannot be run a second time.
        onDestroy_ = nullptr;
        hook(this);
    }
    if (Runtime* rt = Runtime::peekInstance()) {
        // Forgets the pause flags too: a later node at this address must not start paused.
        if (ActionRunner* runner = rt->getActionRunner()) runner->forgetTarget(this);
        if (Scheduler* scheduler = rt->getScheduler()) scheduler->unscheduleAllForTarget(this);
        if (EventHub* hub = rt->getEventHub()) hub->removeListenersForNode(this, false);
    }
    if (physicsBody_) {
        detachBodyFromWorld(physicsBody_);
        physicsBody_->node_ = nullptr;
        physicsBody_->release();
        physicsBody_ = nullptr;
    }
    std::vector<Node*> children;
    // Moved to a local list first, so code run by a child's release finds this node already
    // without children.
    children.swap(children_);
    for (Node* child : children) {
        if (!child) continue;
        // A child that someone else still retains lives on, and must not keep a pointer to this
        // dead parent.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// ---- tree ----

void Node::addChild(Node* child) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    insertChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    // A child that already has a parent, or is this node itself, is turned away before its tag is
    // touched, so it keeps the old one.
    if (child->parent_ || child == this) {
        insertChild(child, localZOrder);  // logs and refuses
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    // As with the tag, the name of a child refused here stays as it was.
    if (child->parent_ || child == this) {
        insertChild(child, localZOrder);
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

// All addChild overloads end here. A refused child is logged and left with its parent, z order and
// arrival number unchanged. An accepted one is placed in the list, given its inherited opacity and
// colour, and entered if this node is already running.
void Node::insertChild(Node* child, int z) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    // Walks up to the root: adopting an ancestor would close a loop, and the recursive walks over
    // the tree would never end.
    for (Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: child \"%s\" is an ancestor of its new parent",
                child->name_.c_str());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextOrderOfArrival();
    // Trailing holes close without moving anyone; a list nobody reads is closed up here.
    while (!children_.empty() && !children_.back()) {
        children_.pop_back();
        --holes_;
    }
    // The holes just closed may have been counted in the ordered part, so the count must not pass
    // the new end.
    sortedCount_ = std::min(sortedCount_, children_.size());
    // Closing up is worth its cost only when holes fill more than half the list: 65 holes in 100
    // slots are closed, 65 in 200 wait, as 130 is not above 200.
    if (holes_ > kMaxHoles && holes_ * 2 > children_.size()) sortChildrenIfNeeded();
    // The newest arrival with the highest z goes last: the order holds without a sort.
    const bool inOrder = sortedCount_ == children_.size() &&
                         (children_.empty() || !drawsBefore(child, children_.back()));
    // Lets detachChild find the slot without a search, so every step that moves children must
    // update it.
    child->indexInParent_ = children_.size();
    children_.push_back(child);
    // The count grows only when the whole list was in order and the child does not belong before
    // the last one. Otherwise the child waits in the unsorted tail for the next reader.
    if (inOrder) sortedCount_ = children_.size();
    child->markWorldDirty();
    // The displayed values depend on the parent, so they are worked out again for the new place in
    // the tree.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    if (running_) {
        child->onEnter();
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

// Closes the holes and restores the drawing order in place. It is const because readers trigger
// it; the set of children stays the same, only their slots change.
void Node::sortChildrenIfNeeded() const {
    // The first sortedCount_ slots, holes aside, are in drawing order. With no holes and the count
    // at full length there is nothing to do, which keeps repeated reads cheap.
    if (holes_ == 0 && sortedCount_ == children_.size()) return;
    std::size_t kept = 0, keptSorted = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (!child) continue;
        children_[kept++] = child;
        // Counts the survivors of the ordered part. Slots A, hole, B, C with sortedCount_ 3 give
        // kept 3 and keptSorted 2, so only C has to be sorted in.
        if (i < sortedCount_) keptSorted = kept;
    }
    children_.resize(kept);
    holes_ = 0;
    if (keptSorted < kept) {
        // Only the out-of-order tail is sorted, then merged into the ordered part.
        const auto middle = children_.begin() + std::ptrdiff_t(keptSorted);
        std::sort(middle, children_.end(), drawsBefore);
        std::inplace_merge(children_.begin(), middle, children_.end(), drawsBefore);
    }
    sortedCount_ = kept;
    // Closing up and sorting both move children, so each stored index is written anew.
    for (std::size_t i = 0; i < kept; ++i) children_[i]->indexInParent_ = i;
}

// Returns the live list, not a copy. Adding, removing or reordering children changes it under the
// caller, so a walk that calls handlers has to copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// Looks at direct children only. If several share the name, the one earliest in drawing order is
// returned.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Searches depth first and starts with this node itself, so a match deep under an early child wins
// over a later direct child.
Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    for (Node* child : getChildren())
        if (Node* found = child->findByName(name)) return found;
    return nullptr;
}

// Follows names separated by slashes, one level of children each, and gives null as soon as one is
// missing. Empty parts are skipped, so "a//b" and "/a/b/" lead to the same node as "a/b", and an
// empty path returns this node.
Node* Node::findByPath(const std::string& path) {
    Node* node = this;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) node = node->getChildByName(path.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Ignores null and nodes that are not direct children, so a child that a handler has already moved
// away is not detached by mistake.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // This extra reference keeps the child alive through its own handlers and until the last line,
    // even if a handler drops the others.
    child->retain();
    // Exit and cleanup come before the unlinking, so the handlers can still reach the parent and
    // the scene above it.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The handlers above may have reordered the list; the child's index follows every move.
    const std::size_t index = child->indexInParent_;
    // A handler may have removed the child already, or even given it to another parent. Then the
    // slot and the parent's reference are no longer ours to drop.
    if (child->parent_ == this && index < children_.size() && children_[index] == child) {
        // A hole instead of an erase: the other children keep their indices, and a loop running
        // over this list by index stays in step.
        children_[index] = nullptr;
        ++holes_;
        while (!children_.empty() && !children_.back()) {
            children_.pop_back();
            --holes_;
        }
        sortedCount_ = std::min(sortedCount_, children_.size());
        child->parent_ = nullptr;
        // The cached world transform still contains the old parent, so it must be built again.
        child->markWorldDirty();
        child->release();  // the parent's reference
    }
    child->release();
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy because removeChild changes the list, and its parent check skips any child a
    // handler has already taken out.
    RetainedChildren copy(getChildren());
    for (Node* child : copy.nodes()) removeChild(child, cleanup);
}

// A real change also gives a new arrival number, so the node is placed after siblings already at
// that z. Setting the same z again changes nothing and keeps its place.
void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (parent_) {
        orderOfArrival_ = nextOrderOfArrival();
        // Voids the whole known order, so the next reader sorts the full list.
        parent_->sortedCount_ = 0;
    }
}

// ---- transform ----

void Node::markWorldDirty() {
    // A node whose world transform is stale has only stale descendants: stop here.
    if (worldDirty_) return;
    // Both flags go up together, because the inverse is derived from the world transform.
    worldDirty_ = inverseDirty_ = true;
    for (Node* child : children_)
        if (child) child->markWorldDirty();
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

// Turns the anchor's fractions into the node's own units: (0.5, 0.5) on a 100 x 40 node is (50,
// 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markTransformDirty();  // the anchor in points moves with the size
}

// In the parent's space, and for this node's own content size only; children that reach beyond it
// are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

const Affine& Node::getNodeToParentTransform() const {
    if (!localDirty_) return localTransform_;
    // parent <- translate(position [+ anchor]) · rotate (clockwise) · skew · scale ·
    // translate(-anchor)
    const Vec2 anchorPts = getAnchorPointInPoints();
    float tx = position_.x, ty = position_.y;
    // The position now names the node's origin corner instead of its anchor. At scale 1, size 100,
    // anchor 0.5 and position 10, tx becomes 60 and the -50 below brings the corner back to 10.
    // Scale and rotation still turn about the anchor.
    if (ignoreAnchorForPosition_) {
        tx += anchorPts.x;
        ty += anchorPts.y;
    }
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        const float r = rotation_ * kDegToRad;
        cosR = std::cos(r);
        sinR = std::sin(r);
    }
    // Clockwise rotation in a y-up space: (x, y) -> (x cos + y sin, -x sin + y cos).
    Affine rotate{cosR, -sinR, sinR, cosR, 0, 0};
    Affine m = rotate;
    if (skewX_ != 0 || skewY_ != 0) {
        Affine skew{1, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1, 0, 0};
        m = m * skew;
    }
    Affine scale{scaleX_, 0, 0, scaleY_, 0, 0};
    m = m * scale;
    // Apply -anchor first, then m, then the translation.
    Vec2 shifted = m.apply(Vec2(-anchorPts.x, -anchorPts.y));
    // Example without rotation: scale 2, position (100, 100) and anchor point (50, 20) give
    // shifted (-100, -40) and a translation of (0, 60). The anchor point then lands on 2 * 50 + 0
    // = 100 and 2 * 20 + 60 = 100, exactly the position.
    m.tx = shifted.x + tx;
    m.ty = shifted.y + ty;
    localTransform_ = m;
    localDirty_ = false;
    return localTransform_;
}

const Affine& Node::getNodeToWorldTransform() const {
    if (!worldDirty_) return worldTransform_;
    // Asking the parent first cleans the whole chain up to the root. So a clean node has only
    // clean ancestors, which is what lets markWorldDirty stop early.
    worldTransform_ = parent_ ? parent_->getNodeToWorldTransform() * getNodeToParentTransform()
                              : getNodeToParentTransform();
    worldDirty_ = false;
    return worldTransform_;
}

const Affine& Node::getWorldToNodeTransform() const {
    const Affine& world = getNodeToWorldTransform();
    // The inverse has its own flag, so it is computed only when someone converts into node space,
    // and then kept until the world transform changes.
    if (inverseDirty_) {
        worldInverse_ = world.inverse();
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor instead of the origin corner: on a 100 x 40 node with a centred anchor,
// the corner comes out as (-50, -20).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// ---- visibility, opacity, colour ----

void Node::setVisible(bool visible) {
    visible_ = visible;
}

// 255, meaning no dimming, for a root node and under a parent that does not cascade.
uint8_t Node::parentOpacityForCascade() const {
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentColorForCascade() const {
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parentOpacityForCascade());
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parentColorForCascade());
}

// The flag decides only what the children receive. This node's own displayed opacity is recomputed
// to the same value on the way down.
void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    updateDisplayedOpacity(parentOpacityForCascade());
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    updateDisplayedColor(parentColorForCascade());
}

// Scales by the parent's value, rounding down: 128 under a parent at 128 shows as 16384 / 255 =
// 64. The result is pushed on through the subtree at once, so draw can read it without walking up.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ =
        static_cast<uint8_t>(static_cast<unsigned>(opacity_) * parentOpacity / 255u);
    const uint8_t forChildren = cascadeOpacity_ ? displayedOpacity_ : 255;
    // The order does not matter here, so the list is not tidied and holes are skipped.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (Node* child = children_[i]) child->updateDisplayedOpacity(forChildren);
}

// Works like the opacity, channel by channel, with white as the neutral value for children when
// the colour does not cascade.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_.r =
        static_cast<uint8_t>(static_cast<unsigned>(color_.r) * parentColor.r / 255u);
    displayedColor_.g =
        static_cast<uint8_t>(static_cast<unsigned>(color_.g) * parentColor.g / 255u);
    displayedColor_.b =
        static_cast<uint8_t>(static_cast<unsigned>(color_.b) * parentColor.b / 255u);
    const Color3B forChildren = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (Node* child = children_[i]) child->updateDisplayedColor(forChildren);
}

// ---- lifecycle ----

PhysicsWorld* Node::findPhysicsWorld() const {
    // The nearest scene that has a physics world wins; a scene without one does not end the
    // search.
    for (const Node* n = this; n; n = n->parent_) {
        if (auto* scene = dynamic_cast<const Scene*>(n))
            if (PhysicsWorld* world = scene->getPhysicsWorld()) return world;
    }
    return nullptr;
}

// A body is in one world at a time, so it leaves the old one before joining the new. With a null
// world it stays where it is.
void Node::attachBodyToWorld(PhysicsBody* body, PhysicsWorld* world) {
    if (!body || !world || body->world_ == world) return;
    if (body->world_) detachBodyFromWorld(body);
    world->addBody(body);
    body->world_ = world;
}

void Node::detachBodyFromWorld(PhysicsBody* body) {
    if (!body || !body->world_) return;
    PhysicsWorld* world = body->world_;
    // Holds the body across removeBody, which may drop a reference, because world_ still has to be
    // cleared afterwards.
    body->retain();
    world->removeBody(body);
    body->world_ = nullptr;
    body->release();
}

void Node::onEnter() {
    // Set before the children are entered: a child added by one of their handlers is entered by
    // insertChild, and as it is not in the copy it is not entered twice.
    running_ = true;
    if (physicsBody_) attachBodyToWorld(physicsBody_, findPhysicsWorld());
    RetainedChildren copy(getChildren());
    for (Node* child : copy.nodes())
        if (child->parent_ == this) child->onEnter();
}

// Leaves actions, schedules and listeners in place; it is cleanup that drops them. This lets a
// node be taken out without cleanup and added again later.
void Node::onExit() {
    running_ = false;
    if (physicsBody_) detachBodyFromWorld(physicsBody_);
    RetainedChildren copy(getChildren());
    for (Node* child : copy.nodes())
        if (child->parent_ == this) child->onExit();
}

// Recursive, and independent of the running state. It ends the node's actions, schedules and
// listeners but leaves the tree and the physics body alone.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Runtime* rt = Runtime::peekInstance())
        if (EventHub* hub = rt->getEventHub()) hub->removeListenersForNode(this, false);
    RetainedChildren copy(getChildren());
    for (Node* child : copy.nodes())
        if (child->parent_ == this) child->cleanup();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action");
        return nullptr;
    }
    // Passing paused_ along makes an action given to a paused node wait for resume.
    Runtime::getInstance()->getActionRunner()->addAction(action, this, paused_);
    return action;
}

// Uses peekInstance and checks each service, so a node torn down after the runtime is gone simply
// does nothing.
void Node::stopAllActions() {
    if (Runtime* rt = Runtime::peekInstance())
        if (ActionRunner* runner = rt->getActionRunner()) runner->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (Runtime* rt = Runtime::peekInstance())
        if (ActionRunner* runner = rt->getActionRunner()) runner->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Runtime* rt = Runtime::peekInstance())
        if (ActionRunner* runner = rt->getActionRunner()) runner->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (Runtime* rt = Runtime::peekInstance())
        if (ActionRunner* runner = rt->getActionRunner()) runner->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    if (Runtime* rt = Runtime::peekInstance())
        if (ActionRunner* runner = rt->getActionRunner()) return runner->getActionByTag(tag, this);
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    if (Runtime* rt = Runtime::peekInstance())
        if (ActionRunner* runner = rt->getActionRunner())
            return runner->getNumberOfRunningActions(this);
    return 0;
}

// ---- schedules ----

void Node::scheduleUpdate() {
    // The callback captures a bare this, so it must be unscheduled before the node dies; the
    // destructor sees to that.
    Runtime::getInstance()->getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, paused_);
}

void Node::unscheduleUpdate() {
    if (Runtime* rt = Runtime::peekInstance())
        if (Scheduler* s = rt->getScheduler()) s->unscheduleUpdate(this);
}

void Node::update(float dt) {
    (void)dt;
}

void Node::schedule(const ScheduleCallback& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

// The other overloads and scheduleOnce end here, so this one place passes on the paused state.
void Node::schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Runtime::getInstance()->getScheduler()->schedule(callback, this, key, interval, repeat, delay,
                                                     paused_);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0u, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Runtime* rt = Runtime::peekInstance())
        if (Scheduler* s = rt->getScheduler()) s->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    if (Runtime* rt = Runtime::peekInstance())
        if (Scheduler* s = rt->getScheduler()) return s->isScheduled(key, this);
    return false;
}

void Node::unscheduleAllCallbacks() {
    if (Runtime* rt = Runtime::peekInstance())
        if (Scheduler* s = rt->getScheduler()) s->unscheduleAllForTarget(this);
}

// Affects this node only, not its children. The flag is remembered, so actions and schedules added
// while paused start paused as well.
void Node::pause() {
    paused_ = true;
    Runtime* rt = Runtime::getInstance();
    rt->getScheduler()->pauseTarget(this);
    rt->getActionRunner()->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    Runtime* rt = Runtime::getInstance();
    rt->getScheduler()->resumeTarget(this);
    rt->getActionRunner()->resumeTarget(this);
}

// ---- physics ----

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == physicsBody_) return;
    // A body has one owner node. A refused body leaves the current one attached.
    if (body && body->node_ && body->node_ != this) {
        log("Node::setPhysicsBody: the body already belongs to another node");
        return;
    }
    if (body) body->retain();
    if (physicsBody_) {
        // The old body leaves its world and loses its link to this node before the reference is
        // dropped, since others may still hold it.
        detachBodyFromWorld(physicsBody_);
        physicsBody_->node_ = nullptr;
        physicsBody_->release();
    }
    physicsBody_ = body;
    if (body) {
        body->node_ = this;
        // A node that is not running only stores the body; onEnter puts it into the world later.
        if (running_) attachBodyToWorld(body, findPhysicsWorld());
    }
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    // Built from the transform handed in, not from the cached world transform, so the caller
    // decides where the subtree is drawn.
    const Affine world = parentTransform * getNodeToParentTransform();
    // One index serves both loops, which relies on the sorted list: with children at z -1, 0 and
    // 2, the first is drawn behind this node and the other two in front.
    std::size_t i = 0;
    // Indexing, and empty slots skipped: a draw may not change the tree, but stay safe if it does.
    for (; i < children_.size() && (!children_[i] || children_[i]->localZOrder_ < 0); ++i)
        if (Node* child = children_[i]) child->visit(renderer, world, parentDirty);
    draw(renderer, world);
    for (; i < children_.size(); ++i)
        if (Node* child = children_[i]) child->visit(renderer, world, parentDirty);
}

void Node::draw(Renderer& renderer, const Affine& transform) {
    (void)renderer;
    (void)transform;
}

void Node::forEachInDrawOrder(const std::function<void(Node*)>& fn, bool visibleOnly) {
    // A hidden node cuts off its whole subtree, just as in visit.
    if (visibleOnly && !visible_) return;
    sortChildrenIfNeeded();
    // The copy fixes the order for this walk even if fn adds, removes or reorders children. It was
    // taken right after the holes were closed, so it has no null slots to test for.
    std::vector<Node*> children = children_;
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i)
        children[i]->forEachInDrawOrder(fn, visibleOnly);
    fn(this);
    for (; i < children.size(); ++i) children[i]->forEachInDrawOrder(fn, visibleOnly);
}

}  // namespace engine
