/*
 * Each getter copies its value out through readLocked and each setter writes under the same mutex,
 * so a reader gets one whole value, not a half-written string or list. The lock covers a single
 * call: two getters in a row may see values from different moments.
 */
#include "bridge/HostSettings.h"

#include <utility>

std::mutex HostSettings::lock_;
int HostSettings::showAtivity_ = 0;
int HostSettings::showTurntable_ = 0;
int HostSettings::showFeedback_ = 0;
std::string HostSettings::mailbox_;
std::vector<std::string> HostSettings::zpProbability_;

namespace {

// Takes the member by reference, so that the copy is made while the guard is held; a by-value
// parameter would read it before the lock.
template <typename T>
T readLocked(std::mutex& lock, const T& value) {
    std::lock_guard<std::mutex> guard(lock);
    return value;
}

}  // namespace

int HostSettings::getShowAtivity() { return readLocked(lock_, showAtivity_); }
int HostSettings::getShowTurntable() { return readLocked(lock_, showTurntable_); }
int HostSettings::getShowFeedback() { return readLocked(lock_, showFeedback_); }
std::string HostSettings::getMailbox() { return readLocked(lock_, mailbox_); }
std::vector<std::string> HostSettings::getZpProbability() { return readLocked(lock_, zpProbability_); }

void HostSettings::setShowAtivity(int value) {
    std::lock_guard<std::mutex> guard(lock_);
    showAtivity_ = value;
}

void HostSettings::setShowTurntable(int value) {
    std::lock_guard<std::mutex> guard(lock_);
    showTurntable_ = value;
}

void HostSettings::setShowFeedback(int value) {
    std::lock_guard<std::mutex> guard(lock_);
    showFeedback_ = value;
}

void HostSettings::setMailbox(const std::string& value) {
    std::lock_guard<std::mutex> guard(lock_);
    mailbox_ = value;
}

// Any copying into the parameter happens before the lock, which then covers only the move.
void HostSettings::setZpProbability(std::vector<std::string> value) {
    std::lock_guard<std::mutex> guard(lock_);
    zpProbability_ = std::move(value);
}

void HostSettings::reset() {
    std::lock_guard<std::mutex> guard(lock_);
    showAtivity_ = showTurntable_ = showFeedback_ = 0;
    mailbox_.clear();
    zpProbability_.clear();
}
