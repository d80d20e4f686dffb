#pragma once
// What each of the host's entry points does, apart from the JNI conversion. They run on the
// host's thread: they only post to the channel or to the runtime's host-call queue, or write
// HostSettings under its lock; they never touch engine objects themselves.

#include <functional>
#include <string>

namespace HostEntry {

void pauseGame();
void resumeGame();
void setIPInfo(int n);
// Where the hint number of setIPInfo goes (the loading screen, above this folder, registers
// it at start-up). A number set before that is kept and handed over on registration.
void setIPInfoTarget(std::function<void(int)> target);
void setShowAtivity(int n);
void setShowTurntable(int n);
// Empty texts are ignored.
void setMailbox(const std::string& text);
void setZPActiveProbability(const std::string& text);
void setZDActiveProbability(const std::string& text);
void setSJActiveProbability(const std::string& text);
void setLotteryResult(int n);
void setZPActiveGetAwardStatus(int n);
void setZPActiveExChange(int n);
void setDJRank(int n);
void setEabledPropRank(int n);
void setActiveDate(int first, int second);
void networkError();
void setFeedbackStatus(int n);
void showKefu(int n);

}  // namespace HostEntry
