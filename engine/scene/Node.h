#pragma once
// The scene-graph node: a tree ordered by local z then arrival, with a 2-D transform,
// opacity and colour that may cascade to children, schedules and actions, and the
// enter/exit/cleanup lifecycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class PhysicsBody;
class PhysicsWorld;
struct LayoutRecord;  // engine/layout: where a layout-created node came from

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // Children sorted by local z, then by arrival. Removal leaves an empty (null) slot that the
    // next read closes up, and the list is sorted only after an order key changed or a child
    // arrived out of order, so the list returned here has no empty slots; a child removed while
    // a caller walks this list shows as null from then on.
    const std::vector<Node*>& getChildren() const;
    // Virtual so that containers which hold their items in an inner node (scroll views)
    // answer for their items through a plain Node pointer too.
    virtual std::size_t getChildrenCount() const { return children_.size() - holes_; }
    virtual Node* getChildByName(const std::string& name) const;
    virtual Node* getChildByTag(int tag) const;
    // Depth-first: the node itself first, then each child in child order, recursively.
    Node* findByName(const std::string& name);
    // Follows a "/"-separated path child by child.
    Node* findByPath(const std::string& path);

    // Removal with clean-up stops the node's actions and schedules and drops its listeners.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // ---- transform ----
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Anchor as a fraction of the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    // When set, the position names the node's bottom-left corner while scale and rotation
    // still pivot about the anchor (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Degrees, clockwise positive.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    // The content rectangle transformed into the parent's space.
    Rect getBoundingBox() const;

    // Cached: the local transform until a property it depends on changes, the world transform
    // (and its inverse) until that or an ancestor's changes or the node moves to another parent.
    const Affine& getNodeToParentTransform() const;
    const Affine& getNodeToWorldTransform() const;
    const Affine& getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // ---- visibility, opacity, colour ----
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    // Stops actions and schedules and removes the node's listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- schedules ----
    // Per-frame update: calls update(dt) every frame while scheduled and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    using ScheduleCallback = std::function<void(float)>;
    // Calls `callback` first after `delay` seconds, then every `interval` seconds (0 = every
    // frame), `repeat` more times (kRepeatForever for ever). Re-scheduling a key updates it.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const ScheduleCallback& callback, const std::string& key);
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    void schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Fires once after `delay`; a delay of 0 fires on the next frame.
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's schedules and actions only; listeners stay active.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- slots ----
    // Untyped, not owned.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // A reference the node does not retain (two nodes may point at each other).
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object) { userObject_ = object; }
    // Called once from the destructor; lets helpers free records kept in the user-data slot.
    void setOnDestroy(std::function<void(Node*)> hook) { onDestroy_ = std::move(hook); }

    // Set by the layout loader: the node's ids inside the layout files it was made from, so that
    // a file's timeline can find its nodes in any instance.
    const std::shared_ptr<LayoutRecord>& getLayoutRecord() const { return layoutRecord_; }
    void setLayoutRecord(std::shared_ptr<LayoutRecord> record) {
        layoutRecord_ = std::move(record);
    }

    PhysicsBody* getPhysicsBody() const { return physicsBody_; }
    void setPhysicsBody(PhysicsBody* body);

    // ---- drawing ----
    // Walks the subtree in drawing order: children with negative z, the node itself, the rest.
    virtual void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty);
    // Draws this node's own content with its world transform.
    virtual void draw(Renderer& renderer, const Affine& transform);
    // Calls fn for the subtree in drawing order (skipping hidden subtrees when visibleOnly).
    void forEachInDrawOrder(const std::function<void(Node*)>& fn, bool visibleOnly);

    // Order of arrival among siblings; used for stable z sorting.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

  protected:
    Node();
    ~Node() override;
    // Closes the empty slots and restores the order; every child's index follows.
    void sortChildrenIfNeeded() const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    // For subclasses that change a transform property directly. Inline: moves are frequent.
    void markTransformDirty() {
        localDirty_ = true;
        if (!worldDirty_) markWorldDirty();
    }
    void markWorldDirty();
    uint8_t parentOpacityForCascade() const;
    Color3B parentColorForCascade() const;
    // The world of the nearest enclosing scene that has one, or null.
    PhysicsWorld* findPhysicsWorld() const;
    static void attachBodyToWorld(PhysicsBody* body, PhysicsWorld* world);
    static void detachBodyFromWorld(PhysicsBody* body);

    // May hold null slots (holes_ of them) left by removals until the next tidy.
    mutable std::vector<Node*> children_;
    mutable std::size_t holes_ = 0;
    // The first sortedCount_ slots are in order; what follows arrived out of order.
    mutable std::size_t sortedCount_ = 0;
    // This node's slot in its parent's children_.
    mutable std::size_t indexInParent_ = 0;
    Node* parent_ = nullptr;
    std::string name_;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    // Beside the position: a move reads the flags on the cache line it writes.
    mutable bool localDirty_ = true, worldDirty_ = true, inverseDirty_ = true;
    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    Size contentSize_;
    bool ignoreAnchorForPosition_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    // Opacity cascades by default so that fading a container fades what it holds; colour does
    // not (tints are applied to children explicitly).
    bool cascadeOpacity_ = true, cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    std::function<void(Node*)> onDestroy_;
    PhysicsBody* physicsBody_ = nullptr;
    std::shared_ptr<LayoutRecord> layoutRecord_;
    // Read when drawing and converting, so kept apart from what actions and timers touch.
    mutable Affine localTransform_, worldTransform_, worldInverse_;
};

}  // namespace engine
