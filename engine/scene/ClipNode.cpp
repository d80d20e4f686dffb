/*
 * Clips a subtree by turning the stencil's visible nodes into bounding rectangles and wrapping the
 * normal visit in matching clip calls on the renderer. With a stencil set, visit gathers the
 * rectangles afresh, opens either one box around them all or one inverted hole per rectangle, and
 * closes as many as it opened. The stencil is retained. While it is not also a child, enter, exit
 * and cleanup are passed on to it here, since the base class reaches only children.
 */
#include "engine/scene/ClipNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A hidden node drops its whole subtree. A node without area adds no rectangle, but its children
// are still searched.
void collectRects(const Node* node, const Affine& world, std::vector<Rect>& out) {
    if (!node->isVisible()) return;
    const Size& size = node->getContentSize();
    if (size.width > 0 && size.height > 0) {
        out.push_back(world.applyToRect(Rect(Vec2(), size)));
    }
    for (const Node* child : node->getChildren()) {
        collectRects(child, world * child->getNodeToParentTransform(), out);
    }
}

// Needs at least one rectangle, because front() on an empty vector is undefined. Boxes spanning x
// 0 to 10 and 30 to 40 give one box from 0 to 40, so the gap between them counts as inside.
Rect unionOf(const std::vector<Rect>& rects) {
    float minX = rects.front().getMinX(), minY = rects.front().getMinY();
    float maxX = rects.front().getMaxX(), maxY = rects.front().getMaxY();
    for (const Rect& r : rects) {
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

ClipNode* ClipNode::create() { return create(nullptr); }

ClipNode* ClipNode::create(Node* stencil) {
    auto* node = new ClipNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

bool ClipNode::init() { return Node::init(); }

ClipNode::~ClipNode() {
    if (stencil_) stencil_->release();
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    Node* old = stencil_;
    stencil_ = stencil;
    if (old) {
        // An old stencil that is also a child keeps running, because the tree still drives it.
        if (running_ && old->getParent() != this && old->isRunning()) old->onExit();
        old->release();
    }
    if (running_ && stencil_ && !stencilIsChild() && !stencil_->isRunning()) stencil_->onEnter();
}

std::vector<Rect> ClipNode::stencilRects(const Affine& worldTransform) const {
    std::vector<Rect> rects;
    if (stencil_) collectRects(stencil_, worldTransform * stencil_->getNodeToParentTransform(), rects);
    return rects;
}

void ClipNode::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    const Affine world = parentTransform * getNodeToParentTransform();
    const std::vector<Rect> rects = stencilRects(world);
    if (!inverted_ && rects.empty()) return;  // nothing lies inside an empty stencil

    // The stencil is never drawn, even when it was also added as a child.
    const bool hideStencil = stencilIsChild() && stencil_->isVisible();
    if (hideStencil) stencil_->setVisible(false);
    if (inverted_) {
        for (const Rect& hole : rects) renderer.beginInvertedClip(hole);
    } else {
        renderer.pushClipRect(unionOf(rects));
    }
    Node::visit(renderer, parentTransform, parentDirty);
    if (inverted_) {
        // One end per begin, so the renderer's clip state is balanced again for the siblings drawn
        // next.
        for (std::size_t i = 0; i < rects.size(); ++i) renderer.endInvertedClip();
    } else {
        renderer.popClipRect();
    }
    if (hideStencil) stencil_->setVisible(true);
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencilIsChild() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClipNode::onExit() {
    if (stencil_ && !stencilIsChild() && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    if (stencil_ && !stencilIsChild()) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
