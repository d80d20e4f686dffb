/*
 * Replays a recording: hooks take over input events, HTTP sends and take-ups, while beforeFrame
 * and afterFrame feed the recorded data and compare checkpoints. The player and its hooks share
 * one State, which the hooks reach through weak references. For each frame beforeFrame comes
 * first, since it sets the frame number that take-ups and pilot input are matched against;
 * afterFrame follows, and finish ends the run. Only the first mismatch is kept.
 */
#include "replay/Player.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "autoplay/Pilot.h"
#include "common/TakeUp.h"
#include "engine/app/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/InputEvent.h"
#include "replay/CheckpointWatch.h"

namespace replay {

namespace {

std::string describe(const Checkpoint* checkpoint) {
    if (!checkpoint) return "none";
    char text[48];
    std::snprintf(text, sizeof text, "%d:%016" PRIx64, checkpoint->scene, checkpoint->hash);
    return text;
}

}  // namespace

struct Player::State {
    Recording recording;
    bool verify = false;
    uint64_t current = 0;
    std::size_t nextInput = 0, nextReply = 0, nextStep = 0, nextCheck = 0;
    double step = 1.0 / 60.0;
    bool delivering = false;
    uint64_t requests = 0;
    std::map<uint64_t, engine::HttpClient::Callback> waiting;  // by request number
    std::map<std::string, std::size_t> takenUp;                // by name: take-ups so far

    // The n-th take-up of `what` happens at its recorded frame; one the recording does not
    // have happens when ready (the run has gone its own way, which the checkpoints tell).
    bool takeUp(const std::string& what, bool ready) {
        // Counts past the take-ups of this name already done: after two, the third matching record
        // decides. A refusal counts nothing, so the caller can ask again on a later frame.
        std::size_t seen = 0;
        for (const RecordedTakeUp& t : recording.takeUps) {
            if (t.what != what) continue;
            if (seen++ < takenUp[what]) continue;
            if (current < t.frame || !ready) return false;
            ++takenUp[what];
            return true;
        }
        if (ready) ++takenUp[what];
        return ready;
    }
    CheckpointWatch watch;
    std::string desync;
    std::size_t matched = 0;

    void deliverInputs(bool inFrame) {
        engine::Runtime* runtime = engine::Runtime::peekInstance();
        auto& inputs = recording.inputs;
        // The frame must match exactly, so an older input left at the cursor would block all later
        // ones; skipBefore clears those first. The flag separates input given before the frame
        // from input given when the pilot's hook runs.
        while (nextInput < inputs.size() && inputs[nextInput].frame == current &&
               inputs[nextInput].inFrame == inFrame) {
            const RecordedInput& input = inputs[nextInput++];
            if (!runtime) continue;
            delivering = true;
            engine::deliverInputEvent(input.event, *runtime);
            delivering = false;
        }
    }

    // Input the run never reached (a frame's pilot input when no pilot ran) is passed over.
    void skipBefore(uint64_t frame, bool inclusiveInFrame) {
        auto& inputs = recording.inputs;
        while (
            nextInput < inputs.size() &&
            (inputs[nextInput].frame < frame ||
             (inclusiveInFrame && inputs[nextInput].frame == frame && inputs[nextInput].inFrame)))
            ++nextInput;
    }

