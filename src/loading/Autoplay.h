#pragma once
// The desktop program's unattended player (--autoplay): it taps and drags wherever the game
// waits for the player. Its road today: the title page's tap, the tutorial level's loading
// screen, then the battle screen, where the road ends since nothing lies beyond it yet. A
// battle pilot extends the road by ending it later (call endRoad() where its road stops).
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
// The navigator has pushed `screen` for `def`; the road ends once the battle screen has run a
// frame.
void screenPushed(SceneDef def, engine::Scene* screen);
// Ends the road (logged once, naming `where`).
void endRoad(const char* where);
bool hasRoadEnded();

}  // namespace Autoplay
