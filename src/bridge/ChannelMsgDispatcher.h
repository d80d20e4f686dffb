#pragma once
// Drains the host's message channel on the game thread, every 0.1 second, and counts the
// player's online time once per second of running game time.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

struct ChannelData;

class ChannelMsgDispatcher : public engine::Ref {
public:
    static ChannelMsgDispatcher* getInstance();
    static void destroyInstance();
    // Shows the level-up window after a hero levels grant; the windows sit above this folder
    // and register it at start-up (unset, the grant shows nothing).
    static void setLevelUpWindow(std::function<void(int heroId)> show);

    // The scheduler's callback; the elapsed time plays no part.
    void loop(float dt);

    int getTickCount() const { return tickCount_; }
    // Values the host sends that nothing in the game reads yet.
    const std::vector<std::string>& getZdProbability() const { return zdProbability_; }
    const std::vector<std::string>& getSjProbability() const { return sjProbability_; }
    intptr_t getActivityDateStart() const { return activityDate_[0]; }
    intptr_t getActivityDateEnd() const { return activityDate_[1]; }
    intptr_t getPropRank() const { return propRank_; }
    intptr_t getEnabledPropRank() const { return enabledPropRank_; }

private:
    ChannelMsgDispatcher() = default;
    void handle(const ChannelData& msg);

    static ChannelMsgDispatcher* _instance;
    int tickCount_ = 0;
    std::vector<std::string> zdProbability_, sjProbability_;
    intptr_t activityDate_[2] = {0, 0};
    intptr_t propRank_ = 0, enabledPropRank_ = 0;
};
