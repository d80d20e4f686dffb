#pragma once
// The base of the UI widgets: a node whose content rectangle takes touches while touch is
// enabled, with a bright or greyed look and a touch-event callback.
//
// While touch is enabled the widget owns a swallowing one-by-one listener bound to itself, so
// widgets in front get touches first. A touch begins on the widget when it lies inside the
// content rectangle (through every transform), the widget and all its ancestors are visible,
// and it lies inside the clip of every enclosing clipping panel or scroll view. A release
// inside gives Ended, anywhere else Canceled. Inside a scroll view, a drag along the
// scrolling axis hands the touch over to the scroll view (the widget gets Canceled).
// The sender stays alive for the whole callback, even if the handler removes the widget.
// A widget that leaves the scene forgets the touch it was following (no event).

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class EventHub;
class Touch;
class TouchOneByOneListener;
}  // namespace engine

namespace engine::ui {

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

class ScrollView;

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A look only (greyed when not bright); touches follow the touch-enabled flag.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // True while a touch that began on the widget is inside it.
    bool isHighlighted() const { return highlighted_; }
    // A tap without a finger (a key's): Began, then Ended as a release inside, at the centre.
    // Only when a tap at the centre would reach the widget (touch on, shown, running, inside
    // its clips) and no touch is being tracked; false otherwise.
    bool press();

    // Inside the content rectangle, through every transform (never while scaled to nothing).
    bool hitTest(const Vec2& worldPoint) const;
    // hitTest, the widget and its ancestors visible and running, inside every enclosing clip.
    bool isTouchInside(const Vec2& worldPoint) const;

    Vec2 getTouchBeganPosition() const { return beganPosition_; }
    Vec2 getTouchMovePosition() const { return movePosition_; }
    Vec2 getTouchEndPosition() const { return endPosition_; }

    void onEnter() override;
    void onExit() override;

    // Distance a touch inside a scroll view travels before the scroll view takes it over.
    static constexpr float kScrollHandOverDistance = 10.0f;

protected:
    ENGINE_CREATABLE;
    Widget();
    ~Widget() override;

    // Touch flow; subclasses extend these and call the base.
    virtual bool handleTouchBegan(Touch* touch);
    virtual void handleTouchMoved(Touch* touch);
    virtual void handleTouchEnded(Touch* touch);
    virtual void handleTouchCancelled(Touch* touch);
    // After the Ended callback of a release inside (the check box toggles here).
    virtual void onReleasedInside() {}
    // The highlighted or bright state changed (buttons swap their image).
    virtual void onLookChanged() {}

    bool isTrackingTouch(const Touch* touch) const;
    void fireTouchEvent(TouchEventType type);
    void setHighlighted(bool highlighted);
    // Node-space content size change made by the widget itself (follows its image or text).
    void adoptContentSize(const Size& size) { Node::setContentSize(size); }
    // The displayed colour and opacity as a tint.
    Color4B displayedTint() const;
    // Draws a node the widget owns but keeps out of its children (an inner label), as if it
    // were a child: tinted and faded with the widget.
    void drawOwned(Node* node, Renderer& renderer, const Affine& transform) const;

private:
    void registerListener();
    void unregisterListener();
    void resetTouchState();
    ScrollView* scrollHandOverTarget(Touch* touch) const;

    bool touchEnabled_ = false;
    bool bright_ = true;
    bool swallow_ = true;
    bool highlighted_ = false;
    bool tracking_ = false;
    int trackingId_ = -1;
    RefPtr<ScrollView> scrollOwner_;  // the scroll view that took over the current touch
    TouchCallback touchCallback_;
    RefPtr<TouchOneByOneListener> listener_;
    Vec2 beganPosition_, movePosition_, endPosition_;
};

}  // namespace engine::ui
