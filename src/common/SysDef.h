#pragma once
// Global tunables with their defaults; a developer file can override them.

namespace SysDef {

extern int skillMaxLevel;
// Seconds per step of a screen shake.
extern float shakeInterval;
extern bool skipNewbieGuide;
// Read from the developer file only; start-up does not use them.
extern int startScene;
extern bool defaultPlayBgMusic;
extern bool defaultPlaySound;

// Applies "debug_cfg.json" from the writable folder: each key only when present with its
// JSON type. A missing or malformed file changes nothing. Start-up never calls this.
void loadDebugData();
// Back to the defaults.
void resetToDefaults();

}  // namespace SysDef
