#pragma once
// The desktop program's unattended player (--autoplay): it taps and drags wherever the game
// waits for the player. Its road today: the title page's tap, the tutorial level's loading
// screen, then the battle, flown by the battle pilot (autoplay/Pilot), whose windows it answers;
// the road ends at the screen that follows the battle's victory or defeat window.
//
// The program is told through the runtime setting "autoplay_road_ended" ("1" once ended); a
// headless run without a frame count then stops.

#include "common/SceneDef.h"

namespace engine {
class Scene;
}

namespace Autoplay {

inline constexpr const char* kRoadEndedSetting = "autoplay_road_ended";
// What the road ends after, once the pilot has answered a battle's last window.
inline constexpr const char* kRoadEndsAfterSetting = "autoplay_road_ends_after";
// "1" while a campaign runs (--campaign), and once it has reached its end.
inline constexpr const char* kCampaignSetting = "campaign";
inline constexpr const char* kCampaignDoneSetting = "campaign_done";
// Seconds the title page is shown before the autoplay taps it.
inline constexpr float kTitleTapDelay = 1.0f;

// Whether the program asked for the autoplay (runtime setting "autoplay" is "1").
bool isOn();
// Whether the autoplay plays a campaign (runtime setting "campaign" is "1").
bool isCampaign();
// The navigator has pushed `screen` for `def`: ends the road when the pilot has asked for it
// to end at the next screen.
void screenPushed(SceneDef def, engine::Scene* screen);
// The road ends at the next screen pushed, after `where` (the window the pilot answered).
void endAtNextScreen(const char* where);
// Ends the road (logged once, naming `where`).
void endRoad(const char* where);
bool hasRoadEnded();

}  // namespace Autoplay
