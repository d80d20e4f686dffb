#pragma once
// The desktop program's unattended player (--autoplay): it taps and drags wherever the game
// waits for the player. Its road today: the title page's tap, the tutorial level's loading
// screen, then the battle, flown by the battle pilot (autoplay/Pilot), which ends the road
// after the battle's result (call endRoad() where a road stops).
//
// The program is told through the runtime setting "autoplay_road_ended" ("1" once ended); a
// headless run without a frame count then stops.

#include "app/SceneDef.h"

namespace engine {
class Scene;
}

namespace Autoplay {

inline constexpr const char* kRoadEndedSetting = "autoplay_road_ended";
// Seconds the title page is shown before the autoplay taps it.
inline constexpr float kTitleTapDelay = 1.0f;

// Whether the program asked for the autoplay (runtime setting "autoplay" is "1").
bool isOn();
// The navigator has pushed `screen` for `def`. No screen ends the road by itself now: the
// battle pilot ends it after the battle's result.
void screenPushed(SceneDef def, engine::Scene* screen);
// Ends the road (logged once, naming `where`).
void endRoad(const char* where);
bool hasRoadEnded();

}  // namespace Autoplay
