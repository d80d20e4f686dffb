/*
 * Plays keyframe tracks on a node tree as an action. Starting the action binds the tracks to nodes
 * through their layout ids; each step then advances the current frame, writes the tracks' values
 * to the bound nodes and fires the events passed on the way. Playback may be positioned before a
 * target exists, in which case the frame is shown once binding is done. Callbacks may restart or
 * pause the timeline from inside a step, so every such change raises a generation counter, and the
 * step gives up when the counter no longer matches.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/ActionRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace engine {

namespace {

// Frames within this distance of a frame count as having reached it (float time steps).
constexpr double kFrameEpsilon = 1e-4;

// The curves are quadratic. EaseInOut joins two halves at t = 0.5: 0.25 gives 0.125 and 0.75 gives
// 0.875. Step has no curve of its own because applyFrame doesn't blend from a Step key.
double ease(KeyEase e, double t) {
    switch (e) {
    case KeyEase::EaseIn: return t * t;
    case KeyEase::EaseOut: return 1 - (1 - t) * (1 - t);
    case KeyEase::EaseInOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case KeyEase::Linear:
    case KeyEase::Step: break;
    }
    return t;
}

float lerp(float a, float b, double t) { return float(a + (b - a) * t); }

uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
    // b - a is computed as int, so fading downwards works: 255 to 0 at t = 0.5 gives 127.5,
    // rounded to 128. The clamp absorbs a t slightly outside 0 to 1.
    return uint8_t(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

void setTexture(Node* node, const std::string& file) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(file);
    else if (auto* image = dynamic_cast<ui::ImageView*>(node)) image->loadTexture(file);
    else if (auto* button = dynamic_cast<ui::Button*>(node)) button->loadTextureNormal(file);
}

}  // namespace

// Joins one track to the node it drives. Both pointers are borrowed: the track lives in data_, and
// holds_ keeps the node alive unless it is the target itself.
struct Timeline::Binding {
    // Differs from every key index, including -1, so the first applyFrame after binding is not
    // skipped.
    static constexpr int kNothingShown = -2;
    static constexpr int kMoving = -3;
    const TimelineTrack* track = nullptr;
    Node* node = nullptr;
    // The key whose value was applied last while not moving (-1: before the first key), or
    // kMoving after an in-between value.
    int shownKey = kNothingShown;
};

Timeline::Timeline() = default;
Timeline::~Timeline() = default;

Timeline* Timeline::create() { return makeAutoreleased<Timeline>(); }

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data, LayoutFileId file) {
    return makeAutoreleased<Timeline>(std::move(data), file);
}

bool Timeline::init() { return init(nullptr, 0); }

bool Timeline::init(std::shared_ptr<const TimelineData> data, LayoutFileId file) {
    // Null data becomes an empty data object, so the rest of the class can dereference data_
    // without a check.
    data_ = data ? std::move(data) : std::make_shared<const TimelineData>();
    file_ = file;
    timeSpeed_ = data_->speed;
    return true;
}

// ---- what the file says ----

int Timeline::getEndFrame() const { return data_->endFrame; }

float Timeline::getFrameRate() const { return data_->frameRate; }

const std::vector<AnimationInfo>& Timeline::getAnimationInfos() const { return data_->ranges; }

bool Timeline::hasAnimationInfo(const std::string& name) const {
    return std::any_of(data_->ranges.begin(), data_->ranges.end(),
                       [&](const AnimationInfo& info) { return info.name == name; });
}

AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& info : data_->ranges)
        if (info.name == name) return info;
    // An unknown name yields the empty range (0, 0), which has zero duration.
    return AnimationInfo{name, 0, 0};
}

void Timeline::setTimeSpeed(float speed) {
    // Written as !(speed > 0) so that NaN is refused too. The speed must stay positive because
    // getDuration divides by it and step relies on it to move forwards.
    if (!(speed > 0) || !std::isfinite(speed)) {
        log("Timeline: time speed %g refused; it stays %g", double(speed), double(timeSpeed_));
        return;
    }
    timeSpeed_ = speed;
}

float Timeline::getDuration(int startFrame, int endFrame) const {
    if (endFrame <= startFrame) return 0.0f;
    // In seconds: 30 frames at 60 frames per second and speed 0.5 take 30 / (0.5 * 60) = 1.
    return float(endFrame - startFrame) / (timeSpeed_ * data_->frameRate);
}

float Timeline::getDuration(const std::string& rangeName) const {
    const AnimationInfo info = getAnimationInfo(rangeName);
    return getDuration(info.startFrame, info.endFrame);
}

// ---- playback ----

void Timeline::play(bool loop) { play(0, data_->endFrame, loop); }

void Timeline::play(const std::string& rangeName, bool loop) {
    if (!hasAnimationInfo(rangeName))
        log("Timeline: no range named \"%s\"; frames (0, 0) are played", rangeName.c_str());
    const AnimationInfo info = getAnimationInfo(rangeName);
    play(info.startFrame, info.endFrame, loop);
}

void Timeline::play(int startFrame, int endFrame, bool loop) {
    start_ = std::max(startFrame, 0);
    // A reversed range collapses to its start frame. Such a range can't loop, which also keeps the
    // length used by fmod in step above zero.
    end_ = std::max(endFrame, start_);
    loop_ = loop && end_ > start_;
    current_ = start_;
    // fireEvents leaves out events at the cursor itself, so starting one frame earlier lets an
    // event on the start frame fire in the first step.
    eventCursor_ = start_ - 1;
    playing_ = true;
    held_ = false;
    // Tells startWithTarget to show current_ when this call came before the nodes were bound.
    positioned_ = true;
    ++generation_;
    applyFrame(current_, true);
    restartInRunner();
}

void Timeline::pauseAtFrame(int frame) {
    current_ = std::max(frame, 0);
    // The cursor sits on the frame, so its events count as passed. held_ is cleared below, so
    // resume does nothing afterwards and only a new play moves on.
    eventCursor_ = current_;
    playing_ = false;
    held_ = false;
    positioned_ = true;
    ++generation_;
    applyFrame(current_, true);
}

void Timeline::pause() {
    if (!playing_) return;
    playing_ = false;
    // Marks a pause that resume may undo. The frame and event cursor are kept, so playback
    // continues where it stopped.
    held_ = true;
    ++generation_;
}

void Timeline::resume() {
    if (!held_) return;
    held_ = false;
    playing_ = true;
    ++generation_;
}

void Timeline::setLastFrameCallback(LastFrameCallback callback) {
    lastFrameCallback_ = std::move(callback);
}

void Timeline::setFrameEventCallback(FrameEventCallback callback) {
    frameEventCallback_ = std::move(callback);
}

// An action is first stepped in the frame after it was added; playing re-adds the timeline so
// that a play also advances first in the next frame, like an action started at that moment.
void Timeline::restartInRunner() {
    Node* target = getOriginalTarget();
    Runtime* runtime = Runtime::peekInstance();
    if (!isActive() || !target || !runtime || !runtime->getActionRunner()) return;
    ActionRunner* runner = runtime->getActionRunner();
    // Keeps the timeline alive if the runner's reference, dropped by the removal, was the last
    // one.
    RefPtr<Timeline> self(this);
    RefPtr<Node> holdTarget(target);
    // While this is set, stop and startWithTarget leave the bindings alone, so re-adding doesn't
    // search the tree again.
    restarting_ = true;
    runner->removeAction(this);
    runner->addAction(this, target, target->isPaused());
    restarting_ = false;
}

// ---- binding ----

Node* Timeline::getBoundNode(int nodeId) const {
    for (const auto& [id, node] : idNodes_)
        if (id == nodeId) return node;
    return nullptr;
}

void Timeline::bind(Node* target) {
    unbind();
    if (!target) return;
    std::vector<int> wanted;
    for (const TimelineTrack& track : data_->tracks) wanted.push_back(track.nodeId);
    for (const FrameEventData& event : data_->events)
        if (event.nodeId != LayoutRecord::kNoId) wanted.push_back(event.nodeId);
    if (wanted.empty()) return;
    std::sort(wanted.begin(), wanted.end());
    // Sorted for binary_search, and free of duplicates so that its size is the number of nodes to
    // find; the walk below ends as soon as all are found.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    // Depth-first from the target; the first node with an id wins.
    std::vector<Node*> pending{target};
    while (!pending.empty() && idNodes_.size() < wanted.size()) {
        Node* node = pending.back();
        pending.pop_back();
        if (const auto& record = node->getLayoutRecord()) {
            const int id = record->idIn(file_);
            if (id != LayoutRecord::kNoId && std::binary_search(wanted.begin(), wanted.end(), id) &&
                !getBoundNode(id)) {
                idNodes_.emplace_back(id, node);
                // Keeps the raw pointers in idNodes_ and bindings_ valid even if the node is taken
                // out of the tree during playback.
                if (node != target) holds_.emplace_back(node);
            }
        }
        const auto& children = node->getChildren();
        // Pushed in reverse so that the first child is popped first and the walk follows child
        // order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    for (const TimelineTrack& track : data_->tracks) {
        // Tracks whose node was not found get no binding and are left out of playback.
        if (Node* node = getBoundNode(track.nodeId)) {
            Binding binding;
            binding.track = &track;
            binding.node = node;
            bindings_.push_back(std::move(binding));
        }
    }
}

void Timeline::unbind() {
    bindings_.clear();
    idNodes_.clear();
    // Released last: a release may destroy a node.
    std::vector<RefPtr<Node>> holds;
    // The swap empties holds_ before anything is released, so code run by a node's destruction
    // finds the timeline fully unbound.
    holds.swap(holds_);
}

// ---- showing frames ----

void Timeline::applyFrame(double frame, bool force) {
    for (Binding& binding : bindings_) {
        const auto& keys = binding.track->keys;
        // The last key at or before the frame.
        auto after = std::upper_bound(keys.begin(), keys.end(), frame + kFrameEpsilon,
                                      [](double f, const KeyFrame& k) { return f < k.frame; });
        // With keys at 0, 10 and 20, frame 12 gives index 1 and a linear t of 0.2. Before the
        // first key the index is -1 and the first key's value is shown, so a track needs at least
        // one key.
        const int index = int(after - keys.begin()) - 1;
        const KeyFrame& from = keys[std::max(index, 0)];
        const KeyFrame* to = nullptr;
        double t = 0;
        if (index >= 0 && after != keys.end() && from.ease != KeyEase::Step &&
            after->frame > from.frame) {
            to = &*after;
            t = ease(from.ease, (frame - from.frame) / double(after->frame - from.frame));
        }
        const int shown = to ? Binding::kMoving : index;
        // A value resting on one key is written once and not again each step; in-between values
        // are always written, and force overrides the skip.
        if (!force && !to && shown == binding.shownKey) continue;
        binding.shownKey = shown;

        Node* node = binding.node;
        switch (binding.track->property) {
        case TrackProperty::Position:
            node->setPosition(to ? Vec2(lerp(from.v.x, to->v.x, t), lerp(from.v.y, to->v.y, t))
                                 : from.v);
            break;
        case TrackProperty::Scale:
            if (to) node->setScale(lerp(from.v.x, to->v.x, t), lerp(from.v.y, to->v.y, t));
            else node->setScale(from.v.x, from.v.y);
            break;
        case TrackProperty::Rotation:
            node->setRotation(to ? lerp(from.v.x, to->v.x, t) : from.v.x);
            break;
        case TrackProperty::Opacity:
            node->setOpacity(to ? lerpByte(uint8_t(from.v.x), uint8_t(to->v.x), t)
                                : uint8_t(from.v.x));
            break;
        case TrackProperty::Color:
            node->setColor(to ? Color3B{lerpByte(from.c.r, to->c.r, t),
                                        lerpByte(from.c.g, to->c.g, t),
                                        lerpByte(from.c.b, to->c.b, t)}
                              : from.c);
            break;
        case TrackProperty::Visible:
            // Visibility and texture can't be blended, so they hold the earlier key's value until
            // the next key is reached.
            node->setVisible(from.b);
            break;
        case TrackProperty::Texture:
            setTexture(node, from.s);
            break;
        }
    }
}

// ---- action ----

Timeline* Timeline::clone() const {
    Timeline* copy = Timeline::create(data_, file_);
    // The copy shares the data but takes over neither the position, the play state nor the
    // callbacks.
    copy->timeSpeed_ = timeSpeed_;
    return copy;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (restarting_) return;
    bind(target);
    if (positioned_) applyFrame(current_, true);
}

void Timeline::stop() {
    if (!restarting_) unbind();
    Action::stop();
}

bool Timeline::stillCurrent(uint64_t generation) const {
    return generation_ == generation && isActive();
}

Node* Timeline::eventNode(int nodeId) const {
    if (nodeId != LayoutRecord::kNoId)
        if (Node* node = getBoundNode(nodeId)) return node;
    return getOriginalTarget();
}

// Fires the events after from, up to and including to, and returns false once a callback has
// changed playback. The events must be in ascending frame order, since the loop stops at the first
// one beyond to.
bool Timeline::fireEvents(double from, double to, uint64_t generation) {
    for (const FrameEventData& event : data_->events) {
        if (event.frame <= from + kFrameEpsilon) continue;
        if (event.frame > to + kFrameEpsilon) break;
        // Moved before the callback, so that pausing in it and resuming later doesn't fire this
        // event again.
        eventCursor_ = event.frame;
        if (!frameEventCallback_) continue;
        // A copy: the callback may replace or clear itself.
        FrameEventCallback callback = frameEventCallback_;
        callback(TimelineEvent{event.name, event.frame, eventNode(event.nodeId)});
        if (!stillCurrent(generation)) return false;
    }
    // The tolerance can fire an event at frame 10 when to is 9.99995; max keeps the cursor at 10
    // so it doesn't repeat.
    eventCursor_ = std::max(eventCursor_, to);
    return true;
}

bool Timeline::reachEnd(uint64_t generation) {
    current_ = end_;
    applyFrame(current_, false);
    if (!fireEvents(eventCursor_, end_, generation)) return false;
    if (!loop_) {
        // Cleared before the callback, so a play called from inside it stays in effect.
        playing_ = false;
        held_ = false;
    }
    if (lastFrameCallback_) {
        LastFrameCallback callback = lastFrameCallback_;
        callback();
        if (!stillCurrent(generation)) return false;
    }
    return true;
}

void Timeline::step(double dt) {
    if (!playing_) return;
    // Callbacks may drop the last outside reference while this step is still running.
    RefPtr<Timeline> self(this);
    const uint64_t generation = generation_;
    const double next = current_ + dt * data_->frameRate * timeSpeed_;
    if (next + kFrameEpsilon < end_) {
        current_ = next;
        applyFrame(current_, false);
        fireEvents(eventCursor_, current_, generation);
        return;
    }
    const double overflow = std::max(0.0, next - end_);
    if (!reachEnd(generation) || !loop_) return;
    // Looping: the end frame and the start frame are the same moment.
    const double length = end_ - start_;
    // For range 0 to 10 and next = 23, the overflow is 13 and playback lands on frame 3. The end
    // is reported once, however many loops the step spans.
    current_ = start_ + std::fmod(overflow, length);
    if (current_ + kFrameEpsilon >= end_) current_ = start_;
    // Rewound so that events on the start frame fire again in each loop.
    eventCursor_ = start_ - 1;
    applyFrame(current_, false);
    fireEvents(eventCursor_, current_, generation);
}

}  // namespace engine
