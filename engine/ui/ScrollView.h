#pragma once
// A clipping panel whose children live in an inner container that a drag moves along the
// scroll direction, kept within the inner size. addChild, removeChild, removeAllChildren, the
// child count and the look-ups by name and tag work on the inner container's children, also
// through a Node pointer; getChildren does so only through a ScrollView pointer.
// A touch that starts on a widget inside and drags along the scroll axis scrolls too.

#include "engine/ui/Panel.h"

namespace engine::ui {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

class ScrollView : public Panel {
public:
    static ScrollView* create();
    bool init() override;

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }

    // At least the view's own size on each axis; the content is shown from its top-left.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    // The inner container's bottom-left corner in the view; clamped to the scroll range.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // Moves the content by `delta` along the scroll direction, within the range.
    void scrollBy(const Vec2& delta);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    void setContentSize(const Size& size) override;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup);
    // The items; through a Node pointer getChildren still lists the inner container (the
    // tree walks need it), while the count and the look-ups below answer for the items.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const override;
    Node* getChildByName(const std::string& name) const override;
    Node* getChildByTag(int tag) const override;

protected:
    ENGINE_CREATABLE;
    ScrollView();
    ~ScrollView() override;
    void handleTouchMoved(Touch* touch) override;

private:
    Vec2 clamp(const Vec2& position) const;
    void refit();

    RefPtr<Node> inner_;  // a child of this view
    ScrollDirection direction_ = ScrollDirection::Vertical;
};

}  // namespace engine::ui
