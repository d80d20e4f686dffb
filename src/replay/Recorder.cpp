/*
 * Turns callbacks from the platform, the HTTP client and the take-up hook into lines of the
 * recording as they happen. The hooks and the frame methods share one State; the hooks hold it
 * weakly, so a callback that outlives the recorder writes nothing and a reply still reaches its
 * receiver. beforeFrame and afterFrame keep the frame number and the in-frame flag that the hooks
 * stamp on their lines, so they must be called in pairs and in frame order.
 */
#include "replay/Recorder.h"

#include <cstdio>

#include "common/TakeUp.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/InputEvent.h"
#include "replay/CheckpointWatch.h"
#include "replay/RecordingFormat.h"

namespace replay {

struct Recorder::State {
    FILE* file = nullptr;
    uint64_t current = 0;  // the frame begun last
    bool inFrame = false;
    bool finished = false;
    bool haveStep = false;
    double step = 0;
    uint64_t requests = 0;
    CheckpointWatch watch;

    void write(const std::string& line) {
        if (file && !line.empty()) std::fwrite(line.data(), 1, line.size(), file);
    }
};

Recorder::Recorder(const std::string& path, const Recording& header)
    : state_(std::make_shared<State>()) {
    state_->file = std::fopen(path.c_str(), "wb");
    if (!state_->file) return;
    state_->write(headerLines(header));
    std::weak_ptr<State> weak = state_;
    engine::setInputObserver([weak](const engine::InputEvent& event) {
        if (auto state = weak.lock()) {
            RecordedInput input;
            // Between frames, current still names the frame that ended: an input after frame 7 is
            // written as 8 b, one during it as 7 p. Before the first frame current is 0, which
            // gives 1 b.
            input.frame = state->inFrame ? state->current : state->current + 1;
            input.inFrame = state->inFrame;
            input.event = event;
            state->write(inputLine(input));
        }
        return true;
    });
    engine::HttpClient::setSendHook(
        [weak](const engine::HttpRequest&, engine::HttpClient::Callback& callback) {
            auto state = weak.lock();
            if (!state) return false;
            const uint64_t request = ++state->requests;
            // The number is fixed at sending, so replies that come back out of order still name
            // their request. The reply is written before inner runs, so whatever inner sets off
            // comes later in the file.
            callback = [weak, request,
                        inner = std::move(callback)](const engine::HttpResponse& response) {
                if (auto state = weak.lock()) {
                    RecordedReply reply;
                    reply.frame = state->inFrame ? state->current : state->current + 1;
                    reply.request = request;
                    reply.status = response.statusCode;
                    reply.succeeded = response.succeeded;
                    reply.errorText = response.errorText;
                    reply.body = response.bodyText();
                    state->write(replyLine(reply));
                }
                if (inner) inner(response);
            };
            return false;
        });
    setTakeUpHook([weak](const std::string& what, bool ready) {
        if (auto state = weak.lock(); state && ready) {
            RecordedTakeUp takeUp;
            takeUp.frame = state->inFrame ? state->current : state->current + 1;
            takeUp.what = what;
            state->write(takeUpLine(takeUp));
        }
        return ready;
    });
}

Recorder::~Recorder() {
    // Without a file the constructor returned before setting the hooks, so there are none to
    // remove.
    if (!state_->file) return;
    engine::setInputObserver(nullptr);
    engine::HttpClient::setSendHook(nullptr);
    setTakeUpHook(nullptr);
    if (!state_->finished) finish(state_->current);
    std::fclose(state_->file);
}

bool Recorder::isOpen() const {
    return state_->file != nullptr;
}

void Recorder::beforeFrame(uint64_t frame, double step) {
    State& s = *state_;
    s.current = frame;
    s.inFrame = true;
    // Steps of 1/60, 1/60 and 1/30 s in frames 1 to 3 give lines for frames 1 and 3. haveStep
    // makes the first one count whatever its value.
    if (!s.haveStep || step != s.step) {
        s.haveStep = true;
        s.step = step;
        s.write(stepLine({frame, step}));
    }
}

void Recorder::afterFrame(uint64_t frame) {
    State& s = *state_;
    s.inFrame = false;
    if (auto checkpoint = s.watch.afterFrame(frame)) s.write(checkpointLine(*checkpoint));
}

void Recorder::finish(uint64_t lastFrame) {
    State& s = *state_;
    if (s.finished) return;
    // The flag keeps the destructor from adding a second end line, which the reader would refuse.
    s.finished = true;
    s.write(endLine(lastFrame));
    if (s.file) std::fflush(s.file);
}

}  // namespace replay
