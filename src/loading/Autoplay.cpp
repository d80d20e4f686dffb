#include "loading/Autoplay.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace Autoplay {

bool isOn() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime && runtime->getSetting("autoplay") == "1";
}

void screenPushed(SceneDef /*def*/, engine::Scene* /*screen*/) {
    // The battle pilot ends the road after the battle's result (autoplay/Pilot).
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
