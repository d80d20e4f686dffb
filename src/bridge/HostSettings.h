#pragma once
// The few settings the host supplies while the game runs. The host thread writes them and the
// game thread reads them, each access under the settings' own lock.

#include <mutex>
#include <string>
#include <vector>

class HostSettings {
public:
    HostSettings() = delete;

    static int getShowAtivity();
    static void setShowAtivity(int value);
    static int getShowTurntable();
    static void setShowTurntable(int value);
    static int getShowFeedback();
    static void setShowFeedback(int value);
    static std::string getMailbox();
    static void setMailbox(const std::string& value);
    static std::vector<std::string> getZpProbability();
    static void setZpProbability(std::vector<std::string> value);

    // Back to the start values (tests).
    static void reset();

private:
    static std::mutex lock_;
    static int showAtivity_, showTurntable_, showFeedback_;
    static std::string mailbox_;
    static std::vector<std::string> zpProbability_;
};
