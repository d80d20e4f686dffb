/*
 * Keeps the tunables as plain globals that a developer file can overwrite in place and
 * resetToDefaults can restore.
 */
#include "common/SysDef.h"

#include <string>

#include "common/Json.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace SysDef {

// These values are written out again in resetToDefaults, so a new default has to go in both
// places.
int skillMaxLevel = 60;
float shakeInterval = 0.02f;
bool skipNewbieGuide = false;
int startScene = 1;
bool defaultPlayBgMusic = true;
bool defaultPlaySound = true;

void resetToDefaults() {
    skillMaxLevel = 60;
    shakeInterval = 0.02f;
    skipNewbieGuide = false;
    startScene = 1;
    defaultPlayBgMusic = true;
    defaultPlaySound = true;
}

// Writes over the current values, so a key absent from the file keeps what an earlier load set
// until resetToDefaults runs. No key is read for skillMaxLevel.
void loadDebugData() {
    engine::Files& files = engine::Files::instance();
    const std::string path = files.getWritablePath() + "debug_cfg.json";
    if (!files.existsAt(path)) return;
    std::string text;
    if (!files.readTextAt(path, text)) return;
    std::string error;
    JsonValue root = JsonParser::parse(text, &error);
    if (!error.empty()) {
        engine::log("SysDef: debug_cfg.json ignored: %s", error.c_str());
        return;
    }
    // Well-formed JSON with another root, such as an array, has no keys to apply.
    if (root.getType() != JsonValue::OBJECT) return;

    auto applyBool = [&root](const char* key, bool& field) {
        JsonValue v = root[key];
        if (v.getType() == JsonValue::BOOL) field = v.asBool();
    };
    if (JsonValue v = root["startScene"]; v.getType() == JsonValue::NUMBER) startScene = v.asInt();
    applyBool("defaultPlayBgMusic", defaultPlayBgMusic);
    applyBool("defaultPlaySound", defaultPlaySound);
    if (JsonValue v = root["shakeInterval"]; v.getType() == JsonValue::NUMBER)
        shakeInterval = v.asFloat();
    applyBool("skipNewbieGuide", skipNewbieGuide);
}

}  // namespace SysDef
