#pragma once
// Small pieces the menu screens share: putting a screen on its scene, playing a layout's
// timeline, showing pictures and texts on layout nodes found by name below a parent, and the
// Back/Menu key rule of a screen with pop-up windows over it.

#include <string>

#include "engine/base/Math.h"
#include "engine/event/KeyCode.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace screenparts {

// Puts `screen` (when it was made) on `scene` with `tag`, as the layer the windows open over;
// returns `scene`.
engine::Scene* holdScreen(engine::Scene* scene, engine::Node* screen, int tag);
// Runs the whole timeline of `layout` on `node` (nothing when either is missing), once or in
// a loop.
void playTimeline(engine::Node* node, const std::string& layout, bool loop);

// The named node anywhere below `parent` (depth-first), or null.
engine::Node* find(engine::Node* parent, const std::string& name);
void show(engine::Node* parent, const std::string& name, bool visible);
// Text or bitmap text; other nodes are left alone.
void setText(engine::Node* parent, const std::string& name, const std::string& text);
void setTextColor(engine::Node* parent, const std::string& name, const engine::Color3B& color);
// Sprite or image view.
void setPicture(engine::Node* node, const std::string& path);
void setTouchable(engine::Node* node, bool on);

inline constexpr engine::Color3B kGreen{0, 128, 0};
inline constexpr engine::Color3B kRed{255, 0, 0};

// The screens' key rule. Back: nothing while the tutorial overlay ("guide") is on the pop-up
// layer; else the newest open window's escape, or, when no window is open, true: the screen
// should close. Menu: only logged.
bool backKeyCloses(engine::KeyCode code);

}  // namespace screenparts
