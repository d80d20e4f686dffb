#pragma once
// The animation of a layout file, bound to one instance of that file.
//
// A timeline is an action: run it on the instance's root (or on any node whose subtree holds
// an instance of the file, such as a nested file node or a window holding the layout) and it
// finds its animated nodes there by their per-file ids. It never finishes by itself; it stays
// on the node, idle until one of the play operations, and freezes with the node's pause.
//
// Time: the frame advances by dt × frame rate × time speed (60 frames per second and speed 1
// unless the file says otherwise), so the frames (start, end) last
// (end − start) / (frame rate × time speed) seconds. Playing starts at the start frame and
// shows it at once; the first advance comes with the next action step.
//
// Reaching the end of what it plays: the end frame is shown, the frame events up to it fire,
// then the last-frame callback runs; a looping play then goes on from the start frame, a single
// play stops there. A range of length zero shows its frame and calls the last-frame callback
// on the next step (a zero-length loop behaves as a single play).
//
// Callbacks may stop the timeline, play again, replace or clear themselves, or remove (and so
// destroy) the node the timeline runs on; the timeline does nothing more in that step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/layout/LayoutData.h"
#include "engine/layout/LayoutRecord.h"
#include "engine/sched/Action.h"

namespace engine {

class Node;

// A frame event reached while playing: its text, its frame and the node it is attached to
// (the node the timeline runs on when the event names no node, or its node is not found).
struct TimelineEvent {
    std::string name;
    int frame = 0;
    Node* node = nullptr;
};

class Timeline : public Action {
public:
    using LastFrameCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const TimelineEvent& event)>;

    static constexpr float kDefaultFrameRate = 60.0f;

    // A timeline with no tracks, no ranges and end frame 0.
    static Timeline* create();
    // The loader's constructor: the animation of `file`.
    static Timeline* create(std::shared_ptr<const TimelineData> data, LayoutFileId file);
    bool init();
    bool init(std::shared_ptr<const TimelineData> data, LayoutFileId file);

    // ---- what the file says ----
    // The last frame of the whole timeline.
    int getEndFrame() const;
    float getFrameRate() const;
    LayoutFileId getFile() const { return file_; }
    const std::vector<AnimationInfo>& getAnimationInfos() const;
    bool hasAnimationInfo(const std::string& name) const;
    // The named range; the range (0, 0) when the file has none of that name.
    AnimationInfo getAnimationInfo(const std::string& name) const;

    // Values that are not positive or not finite are refused (logged) and the speed kept.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return timeSpeed_; }
    // Seconds the frames (start, end) take at the current time speed; 0 when end ≤ start.
    float getDuration(int startFrame, int endFrame) const;
    // The named range's duration; 0 for an unknown name. Changes nothing that is playing.
    float getDuration(const std::string& rangeName) const;

    // ---- playback ----
    // Frames 0 to the end frame.
    void play(bool loop);
    // Frames start to end; an end before the start is taken as the start.
    void play(int startFrame, int endFrame, bool loop);
    // The named range; an unknown name plays the range (0, 0).
    void play(const std::string& rangeName, bool loop);
    // Shows `frame` and stops there (no events, no last-frame callback).
    void pauseAtFrame(int frame);
    // Holds or continues the current play where it is.
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    // The frame shown (fractional between frames).
    double getCurrentFrame() const { return current_; }
    // The range of the current (or last) play.
    int getPlayStartFrame() const { return start_; }
    int getPlayEndFrame() const { return end_; }

    // Runs each time a play reaches its end frame. Setting one replaces the earlier one.
    void setLastFrameCallback(LastFrameCallback callback);
    void clearLastFrameCallback() { lastFrameCallback_ = nullptr; }
    bool hasLastFrameCallback() const { return static_cast<bool>(lastFrameCallback_); }
    void setFrameEventCallback(FrameEventCallback callback);
    void clearFrameEventCallback() { frameEventCallback_ = nullptr; }

    // The node a track of `nodeId` animates in the current target, or null.
    Node* getBoundNode(int nodeId) const;

    // ---- action ----
    // A fresh timeline of the same file: idle, same time speed, no callbacks.
    Timeline* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }

protected:
    ENGINE_CREATABLE;
    Timeline();
    ~Timeline() override;

private:
    struct Binding;
    void restartInRunner();
    void bind(Node* target);
    void unbind();
    // Shows the frame on every bound node; `force` re-applies values that have not changed.
    void applyFrame(double frame, bool force);
    // Fires the events with from < frame ≤ to; false when a callback ended this step.
    bool fireEvents(double from, double to, uint64_t generation);
    bool reachEnd(uint64_t generation);
    bool stillCurrent(uint64_t generation) const;
    Node* eventNode(int nodeId) const;

    std::shared_ptr<const TimelineData> data_;
    LayoutFileId file_ = 0;
    std::vector<Binding> bindings_;
    // Nodes found for the ids the tracks and events name; all but the target are held, since
    // the runner already holds the target and the target may hold this timeline.
    std::vector<std::pair<int, Node*>> idNodes_;
    std::vector<RefPtr<Node>> holds_;
    float timeSpeed_ = 1.0f;

    double current_ = 0;
    // Events up to this frame have fired in the current lap.
    double eventCursor_ = -1;
    int start_ = 0, end_ = 0;
    bool playing_ = false;
    bool held_ = false;        // paused by pause(), resumable
    bool positioned_ = false;  // a play or pauseAtFrame chose a frame to show
    bool restarting_ = false;
    bool loop_ = false;
    // Changes on every play, pause or stop, so that a step can tell a callback redirected it.
    uint64_t generation_ = 0;

    LastFrameCallback lastFrameCallback_;
    FrameEventCallback frameEventCallback_;
};

}  // namespace engine
