/*
 * Requests to the host are packed as a method name, a JNI signature and arguments, and passed to
 * whichever receiver is installed. Statistics go to the stat handler first, if there is one.
 * Everything else goes to the sink or, without one, is logged and added to a list that grows until
 * cleared. One mutex guards all of this shared state.
 */
#include "common/JniUtil.h"

#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace {

struct HostState {
    std::mutex mutex;
    JniUtil::HostSink sink;
    JniUtil::StatHandler statHandler;
    std::vector<JniUtil::HostCall> recorded;
};

HostState& state() {
    static HostState s;
    return s;
}

}  // namespace

void JniUtil::call(HostCall call) {
    HostSink sink;
    {
        // The sink is copied under the lock and run after its release. The mutex is not recursive,
        // so a sink that called back into JniUtil with the lock held would deadlock.
        std::lock_guard<std::mutex> guard(state().mutex);
        sink = state().sink;
    }
    if (sink) {
        sink(call);
        return;
    }
    // Logging must precede the move below, which empties the call.
    engine::log("host call: %s", describe(call).c_str());
    std::lock_guard<std::mutex> guard(state().mutex);
    state().recorded.push_back(std::move(call));
}

void JniUtil::showDialog() { call({"showQuitDialog", "()V", {}, {}}); }

void JniUtil::stat(int kind, int a, int b, int c) {
    StatHandler handler;
    {
        std::lock_guard<std::mutex> guard(state().mutex);
        handler = state().statHandler;
    }
    if (handler) {
        handler(kind, a, b, c);
        return;
    }
    call({"Stat", "(IIII)V", {kind, a, b, c}, {}});
}

void JniUtil::clickFeedback(const std::string& phone, const std::string& advice) {
    call({"clickFeedback", "(Ljava/lang/String;Ljava/lang/String;)V", {}, {phone, advice}});
}

void JniUtil::clickQQConsult() { call({"clickConsult", "()V", {}, {}}); }

void JniUtil::clickPhoneConsult() { call({"clickPhoneConsult", "()V", {}, {}}); }

std::string JniUtil::describe(const HostCall& call) {
    // For example, stat(1, 2, 3, 4) reads "Stat(IIII)V 1 2 3 4"; texts are put in quotes without
    // escaping.
    std::string text = call.method + call.signature;
    for (int v : call.ints) text += " " + std::to_string(v);
    for (const std::string& t : call.texts) text += " \"" + t + "\"";
    return text;
}

void JniUtil::setHostSink(HostSink sink) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().sink = std::move(sink);
}

std::vector<JniUtil::HostCall> JniUtil::recordedCalls() {
    std::lock_guard<std::mutex> guard(state().mutex);
    // Returns a copy made under the lock, so later calls do not change the caller's list.
    return state().recorded;
}

void JniUtil::clearRecordedCalls() {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().recorded.clear();
}

void JniUtil::setStatHandler(StatHandler handler) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().statHandler = std::move(handler);
}
