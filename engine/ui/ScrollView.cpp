/*
 * Moves an inner node about beneath a clipping panel and redirects child operations to that node,
 * so callers deal with the items alone. Drags, jumps and resizes all place the container through
 * clamp, which keeps it over the view. The container is made in init; until then inner_ is null,
 * which is why the size and child functions test for it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/event/Touch.h"

namespace engine::ui {

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Panel::init()) return false;
    inner_.reset(Node::create());
    inner_->setCascadeOpacityEnabled(true);
    // Calls Node directly because the container must hang under the view itself and not be
    // redirected like an item.
    Node::addChild(inner_.get(), 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    inner_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    Vec2 p = inner_->getPosition();
    // Lines up the top edges and keeps the horizontal offset. With a view 100 high and content 300
    // high, y becomes 100 - 300 = -200.
    inner_->setPosition(clamp(Vec2(p.x, view.height - inner_->getContentSize().height)));
}

void ScrollView::setContentSize(const Size& size) {
    Panel::setContentSize(size);
    if (inner_) refit();
}

// The container only grows here: a smaller view leaves its size alone and gains scroll range. The
// position is kept as far as the new range allows, without a jump to the top.
void ScrollView::refit() {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    if (in.width < view.width || in.height < view.height)
        inner_->setContentSize(Size(std::max(in.width, view.width), std::max(in.height, view.height)));
    inner_->setPosition(clamp(inner_->getPosition()));
}

// With a view 100 high and a container 300 high, y may run from -200 (top showing) to 0 (bottom
// showing), so -250 becomes -200 and 30 becomes 0. The std::min with 0 keeps the lower bound from
// passing the upper one, which std::clamp requires.
Vec2 ScrollView::clamp(const Vec2& position) const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    const float minX = std::min(0.0f, view.width - in.width);
    const float minY = std::min(0.0f, view.height - in.height);
    return Vec2(std::clamp(position.x, minX, 0.0f), std::clamp(position.y, minY, 0.0f));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(clamp(position));
}

void ScrollView::scrollBy(const Vec2& delta) {
    Vec2 d = delta;
    switch (direction_) {
        // None stops drags and scrollBy, but the jumps and setInnerContainerPosition still move
        // the container.
        case ScrollDirection::None: return;
        case ScrollDirection::Vertical: d.x = 0; break;
        case ScrollDirection::Horizontal: d.y = 0; break;
        case ScrollDirection::Both: break;
    }
    setInnerContainerPosition(inner_->getPosition() + d);
}

void ScrollView::jumpToTop() {
    const Size& view = getContentSize();
    setInnerContainerPosition(Vec2(inner_->getPositionX(), view.height - inner_->getContentSize().height));
}

void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0)); }

void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, inner_->getPositionY())); }

void ScrollView::jumpToRight() {
    const Size& view = getContentSize();
    setInnerContainerPosition(Vec2(view.width - inner_->getContentSize().width, inner_->getPositionY()));
}

void ScrollView::handleTouchMoved(Touch* touch) {
    // Turns false once an outer scroll view has taken over the touch, so the two do not both
    // follow the finger. Scrolling comes before the base call, so a Moved callback already sees
    // the new position.
    if (isTrackingTouch(touch)) scrollBy(touch->getDelta());
    Panel::handleTouchMoved(touch);
}

// Before init() has made the inner container, children go to the view itself.
void ScrollView::addChild(Node* child) {
    if (!inner_ || child == inner_.get()) Node::addChild(child);
    else inner_->addChild(child);
}

// The container itself goes to Node in each overload, or it would be made its own child.
void ScrollView::addChild(Node* child, int localZOrder) {
    if (!inner_ || child == inner_.get()) Node::addChild(child, localZOrder);
    else inner_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (!inner_ || child == inner_.get()) Node::addChild(child, localZOrder, tag);
    else inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!inner_ || child == inner_.get()) Node::addChild(child, localZOrder, name);
    else inner_->addChild(child, localZOrder, name);
}

// An item leaves the container, while null or a node with another parent gets Node's own handling.
void ScrollView::removeChild(Node* child, bool cleanup) {
    // Emptying the view through Node (removeAllChildrenWithCleanup) reaches the inner
    // container: it stays, its items go.
    if (inner_ && child == inner_.get()) inner_->removeAllChildrenWithCleanup(cleanup);
    else if (inner_ && child && child->getParent() == inner_.get()) inner_->removeChild(child, cleanup);
    else Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
    if (inner_) inner_->removeAllChildren();
    else Node::removeAllChildren();
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
    else Node::removeAllChildrenWithCleanup(cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_ ? inner_->getChildren() : Node::getChildren();
}

std::size_t ScrollView::getChildrenCount() const {
    return inner_ ? inner_->getChildrenCount() : Node::getChildrenCount();
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_ ? inner_->getChildByName(name) : Node::getChildByName(name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_ ? inner_->getChildByTag(tag) : Node::getChildByTag(tag);
}

}  // namespace engine::ui
