/*
 * Ties a node tree to its timeline and plays that timeline whole or by frame range, once or
 * looping. Ranges given by name or as a Vec2 are turned into two frame numbers and end in the
 * integer overloads. The play-once calls return the timeline's duration for the frames played.
 * Callbacks all go through setOneShot.
 */
#include "common/ResCSB.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

namespace {

struct FrameRange {
    int start = 0, end = 0;
};

// The casts drop fractions: (30.9, 75) gives frames 30 to 75.
FrameRange rangeOf(const engine::Vec2& v) {
    return {static_cast<int>(v.x), static_cast<int>(v.y)};
}

FrameRange rangeOf(const engine::Timeline& timeline, const std::string& name) {
    engine::AnimationInfo info = timeline.getAnimationInfo(name);
    return {info.startFrame, info.endFrame};
}

}  // namespace

ResCSB::ResCSB(engine::Node* node, engine::Timeline* timeline) : node_(node), timeline_(timeline) {}

// The root owns the record: its destroy callback deletes it, so callers must neither delete the
// pointer nor use it after the node is gone. With a null argument nothing is created.
ResCSB* ResCSB::attach(engine::Node* root, engine::Timeline* timeline) {
    if (!root || !timeline) return nullptr;
    auto* record = new ResCSB(root, timeline);
    root->setUserData(record);
    root->setOnDestroy([record](engine::Node*) { delete record; });
    root->runAction(timeline);
    return record;
}

// Not a plain getter: each call moves the node and changes its anchor before returning it.
engine::Node* ResCSB::getNode(const engine::Vec2& position, const engine::Vec2& anchor) const {
    node_->setPosition(position);
    node_->setAnchorPoint(anchor);
    return node_;
}

// The closure is stored in the timeline, so it captures a raw pointer; a retaining one would form
// a cycle and keep the timeline alive.
void ResCSB::setOneShot(const Callback& callback) {
    engine::Timeline* timeline = timeline_.get();
    timeline->setLastFrameCallback([timeline, callback] {
        // Cleared before the call: the callback may install the next one-shot, or remove the
        // node (and with it this closure); it runs from a copy either way.
        Callback call = callback;
        timeline->clearLastFrameCallback();
        // Only the local copy is used from here on, since clearing may already have destroyed the
        // captures.
        if (call) call();
    });
}

float ResCSB::playOnce() {
    timeline_->play(false);
    return timeline_->getDuration(0, timeline_->getEndFrame());
}

float ResCSB::playOnce(const Callback& callback) {
    // Installed before play starts, so it is in place however early the last frame comes.
    setOneShot(callback);
    return playOnce();
}

float ResCSB::playOnceThenRemove() {
    // The closure captures the node and not `this`, because removing the node may destroy it and
    // delete this record.
    engine::Node* node = node_;
    return playOnce([node] { node->removeFromParentAndCleanup(true); });
}

void ResCSB::playLoop() {
    timeline_->play(true);
}

float ResCSB::playRangeOnce(const std::string& name) {
    FrameRange r = rangeOf(*timeline_, name);
    return playRangeOnce(r.start, r.end);
}

float ResCSB::playRangeOnce(const std::string& name, const Callback& callback) {
    FrameRange r = rangeOf(*timeline_, name);
    return playRangeOnce(r.start, r.end, callback);
}

void ResCSB::playRangeLoop(const std::string& name) {
    FrameRange r = rangeOf(*timeline_, name);
    playRangeLoop(r.start, r.end);
}

// Looks the range up without starting playback.
float ResCSB::getDurationTime(const std::string& name) const {
    FrameRange r = rangeOf(*timeline_, name);
    return getDurationTime(r.start, r.end);
}

float ResCSB::playRangeOnce(int startFrame, int endFrame) {
    timeline_->play(startFrame, endFrame, false);
    return getDurationTime(startFrame, endFrame);
}

// As in playOnce, the callback goes in first; the named and Vec2 forms rely on this order too.
float ResCSB::playRangeOnce(int startFrame, int endFrame, const Callback& callback) {
    setOneShot(callback);
    return playRangeOnce(startFrame, endFrame);
}

void ResCSB::playRangeLoop(int startFrame, int endFrame) {
    timeline_->play(startFrame, endFrame, true);
}

float ResCSB::getDurationTime(int startFrame, int endFrame) const {
    return timeline_->getDuration(startFrame, endFrame);
}

float ResCSB::playRangeOnce(const engine::Vec2& range) {
    FrameRange r = rangeOf(range);
    return playRangeOnce(r.start, r.end);
}

float ResCSB::playRangeOnce(const engine::Vec2& range, const Callback& callback) {
    FrameRange r = rangeOf(range);
    return playRangeOnce(r.start, r.end, callback);
}

void ResCSB::playRangeLoop(const engine::Vec2& range) {
    FrameRange r = rangeOf(range);
    playRangeLoop(r.start, r.end);
}

float ResCSB::getDurationTime(const engine::Vec2& range) const {
    FrameRange r = rangeOf(range);
    return getDurationTime(r.start, r.end);
}

namespace Res {

// Returns null if either the tree or its timeline cannot be made; only the missing timeline is
// logged here.
ResCSB* createWithCSB(const std::string& path) {
    engine::Node* root = engine::LayoutLoader::createNode(path);
    if (!root) return nullptr;
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(path);
    if (!timeline) {
        engine::log("Res::createWithCSB: no timeline for %s", path.c_str());
        return nullptr;
    }
    return ResCSB::attach(root, timeline);
}

}  // namespace Res
