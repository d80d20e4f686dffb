#pragma once
// A layout node that holds a window's one picture: a sprite shows it itself, any other node
// shows it as its only child.

#include <string>

namespace engine {
class Node;
}

namespace windowparts {

// Shows `image` on `container` (null: nothing): a sprite takes the texture; any other node
// drops its children and holds a sprite of the picture.
void showInContainer(engine::Node* container, const std::string& image);

}  // namespace windowparts
