/*
 * Turns the event hub's touch callbacks into Began, Moved, Ended and Canceled events for a widget,
 * following one touch id at a time from press to release. A listener is registered while touch is
 * enabled; its callbacks hold a plain pointer to the widget, so they are emptied before the
 * listener is let go. A drag can be handed over to an enclosing scroll view, after which its moves
 * scroll and the widget reports nothing more for that touch. Handlers may release the widget, so
 * the touch methods hold a reference to it while they run.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/event/Touch.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

Widget::Widget() = default;

namespace {
// The hub of the runtime that is alive now; never brings a runtime up from a destructor.
EventHub* liveHub() {
    Runtime* rt = Runtime::peekInstance();
    return rt ? rt->getEventHub() : nullptr;
}
}  // namespace

// Derived parts are already destroyed here, so an onLookChanged raised by the reset runs Widget's
// own version.
Widget::~Widget() { unregisterListener(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    // Setting the same value again leaves a touch in progress alone.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
    }
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    onLookChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    // Remembered even without a listener; registerListener passes it to the next one.
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::registerListener() {
    // A listener the hub has already removed is not reused: it is dropped and a new one built.
    if (listener_ && !listener_->isRemoved()) return;
    unregisterListener();
    listener_.reset(TouchOneByOneListener::create());
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t) { return handleTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { handleTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { handleTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { handleTouchCancelled(t); };
    resetTouchState();
    if (EventHub* hub = Runtime::getInstance()->getEventHub()) hub->addListener(listener_.get(), this);
}

void Widget::unregisterListener() {
    if (listener_) {
        // The hub may still hold the listener for a dispatch in progress.
        listener_->onTouchBegan = nullptr;
        // These lambdas capture `this`, so a listener that outlives the widget must have nothing
        // left to call.
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        if (!listener_->isRemoved()) {
            if (EventHub* hub = liveHub()) hub->removeListener(listener_.get());
        }
        listener_.reset();
    }
    resetTouchState();
}

// Forgets the touch without firing Canceled; only the highlighted look is taken back.
void Widget::resetTouchState() {
    tracking_ = false;
    trackingId_ = -1;
    scrollOwner_.reset();
    setHighlighted(false);
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up (removal with clean-up, then re-adding) drops the listener; take touches again.
    if (touchEnabled_ && (!listener_ || listener_->isRemoved())) registerListener();
}

void Widget::onExit() {
    // The hub stops talking to listeners of nodes that are not running, so a touch in progress
    // would never end: forget it.
    resetTouchState();
    Node::onExit();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // With x scaled to 0, a and b are 0 and so is the determinant: the transform has no inverse to
    // bring the point into node space.
    const Affine& toWorld = getNodeToWorldTransform();
    // Scaled to nothing on an axis (a window scaling in from 0): nothing to touch.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    const Vec2 p = getWorldToNodeTransform().apply(worldPoint);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

// Every ancestor must be visible, and each clipping panel above must contain the point, so an item
// scrolled out of its view takes no touch there. The widget's own rectangle is tested last, which
// is why the loop skips its own clipping.
bool Widget::isTouchInside(const Vec2& worldPoint) const {
    if (!isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == this) continue;
        if (auto* panel = dynamic_cast<const Panel*>(n); panel && panel->isClippingEnabled()) {
            if (!panel->hitTest(worldPoint)) return false;
        }
    }
    return hitTest(worldPoint);
}

Color4B Widget::displayedTint() const {
    const Color3B& c = getDisplayedColor();
    return {c.r, c.g, c.b, getDisplayedOpacity()};
}

void Widget::drawOwned(Node* node, Renderer& renderer, const Affine& transform) const {
    if (!node) return;
    // Colour and opacity are pushed down here before the visit, so the owned node shows the
    // widget's current values.
    node->updateDisplayedOpacity(getDisplayedOpacity());
    node->updateDisplayedColor(getDisplayedColor());
    node->visit(renderer, transform, true);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onLookChanged();
}

bool Widget::isTrackingTouch(const Touch* touch) const {
    // False after a hand-over to a scroll view, though the id still matches.
    return tracking_ && !scrollOwner_ && touch->getId() == trackingId_;
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // The callback may drop the last other reference to the widget.
    RefPtr<Widget> keep(this);
    TouchCallback callback = touchCallback_;  // the handler may replace its own callback
    callback(this, type);
}

// Plays a whole tap from code at the centre, (50, 20) for a 100 by 40 widget, with the same order
// of events as a real release inside. Refused when touch is off, a touch is being tracked, or the
// centre is hidden or clipped away.
bool Widget::press() {
    if (!touchEnabled_ || tracking_) return false;
    const Size& size = getContentSize();
    const Vec2 centre = convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    if (!isTouchInside(centre)) return false;
    RefPtr<Widget> keep(this);
    beganPosition_ = movePosition_ = endPosition_ = centre;
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Ended);
    onReleasedInside();
    return true;
}

bool Widget::handleTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked.
    if (!touchEnabled_ || tracking_) return false;
    if (!isTouchInside(touch->getLocation())) return false;
    RefPtr<Widget> keep(this);
    // Set before the handler runs, so a handler that turns touch off has its reset kept.
    tracking_ = true;
    trackingId_ = touch->getId();
    beganPosition_ = movePosition_ = touch->getLocation();
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

// The nearest scroll view above decides alone: if its touch is off or its direction is None, outer
// ones are not tried. Only travel along its axis counts, so a purely sideways drag of 30 in a
// vertical view measures 0 and stays with the widget.
ScrollView* Widget::scrollHandOverTarget(Touch* touch) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* scroll = dynamic_cast<ScrollView*>(n);
        if (!scroll) continue;
        if (!scroll->isTouchEnabled()) return nullptr;
        Vec2 moved = touch->getLocation() - touch->getStartLocation();
        float along = 0;
        switch (scroll->getDirection()) {
            case ScrollDirection::Vertical: along = std::fabs(moved.y); break;
            case ScrollDirection::Horizontal: along = std::fabs(moved.x); break;
            case ScrollDirection::Both: along = moved.length(); break;
            case ScrollDirection::None: return nullptr;
        }
        return along > kScrollHandOverDistance ? scroll : nullptr;
    }
    return nullptr;
}

void Widget::handleTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != trackingId_) return;
    RefPtr<Widget> keep(this);
    movePosition_ = touch->getLocation();
    if (scrollOwner_) {
        scrollOwner_->scrollBy(touch->getDelta());
        return;
    }
    if (ScrollView* scroll = scrollHandOverTarget(touch)) {
        // Set before Canceled fires, so isTrackingTouch is already false in the handler.
        scrollOwner_.reset(scroll);
        setHighlighted(false);
        fireTouchEvent(TouchEventType::Canceled);
        // The handler may have reset the touch, hence the second look at the owner. The first
        // scroll covers the whole way from the start so the content catches up: a finger 30 up
        // scrolls by 30 now, and a further move of 4 by 4.
        if (scrollOwner_) scrollOwner_->scrollBy(touch->getLocation() - touch->getStartLocation());
        return;
    }
    // The highlight goes when the finger slides off and returns when it slides back; Moved fires
    // either way.
    setHighlighted(isTouchInside(movePosition_));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::handleTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != trackingId_) return;
    RefPtr<Widget> keep(this);
    // Cleared before the handlers run, so one of them may call press() on this widget.
    tracking_ = false;
    endPosition_ = touch->getLocation();
    // Canceled was already fired at the hand-over, so the release reports nothing.
    if (scrollOwner_) {
        scrollOwner_.reset();
        return;
    }
    const bool inside = isTouchInside(endPosition_);
    setHighlighted(false);
    if (inside) {
        // Ended comes before onReleasedInside, so a handler for Ended in a check box still sees
        // the old selection.
        fireTouchEvent(TouchEventType::Ended);
        onReleasedInside();
    } else {
        // A release outside counts as a cancel and skips onReleasedInside.
        fireTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::handleTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != trackingId_) return;
    RefPtr<Widget> keep(this);
    tracking_ = false;
    endPosition_ = touch->getLocation();
    setHighlighted(false);
    if (scrollOwner_) {
        scrollOwner_.reset();
        return;
    }
    fireTouchEvent(TouchEventType::Canceled);
}

}  // namespace engine::ui
