#pragma once
// A clipping node. Its stencil is a node (not drawn) whose subtree holds plain sprites or
// rectangles; only their bounding boxes count. Inverted, the children are drawn everywhere
// except inside the stencil's rectangles; otherwise only inside the box around them.
// The stencil is placed in the clipping node's own space, as if it were a child.

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ClipNode : public Node {
public:
    static ClipNode* create();
    static ClipNode* create(Node* stencil);
    bool init() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The design-space rectangles of the stencil's visible content under a world transform
    // of this node.
    std::vector<Rect> stencilRects(const Affine& worldTransform) const;

    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClipNode() = default;
    ~ClipNode() override;
    bool stencilIsChild() const { return stencil_ && stencil_->getParent() == this; }

    Node* stencil_ = nullptr;  // retained
    bool inverted_ = false;
};

}  // namespace engine
