// The desktop program is its own host: what a phone host switches on through its entry
// points, the desktop one switches on itself when it creates the game.

#include <gtest/gtest.h>

#include "bridge/HostSettings.h"
#include "host/GameEntry.h"

namespace {

TEST(GameEntry, CreatingTheGameSwitchesTheLuckyDrawWheelOn) {
    HostSettings::reset();
    ASSERT_EQ(HostSettings::getShowTurntable(), 0);
    auto app = host::createGameApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(HostSettings::getShowTurntable(), 1);
    HostSettings::reset();
}

}  // namespace
