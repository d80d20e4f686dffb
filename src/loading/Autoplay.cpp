/*
 * Keeps the unattended player's state in the runtime's string settings, with no variables of its
 * own. A battle's end takes two steps: endAtNextScreen() stores a place, then the next
 * screenPushed() takes it and calls endRoad(), which logs and sets the ended mark once. Without a
 * runtime the questions answer false and the other calls do nothing.
 */
#include "loading/Autoplay.h"

#include <string>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace Autoplay {

bool isOn() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime && runtime->getSetting("autoplay") == "1";
}

bool isCampaign() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime && runtime->getSetting(kCampaignSetting) == "1";
}

void screenPushed(SceneDef def, engine::Scene* /*screen*/) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime) return;
    const std::string after = runtime->getSetting(kRoadEndsAfterSetting);
    if (after.empty()) return;
    // The request is cleared before it is acted on, so one request serves one screen.
    runtime->setSetting(kRoadEndsAfterSetting, "");
    const std::string where =
        "SceneDef " + std::to_string(static_cast<int>(def)) + " after " + after;
    endRoad(where.c_str());
}

void endAtNextScreen(const char* where) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    // After the end no new request is stored.
    if (!runtime || hasRoadEnded()) return;
    runtime->setSetting(kRoadEndsAfterSetting, where);
}

void endRoad(const char* where) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime || hasRoadEnded()) return;
    engine::log("autoplay: the road ends at %s", where);
    runtime->setSetting(kRoadEndedSetting, "1");
}

bool hasRoadEnded() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime && runtime->getSetting(kRoadEndedSetting) == "1";
}

}  // namespace Autoplay
