#pragma once
// Layouts made in the UI editor, instantiated with their timeline, and the one way the game
// drives those timelines: play once or looping, whole or a frame range (by name, by two
// frames, or by a two-component vector), with a last-frame callback that fires once.
//
// A ResCSB is the record kept in the layout root's user-data slot; it lives exactly as long as
// the node, so a caller keeps it only while it keeps the node.

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
class Timeline;
}  // namespace engine

class ResCSB {
public:
    using Callback = std::function<void()>;

    // Runs `timeline` (idle) on `root` and keeps the record in the root's user-data slot.
    static ResCSB* attach(engine::Node* root, engine::Timeline* timeline);

    engine::Node* getNode() const { return node_; }
    engine::Node* getNode(const engine::Vec2& position, const engine::Vec2& anchor) const;
    engine::Timeline* getAction() const { return timeline_.get(); }

    // Durations are in seconds at the timeline's current time speed.
    float playOnce();
    float playOnce(const Callback& callback);
    // Plays once and then removes the node from its parent (with clean-up).
    float playOnceThenRemove();
    void playLoop();

    // An unknown name is the range (0, 0): nothing to play, a duration of 0.
    float playRangeOnce(const std::string& name);
    float playRangeOnce(const std::string& name, const Callback& callback);
    void playRangeLoop(const std::string& name);
    float getDurationTime(const std::string& name) const;

    float playRangeOnce(int startFrame, int endFrame);
    float playRangeOnce(int startFrame, int endFrame, const Callback& callback);
    void playRangeLoop(int startFrame, int endFrame);
    float getDurationTime(int startFrame, int endFrame) const;

    // A range given as (start, end) in a vector; components truncated to frames.
    float playRangeOnce(const engine::Vec2& range);
    float playRangeOnce(const engine::Vec2& range, const Callback& callback);
    void playRangeLoop(const engine::Vec2& range);
    float getDurationTime(const engine::Vec2& range) const;

private:
    ResCSB(engine::Node* node, engine::Timeline* timeline);
    // Replaces any one-shot that has not fired yet.
    void setOneShot(const Callback& callback);

    engine::Node* node_;
    engine::RefPtr<engine::Timeline> timeline_;
};

namespace Res {

// The layout file with its timeline attached but not playing; null (logged) when the file
// cannot be loaded. The node comes back autoreleased.
ResCSB* createWithCSB(const std::string& path);

}  // namespace Res
