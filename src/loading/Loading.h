#pragma once
// The loading screen, shown at start-up (level id 0) and before every battle.

#include <atomic>

class Loading {
public:
    // Number of the hint picture "youxitixing_<n>.png"; the host may set it from its thread.
    static std::atomic<int> _showIPInfo;
    static void setIPInfo(int n) { _showIPInfo = n; }
};
