#include "bridge/HostEntry.h"

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "bridge/Channel.h"
#include "bridge/HostSettings.h"
#include "common/NodePause.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"

namespace {

// Runs `task` on the game thread, even while the frame loop is stopped. Before the runtime
// exists there is no game thread to ask, and nothing to pause.
bool postToGameThread(const char* what, std::function<void()> task) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime) {
        engine::log("host call %s before the game started: dropped", what);
        return false;
    }
    runtime->getHostCallQueue().post(std::move(task));
    return true;
}

// The host may call before start-up, from its own thread.
struct IPInfoSlot {
    std::mutex lock;
    std::function<void(int)> target;
    std::optional<int> pending;
};

IPInfoSlot& ipInfoSlot() {
    static IPInfoSlot slot;
    return slot;
}

void deliverIPInfo(int n) {
    IPInfoSlot& slot = ipInfoSlot();
    std::lock_guard<std::mutex> hold(slot.lock);
    if (slot.target) {
        slot.target(n);
    } else {
        slot.pending = n;
    }
}

void sendText(int type, const std::string& text) {
    if (text.empty()) return;
    Channel::send(type, 0, text);
}

}  // namespace

namespace HostEntry {

void pauseGame() { postToGameThread("pauseGame", [] { ::pauseGame(); }); }

void resumeGame() { postToGameThread("resumeGame", [] { ::resumeGame(); }); }

void setIPInfo(int n) {
    // The hint number is an atomic of its own: before start-up it may be stored at once.
    if (!engine::Runtime::peekInstance()) {
        deliverIPInfo(n);
        return;
    }
    postToGameThread("setIPInfo", [n] { deliverIPInfo(n); });
}

void setIPInfoTarget(std::function<void(int)> target) {
    IPInfoSlot& slot = ipInfoSlot();
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.target = std::move(target);
    if (slot.target && slot.pending) {
        slot.target(*slot.pending);
        slot.pending.reset();
    }
}

void setShowAtivity(int n) { HostSettings::setShowAtivity(n); }
void setShowTurntable(int n) { HostSettings::setShowTurntable(n); }

void setMailbox(const std::string& text) {
    if (!text.empty()) HostSettings::setMailbox(text);
}

void setZPActiveProbability(const std::string& text) { sendText(ZP_PROBABILITY, text); }
void setZDActiveProbability(const std::string& text) { sendText(ZD_PROBABILITY, text); }
void setSJActiveProbability(const std::string& text) { sendText(SJ_PROBABILITY, text); }
void setLotteryResult(int n) { Channel::send(LOTTERY_RESULT, n); }
void setZPActiveGetAwardStatus(int n) { Channel::send(ZP_SAVE_AWARD, n); }
void setZPActiveExChange(int n) { Channel::send(ZP_SAVE_USER_INFO, n); }
void setDJRank(int n) { Channel::send(PROP_RANK, n); }
void setEabledPropRank(int n) { Channel::send(ENABLED_PROP_RANK, n); }
void setActiveDate(int first, int second) { Channel::send(ACTIVITY_DATE, first, std::string(), second); }
void networkError() { Channel::send(NETWORK_ERROR, 0); }
void setFeedbackStatus(int n) { Channel::send(FEEDBACK_STATUS, n); }
void showKefu(int n) { Channel::send(SHOW_FEEDBACK, n); }

}  // namespace HostEntry
