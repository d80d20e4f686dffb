#pragma once
// Whether the texts under a node fit: every visible label and button title draws its text
// inside its own box and inside its parent's (when the parent draws one: a picture or a widget;
// a plain node's size bounds nothing), and no
// two visible texts are drawn over each other. Rectangles are in world space (design pixels);
// a text inside a clipping panel counts only with what the panel shows of it.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Node;

struct TextFitFault {
    enum class Kind { OutsideBox, OutsideParent, Overlap };
    Kind kind = Kind::OutsideBox;
    // Node names from the checked root down, split by "/"; an unnamed node shows as "?".
    std::string path;
    // The drawn text.
    Rect text;
    // The box it leaves (its own or its parent's), or the other text's drawn rectangle.
    Rect other;
    // The other text's path, for an overlap.
    std::string otherPath;
};

// Drawn text may pass a box by this much (design pixels) before it counts: anti-aliased edges
// and rounding of the glyph boxes.
inline constexpr float kTextFitSlack = 1.5f;

// The faults under `root`, in tree order; `skip` (may be empty) leaves a node and its subtree
// out (windows checked on their own).
std::vector<TextFitFault> findTextFitFaults(Node* root,
                                            const std::function<bool(Node*)>& skip = {});

// "outside its box", "outside its parent", "overlaps".
const char* textFitKindName(TextFitFault::Kind kind);
// "(x, y, w, h)" with whole pixels.
std::string describeRect(const Rect& rect);

}  // namespace engine
