/*
 * Walks a node tree once, works out where each visible text lands in world space, and records a
 * fault when that rectangle leaves the widget's own box or its parent's. The recursion hands the
 * current clip rectangle down, and the part of each text that shows is kept in a list. Overlaps
 * are found by comparing that list pair by pair, so that step has to follow the walk, and its
 * faults come after the box faults in the result.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// One text that passed the visibility tests, kept for the overlap pass.
struct DrawnText {
    std::string path;
    Rect text;  // as shown, clipped by the panels around it
    const Node* node = nullptr;
};

Rect worldBox(const Node* node) {
    const Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

bool hasArea(const Size& s) {
    return s.width > 0 && s.height > 0;
}

// A parent that draws its box (a picture, a button, a panel); a plain node's size draws nothing.
bool drawsBox(const Node* node) {
    return node && hasArea(node->getContentSize()) &&
           (dynamic_cast<const Sprite*>(node) || dynamic_cast<const ui::Widget*>(node));
}

// The slack widens the outer box on each side: against a box spanning x 0 to 100, a text ending at
// 101.5 still counts as inside and one ending at 102 does not.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kTextFitSlack &&
           inner.getMaxX() <= outer.getMaxX() + kTextFitSlack &&
           inner.getMinY() >= outer.getMinY() - kTextFitSlack &&
           inner.getMaxY() <= outer.getMaxY() + kTextFitSlack;
}

// x ranges 0 to 10 and 8 to 20 share 8 to 10. Rectangles that merely touch give the default Rect,
// since x1 equals x0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The shared part must exceed the slack on both axes, so a strip 40 wide and 1 high is no overlap.
bool overlaps(const Rect& a, const Rect& b) {
    const Rect both = intersection(a, b);
    return both.size.width > kTextFitSlack && both.size.height > kTextFitSlack;
}

// The label a text node draws, with the text it shows; null when it draws no text.
const Label* drawnLabel(const Node* node) {
    // The widget's own string decides, not the label's. A widget can also hold text without a
    // label, as BitmapText does with a missing font; that gives null here too.
    if (auto* text = dynamic_cast<const ui::Text*>(node))
        return text->getString().empty() ? nullptr : text->getLabel();
    if (auto* bitmap = dynamic_cast<const ui::BitmapText*>(node))
        return bitmap->getString().empty() ? nullptr : bitmap->getLabel();
    if (auto* button = dynamic_cast<const ui::Button*>(node))
        return button->getTitleText().empty() ? nullptr : button->getTitleLabel();
    if (auto* label = dynamic_cast<const Label*>(node))
        return label->getString().empty() ? nullptr : label;
    return nullptr;
}

class Walk {
  public:
    Walk(const std::function<bool(Node*)>& skip, std::vector<TextFitFault>& faults)
        : skip_(skip), faults_(faults) {}

    // `clip` is null until a clipping panel is met. A hidden or skipped node takes its whole
    // subtree out.
    void visit(Node* node, const std::string& path, const Rect* clip) {
        if (!node->isVisible() || (skip_ && skip_(node))) return;
        // Lives in this stack frame, so the pointer handed to the children stays valid while they
        // are visited; siblings of this node keep the caller's clip.
        Rect shown;
        if (auto* panel = dynamic_cast<ui::Panel*>(node); panel && panel->isClippingEnabled()) {
            shown = clip ? intersection(*clip, worldBox(panel)) : worldBox(panel);
            clip = &shown;
        }
        // A fully transparent text is not checked, but its children are still walked.
        if (const Label* label = drawnLabel(node); label && node->getDisplayedOpacity() > 0)
            check(node, label, path, clip);
        // Called through a Node pointer, a ScrollView lists its inner container, which therefore
        // adds a step to the paths of its items.
        for (Node* child : node->getChildren()) {
            if (!child) continue;
            // An unnamed child of "menu" that holds "title" gives "menu/?/title".
            visit(child, path + "/" + (child->getName().empty() ? "?" : child->getName()), clip);
        }
    }

    // Each pair is compared once and the fault goes under the text met first. The cost is
    // quadratic: 100 texts make 4950 comparisons.
    void overlapsBetween() {
        for (std::size_t i = 0; i < drawn_.size(); ++i)
            for (std::size_t j = i + 1; j < drawn_.size(); ++j)
                if (overlaps(drawn_[i].text, drawn_[j].text))
                    faults_.push_back({TextFitFault::Kind::Overlap, drawn_[i].path, drawn_[i].text,
                                       drawn_[j].text, drawn_[j].path});
    }

  private:
    // The box tests use the whole text rectangle; the clip decides whether the text is looked at
    // and what the overlap pass sees of it.
    void check(Node* node, const Label* label, const std::string& path, const Rect* clip) {
        // An owned label (a widget's) sits in the widget's space; a plain label is the node.
        const Rect text =
            label == node ? worldBox(node)
                          : (node->getNodeToWorldTransform() * label->getNodeToParentTransform())
                                .applyToRect(Rect(0, 0, label->getContentSize().width,
                                                  label->getContentSize().height));
        Rect shown = clip ? intersection(text, *clip) : text;
        if (!hasArea(shown.size)) return;  // scrolled out of view, or scaled to nothing
        // Gives at most one box fault per text, the widget's own box being tried first. A plain
        // label is its own box and a widget without area has none to leave, so both go straight to
        // the parent test.
        if (label != node && hasArea(node->getContentSize()) && !inside(text, worldBox(node)))
            faults_.push_back({TextFitFault::Kind::OutsideBox, path, text, worldBox(node), ""});
        else if (Node* parent = node->getParent();
                 drawsBox(parent) && !inside(text, worldBox(parent)))
            faults_.push_back(
                {TextFitFault::Kind::OutsideParent, path, text, worldBox(parent), ""});
        // A text with a box fault still takes part in the overlap pass.
        drawn_.push_back({path, shown, node});
    }

    // Both refer to the caller's objects, so a Walk must not outlive them.
    const std::function<bool(Node*)>& skip_;
    std::vector<TextFitFault>& faults_;
    std::vector<DrawnText> drawn_;
};

}  // namespace

std::vector<TextFitFault> findTextFitFaults(Node* root, const std::function<bool(Node*)>& skip) {
    std::vector<TextFitFault> faults;
    if (!root) return faults;
    Walk walk(skip, faults);
    // Starts without a clip, so clipping panels above `root` do not count.
    walk.visit(root, root->getName().empty() ? "?" : root->getName(), nullptr);
    walk.overlapsBetween();
    return faults;
}

const char* textFitKindName(TextFitFault::Kind kind) {
    switch (kind) {
        case TextFitFault::Kind::OutsideBox:
            return "outside its box";
        case TextFitFault::Kind::OutsideParent:
            return "outside its parent";
        case TextFitFault::Kind::Overlap:
            return "overlaps";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::string describeRect(const Rect& rect) {
    char text[96];
    // lround rounds halves away from zero: 10.5 prints as 11 and -0.5 as -1.
    std::snprintf(text, sizeof text, "(%ld, %ld, %ld, %ld)", std::lround(rect.origin.x),
                  std::lround(rect.origin.y), std::lround(rect.size.width),
                  std::lround(rect.size.height));
    return text;
}

}  // namespace engine