    void fail(uint64_t frame, const Checkpoint* expected, const Checkpoint* got) {
        // Later differences usually follow from the first, so the first message stays.
        if (!desync.empty()) return;
        desync = "desync at frame " + std::to_string(frame) + ": expected " + describe(expected) +
                 ", got " + describe(got);
    }
};

Player::Player(Recording recording, bool verify) : state_(std::make_shared<State>()) {
    state_->recording = std::move(recording);
    state_->verify = verify;
    std::weak_ptr<State> weak = state_;
    // Answers true only while deliverInputs is passing on a recorded event.
    engine::setInputObserver([weak](const engine::InputEvent&) {
        auto state = weak.lock();
        return state && state->delivering;
    });
    engine::HttpClient::setSendHook(
        [weak](const engine::HttpRequest&, engine::HttpClient::Callback& callback) {
            // Requests are numbered from 1 in sending order, and a recorded reply names its
            // request by that number. The callback waits here until beforeFrame reaches the reply.
            if (auto state = weak.lock()) state->waiting[++state->requests] = std::move(callback);
            return true;
        });
    setTakeUpHook([weak](const std::string& what, bool ready) {
        auto state = weak.lock();
        return state ? state->takeUp(what, ready) : ready;
    });
    autoplay::Pilot::setReplayHook([weak] {
        if (auto state = weak.lock()) state->deliverInputs(true);
    });
}

// The hooks are global, so only one Player should exist at a time: destroying one also clears
// hooks set by another.
Player::~Player() {
    engine::setInputObserver(nullptr);
    engine::HttpClient::setSendHook(nullptr);
    autoplay::Pilot::setReplayHook(nullptr);
    setTakeUpHook(nullptr);
}

const Recording& Player::recording() const {
    return state_->recording;
}
uint64_t Player::lastFrame() const {
    return state_->recording.lastFrame;
}

double Player::beforeFrame(uint64_t frame) {
    State& s = *state_;
    s.current = frame;
    s.skipBefore(frame, false);
    const auto& steps = s.recording.steps;
    // A recorded step length stays in force until the next one; before the first it is 1/60
    // second.
    while (s.nextStep < steps.size() && steps[s.nextStep].frame <= frame)
        s.step = steps[s.nextStep++].seconds;
    s.deliverInputs(false);
    const auto& replies = s.recording.replies;
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    for (; s.nextReply < replies.size() && replies[s.nextReply].frame <= frame; ++s.nextReply) {
        const RecordedReply& reply = replies[s.nextReply];
        auto waiting = s.waiting.find(reply.request);
        // A reply to a request this run did not send: the run has gone its own way already,
        // which the checkpoints tell.
        if (waiting == s.waiting.end() || !runtime) continue;
        engine::HttpResponse response;
        response.statusCode = reply.status;
        response.succeeded = reply.succeeded;
        response.errorText = reply.errorText;
        response.body.assign(reply.body.begin(), reply.body.end());
        // The callback is moved into the queued task and runs when the game thread's queue does,
        // not inside this loop. The entry erased below no longer owns it.
        runtime->getGameThreadQueue().post(
            [callback = std::move(waiting->second), response = std::move(response)] {
                if (callback) callback(response);
            });
        s.waiting.erase(waiting);
    }
    return s.step;
}

bool Player::afterFrame(uint64_t frame) {
    State& s = *state_;
    // Also drops this frame's own pilot input, which can no longer be delivered once the frame is
    // over.
    s.skipBefore(frame, true);
    const std::optional<Checkpoint> got = s.watch.afterFrame(frame);
    const auto& checks = s.recording.checkpoints;
    const Checkpoint* expected = s.nextCheck < checks.size() && checks[s.nextCheck].frame == frame
                                     ? &checks[s.nextCheck]
                                     : nullptr;
    if (expected) ++s.nextCheck;
    // Most frames have no checkpoint on either side; the result still reports an earlier desync.
    if (!got && !expected) return s.desync.empty();
    if (got && expected && *got == *expected) {
        ++s.matched;
        return s.desync.empty();
    }
    // Without verify a mismatch is passed over and the replay goes on.
    if (s.verify) s.fail(frame, expected, got ? &*got : nullptr);
    return s.desync.empty();
}

bool Player::finish(uint64_t framesRun) {
    State& s = *state_;
    const auto& checks = s.recording.checkpoints;
    // Catches a run that ended before its recorded checkpoints did: with the next one at frame 120
    // and 100 frames run, it reports frame 120 with "got none".
    if (s.verify && s.desync.empty() && s.nextCheck < checks.size())
        s.fail(std::max(checks[s.nextCheck].frame, framesRun), &checks[s.nextCheck], nullptr);
    return s.desync.empty();
}

const std::string& Player::desync() const {
    return state_->desync;
}
std::size_t Player::checkpointsMatched() const {
    return state_->matched;
}

}  // namespace replay
